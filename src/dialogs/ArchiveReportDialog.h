// What a check or a repair found, whole: a read-only text a user can scroll,
// select and copy, and Close.
#pragma once

#include <QDialog>

class QPlainTextEdit;

class TArchiveReportDialog : public QDialog {
    Q_OBJECT
public:
    TArchiveReportDialog(const QString &title, const QString &report, QWidget *parent = nullptr);

    QString report() const;

private:
    QPlainTextEdit *m_text;
};
