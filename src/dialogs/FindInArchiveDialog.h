// "Find in archive": a field and the files of the catalog that match it,
// shown as they are typed. Each row names the disc that holds the file, the
// date it was written, the path on the disc, the size and where the file was
// read from. The query runs off the window's thread (TCatalogSearch).
//
// Keys: typing goes to the field; Down or Page Down moves into the results,
// Up from their first row back to the field; Ctrl+C copies the chosen rows as
// tab-separated text; Escape closes. A control character in a name (a
// newline) shows as its picture, so that each file keeps one row; copied,
// names are as the report prints them.
//
// The parts of a file split across discs show as one row: the file's name,
// its whole size and "3 parts on discs A, B, C" (SplitMatches.h). "Join..."
// asks the window to join the chosen one from the discs the user then names.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class TCatalogSearch;
struct TCatalogFound;

class TFindInArchiveDialog : public QDialog {
    Q_OBJECT
public:
    // Rows shown at most; more are counted as "more".
    static constexpr int MaxRows = 1000;

    TFindInArchiveDialog(const QString &catalogFile, QWidget *parent = nullptr);
    ~TFindInArchiveDialog() override;

    // The rows, one line each, columns separated by tabs, names as the
    // report prints them.
    QString rowsText(bool selectedOnly) const;

signals:
    // The results of the text in the field are shown.
    void resultsShown();
    // "Join..." on the row of a split file: its name on the discs and the
    // discs that hold its parts.
    void joinRequested(const QString &name, const QStringList &discs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ask();
    void showFound(const TCatalogFound &found);

    QString m_catalogFile;
    TCatalogSearch *m_search;
    int m_serial = 0;
    QTimer *m_typing;
    QLineEdit *m_text;
    QTreeWidget *m_results;
    QLabel *m_status;
    QPushButton *m_join;
    QPushButton *m_close;
};
