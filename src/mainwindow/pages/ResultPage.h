// The Result tab: the report of the disk table as the embedded view shows it.
#pragma once

#include <QList>
#include <QWidget>

class TReportView;
struct TReportPage;

class TResultPage : public QWidget {
    Q_OBJECT
public:
    explicit TResultPage(QWidget *parent = nullptr);

    // The page and its named parts in the window's fixed element order.
    QList<QObject *> localizedElements() const;

    // An empty view, as before the first collating.
    void showBlankPage();
    // Shows the report's HTML text, replacing what was shown.
    void showReport(const QString &html);
    // Shows a report already read into rows (ParseReportPage), at once.
    void showPage(TReportPage page);
    // Empties the view and hands over the page it showed.
    TReportPage takePage();

private:
    TReportView *m_view;
};
