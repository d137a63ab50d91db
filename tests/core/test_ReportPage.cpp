// The report page read into rows: the same text a rich-text document reads
// from the same HTML, the disk blocks' structure, colours and alignment, bold
// runs, line breaks and character references.
#include "Elements.h"
#include "ListBuilder.h"
#include "MediumReport.h"
#include "ReportPage.h"
#include "ResultReport.h"
#include "StringTable.h"

#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

constexpr qint64 MiB = 1048576;

// The lines of a text with their outer white space, empty lines left out:
// what a reader sees of it, whatever the blank lines between tables.
QStringList shownLines(const QString &text)
{
    // Only the ends of a line are trimmed. White space inside it stays, so a difference between
    // two words still shows.
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

// Qt's own HTML reader is the reference that ParseReportPage is measured against.
QStringList documentLines(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return shownLines(document.toPlainText());
}

// Disks 1 and 3 with names that need character references, one oversized
// element, one not placed: a list as a run leaves it.
std::unique_ptr<TElements> placedList(int perDisk)
{
    // With perDisk 3, elements 0 to 2 go to disk 1 and 3 to 5 to disk 3, number 6 is oversized and
    // number 7 not placed. Disk 2 stays empty.
    auto list = std::make_unique<TElements>();
    std::vector<testsupport::GivenElement> given;
    for (int i = 0; i < 2 * perDisk; ++i)
        given.push_back({MiB, i < perDisk ? 1 : 3});
    given.push_back({900 * MiB, DiskOversized});
    given.push_back({MiB, DiskNotPlaced});
    testsupport::fillList(*list, given, QStringLiteral("/r&d/<x>/"), QStringLiteral("e\"'"), 6);
    // The occupancy percentages are shares of this capacity: 3 MiB of 700 MiB reads as 0.43%. The
    // 900 MiB element exceeds it.
    list->DiskCapacity = 700 * MiB;
    list->CalcDisks();
    return list;
}

// Loads the built-in English texts before each test, because the tests compare with English
// captions.
class ReportPage : public ::testing::Test {
protected:
    void SetUp() override { LocalInitBuiltIn(); }
};

} // namespace

TEST_F(ReportPage, ReadsTheSameTextAsARichTextDocument)
{
    const auto list = placedList(40);
    // The medium has a name but no measured disks, so the report also carries its warning lines.
    const TMediumReport medium{QStringLiteral("CD"), {}};
    // The cast gives both list entries one type; a bare nullptr beside a pointer would not let the
    // loop deduce its list.
    for (const TMediumReport *m : {static_cast<const TMediumReport *>(nullptr), &medium}) {
        for (bool shortNames : {false, true}) {
            const QString html = GenerateResult(*list, true, shortNames, m);
            const TReportPage page = ParseReportPage(html);
            EXPECT_EQ(shownLines(page.plainText()), documentLines(html)) << shortNames << (m != nullptr);
            EXPECT_EQ(page.Title, QStringLiteral("Result"));
        }
    }
}

TEST_F(ReportPage, DiskBlocksAsRowsWithTheirColours)
{
    const auto list = placedList(3);
    const TReportPage page = ParseReportPage(GenerateResult(*list, true, false));
    EXPECT_EQ(page.Frame, 0x556666u);

    // The summary (4 rows), then per block: title, rule, the list, rule, size.
    ASSERT_EQ(page.Rows.size(), 4u + 2 * (4 + 3) + (4 + 1));
    // Groups start at the summary (0), disk 1 (4), disk 3 (4 + 7 = 11) and the oversized elements
    // (11 + 7 = 18). The empty disk 2 and the element not placed get no block.
    std::vector<std::size_t> groups;
    for (std::size_t r = 0; r < page.Rows.size(); ++r)
        if (page.Rows[r].GroupStart)
            groups.push_back(r);
    EXPECT_EQ(groups, (std::vector<std::size_t>{0, 4, 11, 18}));

    const TReportRow &count = page.Rows[0];
    ASSERT_EQ(count.Cells.size(), 2);
    EXPECT_EQ(count.Cells[0].Text, QStringLiteral("Elements count: "));
    // All elements count, also those on no disk: 6 placed, 1 oversized and 1 not placed.
    EXPECT_EQ(count.Cells[1].Text, QStringLiteral("8"));
    EXPECT_FALSE(count.Cells[0].AlignRight);
    EXPECT_TRUE(count.Cells[1].AlignRight);
    EXPECT_EQ(count.Cells[0].Background, 0xC6D7D7u); // the summary table's own

    const TReportRow &title = page.Rows[4];
    ASSERT_EQ(title.Cells.size(), 1);
    EXPECT_EQ(title.Cells[0].Text, QStringLiteral("Disk #1 "));
    ASSERT_EQ(title.Cells[0].Bold.size(), 1);
    // A bold run is a start and a length within the cell's Text, so mid() cuts it out. Only the
    // disk number is bold, not the words before it.
    EXPECT_EQ(title.Cells[0].Text.mid(title.Cells[0].Bold[0].Start, title.Cells[0].Bold[0].Length),
              QStringLiteral("1"));
    EXPECT_EQ(title.lineCount(), 1);

    // The rules around the three element rows 6 to 8. They hold no text, hence no lines, and show
    // only by their background.
    for (std::size_t r : {5u, 9u}) {
        EXPECT_TRUE(page.Rows[r].Rule) << r;
        EXPECT_EQ(page.Rows[r].lineCount(), 0) << r;
        EXPECT_EQ(page.Rows[r].Cells[0].Background, 0x88AAAAu) << r;
    }
    // The element rows alternate between two backgrounds, beginning with the tinted one.
    const quint32 colours[] = {0xE4EDEDu, 0xFFFFFFu, 0xE4EDEDu};
    for (int i = 0; i < 3; ++i) {
        const TReportCell &cell = page.Rows[std::size_t(6 + i)].Cells[0];
        // The name comes back with its plain characters, though the HTML has to write the
        // ampersand and the angle brackets as references.
        EXPECT_EQ(cell.Text, QStringLiteral("/r&d/<x>/e\"'00000%1").arg(i));
        EXPECT_EQ(cell.Background, colours[i]);
        EXPECT_FALSE(page.Rows[std::size_t(6 + i)].Rule);
    }
    const TReportRow &size = page.Rows[10];
    ASSERT_EQ(size.Cells.size(), 2);
    EXPECT_EQ(size.Cells[0].Text, QStringLiteral("Summary size (occupancy percentage):"));
    EXPECT_EQ(size.Cells[1].Text, QStringLiteral("3.00 MB (0.43%)"));
    EXPECT_TRUE(size.Cells[1].AlignRight);

    // Row 18 is the title and row 19 the rule, so the element itself is row 20. Its number 6
    // follows the six placed ones, numbered from 0.
    EXPECT_EQ(page.Rows[18].Cells[0].Text, QStringLiteral("Oversized elements:"));
    EXPECT_EQ(page.Rows[20].Cells[0].Text, QStringLiteral("/r&d/<x>/e\"'000006"));
}

TEST_F(ReportPage, MediumLinesBreakTheSizeRow)
{
    const auto list = placedList(1);
    const TMediumReport medium{QStringLiteral("CD"), {}};
    const TReportPage page = ParseReportPage(GenerateResult(*list, true, false, &medium));
    // Four summary rows, then title, rule, one element and rule of disk 1: the size row has index
    // 8.
    const TReportRow &size = page.Rows[4 + 4];
    ASSERT_EQ(size.Cells.size(), 2);
    // A line break tag becomes a newline in Text, and lineCount() follows from it. The colon is
    // outside the bold run checked below.
    EXPECT_EQ(size.Cells[0].Text, QStringLiteral("Summary size (occupancy percentage):\nSize on the disc could not be measured:"));
    EXPECT_EQ(size.lineCount(), 2);
    ASSERT_EQ(size.Cells[0].Bold.size(), 1);
    EXPECT_EQ(size.Cells[0].Text.mid(size.Cells[0].Bold[0].Start, size.Cells[0].Bold[0].Length),
              QStringLiteral("Size on the disc could not be measured"));
}

TEST_F(ReportPage, MarkupAndReferencesOutsideTheReportsOwn)
{
    struct Case {
        const char *html;
        const char *text; // the single row's cells, one a line
    };
    // Runs of white space shrink to one space and leading ones vanish. Unknown references and one
    // without its semicolon stay as written. Comments go with the tags inside them, tags match in
    // either case, and a new cell ends an unclosed one. 128512 is U+1F600, which needs two UTF-16
    // units in a QString.
    const Case cases[] = {
        {"<table><tr><td>  a \r\n  b  </td></tr></table>", "a b \n"},
        {"<table><tr><td>&#65;&#x42;&nbsp;&unknown; &amp</td></tr></table>", "AB &unknown; &amp\n"},
        {"<table><tr><td>x<!-- <td>no</td> -->y<br/>z</td><td><i>i</i></td></tr></table>", "xy\nz\ni\n"},
        {"<TABLE><TR><TD>up<TD>per</TABLE>", "up\nper\n"},
        {"<table><tr><td>&#128512;</td></tr></table>", "\U0001F600\n"},
    };
    for (const Case &c : cases) {
        const TReportPage page = ParseReportPage(QString::fromUtf8(c.html));
        ASSERT_EQ(page.Rows.size(), 1u) << c.html;
        // plainText() puts each cell on its own line and ends the last one with a newline too.
        EXPECT_EQ(page.plainText(), QString::fromUtf8(c.text)) << c.html;
    }
    // Empty input gives no rows, while a row still open at the end of the text is kept.
    EXPECT_TRUE(ParseReportPage(QString()).Rows.empty());
    EXPECT_TRUE(ParseReportPage(QStringLiteral("<table><tr><td>open")).Rows.size() == 1);
}
