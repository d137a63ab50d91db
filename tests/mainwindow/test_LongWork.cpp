// Long work on the real window offscreen: the runner keeps the window
// answering, the progress dialog appears and changes, Cancel stops the work,
// and a cancelled command leaves the list as it was.
#include "Elements.h"
#include "CustomDiskSize.h"
#include "MainWindowFixture.h"
#include "ProgressDialog.h"
#include "Settings.h"
#include "SizeFormat.h"
#include "WorkRunner.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

class LongWork : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The language, and with it the string table, comes at the first tick.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !named<QTimer>("Timer1")->isActive(); }));
    }

    TWorkRunner *runner() { return commands()->runner(); }
    TProgressDialog *dialog() { return named<TProgressDialog>("ProgressDialog"); }

    // A folder of folders holding sparse files: large sizes, nothing written.
    QString makeTree(const QString &name, int folders, int filesEach)
    {
        const QString root = m_dir.filePath(QStringLiteral("files/") + name);
        for (int f = 0; f < folders; ++f) {
            const QString folder = root + QStringLiteral("/d%1").arg(f);
            QDir().mkpath(folder);
            for (int i = 0; i < filesEach; ++i) {
                QFile file(folder + QStringLiteral("/f%1").arg(i));
                file.open(QIODevice::WriteOnly);
                file.resize(qint64(1) << 30);
            }
        }
        return root;
    }

    // Cancel pressed as the next work starts, before the worker runs.
    void cancelAtStart()
    {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(runner(), &TWorkRunner::busyChanged, runner(), [this, connection](bool busy) {
            if (!busy)
                return;
            QObject::disconnect(*connection);
            dialog()->reject();
        });
    }

    // The disk size typed into the Settings tab's custom entry.
    void setDiskSize(const QString &bytes)
    {
        typeCustomDiskSize(m_main.get(), bytes);
    }

    // Every element's sizes, disk number and flags, in list order.
    QStringList snapshot()
    {
        QStringList lines;
        for (const auto &e : list().Items) {
            QString line = e->GetFullName() + QStringLiteral(" %1 %2 %3").arg(e->Bytes).arg(e->DiskNo).arg(int(e->Checked));
            for (const TItem &item : e->Items)
                line += QStringLiteral(" %1").arg(item.Bytes);
            lines << line;
        }
        return lines;
    }
};

// The dialog appears only after the delay, shows the work's detail as it
// changes, and Escape stops the work; meanwhile every command is disabled and
// comes back enabled afterwards.
TEST_F(LongWork, DialogAppearsChangesAndEscapeCancels)
{
    std::atomic<bool> cancelled{false};
    std::atomic<int> ticks{0};
    QStringList detailsSeen;
    bool visibleEarly = true;
    bool commandsDisabled = false;

    QTimer::singleShot(0, [&] { visibleEarly = dialog()->isVisible(); });
    QString statusWhileBusy;
    QTimer::singleShot(0, [&] {
        commandsDisabled = !action("actStart")->isEnabled() && !action("actClear")->isEnabled();
        statusWhileBusy = named<QLabel>("StatusList")->text();
    });
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!dialog()->isVisible())
            return;
        if (!detailsSeen.contains(dialog()->detail()))
            detailsSeen << dialog()->detail();
        if (detailsSeen.size() >= 3)
            QTest::keyClick(dialog(), Qt::Key_Escape);
    });
    watcher.start(20);

    TWorkRunner::Job job;
    job.task = QStringLiteral("Testing");
    job.work = [&] {
        while (!cancelled) {
            ++ticks;
            QThread::msleep(5);
        }
        return false;
    };
    job.cancel = [&] { cancelled = true; };
    job.detail = [&] { return QStringLiteral("tick %1").arg(ticks.load() / 4); };
    EXPECT_FALSE(runner()->run(job));
    watcher.stop();

    EXPECT_FALSE(visibleEarly);
    EXPECT_TRUE(commandsDisabled);
    EXPECT_EQ(statusWhileBusy, QStringLiteral("Testing"));
    EXPECT_GE(detailsSeen.size(), 3);
    EXPECT_EQ(dialog()->task(), QStringLiteral("Testing"));
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_FALSE(runner()->busy());
    EXPECT_TRUE(action("actStart")->isEnabled());
    EXPECT_TRUE(action("actClear")->isEnabled());
}

// Work that ends quickly shows no dialog; its exception reaches the caller.
TEST_F(LongWork, QuickWorkShowsNoDialogAndPassesErrorsOn)
{
    TWorkRunner::Job job;
    job.work = [] { return true; };
    EXPECT_TRUE(runner()->run(job));
    EXPECT_FALSE(dialog()->isVisible());

    job.work = []() -> bool { throw std::runtime_error("broken"); };
    EXPECT_THROW(runner()->run(job), std::runtime_error);
    EXPECT_FALSE(runner()->busy());
    EXPECT_TRUE(action("actGetSize")->isEnabled());
}

// The work runs a few nice steps below the window's thread, and so do the
// threads it starts (the parallel walk's), so that the window is served first.
TEST_F(LongWork, WorkRunsBelowTheWindowsPriority)
{
    const int window = getpriority(PRIO_PROCESS, id_t(gettid()));
    int worker = window;
    int started = window;
    TWorkRunner::Job job;
    job.work = [&] {
        worker = getpriority(PRIO_PROCESS, id_t(gettid()));
        std::thread helper([&] { started = getpriority(PRIO_PROCESS, id_t(gettid())); });
        helper.join();
        return true;
    };
    EXPECT_TRUE(runner()->run(job));
    EXPECT_EQ(worker, qMin(window + 5, 19));
    EXPECT_EQ(started, worker);
    EXPECT_EQ(getpriority(PRIO_PROCESS, id_t(gettid())), window);
}

// "Get elements size" on a tree, cancelled at once: every size as before.
// Without the cancel it measures the same tree fully.
TEST_F(LongWork, CancelledMeasureLeavesTheListAsBefore)
{
    const QString tree = makeTree(QStringLiteral("tree"), 40, 25);
    list().Add(tree);
    list().Add(makeFile(QStringLiteral("single"), 7));
    m_main->Up();
    const QStringList before = snapshot();

    cancelAtStart();
    action("actGetSize")->trigger();
    EXPECT_EQ(snapshot(), before);

    action("actGetSize")->trigger();
    EXPECT_EQ(list().Items[0]->Bytes, qint64(1000) << 30);
    EXPECT_EQ(list().Items[1]->Bytes, 7);
    EXPECT_EQ(named<QLabel>("StatusList")->text(),
              QStringLiteral("2 elements, 2 checked, %1").arg(FormatSizeBytes((qint64(1000) << 30) + 7, true)));
}

// F9 cancelled while measuring keeps every size and disk number; run to the
// end it collates, and the status line tells the disks used and the last fill.
TEST_F(LongWork, CancelledCollatingLeavesTheListAsBefore)
{
    const QString tree = makeTree(QStringLiteral("tree"), 40, 25);
    list().Add(tree);
    for (int i = 0; i < 5; ++i)
        list().Add(makeFile(QStringLiteral("f%1").arg(i), 6));
    m_main->Up();
    setDiskSize(QStringLiteral("10"));
    ASSERT_EQ(list().DiskCapacity, 10);
    const QStringList before = snapshot();

    cancelAtStart();
    action("actStart")->trigger();
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(list().Distributable);

    list().Items[0]->Checked = false;
    action("actStart")->trigger();
    EXPECT_TRUE(list().Distributable);
    EXPECT_EQ(list().UsedDiskCount, 5);
    EXPECT_TRUE(named<QLabel>("StatusList")->text().endsWith(QStringLiteral("; 5 disks, the last one 60.0% full")))
        << named<QLabel>("StatusList")->text().toStdString();
}

// One disk used: the status line counts it as one.
TEST_F(LongWork, StatusLineCountsOneDiskAsOne)
{
    list().Add(makeFile(QStringLiteral("a"), 3));
    list().Add(makeFile(QStringLiteral("b"), 4));
    m_main->Up();
    setDiskSize(QStringLiteral("10"));
    action("actStart")->trigger();
    EXPECT_EQ(list().UsedDiskCount, 1);
    EXPECT_EQ(named<QLabel>("StatusList")->text(),
              QStringLiteral("2 elements, 2 checked, %1; 1 disk, 70.0% full").arg(FormatSizeBytes(7, true)));
}

// Opening a list file, cancelled: the previous list and list file name stay;
// run to the end it replaces the list.
TEST_F(LongWork, CancelledOpenKeepsThePreviousList)
{
    list().Add(makeFile(QStringLiteral("kept"), 3));
    m_main->Up();
    const QStringList before = snapshot();
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += m_dir.filePath(QStringLiteral("files/missing%1\r\n").arg(i));
    const QString listFile = m_dir.filePath(QStringLiteral("list.txt"));
    QFile file(listFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();

    cancelAtStart();
    m_main->openListFile(listFile);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(commands()->listFileName().isEmpty());

    m_main->openListFile(listFile);
    EXPECT_EQ(list().Count(), 2000);
    EXPECT_EQ(commands()->listFileName(), listFile);
}

// Dropped paths and the entries of a folder, cancelled: nothing is added, the
// list keeps its order and state; run to the end they are added, once each.
TEST_F(LongWork, CancelledDropAndAddFromFolderAddNothing)
{
    const QString tree = makeTree(QStringLiteral("tree"), 600, 0);
    list().Add(makeFile(QStringLiteral("kept"), 3));
    list().Sort(smNameAsc);
    m_main->Up();
    const QStringList before = snapshot();
    const quint8 sortMode = list().SortMode;
    QStringList dropped;
    for (int f = 0; f < 600; ++f)
        dropped << tree + QStringLiteral("/d%1").arg(f);

    struct Case {
        const char *name;
        std::function<void()> command;
    };
    FolderAnswer = tree;
    const Case cases[] = {
        {"drop", [&] { m_main->addPaths(dropped); }},
        {"folder", [&] { action("actAddFromFolder")->trigger(); }},
    };
    for (const Case &c : cases) {
        cancelAtStart();
        c.command();
        EXPECT_EQ(snapshot(), before) << c.name;
        EXPECT_EQ(list().SortMode, sortMode) << c.name;
        EXPECT_FALSE(runner()->busy());
        EXPECT_TRUE(action("actAddFromFolder")->isEnabled());
    }

    m_main->addPaths(dropped);
    ASSERT_EQ(list().Count(), 601);
    EXPECT_EQ(list().Items[600]->GetFullName(), dropped.last());
    // The same entries from their folder are in the list already.
    action("actAddFromFolder")->trigger();
    EXPECT_EQ(list().Count(), 601);
    EXPECT_EQ(list().SortMode, smNone);
}

} // namespace

#include "moc_MainWindowFixture.cpp"

// Long work counts the list's figures, builds the disk table and records the
// Undo step on the worker; what the window shows after each command is what
// a refresh of its own counts then, and Undo steps back over every command.
TEST_F(LongWork, WorkShowsWhatARefreshCounts)
{
    const QString listFile = m_dir.filePath(QStringLiteral("three.txt"));
    QFile file(listFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const char *name : {"a", "b", "c"})
        file.write((makeFile(QString::fromLatin1(name), 3) + QStringLiteral("\r\n")).toUtf8());
    file.close();
    const QString dropped = makeFile(QStringLiteral("d"), 6);
    setDiskSize(QStringLiteral("10"));
    const auto shown = [this] {
        return QStringList{statusSelected(), named<QLabel>("StatusList")->text(),
                           named<QLineEdit>("edtSetDisk")->text(), named<QLabel>("_lblDiskCount")->text(),
                           QString::number(grid()->RowCount())};
    };
    struct Step {
        const char *name;
        std::function<void()> run;
        int count;
    };
    const Step steps[] = {
        {"open", [&] { m_main->openListFile(listFile); }, 3},
        {"drop", [&] { m_main->addPaths({dropped}); }, 4},
        {"get size", [&] { action("actGetSize")->trigger(); }, 4},
        {"collate", [&] { action("actStart")->trigger(); }, 4},
    };
    for (const Step &step : steps) {
        // A selection made on the window's thread between the commands.
        list().SelectNone();
        if (list().Count() > 0)
            list().GetElement(0)->IsSelected = true;
        m_main->Up();
        step.run();
        ASSERT_EQ(list().Count(), step.count) << step.name;
        const QStringList after = shown();
        m_main->Up();
        EXPECT_EQ(after, shown()) << step.name;
    }
    EXPECT_EQ(list().UsedDiskCount, 2);
    // Undo goes back over the run, then over the drop.
    action("actUndo")->trigger();
    EXPECT_EQ(list().UsedDiskCount, 0);
    action("actUndo")->trigger();
    EXPECT_EQ(list().Count(), 3);
}
