// "Discs": every disc of the archive's catalog with its medium, the date it
// was written, its files and bytes, when it was last checked and how it
// stands. A disc never checked, or not checked for a year, says so; a disc
// a check found damaged too.
#pragma once

#include "CatalogRecords.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

class TDiscsDialog : public QDialog {
    Q_OBJECT
public:
    TDiscsDialog(const QString &catalogFile, QWidget *parent = nullptr);

    // Reads the catalog again (after a check).
    void reload();
    // The rows as shown, one line each, columns separated by tabs.
    QString rowsText() const;

signals:
    // "Check a disc..." was chosen here.
    void checkRequested();

private:
    QString m_catalogFile;
    QTreeWidget *m_discs;
    QLabel *m_status;
};
