// The one progress dialog of the window's long commands: what is being done,
// how far it has come, and Cancel. Escape and closing the dialog count as
// Cancel; the dialog never closes itself on Cancel, the work that ends does.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit TProgressDialog(QWidget *parent);

    // The first line: what is being done. The second: how far it has come.
    void setTask(const QString &task);
    void setDetail(const QString &detail);
    QString task() const;
    QString detail() const;

    // Back to the state before the first request to cancel; cancellable
    // false hides Cancel for work that cannot stop part way.
    void reset(bool cancellable = true);

signals:
    // Cancel, Escape or the dialog's close button; emitted once per run.
    void cancelRequested();

public slots:
    void reject() override;

private:
    QLabel *m_task = nullptr;
    QLabel *m_detail = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_cancelled = false;
};
