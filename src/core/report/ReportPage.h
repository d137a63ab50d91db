// The report's HTML page as rows for a view that lays out only what is on
// screen: the page's title, and every table row that holds text, in order,
// with the colours and alignment the page gives its cells.
//
// Reads the markup the report templates use (nested tables of rows and cells,
// bgcolor, align, height, <b>, <br />, <title>, character references); other
// tags are skipped, their text kept. Needs no widgets.
#pragma once

#include <QList>
#include <QString>

#include <deque>

// A run of bold text inside a cell's text.
struct TReportSpan {
    qsizetype Start = 0;
    qsizetype Length = 0;
};

struct TReportCell {
    QString Text;             // white space collapsed as a browser does; '\n' where <br /> breaks the line
    QList<TReportSpan> Bold;  // empty for most cells
    quint32 Background = 0xFFFFFF; // 0xRRGGBB: the cell's own, else its table's
    bool AlignRight = false;
};

struct TReportRow {
    QList<TReportCell> Cells;
    bool Rule = false;       // an empty row of height 0: a thin separator line
    bool GroupStart = false; // first row of a table that begins a new outer row (a disk block)
    // The most lines of one cell; 0 for a rule. Counted once as the page is
    // read (off the window's thread), so that laying out a million rows is
    // only a sum.
    int lineCount() const { return Rule ? 0 : Lines; }
    int Lines = 1;
};

struct TReportPage {
    QString Title;
    quint32 Frame = 0xFFFFFF; // the outermost table's background, showing between the blocks
    // A deque: a million rows grow without a copy of them all.
    std::deque<TReportRow> Rows;

    // The text a reader copies: every cell on a line of its own, rows in order.
    QString plainText() const;
    QString rowText(std::size_t row) const;
};

TReportPage ParseReportPage(const QString &html);
