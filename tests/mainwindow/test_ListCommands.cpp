// "Open elements list...", "Save elements list" and "Save elements list
// as..." in the real window: what the dialogs are asked, the files written
// (read back byte for byte), ListFileName, and when the window refreshes.
#include "MainWindowFixture.h"

#include "DialogFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Each test puts the dialog's reply in FileAnswer, fires a command by shortcut, button or action,
// then checks the recorded requests, the list and the bytes on disk. The commands share the
// remembered list file name: opening and saving under a new name set it, a plain save relies on
// it, and clearing the list empties it. An empty FileAnswer stands for Cancel, so the reply must
// be set before the command runs.
const QString Filter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");

QByteArray listFile(const QStringList &lines)
{
    // The expected bytes are the two-byte UTF-16 little-endian mark, then the lines with CR LF
    // between them and none after the last. The explicit length 2 fixes how much of the literal is
    // taken.
    return QByteArray("\xFF\xFE", 2) + testsupport::utf16le(lines.join(QStringLiteral("\r\n")));
}

} // namespace

class ListCommandsTest : public MainWindowTest {
protected:
    QString listPath(const QString &name) const { return QDir::toNativeSeparators(m_dir.filePath(name)); }
};

TEST_F(ListCommandsTest, OpenAsksForAFileLoadsItAndRefreshes)
{
    const QString a = makeFile(QStringLiteral("a"), 1), b = makeFile(QStringLiteral("b"), 2);
    const QString file = listPath(QStringLiteral("list.txt"));
    // One line is one element: "a;b" must come back as a single group of two paths, and the file
    // named again on the next line stays an element of its own.
    testsupport::writeFile(file, listFile({a + u';' + b, a}));
    addFiles(3);
    FileAnswer = file;

    key(Qt::Key_O, Qt::ControlModifier);
    // Fatal on purpose, because first() below needs a recorded request to refer to.
    ASSERT_EQ(OpenRequests.size(), 1);
    const TFileDialogRequest &r = OpenRequests.first();
    // The filter string alternates label and pattern, so these four parts make two choices in the
    // dialog.
    EXPECT_EQ(r.Filter, Filter);
    EXPECT_EQ(r.DefaultSuffix, QStringLiteral("txt"));
    EXPECT_TRUE(r.FileName.isEmpty());
    EXPECT_FALSE(r.ConfirmOverwrite);
    // Nothing used yet: the documents folder, else home; then the chosen file's folder.
    EXPECT_EQ(r.Folder, ExistingFolderOrDefault(QString()));
    EXPECT_EQ(commands()->listDialogFolder(), QFileInfo(file).absolutePath());

    ASSERT_EQ(list().Count(), 2);
    EXPECT_EQ(list().GetElement(0)->GetPaths(), a + u';' + b);
    EXPECT_EQ(list().GetElement(1)->GetPaths(), a);
    EXPECT_EQ(commands()->listFileName(), file);
    // Two elements and the header row make 3; the three elements added before the open are gone.
    EXPECT_EQ(grid()->RowCount(), 3);
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 2"));
}

TEST_F(ListCommandsTest, CancelledOpenStillRefreshes)
{
    addFiles(2);
    list().GetElement(1)->IsSelected = true; // seen only after a refresh
    named<QToolButton>("btnOpenList")->click();
    EXPECT_EQ(OpenRequests.size(), 1);
    EXPECT_EQ(list().Count(), 2);
    EXPECT_TRUE(commands()->listFileName().isEmpty());
    // The flag was set straight on the element, so "1 of 2" can appear only if the window counted
    // again after the cancelled dialog.
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 1 of 2"));
}

TEST_F(ListCommandsTest, OpeningANameThatNamesNoFileKeepsTheListAndTakesTheName)
{
    addFiles(2);
    // No file is written here, so the chosen name points at nothing when the command tries to open
    // it.
    const QString file = listPath(QStringLiteral("new.txt"));
    FileAnswer = file;
    action("actOpenList")->trigger();
    EXPECT_EQ(names(), QStringList({"e0", "e1"}));
    EXPECT_EQ(commands()->listFileName(), file);

    // So "Save elements list" creates that file without asking.
    key(Qt::Key_S, Qt::ControlModifier);
    // With the name already known, Ctrl+S goes straight to the file; a recorded request would mean
    // that the open had not kept the name.
    EXPECT_TRUE(SaveRequests.isEmpty());
    EXPECT_EQ(testsupport::readFile(file), listFile({filePath("e0"), filePath("e1")}));
}

TEST_F(ListCommandsTest, SaveAsProposesListAndRemembersTheName)
{
    const QString a = makeFile(QStringLiteral("a"), 1), b = makeFile(QStringLiteral("b"), 2);
    const QString c = makeFile(QStringLiteral("c"), 3);
    // Added as one string with ";", the two paths form one element, which must be saved as one
    // line.
    list().Add(a + u';' + b);
    list().Add(c);
    m_main->Up();
    const QString file = listPath(QStringLiteral("saved.txt"));
    FileAnswer = file;

    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(SaveRequests.size(), 1);
    const TFileDialogRequest &r = SaveRequests.first();
    EXPECT_EQ(r.Folder, ExistingFolderOrDefault(QString()));
    EXPECT_EQ(commands()->listDialogFolder(), QFileInfo(file).absolutePath());
    EXPECT_EQ(r.Filter, Filter);
    EXPECT_EQ(r.DefaultSuffix, QStringLiteral("txt"));
    // Only a base name is proposed; the "txt" suffix is handed to the dialog separately.
    EXPECT_EQ(r.FileName, QStringLiteral("List"));
    EXPECT_TRUE(r.ConfirmOverwrite);
    EXPECT_EQ(testsupport::readFile(file), listFile({a + u';' + b, c}));
    EXPECT_EQ(commands()->listFileName(), file);

    // "Save elements list" now writes there without a dialog.
    list().DeleteRange(0, 0);
    named<QToolButton>("btnSaveList")->click();
    EXPECT_EQ(SaveRequests.size(), 1);
    EXPECT_EQ(testsupport::readFile(file), listFile({c}));
}

TEST_F(ListCommandsTest, SaveWithoutANameAsksForOne)
{
    addFiles(1);
    FileAnswer.clear(); // cancelled
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(SaveRequests.size(), 1);
    // A cancelled dialog must not leave a name behind, or the next Ctrl+S would write without
    // asking.
    EXPECT_TRUE(commands()->listFileName().isEmpty());

    FileAnswer = listPath(QStringLiteral("one.txt"));
    key(Qt::Key_S, Qt::ControlModifier);
    // The second press asks again because the first one left no name: two presses, two requests.
    EXPECT_EQ(SaveRequests.size(), 2);
    EXPECT_EQ(testsupport::readFile(FileAnswer), listFile({filePath("e0")}));
    EXPECT_EQ(commands()->listFileName(), FileAnswer);
}

TEST_F(ListCommandsTest, AnEmptyListIsSavedOnlyUnderAKnownName)
{
    // No name known: neither command shows a dialog.
    action("actSaveListAs")->trigger();
    action("actSaveList")->trigger();
    EXPECT_TRUE(SaveRequests.isEmpty());

    const QString file = listPath(QStringLiteral("empty.txt"));
    // Even with a name set, "save as" shows no dialog for an empty list and creates nothing; the
    // plain save then writes a file holding just the byte order mark.
    commands()->setListFileName(file);
    action("actSaveListAs")->trigger();
    EXPECT_TRUE(SaveRequests.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file));
    action("actSaveList")->trigger();
    EXPECT_EQ(testsupport::readFile(file), QByteArray("\xFF\xFE", 2));
}

TEST_F(ListCommandsTest, SavingDoesNotRefresh)
{
    addFiles(2);
    commands()->setListFileName(listPath(QStringLiteral("quiet.txt")));
    // Set behind the window's back as a probe: if either save refreshed, the status line would
    // change to "1 of 2".
    list().GetElement(0)->IsSelected = true;
    action("actSaveList")->trigger();
    FileAnswer = listPath(QStringLiteral("quiet2.txt"));
    action("actSaveListAs")->trigger();
    EXPECT_TRUE(QFileInfo::exists(FileAnswer));
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 2"));
}

TEST_F(ListCommandsTest, AFileThatCannotBeCreatedIsReportedAndTheNameIsKept)
{
    addFiles(1);
    const QString known = listPath(QStringLiteral("known.txt"));
    commands()->setListFileName(known);
    // The parent folders do not exist, so creating the file fails after the dialog has already
    // returned a name.
    const QString bad = listPath(QStringLiteral("no/such/folder/list.txt"));
    FileAnswer = bad;
    action("actSaveListAs")->trigger();
    ASSERT_EQ(Errors.size(), 1);
    // Compares just the fixed beginning with the path in it, leaving the rest of the message open.
    EXPECT_TRUE(Errors.first().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(bad)))
        << Errors.first().toStdString();
    // The new name may replace the old one only after a successful write; otherwise a later plain
    // save would aim at the path that failed.
    EXPECT_EQ(commands()->listFileName(), known);
    EXPECT_FALSE(QFileInfo::exists(bad));
    Errors.clear();
}

TEST_F(ListCommandsTest, ClearForgetsTheListFile)
{
    addFiles(1);
    const QString file = listPath(QStringLiteral("first.txt"));
    FileAnswer = file;
    action("actSaveListAs")->trigger();
    ASSERT_EQ(commands()->listFileName(), file);
    Answer = true;
    action("actClear")->trigger();
    EXPECT_TRUE(commands()->listFileName().isEmpty());

    addFiles(1);
    FileAnswer = listPath(QStringLiteral("second.txt"));
    action("actSaveList")->trigger();
    // One request came from "save as" and one from the plain save, which had to ask because
    // clearing dropped the first name.
    EXPECT_EQ(SaveRequests.size(), 2);
    EXPECT_EQ(commands()->listFileName(), FileAnswer);
}

#include "moc_MainWindowFixture.cpp"

// A name with a line break cannot be written as it is: both save commands name
// it before writing, and a "No" leaves the file as it was.
TEST_F(ListCommandsTest, SavingAListWithANameTheFileCannotCarryAsksFirst)
{
    const QString plain = makeFile(QStringLiteral("plain"), 1);
    const QString broken = makeFile(QStringLiteral("line\nbreak"), 2);
    list().Add(plain);
    list().Add(broken);
    m_main->Up();
    const QString file = listPath(QStringLiteral("list.txt"));
    FileAnswer = file;

    Answer = false;
    action("actSaveListAs")->trigger();
    ASSERT_EQ(Questions.size(), 1);
    // The question shows the line break as a backslash and an "n", so the name stays on one line
    // and the user can see what is wrong with it.
    EXPECT_TRUE(Questions.first().contains(filePath(QStringLiteral("line\\nbreak")))) << Questions.first().toStdString();
    EXPECT_FALSE(Questions.first().contains(plain));
    EXPECT_TRUE(Questions.first().endsWith(QStringLiteral("Save the list anyway?")));
    EXPECT_FALSE(QFileInfo::exists(file));
    // "No" stops the command before the name is remembered as well as before the file is written.
    EXPECT_TRUE(commands()->listFileName().isEmpty());

    Answer = true;
    action("actSaveListAs")->trigger();
    EXPECT_EQ(Questions.size(), 2);
    // After "Yes" the break is written as a blank. One path therefore still takes one line, though
    // it no longer names the real file.
    EXPECT_EQ(testsupport::readFile(file), listFile({plain, filePath(QStringLiteral("line break"))}));

    // "Save elements list" to the remembered name asks again; "No" keeps the file.
    testsupport::writeFile(file, QByteArray("old"));
    Answer = false;
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Questions.size(), 3);
    // The marker text "old" is no valid list output, so any write at all would show here.
    EXPECT_EQ(testsupport::readFile(file), QByteArray("old"));
}

TEST_F(ListCommandsTest, SavingAListTheFileCarriesWholeAsksNothing)
{
    addFiles(2);
    FileAnswer = listPath(QStringLiteral("list.txt"));
    action("actSaveListAs")->trigger();
    EXPECT_TRUE(Questions.isEmpty());
    // Proves that the save really ran, so the absence of questions is not just a command that did
    // nothing.
    EXPECT_TRUE(QFileInfo::exists(FileAnswer));
}
