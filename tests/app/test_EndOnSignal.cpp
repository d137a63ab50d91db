// The system ends the program (SIGTERM at logout or from kill, SIGHUP when
// the terminal goes): the window ends whatever is open without asking, keeps
// a changed list as the recovery copy in the settings folder, writes its
// settings, and the next start asks "Restore the list you were working on?".
// Real signals, raised in this process, reach the window as the program
// wires them.
#include "../mainwindow/WriteDisksDriver.h"
#include "CloseOnSignal.h"
#include "FindNamed.h"
#include "MainCommands.h"
#include "MainForm.h"
#include "Settings.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

class EndOnSignal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("app"));
        for (int i = 0; i < 3; ++i) {
            m_files << m_dir.filePath(QStringLiteral("file%1.bin").arg(i));
            testsupport::writeFile(m_files.last(), QByteArray(1000 * (i + 1), 'x'));
        }
    }

    // The window as the program starts it, its questions recorded.
    void start()
    {
        m_main = std::make_unique<TMain>(m_settings, m_dir.filePath(QStringLiteral("app")));
        m_main->Prompts.Error = [this](QWidget *, const QString &m) { m_errors << m; };
        m_main->Prompts.YesNo = [this](QWidget *, const QString &q) {
            m_questions << q;
            return true;
        };
        m_main->Prompts.SaveChanges = [this](QWidget *, const QString &q) {
            m_questions << q;
            return TSaveChoice::Cancel; // a user who never answers "Save it first?" keeps the window
        };
        m_main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
        QTest::qWait(10); // the language
    }

    void addTheFiles()
    {
        m_main->addPaths(m_files);
        ASSERT_EQ(m_main->Elements().Count(), 3);
    }

    // Raises signal with the program's wiring and waits for the window to end.
    void endBy(int signal, const std::function<void()> &meanwhile = {})
    {
        CloseOnSignal ending;
        QObject::connect(&ending, &CloseOnSignal::endRequested, m_main.get(), &TMain::endSession);
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        if (meanwhile)
            meanwhile();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_main->isVisible(); }, 10000));
    }

    QString app(const QString &name) const { return m_dir.filePath(QStringLiteral("app/") + name); }

    QTemporaryDir m_dir;
    QStringList m_files;
    TSettings m_settings;
    std::unique_ptr<TMain> m_main;
    QStringList m_questions;
    QStringList m_errors;
};

} // namespace

TEST_F(EndOnSignal, AChangedListIsKeptAndOfferedAtTheNextStart)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        m_questions.clear();
        start();
        addTheFiles();
        m_settings.Medium = QStringLiteral("MediumBdr25"); // a setting changed in this run
        endBy(signal);
        EXPECT_EQ(m_questions, QStringList()) << "nothing is asked";
        m_main.reset();
        EXPECT_TRUE(QFileInfo::exists(app(QStringLiteral("recovered-list.txt"))));
        EXPECT_TRUE(testsupport::readFile(app(QStringLiteral("settings.ini"))).contains("medium=MediumBdr25"));

        start();
        ASSERT_EQ(m_main->Elements().Count(), 0);
        m_main->offerRecoveredList();
        EXPECT_EQ(m_questions, QStringList{QStringLiteral("Restore the list you were working on?")});
        ASSERT_EQ(m_main->Elements().Count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m_main->Elements().GetElement(i)->GetPaths(), m_files.at(i));
        EXPECT_TRUE(testsupport::named<TMainCommands>(m_main.get(), "MainCommands")->listModified());
        // Offered once: the copy is gone.
        EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("recovered-list.txt"))));
        m_questions.clear();
        m_main->offerRecoveredList();
        EXPECT_EQ(m_questions, QStringList());
        m_main->Elements().Clear();
        m_main->Up();
        m_main.reset();
    }
    EXPECT_EQ(m_errors, QStringList());
}

TEST_F(EndOnSignal, AnUnchangedListLeavesNoCopy)
{
    start();
    endBy(SIGTERM);
    m_main.reset();
    EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("recovered-list.txt"))));
    EXPECT_TRUE(QFileInfo::exists(app(QStringLiteral("settings.ini"))));
}

TEST_F(EndOnSignal, AnOpenQuestionIsAnsweredAsCancelAndTheWindowEnds)
{
    start();
    addTheFiles();
    // The toolkit's own "Save it first?" box, waiting for a user who is gone.
    m_main->Prompts.SaveChanges = TMainPrompts::standard().SaveChanges;
    endBy(SIGTERM, [this] { m_main->close(); });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    m_main.reset();
    EXPECT_TRUE(QFileInfo::exists(app(QStringLiteral("recovered-list.txt"))));
}

TEST_F(EndOnSignal, WritingIsCancelledAndTheWindowEnds)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        m_questions.clear();
        start();
        addTheFiles();
        m_main->Elements().CalcSizes();
        testsupport::named<QAction>(m_main.get(), "actStart")->trigger();
        const QString target = m_dir.filePath(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/Disk 01")));
        // The job waits on "replace Disk 01?" when the signal comes.
        bool raised = false;
        m_main->Prompts.YesNo = [&](QWidget *, const QString &q) {
            m_questions << q;
            if (!raised) {
                raised = true;
                std::raise(signal);
            }
            return false;
        };
        CloseOnSignal ending;
        QObject::connect(&ending, &CloseOnSignal::endRequested, m_main.get(), &TMain::endSession);
        driveWriteDisks(
            testsupport::named<QAction>(m_main.get(), "actWriteDisks"),
            [&](QWidget *dialog) {
                testsupport::named<QRadioButton>(dialog, "rbtFolders")->setChecked(true);
                testsupport::named<QLineEdit>(dialog, "edtTarget")->setText(target);
                testsupport::named<QPushButton>(dialog, "btnWrite")->click();
                return true;
            },
            [](QWidget *) { return true; });
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_main->isVisible(); }, 10000));
        // Only the job's own question; "Stop writing?" is not asked of no one.
        ASSERT_EQ(m_questions.size(), 1);
        EXPECT_NE(m_questions.first(), LocalText(QStringLiteral("StopWriting")));
        m_main.reset();
        EXPECT_TRUE(QFileInfo::exists(app(QStringLiteral("recovered-list.txt"))));
        // Nothing half-written is left in the target: the old disk as it was, no temporary.
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("Disk 01")});
        QFile::remove(app(QStringLiteral("recovered-list.txt")));
        QDir(target).removeRecursively();
    }
}

TEST_F(EndOnSignal, EndedWhileAskingToRestoreKeepsTheCopy)
{
    start();
    addTheFiles();
    endBy(SIGTERM);
    m_main.reset();
    ASSERT_TRUE(QFileInfo::exists(app(QStringLiteral("recovered-list.txt"))));

    start();
    CloseOnSignal ending;
    QObject::connect(&ending, &CloseOnSignal::endRequested, m_main.get(), &TMain::endSession);
    m_main->Prompts.YesNo = [this](QWidget *, const QString &q) {
        m_questions << q;
        std::raise(SIGTERM); // the session ends before anyone answers
        QTest::qWait(50);
        return false;
    };
    m_main->offerRecoveredList();
    EXPECT_EQ(m_questions, QStringList{QStringLiteral("Restore the list you were working on?")});
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_main->isVisible(); }));
    m_main.reset();
    EXPECT_TRUE(QFileInfo::exists(app(QStringLiteral("recovered-list.txt"))));
}
