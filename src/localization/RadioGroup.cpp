/*
 * Wraps a QButtonGroup so that the radio buttons can be handled as a numbered list of texts. The
 * id of a button is its position in the list; text access, selection and the change signal all
 * rely on that.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(QWidget *parent)
    : QGroupBox(parent), m_buttons(new QButtonGroup(this)), m_layout(new QVBoxLayout(this))
{
    m_buttons->setExclusive(true);
    m_layout->setContentsMargins(8, 4, 8, 4);
    m_layout->setSpacing(2);
    // A change of selection toggles two buttons, the old one off and the new one on. Passing on
    // just the second gives one signal per change.
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            emit ItemIndexChanged(id);
    });
}

void TRadioGroup::SetItems(const QStringList &items)
{
    // Read before the buttons are deleted, as the checked id is lost with them.
    const int keep = ItemIndex();
    const auto old = m_buttons->buttons();
    for (QAbstractButton *b : old) {
        m_buttons->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        // The explicit id i is what lets Item, SetItem and SetItemIndex find the button again.
        m_buttons->addButton(b, i);
        m_layout->addWidget(b);
    }
    // Checking the new button emits ItemIndexChanged, even though the index is the same as before.
    if (keep >= 0 && keep < items.size())
        SetItemIndex(keep);
}

QStringList TRadioGroup::Items() const
{
    QStringList out;
    for (int i = 0; i < ItemCount(); ++i)
        out << Item(i);
    return out;
}

int TRadioGroup::ItemCount() const
{
    return int(m_buttons->buttons().size());
}

QString TRadioGroup::Item(int i) const
{
    QAbstractButton *b = m_buttons->button(i);
    return b ? b->text() : QString();
}

void TRadioGroup::SetItem(int i, const QString &text)
{
    if (QAbstractButton *b = m_buttons->button(i))
        b->setText(text);
}

int TRadioGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

void TRadioGroup::SetItemIndex(int i)
{
    if (QAbstractButton *b = m_buttons->button(i))
        b->setChecked(true);
}
