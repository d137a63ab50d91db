// The Result tab and the result commands: the report in the view, report files
// written byte for byte, "out.htm" handed to the shell, the save dialogs.
#include "Elements.h"
#include "ListBuilder.h"
#include "MainWindowFixture.h"
#include "ReportPage.h"
#include "ResultReport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include "ReportView.h"
#include <QUrl>
#include <QRegularExpression>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using testsupport::readFile;
using testsupport::utf16le;
using testsupport::writeFile;

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Kept as qint64 so that products are computed in 64 bits: 4000 * MiB is 4,194,304,000, which no
// longer fits a signed 32-bit int.
constexpr qint64 MiB = 1048576;

// Fixture for tests of the report in the view, in saved files and in the browser. A test fills the
// list with elements whose disks are already given, fires a command by key or action, and compares
// what comes out with a fresh GenerateResult() call. No test here runs the distribution itself.
class ResultView : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the timer is then looked up by name. A fatal failure
        // in SetUp keeps the test body from running, so no test starts while the timer is still
        // active.
        MainWindowTest::SetUp();
        // The language is applied at the first tick after start; it may blank the view.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !named<QTimer>("Timer1")->isActive(); }));
    }

    // Two disks set by hand, as the Assistant leaves them: no collating run.
    void setDisksByHand()
    {
        // The order is part of the test: b.avi stands before a.avi on disk 1, so a report that
        // lists a.avi first must have sorted. Disks 1 and 4 leave a gap, which must give two
        // blocks and not four.
        const char *paths[] = {"/m/b.avi", "/m/a.avi", "/m/c.avi"};
        const int disks[] = {1, 1, 4};
        for (int i = 0; i < 3; ++i) {
            auto e = std::make_unique<TElement>();
            TItem item;
            item.Path = QString::fromLatin1(paths[i]);
            // Drops the three characters of "/m/", so "/m/b.avi" gets the name "b.avi".
            item.SetName(item.Path.mid(3));
            item.Bytes = 100 * MiB;
            e->Items.push_back(item);
            // The element holds a single item, so its size is that item's size. The two are set
            // separately here and must be kept equal by hand.
            e->Bytes = item.Bytes;
            e->DiskNo = disks[i];
            e->Checked = false;
            // The list takes over ownership; e is null after the move and must not be used again
            // in this pass.
            list().Items.push_back(std::move(e));
        }
        m_main->Up();
        list().CalcDisks();
    }
    // The place where the browser command writes its page: the "app" folder inside the test's
    // temporary directory.
    QString outHtm() const { return QDir(m_dir.filePath(QStringLiteral("app"))).filePath(QStringLiteral("out.htm")); }
};

QByteArray reportFile(const QString &report)
{
    // The bytes a report file must have: the mark FF FE, which stands for UTF-16 with the low byte
    // first, and then the text in that same encoding.
    return QByteArray("\xFF\xFE", 2) + utf16le(report);
}

} // namespace

TEST_F(ResultView, ResultTabHoldsTheViewFillingIt)
{
    TMain &m = *m_main;
    EXPECT_EQ(testsupport::named<QTabWidget>(&m, "PageControl1")->widget(0), testsupport::named<QWidget>(&m, "tbsResult"));
    EXPECT_EQ(testsupport::named<TReportView>(&m, "OutWB")->parentWidget(), testsupport::named<QWidget>(&m, "tbsResult"));
    // The geometry is compared only once the page is in front and pending events have run, because
    // a page in the background may not have its final layout yet.
    testsupport::named<QTabWidget>(&m, "PageControl1")->setCurrentIndex(0);
    QTest::qWait(1);
    EXPECT_EQ(testsupport::named<TReportView>(&m, "OutWB")->geometry(), testsupport::named<QWidget>(&m, "tbsResult")->rect());
}

TEST_F(ResultView, RefreshShowsDisksSetByHandAndBlankPageClears)
{
    TMain &m = *m_main;
    setDisksByHand();
    testsupport::named<QTabWidget>(&m, "PageControl1")->setCurrentIndex(0);
    // The key goes to the main window and not to the view, so this also checks that the shortcut
    // works without focus on the report.
    QTest::keyClick(&m, Qt::Key_F5, Qt::ShiftModifier);
    const QString shown = testsupport::named<TReportView>(&m, "OutWB")->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Disk #1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Disk #4")));
    // The elements were added with b.avi first, so this order can come only from sorting within
    // the disk.
    EXPECT_LT(shown.indexOf(QStringLiteral("/m/a.avi")), shown.indexOf(QStringLiteral("/m/b.avi")));
    EXPECT_EQ(testsupport::named<TReportView>(&m, "OutWB")->documentTitle(), QStringLiteral("Result"));

    testsupport::named<TResultPage>(&m, "tbsResult")->showBlankPage();
    EXPECT_EQ(testsupport::named<TReportView>(&m, "OutWB")->toPlainText(), QString());
}

TEST_F(ResultView, RefreshBeforeAnyDistributionShowsTheSummaryOnly)
{
    TMain &m = *m_main;
    // The list is empty here. "Disks count: " belongs to the summary and "Disk #" to the heading
    // of a disk block, so the two searches tell the parts of the report apart.
    testsupport::named<QAction>(&m, "actRefreshResult")->trigger();
    const QString shown = testsupport::named<TReportView>(&m, "OutWB")->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Disks count: ")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Disk #")));
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(ResultView, SeparatorRowsAreThinInTheView)
{
    // A browser draws the empty separator rows of a disk block as thin rules;
    // the view must not turn them into bars one text line high.
    TMain &m = *m_main;
    setDisksByHand();
    testsupport::named<QTabWidget>(&m, "PageControl1")->setCurrentIndex(0);
    testsupport::named<QAction>(&m, "actRefreshResult")->trigger();
    QTest::qWait(1);
    const QImage image = testsupport::named<TReportView>(&m, "OutWB")->viewport()->grab().toImage();
    const QColor line(0x88, 0xAA, 0xAA);
    // One pixel column down the middle is enough, since a separator spans both columns of its
    // block.
    const int x = image.width() / 2;
    // rows counts the matching pixels, run the current unbroken stretch, runs the number of
    // stretches and longest the tallest. Four rules of one pixel give rows 4, runs 4, longest 1; a
    // bar 14 pixels high would raise longest to 14.
    int rows = 0, runs = 0, longest = 0, run = 0;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(x, y) == line) {
            ++rows;
            ++run;
            longest = std::max(longest, run);
            // run is 1 only at the first pixel of a stretch, so a rule two pixels high still
            // counts once.
            if (run == 1)
                ++runs;
        } else {
            // Another colour ends the stretch; without the reset, separate rules would add up to
            // one tall bar.
            run = 0;
        }
    }
    // Two blocks with two separators each, every one a rule of at most 2 pixels.
    EXPECT_EQ(runs, 4);
    EXPECT_LE(longest, 2);
    EXPECT_GE(rows, 4);
    // The report handed out (files, browser) keeps its rows as they are.
    EXPECT_TRUE(GenerateResult(m.Elements(), true, m_settings.ShortNamesInResult).contains(
        QStringLiteral("<tr><td height=\"0\" colspan=\"2\" bgcolor=\"#88AAAA\"></td></tr>")));
}

TEST_F(ResultView, BigRunShowsTheWholeReportWithHeadingsAndOversized)
{
    // 100,000 elements on 50 disks and two oversized ones, as a run leaves them.
    TMain &m = *m_main;
    constexpr int Count = 100000;
    std::vector<testsupport::GivenElement> given;
    // Elements 0 and 1 are marked oversized, the others go round the disks: element 2 to disk 3,
    // element 49 to disk 50, element 50 to disk 1.
    for (int i = 0; i < Count; ++i)
        given.push_back({MiB, i < 2 ? DiskOversized : 1 + i % 50});
    testsupport::fillList(list(), given, QStringLiteral("/photos/"), QStringLiteral("img"), 6,
                          QStringLiteral(".jpg"));
    // Room enough for the given distribution: a disk gets at most 2000 elements of 1 MiB, half of
    // this capacity.
    list().DiskCapacity = 4000 * MiB;
    list().CalcDisks();
    m_main->Up();
    testsupport::named<QTabWidget>(&m, "PageControl1")->setCurrentIndex(0);
    testsupport::named<QAction>(&m, "actRefreshResult")->trigger();
    QTest::qWait(1);

    const auto *view = testsupport::named<TReportView>(&m, "OutWB");
    const QStringList shown = view->toPlainText().split(u'\n');
    // Every path of the text report, in its order.
    QStringList reportPaths;
    // The text report ends lines with a bare CR or with CR LF, so the pattern takes both.
    // "a\rb\r\r\n" splits into "a", "b" and two empty lines; splitting at LF alone would glue the
    // paths of a disk together.
    for (const QString &line : GenerateResult(m.Elements(), false, false).split(QRegularExpression(QStringLiteral("\r\n?"))))
        if (line.startsWith(u'/'))
            reportPaths << line;
    // Guards the comparison below: had the filter missed the paths, two empty lists would compare
    // equal.
    ASSERT_EQ(reportPaths.size(), Count);
    QStringList shownPaths;
    for (const QString &line : shown)
        if (line.startsWith(u'/'))
            shownPaths << line;
    EXPECT_EQ(shownPaths, reportPaths);
    // shown is a list of lines and contains() compares whole entries, so a heading must read
    // exactly "Disk #5 ", blank included. "Disk #50 " cannot stand in for it.
    for (int disk = 1; disk <= 50; ++disk)
        EXPECT_TRUE(shown.contains(QStringLiteral("Disk #%1 ").arg(disk))) << disk;
    const qsizetype oversized = shown.indexOf(QStringLiteral("Oversized elements:"));
    ASSERT_GT(oversized, 0);
    // The first path comes two lines after the heading; one line lies between them.
    EXPECT_EQ(shown.mid(oversized + 2, 2), (QStringList{QStringLiteral("/photos/img000000.jpg"), QStringLiteral("/photos/img000001.jpg")}));
    // The view must give back the complete text of the page parsed from the HTML form, so a row
    // dropped or cut for a big report shows up here.
    EXPECT_EQ(view->toPlainText(), ParseReportPage(GenerateResult(m.Elements(), true, false)).plainText());

    // Scrolled to the end, the last rows are painted: the frame's colour and the size row's.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    const QImage end = view->viewport()->grab().toImage();
    // Both points are measured from the bottom: this one lies just inside the margin, on the
    // frame, and the next one a Spacing further up, inside the last row.
    EXPECT_EQ(end.pixelColor(TReportView::Margin + 1, end.height() - TReportView::Margin - 1), QColor(0x55, 0x66, 0x66));
    EXPECT_EQ(end.pixelColor(end.width() / 2, end.height() - TReportView::Margin - TReportView::Spacing - 2), QColor(0xC6, 0xD7, 0xD7));
}

TEST_F(ResultView, RowsAreSelectedByMouseAndKeysAndCopied)
{
    TMain &m = *m_main;
    setDisksByHand();
    testsupport::named<QTabWidget>(&m, "PageControl1")->setCurrentIndex(0);
    testsupport::named<QAction>(&m, "actRefreshResult")->trigger();
    auto *view = testsupport::named<TReportView>(&m, "OutWB");
    QTest::qWait(1);
    const TReportPage &page = view->page();
    // The rows of the two paths on disk 1, found by their text.
    std::size_t first = 0;
    // rowText() ends with a line break, so the text compared has one too. The size is tested
    // first, so the search stops at the end of the page when the path is missing, and the
    // assertion after it fails.
    while (first < page.Rows.size() && page.rowText(first) != QStringLiteral("/m/a.avi\n"))
        ++first;
    ASSERT_LT(first + 1, page.Rows.size());
    ASSERT_EQ(page.rowText(first + 1), QStringLiteral("/m/b.avi\n"));
    // Finds a row's place by adding up the heights above it: a Spacing before a row that starts a
    // group, one pixel for a rule, and otherwise the font height times the row's lines. No scroll
    // offset is added, so the point is right only while the view stands at its top.
    const auto rowCentre = [&](std::size_t row) {
        int y = TReportView::Margin;
        for (std::size_t r = 0; r < row; ++r)
            y += (page.Rows[r].GroupStart ? TReportView::Spacing : 0) + (page.Rows[r].Rule ? 1 : page.Rows[r].lineCount() * view->fontMetrics().height());
        if (page.Rows[row].GroupStart)
            y += TReportView::Spacing;
        // Half a font height below the row's top edge, which is the middle of its first text line.
        return QPoint(view->viewport()->width() / 2, y + view->fontMetrics().height() / 2);
    };

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(first));
    // The plain click sets where the selection starts; the click with Shift extends it to this
    // row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(first + 1));
    EXPECT_EQ(view->selectedText(), QStringLiteral("/m/a.avi\n/m/b.avi\n"));
    view->setFocus();
    // Emptied first, so that text left there earlier cannot pass for the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("/m/a.avi\n/m/b.avi\n"));
    // Selected rows are painted in the highlight colour.
    const QImage image = view->viewport()->grab().toImage();
    // Taken near the right end of the row, to read the background and not a letter of the short
    // path.
    EXPECT_EQ(image.pixelColor(view->viewport()->width() - TReportView::Margin - TReportView::Spacing - 2, rowCentre(first).y()),
              view->palette().color(QPalette::Highlight));

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->selectedText(), view->toPlainText());
    // A click without Shift starts again from its row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(first + 1));
    EXPECT_EQ(view->selectedText(), QStringLiteral("/m/b.avi\n"));
}

TEST_F(ResultView, SaveDialogsAskAndWriteByteOrderMarkAndUtf16)
{
    TMain &m = *m_main;
    setDisksByHand();
    struct Case {
        QAction *command;
        const char *fileName;
        const char *suffix;
        const char *filter;
        bool html;
        QByteArray start; // the byte-order mark and the first two characters
    };
    // The length 6 is needed because the strings contain zero bytes: without it QByteArray would
    // stop at the first one and keep three bytes. "Re" in UTF-16 is 52 00 65 00, after the two
    // bytes of the mark.
    const Case cases[] = {
        {testsupport::named<QAction>(&m, "actSaveResultAsText"), "Result.txt", "txt", "Text files (*.txt)|*.txt|All files (*.*)|*.*", false,
         QByteArray("\xFF\xFER\0e\0", 6)},
        {testsupport::named<QAction>(&m, "actSaveResultAsHTML"), "Result.htm", "htm",
         "HTML files (*.htm; *.html)|*.htm; *.html|All files (*.*)|*.*", true, QByteArray("\xFF\xFE<\0!\0", 6)},
    };
    for (const Case &c : cases) {
        // Cleared in each pass, so that the count below covers this command alone.
        SaveRequests.clear();
        FileAnswer = m_dir.filePath(QLatin1String(c.fileName));
        // A longer file in its place is replaced whole (the dialog asked first).
        writeFile(FileAnswer, QByteArray(100000, 'x'));
        c.command->trigger();

        // Fatal, because first() must not be called on an empty list.
        ASSERT_EQ(SaveRequests.size(), 1) << c.fileName;
        const TFileDialogRequest &r = SaveRequests.first();
        EXPECT_EQ(r.DefaultSuffix, QLatin1String(c.suffix));
        EXPECT_EQ(r.FileName, QStringLiteral("Result"));
        EXPECT_EQ(r.Filter, QLatin1String(c.filter));
        EXPECT_TRUE(r.ConfirmOverwrite);

        const QByteArray bytes = readFile(FileAnswer);
        EXPECT_EQ(bytes, reportFile(GenerateResult(m.Elements(), c.html, m_settings.ShortNamesInResult))) << c.fileName;
        // Checked against fixed bytes as well, since the comparison above builds its expected
        // value with the same generator.
        EXPECT_EQ(bytes.left(6), c.start) << c.fileName;
    }
    // In the text form the names of one disk are separated by a bare CR.
    EXPECT_TRUE(readFile(m_dir.filePath(QStringLiteral("Result.txt")))
                    .contains(utf16le(QStringLiteral("/m/a.avi\r/m/b.avi\r\r\n"))));
}

TEST_F(ResultView, CancelledSaveWritesNothing)
{
    TMain &m = *m_main;
    setDisksByHand();
    // Taken after the set-up, so the comparison at the end sees only files the two commands would
    // have added.
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
    ASSERT_TRUE(QDir(m_dir.filePath(QStringLiteral("app"))).entryList(QDir::Files).isEmpty());
    // An empty answer stands for a dialog closed without a choice.
    FileAnswer.clear();
    testsupport::named<QAction>(&m, "actSaveResultAsHTML")->trigger();
    testsupport::named<QAction>(&m, "actSaveResultAsText")->trigger();
    EXPECT_EQ(SaveRequests.size(), 2);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), before);
    EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("app"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(ResultView, FileThatCannotBeCreatedIsReported)
{
    TMain &m = *m_main;
    setDisksByHand();
    // A regular file where the folder should be.
    writeFile(m_dir.filePath(QStringLiteral("plain")), "x");
    // The path leads through "plain", which is a file, so Result.txt cannot be opened there
    // whatever the access rights are.
    FileAnswer = m_dir.filePath(QStringLiteral("plain/Result.txt"));
    testsupport::named<QAction>(&m, "actSaveResultAsText")->trigger();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.first().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(FileAnswer)))
        << Errors.first().toStdString();
    // The message must go on after the fixed part with a reason. Its wording comes from the system
    // and is not compared.
    EXPECT_GT(Errors.first().size(), QStringLiteral("Cannot create file \"%1\". ").arg(FileAnswer).size());
    EXPECT_EQ(readFile(m_dir.filePath(QStringLiteral("plain"))), QByteArray("x"));
    Errors.clear();
}

TEST_F(ResultView, ShowInBrowserWritesOutHtmAndAsksTheShellEachTime)
{
    TMain &m = *m_main;
    setDisksByHand();
    // A longer file in its place is replaced whole, without a question.
    writeFile(outHtm(), QByteArray(50000, 'o'));

    // First by key, then by action: the second run finds the file of the first and must write it
    // again and ask the shell again, hence two equal URLs below.
    QTest::keyClick(&m, Qt::Key_F12);
    EXPECT_EQ(readFile(outHtm()), reportFile(GenerateResult(m.Elements(), true, m_settings.ShortNamesInResult)));
    testsupport::named<QAction>(&m, "actResultInBrowser")->trigger();

    const QUrl url = QUrl::fromLocalFile(outHtm());
    EXPECT_EQ(m_urls.Urls, (QList<QUrl>{url, url}));
    EXPECT_EQ(readFile(outHtm()), reportFile(GenerateResult(m.Elements(), true, m_settings.ShortNamesInResult)));
    EXPECT_TRUE(Questions.isEmpty());
}

TEST_F(ResultView, ShowInBrowserWithoutWritableFolderStartsNoBrowser)
{
    // The folder for out.htm is chosen once at start; a folder in the way of
    // the file makes it unwritable.
    TMain &m = *m_main;
    // Makes a folder named out.htm, so opening a file of that name fails while the folder around
    // it stays as it was.
    QDir().mkpath(outHtm());
    testsupport::named<QAction>(&m, "actResultInBrowser")->trigger();

    // The page could not be written, so nothing may be handed to the shell; the error message is
    // the only result.
    EXPECT_TRUE(m_urls.Urls.isEmpty());
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.first().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(outHtm())))
        << Errors.first().toStdString();
    Errors.clear();
}

#include "moc_MainWindowFixture.cpp"
