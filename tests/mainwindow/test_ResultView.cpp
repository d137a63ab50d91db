// The Result tab and the result commands: the report in the view, report files
// written byte for byte, "out.htm" handed to the shell, the save dialogs.
#include "Elements.h"
#include "MainForm.h"
#include "ResultReport.h"
#include "TestSupport.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using testsupport::readFile;
using testsupport::utf16le;
using testsupport::writeFile;

// Catches "open with the shell" for file URLs.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

constexpr qint64 MiB = 1048576;

struct Window {
    QTemporaryDir dir;
    std::unique_ptr<TMain> main;
    QStringList errors;
    QList<TFileDialogRequest> saveRequests;
    QString saveAnswer;

    Window()
    {
        main = std::make_unique<TMain>(dir.path());
        main->Prompts.Error = [this](QWidget *, const QString &m) { errors << m; };
        main->Prompts.SaveFile = [this](QWidget *, const TFileDialogRequest &r) {
            saveRequests << r;
            return saveAnswer;
        };
        main->show();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        // The language is applied at the first tick after start; it may blank the view.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !main->Timer1->isActive(); }));
    }
    ~Window() { main.reset(); }

    // Two disks set by hand, as the Assistant leaves them: no collating run.
    void setDisksByHand()
    {
        TElements &list = main->Elements();
        const char *paths[] = {"/m/b.avi", "/m/a.avi", "/m/c.avi"};
        const int disks[] = {1, 1, 4};
        for (int i = 0; i < 3; ++i) {
            auto e = std::make_unique<TElement>();
            TItem item;
            item.Path = QString::fromLatin1(paths[i]);
            item.Name = item.Path.mid(3);
            item.Bytes = 100 * MiB;
            e->Items.push_back(item);
            e->Bytes = item.Bytes;
            e->DiskNo = disks[i];
            e->Checked = false;
            list.Items.push_back(std::move(e));
        }
        main->Up();
        list.CalcDisks();
    }
};

QByteArray reportFile(const QString &report)
{
    return QByteArray("\xFF\xFE", 2) + utf16le(report);
}

} // namespace

TEST(ResultView, ResultTabHoldsTheViewFillingIt)
{
    Window w;
    TMain &m = *w.main;
    EXPECT_EQ(m.PageControl1->widget(0), m.tbsResult);
    EXPECT_EQ(m.OutWB->parentWidget(), m.tbsResult);
    m.PageControl1->setCurrentIndex(0);
    QTest::qWait(1);
    EXPECT_EQ(m.OutWB->geometry(), m.tbsResult->rect());
}

TEST(ResultView, RefreshShowsDisksSetByHandAndBlankPageClears)
{
    Window w;
    TMain &m = *w.main;
    w.setDisksByHand();
    m.PageControl1->setCurrentIndex(0);
    QTest::keyClick(&m, Qt::Key_F5, Qt::ShiftModifier);
    const QString shown = m.OutWB->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Disk #1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Disk #4")));
    EXPECT_LT(shown.indexOf(QStringLiteral("/m/a.avi")), shown.indexOf(QStringLiteral("/m/b.avi")));
    EXPECT_EQ(m.OutWB->documentTitle(), QStringLiteral("Result"));

    m.ShowBlankPage();
    EXPECT_EQ(m.OutWB->toPlainText(), QString());
}

TEST(ResultView, RefreshBeforeAnyDistributionShowsTheSummaryOnly)
{
    Window w;
    TMain &m = *w.main;
    m.actRefreshResult->trigger();
    const QString shown = m.OutWB->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Disks count: ")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Disk #")));
    EXPECT_TRUE(w.errors.isEmpty());
}

TEST(ResultView, SeparatorRowsAreThinInTheView)
{
    // A browser draws the empty separator rows of a disk block as thin rules;
    // the view must not turn them into bars one text line high.
    Window w;
    TMain &m = *w.main;
    w.setDisksByHand();
    m.PageControl1->setCurrentIndex(0);
    m.actRefreshResult->trigger();
    QTest::qWait(1);
    const QImage image = m.OutWB->viewport()->grab().toImage();
    const QColor line(0x88, 0xAA, 0xAA);
    const int x = image.width() / 2;
    int rows = 0, runs = 0, longest = 0, run = 0;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(x, y) == line) {
            ++rows;
            ++run;
            longest = std::max(longest, run);
            if (run == 1)
                ++runs;
        } else {
            run = 0;
        }
    }
    // Two blocks with two separators each, every one a rule of at most 2 pixels.
    EXPECT_EQ(runs, 4);
    EXPECT_LE(longest, 2);
    EXPECT_GE(rows, 4);
    // The report handed out (files, browser) keeps its rows as they are.
    EXPECT_TRUE(m.GenerateResult(true).contains(
        QStringLiteral("<tr><td height=\"0\" colspan=\"2\" bgcolor=\"#88AAAA\"></td></tr>")));
}

TEST(ResultView, SaveAsTextWritesByteOrderMarkAndUtf16)
{
    Window w;
    TMain &m = *w.main;
    w.setDisksByHand();
    w.saveAnswer = w.dir.filePath(QStringLiteral("out/Result.txt"));
    QDir().mkpath(w.dir.filePath(QStringLiteral("out")));
    // A longer file in its place is replaced whole.
    writeFile(w.saveAnswer, QByteArray(100000, 'x'));
    m.actSaveResultAsText->trigger();

    ASSERT_EQ(w.saveRequests.size(), 1);
    const TFileDialogRequest &r = w.saveRequests.first();
    EXPECT_EQ(r.DefaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(r.FileName, QStringLiteral("Result"));
    EXPECT_EQ(r.Filter, QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"));
    EXPECT_TRUE(r.ConfirmOverwrite);

    const QByteArray bytes = readFile(w.saveAnswer);
    EXPECT_EQ(bytes, reportFile(m.GenerateResult(false)));
    EXPECT_EQ(bytes.left(6), QByteArray("\xFF\xFE" "R\0e\0", 6));
    // The names of one disk are separated by a bare CR.
    EXPECT_TRUE(bytes.contains(utf16le(QStringLiteral("/m/a.avi\r/m/b.avi\r\r\n"))));
    EXPECT_TRUE(w.errors.isEmpty());
}

TEST(ResultView, SaveAsHtmlAsksAndWrites)
{
    Window w;
    TMain &m = *w.main;
    w.setDisksByHand();
    w.saveAnswer = w.dir.filePath(QStringLiteral("Result.htm"));
    m.actSaveResultAsHTML->trigger();

    ASSERT_EQ(w.saveRequests.size(), 1);
    const TFileDialogRequest &r = w.saveRequests.first();
    EXPECT_EQ(r.DefaultSuffix, QStringLiteral("htm"));
    EXPECT_EQ(r.FileName, QStringLiteral("Result"));
    EXPECT_EQ(r.Filter, QStringLiteral("HTML files (*.htm; *.html)|*.htm; *.html|All files (*.*)|*.*"));
    EXPECT_TRUE(r.ConfirmOverwrite);
    EXPECT_EQ(readFile(w.saveAnswer), reportFile(m.GenerateResult(true)));
    EXPECT_TRUE(readFile(w.saveAnswer).startsWith(QByteArray("\xFF\xFE<\0!\0D\0", 8)));
}

TEST(ResultView, CancelledSaveWritesNothing)
{
    Window w;
    TMain &m = *w.main;
    w.setDisksByHand();
    const QStringList before = QDir(w.dir.path()).entryList(QDir::Files);
    w.saveAnswer.clear();
    m.actSaveResultAsHTML->trigger();
    m.actSaveResultAsText->trigger();
    EXPECT_EQ(w.saveRequests.size(), 2);
    EXPECT_EQ(QDir(w.dir.path()).entryList(QDir::Files), before);
    EXPECT_TRUE(w.errors.isEmpty());
}

TEST(ResultView, FileThatCannotBeCreatedIsReported)
{
    Window w;
    TMain &m = *w.main;
    w.setDisksByHand();
    // A regular file where the folder should be.
    writeFile(w.dir.filePath(QStringLiteral("plain")), "x");
    w.saveAnswer = w.dir.filePath(QStringLiteral("plain/Result.txt"));
    m.actSaveResultAsText->trigger();
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_TRUE(w.errors.first().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(w.saveAnswer)))
        << w.errors.first().toStdString();
    EXPECT_GT(w.errors.first().size(), QStringLiteral("Cannot create file \"%1\". ").arg(w.saveAnswer).size());
    EXPECT_EQ(readFile(w.dir.filePath(QStringLiteral("plain"))), QByteArray("x"));
}

TEST(ResultView, ShowInBrowserWritesOutHtmAndAsksTheShellEachTime)
{
    Window w;
    TMain &m = *w.main;
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    w.setDisksByHand();
    const QString outHtm = QDir(w.dir.path()).filePath(QStringLiteral("out.htm"));
    writeFile(outHtm, QByteArray(50000, 'o'));

    QTest::keyClick(&m, Qt::Key_F12);
    EXPECT_EQ(readFile(outHtm), reportFile(m.GenerateResult(true)));
    m.actResultInBrowser->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened.at(0), QUrl::fromLocalFile(outHtm));
    EXPECT_EQ(catcher.opened.at(1), QUrl::fromLocalFile(outHtm));
    EXPECT_EQ(readFile(outHtm), reportFile(m.GenerateResult(true)));
    EXPECT_TRUE(w.errors.isEmpty());
}

TEST(ResultView, ShowInBrowserWithoutWritableFolderStartsNoBrowser)
{
    Window w;
    TMain &m = *w.main;
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    writeFile(w.dir.filePath(QStringLiteral("file")), "x");
    const QString savedDir = Settings.AppDir;
    Settings.AppDir = w.dir.filePath(QStringLiteral("file")) + QDir::separator();
    m.actResultInBrowser->trigger();
    Settings.AppDir = savedDir;
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    EXPECT_TRUE(catcher.opened.isEmpty());
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_TRUE(w.errors.first().startsWith(QStringLiteral("Cannot create file \"%1out.htm\". ")
                                                .arg(w.dir.filePath(QStringLiteral("file")) + QDir::separator())));
}

#include "test_ResultView.moc"
