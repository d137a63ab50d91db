// The result report: whole reports of small distributions compared byte for
// byte in both forms, the placeholder routine, the list rows, the templates as
// embedded, and a missing template. Expected sizes assume an English-style
// locale (C, en): "." decimals, "," digit groups.
#include "Elements.h"
#include "FileError.h"
#include "InstalledLocalization.h"
#include "LanguagesMenu.h"
#include "ResultReport.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// "MB" in the report counts in these units: a disk of 734003200 bytes reads "700.00 MB".
constexpr qint64 MiB = 1048576;

// One element of a test list. A positive diskNo is a disk; the Disk... constants mark elements
// that are on none. A size of -1 stands for an element that was never measured, which is not the
// same as an empty one with 0 bytes.
struct ElementSpec {
    std::vector<std::pair<QString, QString>> items; // path, name
    qint64 bytes;
    int diskNo;
};

// A list whose disk numbers were set as a run or the assistant leaves them.
std::unique_ptr<TElements> makeList(const std::vector<ElementSpec> &specs, qint64 capacity)
{
    auto list = std::make_unique<TElements>();
    list->DiskCapacity = capacity;
    for (const ElementSpec &s : specs) {
        auto e = std::make_unique<TElement>();
        for (const auto &[path, name] : s.items) {
            TItem item;
            item.Path = path;
            item.SetName(name);
            // Each path of a group carries the whole element's size. The report must add up the
            // elements, not their paths: in mixedList the two-path group counts 30 MB once, giving
            // 30 + 30 + 200 + 120.5 + 10 = 390.5.
            item.Bytes = s.bytes;
            item.Attributes = 0x80;
            e->Items.push_back(item);
        }
        e->Bytes = s.bytes;
        e->DiskNo = s.diskNo;
        list->Items.push_back(std::move(e));
    }
    // The disk numbers were assigned by hand, so the disk table and counts that the report reads
    // must be derived from them before the list is used.
    list->CalcDisks();
    return list;
}

// Disk 1 with a group spread over its rows and a name that differs from the
// others in case only, disk 5 filled beyond its size by hand, an oversized
// element with markup characters in its path, one element left unplaced and
// one empty: six elements, 390.50 MB in all.
std::unique_ptr<TElements> mixedList()
{
    return makeList(
        {
            {{{"/data/B.avi", "B.avi"}}, 30 * MiB, 1},
            {{{"/data/x/$HOME.txt", "$HOME.txt"}, {"/data/a.avi", "a.avi"}}, 30 * MiB, 1},
            {{{"/data/Big<&>\"one.iso", "Big<&>\"one.iso"}}, 200 * MiB, DiskOversized},
            {{{"/data/c.mkv", "c.mkv"}}, 126353408 /* 120.50 MiB */, 5},
            {{{"/data/unplaced.txt", "unplaced.txt"}}, 10 * MiB, DiskNotPlaced},
            {{{"/data/empty", "empty"}}, 0, DiskEmpty},
        },
        100 * MiB);
}

const QString Equals43 = QStringLiteral("===========================================");

// Sizes arrive as finished text, so the expected header does not depend on the formatting code
// under test. The labels are the built-in English ones that SetUp restores.
QString textHeader(int count, const QString &total, const QString &disk, int disks)
{
    return QStringLiteral("Result\r\n") + Equals43 + QStringLiteral("\r\n")
           + QStringLiteral("Elements count: %1\r\n").arg(count)
           + QStringLiteral("Elements total size: %1\r\n").arg(total)
           + QStringLiteral("Disk size: %1\r\n").arg(disk) + QStringLiteral("Disks count: %1\r\n").arg(disks)
           + Equals43 + QStringLiteral("\r\n");
}

const QString HtmlPageStart = QStringLiteral(
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
    "<head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n");

// The outer table is left open on purpose: the blocks from htmlBlock are rows of it, and
// HtmlPageEnd closes it. Expected pages must therefore be joined in the order header, blocks, end.
// The arguments go in as they are, so a caller has to pass text that is already escaped.
QString htmlHeader(const QString &title, const QString &count, const QString &total, const QString &disk,
                   const QString &disks)
{
    return HtmlPageStart + QStringLiteral("<title>") + title + QStringLiteral("</title>\r\n"
                                                                              "</head>\r\n"
                                                                              "<body>\r\n"
                                                                              "<table width=\"100%\" border=\"0\" bgcolor=\"#556666\">\r\n"
                                                                              "<tr><td>\r\n"
                                                                              "<table width=\"100%\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" bgcolor=\"#C6D7D7\">\r\n")
           + QStringLiteral("<tr><td width=\"50%\">Elements count: </td><td width=\"50%\" align=\"right\">") + count
           + QStringLiteral("</td></tr>\r\n<tr><td>Elements total size: </td><td align=\"right\">") + total
           + QStringLiteral("</td></tr>\r\n<tr><td>Disk size: </td><td align=\"right\">") + disk
           + QStringLiteral("</td></tr>\r\n<tr><td>Disks count: </td><td align=\"right\">") + disks
           + QStringLiteral("</td></tr>\r\n</table>\r\n</td></tr>\r\n");
}

const QString HtmlPageEnd = QStringLiteral("</table>\r\n</body>\r\n</html>");

// The row starts with a lone carriage return and has no line end of its own; htmlBlock adds the CR
// LF after the last row. The name must already be escaped.
QString htmlRow(const QString &color, const QString &name)
{
    return QStringLiteral("\r<tr><td colspan=\"2\" bgcolor=\"#") + color + QStringLiteral("\">") + name
           + QStringLiteral("</td></tr>");
}

// The title is inserted unescaped because disk titles contain the report's own markup, as in "Disk
// #<b>1</b> " with its trailing space.
QString htmlBlock(const QString &title, const QString &rows, const QString &titleSize, const QString &size)
{
    return QStringLiteral("<tr><td>\r\n"
                          "<table width=\"100%\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" bgcolor=\"#223333\">\r\n"
                          "<tr><td colspan=\"2\" bgcolor=\"#C6D7D7\">")
           + title
           + QStringLiteral("</td></tr>\r\n"
                            "<tr><td height=\"0\" colspan=\"2\" bgcolor=\"#88AAAA\"></td></tr>")
           + rows
           + QStringLiteral("\r\n<tr><td height=\"0\" colspan=\"2\" bgcolor=\"#88AAAA\"></td></tr>\r\n"
                            "<tr><td width=\"50%\" bgcolor=\"#C6D7D7\">")
           + titleSize + QStringLiteral("</td><td width=\"50%\" bgcolor=\"#C6D7D7\" align=\"right\">") + size
           + QStringLiteral("</td></tr>\r\n</table>\r\n</td></tr>\r\n");
}

class ResultReport : public ::testing::Test {
protected:
    // Each test starts from the built-in texts.
    void SetUp() override
    {
        // The languages folder below this new temporary directory does not exist, so no language
        // file can replace the built-in texts. Running this before each test also undoes what
        // setText changed in the previous one.
        QTemporaryDir none;
        LocalInit(QStringLiteral("Tessapart"), none.filePath(QStringLiteral("languages")), QStringLiteral("English"),
                  QStringLiteral("en"));
    }
    // Changes the installed texts in place, so it affects reports generated afterwards, until the
    // next SetUp. A key that matches no item is silently ignored.
    static void setText(const char *key, const QString &text)
    {
        for (TLngItem &item : installedLocalization().items()) {
            if (item.Key == QLatin1String(key))
                item.Text = text;
        }
    }
};

} // namespace

TEST_F(ResultReport, EmptyListGivesTheSummaryOnly)
{
    const auto list = makeList({}, 734003200);
    EXPECT_EQ(GenerateResult(*list, false, false), textHeader(0, "0.00 MB", "700.00 MB", 0));
    EXPECT_EQ(GenerateResult(*list, true, false),
              htmlHeader("Result", "0", "0.00 MB", "700.00 MB", "0") + HtmlPageEnd);
}

TEST_F(ResultReport, TextFormOfDisksWithGapsOversizedAndGroups)
{
    const auto list = mixedList();
    // Each path ends in a lone carriage return and the template adds CR LF after the list, hence
    // the "\r\r\n". Paths are sorted without regard to case across elements, which splits the
    // group: a.avi, B.avi, x/$HOME.txt. The "$HOME" in a path stays as written because inserted
    // values are not searched for placeholders. Disks 2 to 4 get no block, disk 5 shows 120.50%
    // without a cap, and the unplaced element appears only in the count and total of the header.
    const QString expected = textHeader(6, "390.50 MB", "100.00 MB", 2)
                             + "Disk #1:\r\n\r\n/data/a.avi\r/data/B.avi\r/data/x/$HOME.txt\r\r\n"
                               "[Summary size (occupancy percentage): 60.00 MB (60.00%)]\r\n"
                             + Equals43 + "\r\n"
                             + "Disk #5:\r\n\r\n/data/c.mkv\r\r\n"
                               "[Summary size (occupancy percentage): 120.50 MB (120.50%)]\r\n"
                             + Equals43 + "\r\n"
                             + "Oversized elements:\r\n\r\n/data/Big<&>\"one.iso\r\r\n"
                               "[Summary size: 200.00 MB]\r\n"
                             + Equals43 + "\r\n"
                             + "Empty elements (on no disk):\r\n\r\n/data/empty\r\r\n"
                               "[Elements count: 1]\r\n"
                             + Equals43 + "\r\n";
    EXPECT_EQ(GenerateResult(*list, false, false), expected);
}

TEST_F(ResultReport, HtmlFormOfDisksWithGapsOversizedAndGroups)
{
    const auto list = mixedList();
    // The same list as in the text form. Row colours start again with E4EDED in each block, and
    // the path's markup characters are escaped while the bold disk number is kept.
    const QString expected =
        htmlHeader("Result", "6", "390.50 MB", "100.00 MB", "2")
        + htmlBlock("Disk #<b>1</b> ",
                    htmlRow("E4EDED", "/data/a.avi") + htmlRow("FFFFFF", "/data/B.avi")
                        + htmlRow("E4EDED", "/data/x/$HOME.txt"),
                    "Summary size (occupancy percentage):", "60.00 MB (60.00%)")
        + htmlBlock("Disk #<b>5</b> ", htmlRow("E4EDED", "/data/c.mkv"), "Summary size (occupancy percentage):",
                    "120.50 MB (120.50%)")
        + htmlBlock("Oversized elements:", htmlRow("E4EDED", "/data/Big&lt;&amp;&gt;&quot;one.iso"), "Summary size:",
                    "200.00 MB")
        + htmlBlock("Empty elements (on no disk):", htmlRow("E4EDED", "/data/empty"), "Elements count:", "1")
        + HtmlPageEnd;
    EXPECT_EQ(GenerateResult(*list, true, false), expected);
}

TEST_F(ResultReport, ShortNamesListEveryPathEvenWithTheSameName)
{
    const auto list = makeList(
        {
            {{{"/one/movie.avi", "movie.avi"}}, 10 * MiB, 2},
            {{{"/two/Movie.avi", "Movie.avi"}}, 10 * MiB, 2},
            {{{"/two/$x", "$x"}}, 5 * MiB, 2},
        },
        50 * MiB);
    // Short names are sorted by the name shown, not by the path behind it: by path, "/two/$x"
    // would come after "/one/movie.avi". The two names that differ only in case both stay, since
    // they belong to different files.
    const QString block = QStringLiteral("Disk #2:\r\n\r\n$x\rmovie.avi\rMovie.avi\r\r\n"
                                         "[Summary size (occupancy percentage): 25.00 MB (50.00%)]\r\n")
                          + Equals43 + "\r\n";
    EXPECT_EQ(GenerateResult(*list, false, true), textHeader(3, "25.00 MB", "50.00 MB", 1) + block);
    EXPECT_EQ(GenerateResult(*list, true, true),
              htmlHeader("Result", "3", "25.00 MB", "50.00 MB", "1")
                  + htmlBlock("Disk #<b>2</b> ",
                              htmlRow("E4EDED", "$x") + htmlRow("FFFFFF", "movie.avi")
                                  + htmlRow("E4EDED", "Movie.avi"),
                              "Summary size (occupancy percentage):", "25.00 MB (50.00%)")
                  + HtmlPageEnd);
}

TEST_F(ResultReport, OversizedBlockNeedsAtLeastOneByte)
{
    // An element marked oversized that holds no byte (its size fell to 0 since)
    // gives no oversized block; it is listed with the empty elements, and the
    // disk count and the total still count it.
    const auto list = makeList(
        {
            {{{"/a", "a"}}, 0, DiskOversized},
            {{{"/b", "b"}}, 1, 1},
        },
        4);
    // The percentage is worked out from bytes, not from the rounded megabytes: 1 of 4 bytes is
    // 25.00% although the size reads 0.00 MB.
    EXPECT_EQ(GenerateResult(*list, false, false),
              textHeader(2, "0.00 MB", "0.00 MB", 1)
                  + "Disk #1:\r\n\r\n/b\r\r\n[Summary size (occupancy percentage): 0.00 MB (25.00%)]\r\n" + Equals43
                  + "\r\nEmpty elements (on no disk):\r\n\r\n/a\r\r\n[Elements count: 1]\r\n" + Equals43 + "\r\n");
    // A single byte is enough for the oversized block, even though its size also rounds to 0.00
    // MB. The block has no percentage, so the disk size of 0 is never divided by here.
    const auto one = makeList({{{{"/big", "big"}}, 1, DiskOversized}}, 0);
    EXPECT_EQ(GenerateResult(*one, false, false),
              textHeader(1, "0.00 MB", "0.00 MB", 0) + "Oversized elements:\r\n\r\n/big\r\r\n[Summary size: 0.00 MB]\r\n"
                  + Equals43 + "\r\n");
}

TEST_F(ResultReport, CheckedEmptyElementsAreListedAfterTheOversizedOnes)
{
    auto list = makeList(
        {
            {{{"/data/z-empty", "z-empty"}}, 0, DiskEmpty},
            {{{"/data/kept", "kept"}}, 3, 1},
            {{{"/data/unchecked-empty", "unchecked-empty"}}, 0, DiskEmpty},
            {{{"/data/huge", "huge"}}, 9, DiskOversized},
            {{{"/data/a-empty", "a-empty"}, {"/data/b-empty", "b-empty"}}, 0, DiskEmpty},
            {{{"/data/unmeasured", "unmeasured"}}, -1, 0},
        },
        4);
    // Element 2 is "unchecked-empty". It was still checked when makeList calculated the disks, so
    // they are calculated again before the report is made.
    list->GetElement(2)->Checked = false;
    list->CalcDisks();
    // The count of 2 is elements, not paths: the a-empty/b-empty group and z-empty fill three
    // lines. The unchecked element and the unmeasured one with -1 bytes are missing from the list,
    // yet the header counts all six. Disk 1 holds 3 of 4 bytes, so 75.00%.
    EXPECT_EQ(GenerateResult(*list, false, false),
              textHeader(6, "0.00 MB", "0.00 MB", 1)
                  + "Disk #1:\r\n\r\n/data/kept\r\r\n[Summary size (occupancy percentage): 0.00 MB (75.00%)]\r\n"
                  + Equals43 + "\r\nOversized elements:\r\n\r\n/data/huge\r\r\n[Summary size: 0.00 MB]\r\n" + Equals43
                  + "\r\nEmpty elements (on no disk):\r\n\r\n/data/a-empty\r/data/b-empty\r/data/z-empty\r\r\n"
                    "[Elements count: 2]\r\n"
                  + Equals43 + "\r\n");

    setText("EmptyElements", QStringLiteral("Leer <&>"));
    EXPECT_TRUE(GenerateResult(*list, true, false)
                    .contains(QStringLiteral("bgcolor=\"#C6D7D7\">Leer &lt;&amp;&gt;:</td></tr>")));
}

TEST_F(ResultReport, TotalSizeCountsOnlyMeasuredElements)
{
    // 6,000 paths not found (never measured, -1 each) beside 1 MiB: the
    // total stays 1.00 MB, neither 0.99 MB nor, without the 1 MiB, negative.
    std::vector<ElementSpec> specs{{{{"/data/one", "one"}}, MiB, 1}};
    // The number has to be large enough to show in two decimals: 1 MiB reads 0.99 MB only once
    // more than about 5,242 bytes are missing, so a few paths would not reveal a wrong sum.
    for (int i = 0; i < 6000; ++i)
        specs.push_back({{{QStringLiteral("/data/gone%1").arg(i), QStringLiteral("gone%1").arg(i)}}, -1, 0});
    const auto list = makeList(specs, 2 * MiB);
    EXPECT_TRUE(GenerateResult(*list, false, false).startsWith(textHeader(6001, "1.00 MB", "2.00 MB", 1)));
    // Without the measured element, adding up the -1 values would give -6,000 bytes, which rounds
    // to -0.01 MB; the header must say 0.00 MB and no disks.
    specs.erase(specs.begin());
    const auto unmeasured = makeList(specs, 2 * MiB);
    EXPECT_TRUE(GenerateResult(*unmeasured, false, false).startsWith(textHeader(6000, "0.00 MB", "2.00 MB", 0)));
}

TEST_F(ResultReport, PercentagesAreRoundedToTwoDecimals)
{
    struct Case {
        qint64 used, capacity;
        const char *percent;
    };
    // Covers rounding up (2/3 is 66.67), a share too small to show (1 of 1,000,000 is 0.0001%), an
    // overfilled disk (241.00) and a disk whose only element has 0 bytes, which still gets its
    // block.
    const Case cases[] = {
        {1, 3, "33.33"}, {2, 3, "66.67"}, {3, 3, "100.00"}, {0, 5, "0.00"}, {1, 1000000, "0.00"}, {7, 1000, "0.70"},
        {2410, 1000, "241.00"},
    };
    for (const Case &c : cases) {
        const auto list = makeList({{{{"/f", "f"}}, c.used, 1}}, c.capacity);
        const QString report = GenerateResult(*list, false, false);
        // The opening and closing brackets are part of the search text, so a figure with extra
        // digits on either side would not match.
        EXPECT_TRUE(report.contains(QStringLiteral(" MB (%1%)]\r\n").arg(QLatin1String(c.percent))))
            << c.used << "/" << c.capacity << ": " << report.toStdString();
    }
}

TEST_F(ResultReport, TranslatedTextsAreEscapedInHtmlOnly)
{
    // Texts of a language file are outside input: in the HTML form they cannot
    // add markup, while the report's own bold disk number stays.
    setText("Disk", "<i>Disk</i>");
    setText("ResultTitle", "R&D \"report\"");
    setText("ElementsCount", "<script>x</script>");
    setText("SummarySize", "Size > 0");
    const auto list = makeList({{{{"/f", "f"}}, MiB, 3}}, 2 * MiB);
    const QString html = GenerateResult(*list, true, false);
    EXPECT_TRUE(html.contains(QStringLiteral("<title>R&amp;D &quot;report&quot;</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td width=\"50%\">&lt;script&gt;x&lt;/script&gt;: </td>")));
    // Only the translated word is escaped. The bold tags around the number are the report's own,
    // so escaping the finished title as a whole would break this line.
    EXPECT_TRUE(html.contains(QStringLiteral("bgcolor=\"#C6D7D7\">&lt;i&gt;Disk&lt;/i&gt; #<b>3</b> </td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("bgcolor=\"#C6D7D7\">Size &gt; 0:</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));

    // The text form of the same list must show the texts exactly as set; entities such as "&amp;"
    // would be visible to the reader there.
    const QString text = GenerateResult(*list, false, false);
    EXPECT_TRUE(text.startsWith(QStringLiteral("R&D \"report\"\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("<i>Disk</i> #3:\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Size > 0: 1.00 MB (50.00%)]")));
}

TEST_F(ResultReport, ReplacePlaceholdersTable)
{
    struct Case {
        const char *templ;
        TPlaceholderTable table;
        const char *expected;
    };
    const TPlaceholderTable ab = {{"A", "1"}, {"b", "2"}};
    // The two rows before the empty template use names in the way TEXT_RESULT writes them: a title
    // directly followed by a colon, and "$Elements_size" with a small "s", which finds
    // "Elements_Size" because case is ignored.
    const Case cases[] = {
        {"$A $B", {}, "$A $B"},                                      // empty table: unchanged
        {"$a-$B", ab, "1-2"},                                        // ASCII case ignored
        {"$X.", ab, "$X."},                                          // unknown name kept
        {"5 $ each", ab, "5 $ each"},                                // lone "$" kept
        {"x$", ab, "x$"},                                            // "$" at the end kept
        {"$$A", ab, "$1"},                                           // empty name, then a name
        {"$A$b", ab, "12"},                                          // the ending "$" starts the next name
        {"$AB", ab, "$AB"},                                          // longest run is the name
        {"$A_1x!", {{"a_1X", "v"}}, "v!"},                           // digits and underscore belong to the name
        {"$A\u00e9", ab, "1\u00e9"},                                 // a non-ASCII letter ends the name
        {"$A", {{"A", "$b"}, {"b", "no"}}, "$b"},                    // values are never scanned again
        {"$a", {{"A", "first"}, {"a", "second"}}, "first"},          // first equal name in table order
        {"$Elements_Count_Title: ", {{"Elements_Count_Title", "Elements count"}}, "Elements count: "},
        {"[$Elements_size]", {{"Elements_Size", "7"}}, "[7]"},
        {"", ab, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplacePlaceholders(QString::fromUtf8(c.templ), c.table), QString::fromUtf8(c.expected)) << c.templ;
}

TEST_F(ResultReport, ReplacePlaceholdersMatchesAsciiCaseOnly)
{
    // U+0130 folds to "i" in Unicode case rules but is no ASCII letter: a table
    // name with it never matches a template name.
    EXPECT_EQ(ReplacePlaceholders(QStringLiteral("$i"), {{QStringLiteral("\u0130"), QStringLiteral("x")}}),
              QStringLiteral("$i"));
}

TEST_F(ResultReport, BuildElementListEdges)
{
    // The last two flags are short names, then HTML. GenerateResult takes its two the other way
    // round, HTML first, so they are easily swapped when moving between the two calls.
    EXPECT_EQ(BuildElementList(nullptr, HtmlLineTemplate, false, true), QString());

    TElement pathless;
    TDisk noPaths;
    noPaths.Number = 1;
    // Members holds plain pointers and does not own the elements; pathless is declared first so
    // that it outlives the disk pointing to it.
    noPaths.Members = {&pathless};
    EXPECT_EQ(BuildElementList(&noPaths, TextLineTemplate, false, false), QString());

    // Colours alternate by position in the sorted list, not by element.
    const auto list = makeList(
        {
            {{{"/d", "d"}, {"/b", "b"}}, 2, 1},
            {{{"/C", "C"}, {"/a", "a"}}, 2, 1},
        },
        10);
    // GetDisk takes a position in the disk table, not a disk number: position 0 is disk 1 here.
    // The sorted paths a, b, C, d come alternately from the second and first element, so colouring
    // by element would give a different result.
    EXPECT_EQ(BuildElementList(list->GetDisk(0), HtmlLineTemplate, false, true),
              htmlRow("E4EDED", "/a") + htmlRow("FFFFFF", "/b") + htmlRow("E4EDED", "/C")
                  + htmlRow("FFFFFF", "/d"));
    EXPECT_EQ(BuildElementList(list->GetDisk(0), TextLineTemplate, true, false), QStringLiteral("a\rb\rC\rd\r"));
}

TEST_F(ResultReport, TemplatesAreUtf16WithCrLfAndNoByteOrderMark)
{
    const char *names[] = {"HTML_RESULT", "HTML_ELEM", "TEXT_RESULT", "TEXT_ELEM"};
    for (const char *name : names) {
        QFile f(QStringLiteral(":/templates/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = f.readAll();
        // UTF-16 uses two bytes per unit, so an odd size would mean a damaged template.
        ASSERT_EQ(bytes.size() % 2, 0) << name;
        EXPECT_NE(bytes.left(2), QByteArray("\xFF\xFE", 2)) << name;
        const QString text = LoadReportTemplate(QLatin1String(name));
        // Encoding the loaded text again must give the stored bytes, which shows that loading
        // neither drops nor converts anything, line ends included.
        EXPECT_EQ(testsupport::utf16le(text), bytes) << name;
        // Every line feed follows a carriage return.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == u'\r') << name << " at " << i;
            }
        }
    }
    // "$Title_size" relies on the longest run being taken as the name; otherwise "$Title" would be
    // replaced inside it. The CR LF after "$List" follows the carriage return that ends the last
    // path.
    EXPECT_EQ(LoadReportTemplate(QStringLiteral("TEXT_ELEM")),
              QStringLiteral("$Title\r\n\r\n$List\r\n[$Title_size $Size]\r\n") + Equals43 + QStringLiteral("\r\n"));
    // "$Elements" ends the template without a line end because each block brings its own; with an
    // empty list the report simply stops after the second line of equals signs.
    EXPECT_EQ(LoadReportTemplate(QStringLiteral("TEXT_RESULT")),
              QStringLiteral("$Result_Title\r\n") + Equals43
                  + QStringLiteral("\r\n$Elements_Count_Title: $Elements_Count\r\n$Elements_Size_Title: $Elements_size\r\n"
                                   "$Disk_Size_Title: $Disk_size\r\n$Disk_Count_Title: $Disk_Count\r\n")
                  + Equals43 + QStringLiteral("\r\n$Elements"));
}

TEST_F(ResultReport, MissingTemplateIsReportedByName)
{
    try {
        LoadReportTemplate(QStringLiteral("NO_SUCH"));
        FAIL() << "no error";
    } catch (const TFileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Resource NO_SUCH not found"));
    }

    // With the templates taken out of the program, no report is produced.
    Q_CLEANUP_RESOURCE(report_templates);
    const auto list = makeList({}, 10);
    // Kept outside the try block so that it can be checked after the templates are back. If
    // nothing is thrown it stays empty and the comparison fails.
    QString message;
    try {
        GenerateResult(*list, false, false);
    } catch (const TFileError &e) {
        message = e.message();
    }
    // Must come before the checks: the templates are shared by the whole process, and later tests
    // need them. The last check shows that a report works again, so the failure leaves nothing
    // behind.
    Q_INIT_RESOURCE(report_templates);
    EXPECT_EQ(message, QStringLiteral("Resource TEXT_RESULT not found"));
    EXPECT_FALSE(GenerateResult(*list, false, false).isEmpty());
}

// An element measured without a folder it could not read gets a line under
// its disk's paths naming that folder (undecodable bytes shown as \xHH,
// markup escaped in HTML); elements read in full add nothing.
TEST_F(ResultReport, UnreadableFolderIsNamedUnderTheDisk)
{
    const auto list = makeList(
        {
            {{{"/photos", "photos"}}, 2, 1},
            {{{"/music", "music"}}, 2, 1},
        },
        10);
    const QString before = BuildElementList(list->GetDisk(0), TextLineTemplate, false, false);
    EXPECT_EQ(before, QStringLiteral("/music\r/photos\r"));
    // A lone surrogate, U+DCFF, stands for an undecodable byte FF, which the report shows as
    // "\xFF". The field is set after the disks were calculated and still takes effect, as the disk
    // refers to the elements themselves.
    list->GetElement(0)->Unreadable = QStringLiteral("/photos/<b>locked") + QChar(0xDCFF);

    EXPECT_EQ(BuildElementList(list->GetDisk(0), TextLineTemplate, false, false),
              QStringLiteral("/music\r/photos\rNot measured in full, a folder could not be read: "
                             "/photos/<b>locked\\xFF\r"));
    // The note follows all paths of the disk rather than its own element, and it continues the
    // colour sequence as the third row.
    EXPECT_EQ(BuildElementList(list->GetDisk(0), HtmlLineTemplate, false, true),
              htmlRow("E4EDED", "/music") + htmlRow("FFFFFF", "/photos")
                  + htmlRow("E4EDED", "Not measured in full, a folder could not be read: "
                                      "/photos/&lt;b&gt;locked\\xFF"));
}
