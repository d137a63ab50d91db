// The window knows when the list changed since it was opened or saved: the
// title shows the list file's name with a modified mark, and "Open elements
// list...", "Clear elements list" and closing the window ask Save / Discard /
// Cancel first.
#include "MainWindowFixture.h"

namespace {

QByteArray listFile(const QStringList &lines)
{
    return QByteArray("\xFF\xFE", 2) + testsupport::utf16le(lines.join(QStringLiteral("\r\n")));
}

} // namespace

class UnsavedChangesTest : public MainWindowTest {
protected:
    QString listPath(const QString &name) const { return QDir::toNativeSeparators(m_dir.filePath(name)); }

    // Two elements saved as list.txt, then a third added: a changed list
    // file (the file holds the paths only, so a check mark is no change to it).
    void changedListFile()
    {
        addFiles(2);
        FileAnswer = listPath(QStringLiteral("list.txt"));
        action("actSaveListAs")->trigger();
        ASSERT_FALSE(m_main->isWindowModified());
        m_saved = testsupport::readFile(FileAnswer);
        m_main->addPaths({makeFile(QStringLiteral("added"), 5)});
        ASSERT_EQ(list().Count(), 3);
        ASSERT_TRUE(m_main->isWindowModified());
        // What saving the changed list writes.
        list().SaveToFile(listPath(QStringLiteral("expected.txt")));
        m_changed = testsupport::readFile(listPath(QStringLiteral("expected.txt")));
        ASSERT_NE(m_changed, m_saved);
    }

    QByteArray m_saved, m_changed;
};

TEST_F(UnsavedChangesTest, TitleShowsTheListFileAndTheModifiedMark)
{
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Tessapart"));
    EXPECT_FALSE(m_main->isWindowModified());

    addFiles(2);
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Tessapart[*]"));
    EXPECT_TRUE(m_main->isWindowModified());

    FileAnswer = listPath(QStringLiteral("list.txt"));
    action("actSaveListAs")->trigger();
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("list.txt[*] - Tessapart"));
    EXPECT_FALSE(m_main->isWindowModified());

    list().SetCurrent(0);
    key(Qt::Key_C, Qt::ShiftModifier);
    EXPECT_TRUE(m_main->isWindowModified());
    // Checking it again is a change of its own; undoing both is the saved list once more.
    key(Qt::Key_C, Qt::ShiftModifier);
    EXPECT_TRUE(m_main->isWindowModified());
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(list().GetElement(0)->Checked);
    EXPECT_FALSE(m_main->isWindowModified());

    // Selecting and measuring change nothing worth saving.
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_F3);
    EXPECT_FALSE(m_main->isWindowModified());

    key(Qt::Key_D, Qt::ControlModifier); // remove selected
    EXPECT_TRUE(m_main->isWindowModified());
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(m_main->isWindowModified());
    EXPECT_EQ(SaveRequests.size(), 1); // saved under the known name
    EXPECT_TRUE(SaveQuestions.isEmpty());
}

TEST_F(UnsavedChangesTest, OpenAsksSaveDiscardOrCancel)
{
    const QString other = listPath(QStringLiteral("other.txt"));
    testsupport::writeFile(other, listFile({makeFile(QStringLiteral("z"), 3)}));
    struct Case {
        const char *name;
        TSaveChoice answer;
        bool opened;
        bool saved;
    };
    const Case cases[] = {{"save", TSaveChoice::Save, true, true},
                          {"discard", TSaveChoice::Discard, true, false},
                          {"cancel", TSaveChoice::Cancel, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list().Clear();
        changedListFile();
        SaveQuestions.clear();
        OpenRequests.clear();
        SaveAnswer = c.answer;
        FileAnswer = other;
        key(Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(SaveQuestions, QStringList({"The elements list has changed. Save it first?"}));
        EXPECT_EQ(OpenRequests.size(), c.opened ? 1 : 0);
        EXPECT_EQ(testsupport::readFile(listPath(QStringLiteral("list.txt"))), c.saved ? m_changed : m_saved);
        EXPECT_EQ(commands()->listFileName(), c.opened ? other : listPath(QStringLiteral("list.txt")));
        EXPECT_EQ(list().Count(), c.opened ? 1 : 3);
        EXPECT_EQ(m_main->isWindowModified(), !c.opened);
        EXPECT_TRUE(Questions.isEmpty());
    }
}

TEST_F(UnsavedChangesTest, ClearAsksSaveDiscardOrCancel)
{
    struct Case {
        const char *name;
        TSaveChoice answer;
        bool cleared;
        bool saved;
    };
    const Case cases[] = {{"save", TSaveChoice::Save, true, true},
                          {"discard", TSaveChoice::Discard, true, false},
                          {"cancel", TSaveChoice::Cancel, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list().Clear();
        changedListFile();
        SaveQuestions.clear();
        SaveAnswer = c.answer;
        key(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(SaveQuestions.size(), 1);
        EXPECT_TRUE(Questions.isEmpty()); // the one question answers "are you sure" too
        EXPECT_EQ(testsupport::readFile(listPath(QStringLiteral("list.txt"))), c.saved ? m_changed : m_saved);
        EXPECT_EQ(list().Count(), c.cleared ? 0 : 3);
        EXPECT_EQ(m_main->isWindowModified(), !c.cleared);
        EXPECT_EQ(m_main->windowTitle(), c.cleared ? QStringLiteral("Tessapart") : QStringLiteral("list.txt[*] - Tessapart"));
    }
}

TEST_F(UnsavedChangesTest, ExitAndClosingAskSaveDiscardOrCancel)
{
    struct Case {
        const char *name;
        TSaveChoice answer;
        bool closed;
        bool saved;
    };
    const Case cases[] = {{"cancel", TSaveChoice::Cancel, false, false},
                          {"save", TSaveChoice::Save, true, true},
                          {"discard", TSaveChoice::Discard, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!m_main->isVisible()) {
            m_main->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
        }
        list().Clear();
        changedListFile();
        SaveQuestions.clear();
        SaveAnswer = c.answer;
        action("actExit")->trigger();
        EXPECT_EQ(SaveQuestions.size(), 1);
        EXPECT_EQ(m_main->isVisible(), !c.closed);
        EXPECT_EQ(testsupport::readFile(listPath(QStringLiteral("list.txt"))), c.saved ? m_changed : m_saved);
    }

    // A saved list closes without a question.
    action("actSaveList")->trigger();
    m_main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
    SaveQuestions.clear();
    EXPECT_TRUE(m_main->close());
    EXPECT_TRUE(SaveQuestions.isEmpty());
}

TEST_F(UnsavedChangesTest, SaveWithACancelledFileDialogKeepsTheWindowOpen)
{
    addFiles(1);
    SaveAnswer = TSaveChoice::Save;
    FileAnswer.clear(); // the save dialog is cancelled
    EXPECT_FALSE(m_main->close());
    EXPECT_EQ(SaveRequests.size(), 1);
    EXPECT_TRUE(m_main->isVisible());
    EXPECT_TRUE(m_main->isWindowModified());
    SaveAnswer = TSaveChoice::Discard;
}

#include "moc_MainWindowFixture.cpp"
