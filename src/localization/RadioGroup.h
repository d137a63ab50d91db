// A framed group of radio buttons with one caption and a list of items, of
// which exactly one (or none, -1) is selected.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    // Replaces the items; the selection is kept when its index still exists.
    void SetItems(const QStringList &items);
    QStringList Items() const;
    int ItemCount() const;
    QString Item(int i) const;
    // Changes the text of one existing item.
    void SetItem(int i, const QString &text);

    int ItemIndex() const;
    void SetItemIndex(int i);

signals:
    void ItemIndexChanged(int index);

private:
    QButtonGroup *m_buttons;
    QVBoxLayout *m_layout;
};
