// The element commands of the main window, run as a user runs them: dropped
// files, shortcuts, toolbar buttons and menu entries; the model state and the
// refresh after each.
#include "MainWindowFixture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include "ReportView.h"
#include <QLineEdit>
#include <QToolButton>

#include <functional>

// Fires element commands through drop events, shortcuts, buttons and menu entries, then compares
// the list, the grid and the status line. Many tests change the list directly, which the window
// does not show until its next refresh; a stale or updated status text then tells whether a
// command refreshed. Replies such as Answer, FileAnswer and FolderAnswer must be set before the
// command that asks for them, while Questions, FolderTitles and the request lists record what was
// asked. Tests that loop over cases clear the list first where each case needs a fresh start. The
// grid has one row more than the list, for its header.
class MainCommandsTest : public MainWindowTest {
protected:
    // Drops the URLs (and a text) on a widget of the window; returns whether
    // the window took the drag.
    bool drop(const QList<QUrl> &urls, QWidget *target = nullptr)
    {
        // Without a target the events go to the main window itself.
        if (!target)
            target = m_main.get();
        // The data can live on the stack because sendEvent delivers both events before it returns.
        // The text is present in every drop, so a call with no URLs tests a drag of text alone.
        QMimeData data;
        data.setUrls(urls);
        data.setText(QStringLiteral("some text"));
        const QPoint at(target->width() / 2, target->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A refused drag ends here, as it does for a user: the drop is sent only to a window that
        // accepted the enter event.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropEvent);
        return dropEvent.isAccepted();
    }

    QStringList paths()
    {
        // A group gives one entry with its paths joined by ";", so the result has as many entries
        // as the list has elements.
        QStringList out;
        for (const auto &e : list().Items)
            out << e->GetPaths();
        return out;
    }

    // Moves the cursor behind the window's back: only a refresh shows it in
    // the status line.
    void moveCursorUnseen(int index, const QString &seenBefore)
    {
        // Changes the model alone. The check that follows makes sure the label still holds the old
        // text, since otherwise a later comparison could not tell a refresh from no refresh. A
        // failing ASSERT leaves this helper but not the test that called it.
        list().SetCurrent(index);
        ASSERT_EQ(named<QLabel>("StatusPanel1")->text(), seenBefore);
    }

    // A name that matches no action gives null, and the callers use the result at once, so the
    // names must match the window's own exactly.
    QAction *entry(const char *name) { return m_main->findChild<QAction *>(QString::fromLatin1(name)); }

    void shortcut(Qt::Key k, Qt::KeyboardModifiers mods) { key(k, mods); }
};

TEST_F(MainCommandsTest, DropAddsLocalFilesInOrderAndIgnoresTheRest)
{
    const QString a = makeFile(QStringLiteral("a"), 1), b = makeFile(QStringLiteral("b"), 2);
    const QString folder = QDir::toNativeSeparators(filePath(QStringLiteral("folder")));
    QDir().mkpath(folder);
    // Five URLs give three elements: the web link is passed over without spoiling the drop, the
    // folder loses its trailing slash, and the second copy of the first file is not added.
    ASSERT_TRUE(drop({QUrl::fromLocalFile(b), QUrl(QStringLiteral("https://example.com/a")),
                      QUrl::fromLocalFile(folder + QLatin1Char('/')), QUrl::fromLocalFile(a),
                      QUrl::fromLocalFile(b)}));
    EXPECT_EQ(paths(), QStringList({b, folder, a}));
    // Index 1 is the folder; bit 0x10 must be set in the attributes of its first item.
    EXPECT_EQ(list().GetElement(1)->Items.front().Attributes & 0x10, 0x10u);
    EXPECT_EQ(grid()->RowCount(), 4);
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 3"));

    // Web links and text alone are not taken.
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.com/b"))}));
    // No URLs here, but the helper still attaches its text, so this is the text-only drag.
    EXPECT_FALSE(drop({}));
    EXPECT_EQ(list().Count(), 3);
}

// A dropped file is one path: a ";" or blanks in its name stay in it.
TEST_F(MainCommandsTest, DroppedNameWithSemicolonIsOnePath)
{
    // Elsewhere a ";" in an added string separates the paths of a group, so a drop has to add its
    // paths without that splitting.
    const QString semi = makeFile(QStringLiteral("semi;colon.txt"), 3);
    const QString padded = makeFile(QStringLiteral(" padded "), 2);
    ASSERT_TRUE(drop({QUrl::fromLocalFile(semi), QUrl::fromLocalFile(padded)}));
    EXPECT_EQ(paths(), QStringList({semi, padded}));
    for (const auto &e : list().Items) {
        EXPECT_EQ(e->ItemCount(), 1);
        // Had the name been split or its outer blanks trimmed, the path would name no file and the
        // element would be marked missing.
        EXPECT_FALSE(e->Missing) << e->GetPaths().toStdString();
    }
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 2"));
}

TEST_F(MainCommandsTest, DroppingTheSameFolderTwiceAddsItOnceAndStillRefreshes)
{
    const QString folder = QDir::toNativeSeparators(filePath(QStringLiteral("folder")));
    QDir().mkpath(folder);
    ASSERT_TRUE(drop({QUrl::fromLocalFile(folder)}));
    list().GetElement(0)->IsSelected = true; // unseen until the next refresh
    ASSERT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 1"));
    // The drop is accepted although it adds nothing, and the count in the status line moves to "1
    // of 1", which shows the refresh.
    ASSERT_TRUE(drop({QUrl::fromLocalFile(folder)}));
    EXPECT_EQ(list().Count(), 1);
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 1 of 1"));
}

TEST_F(MainCommandsTest, DropOnTheTableIsHandledByTheWindow)
{
    const QString a = makeFile(QStringLiteral("a"), 1);
    // Sent to the table's viewport instead of the window; the path must still end up in the list.
    ASSERT_TRUE(drop({QUrl::fromLocalFile(a)}, viewport()));
    EXPECT_EQ(paths(), QStringList({a}));
}

TEST_F(MainCommandsTest, DropOnEditFieldsAndTheResultViewIsTheWindowsToo)
{
    QStringList expected;
    int i = 0;
    // The casts give all entries of the braced list the one type QWidget pointer, which the loop
    // needs to deduce its element type.
    for (QWidget *target : {static_cast<QWidget *>(named<QLineEdit>("CDEdisksize")), static_cast<QWidget *>(named<QLineEdit>("edtDisksCount")),
                            static_cast<QWidget *>(named<QLineEdit>("edtSetDisk")), named<TReportView>("OutWB")->viewport()}) {
        // Each target gets a new file, because a path already in the list would not be added and
        // the target would go untested.
        const QString file = makeFile(QStringLiteral("f%1").arg(i++), 1);
        expected << file;
        ASSERT_TRUE(drop({QUrl::fromLocalFile(file)}, target)) << target->objectName().toStdString();
    }
    EXPECT_EQ(paths(), expected);
    // The drop also carried "some text"; an edit field handling it by itself would have inserted
    // that text.
    EXPECT_EQ(named<QLineEdit>("edtSetDisk")->text(), QString());
}

TEST_F(MainCommandsTest, DropOfThousandsOfPaths)
{
    QList<QUrl> urls;
    QStringList expected;
    for (int i = 0; i < 3000; ++i) {
        // Every third one exists; the others come in missing and unchecked.
        const QString path = i % 3 == 0 ? makeFile(QStringLiteral("many/%1").arg(i))
                                        : QDir::toNativeSeparators(filePath(QStringLiteral("none/%1").arg(i)));
        urls << QUrl::fromLocalFile(path);
        expected << path;
    }
    urls << urls.first() << urls.last(); // already there
    ASSERT_TRUE(drop(urls));
    EXPECT_EQ(paths(), expected);
    // The indexes 0, 3, 6 up to 2997 have real files, which makes 1000 checked elements out of
    // 3000.
    EXPECT_EQ(checkedIndexes().size(), 1000);
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 3000"));
}

TEST_F(MainCommandsTest, AddFromFolder)
{
    const QString folder = QDir::toNativeSeparators(filePath(QStringLiteral("folder")));
    // This entry goes into the list beforehand, so adding the whole folder must skip it.
    const QString inList = makeFile(QStringLiteral("folder/one"), 1);
    makeFile(QStringLiteral("folder/two"), 2);
    makeFile(QStringLiteral("folder/three"), 3);
    makeFile(QStringLiteral("folder/sub/deep"), 4);
    list().Add(inList);
    m_main->Up();

    // Cancelled: nothing happens, not even a refresh.
    moveCursorUnseen(0, QString());
    shortcut(Qt::Key_F2, {});
    ASSERT_EQ(FolderTitles, QStringList({"Select folder:"}));
    EXPECT_EQ(list().Count(), 1);
    // The cursor was moved to element 0 unseen; the panel staying empty shows that the cancelled
    // command did not refresh.
    EXPECT_EQ(named<QLabel>("StatusPanel1")->text(), QString());

    FolderAnswer = folder;
    named<QToolButton>("btnAddFromFolder")->click();
    EXPECT_EQ(FolderTitles.size(), 2);
    // One element was there and three are new: the subfolder counts as a single element, and the
    // file inside it is not added separately.
    EXPECT_EQ(list().Count(), 4);
    // By name, as a file manager shows the folder, whatever the file system's order.
    EXPECT_EQ(paths().mid(1), QStringList({folder + QStringLiteral("/sub"), folder + QStringLiteral("/three"),
                                           folder + QStringLiteral("/two")}));
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 4"));
    // The cursor set before the cancelled attempt shows up now, because this time the command
    // refreshed.
    EXPECT_EQ(named<QLabel>("StatusPanel1")->text(), inList);

    // Again: every entry is there already.
    shortcut(Qt::Key_F2, {});
    // FolderAnswer still holds the folder, so the command runs in full and finds nothing new to
    // add.
    EXPECT_EQ(list().Count(), 4);
}

TEST_F(MainCommandsTest, ClearAsksFirst)
{
    // Empty list: no question.
    shortcut(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(Questions.isEmpty());

    // A saved list: the question is "are you sure" (a changed one asks to save).
    addFiles(3);
    FileAnswer = filePath(QStringLiteral("list.txt"));
    action("actSaveListAs")->trigger();
    Answer = false;
    named<QToolButton>("btnClearList")->click();
    ASSERT_EQ(Questions, QStringList({"Are you sure you want to clear elements list?"}));
    EXPECT_EQ(list().Count(), 3);
    // Answering "No" must leave the file name as well as the elements.
    EXPECT_EQ(commands()->listFileName(), filePath(QStringLiteral("list.txt")));

    Answer = true;
    shortcut(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Questions.size(), 2);
    EXPECT_EQ(list().Count(), 0);
    EXPECT_TRUE(commands()->listFileName().isEmpty());
    // Only the header row is left.
    EXPECT_EQ(grid()->RowCount(), 1);
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 0"));
}

TEST_F(MainCommandsTest, RemoveSelected)
{
    struct Case {
        const char *name;
        // Index of the cursor row before the command; -1 means no current element.
        int current;
        QList<int> selected;
        std::function<void()> run;
        QStringList left;
        int currentAfter;
    };
    // The cases are spread over shortcut, button, context menu and main menu, so a broken
    // connection in one of the four shows up as well.
    const auto ctrlD = [this] { shortcut(Qt::Key_D, Qt::ControlModifier); };
    const auto button = [this] { named<QToolButton>("btnRemoveSelected")->click(); };
    const auto popup = [this] { entry("mniRemoveSelected1")->trigger(); };
    const auto menu = [this] { entry("mniRemoveSelected")->trigger(); };
    const Case cases[] = {
        {"nothing selected: the current row goes", 2, {}, ctrlD, {"e0", "e1", "e3", "e4"}, 2},
        {"the last row as current", 4, {}, button, {"e0", "e1", "e2", "e3"}, 3},
        {"a selection goes, the current row stays", 0, {1, 3}, popup, {"e0", "e2", "e4"}, 0},
        // Removing a selection puts the cursor on the anchor.
        {"a selection without a cursor", -1, {0, 4}, menu, {"e1", "e2", "e3"}, 0},
        {"no selection and no cursor: nothing", -1, {}, ctrlD, {"e0", "e1", "e2", "e3", "e4"}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list().Clear();
        addFiles(5);
        list().Current = c.current;
        // The anchor is fixed at 0 because it decides where the cursor lands after a selection is
        // removed: in the case without a cursor, -1 becomes 0.
        list().Anchor = 0;
        select(c.selected);
        c.run();
        EXPECT_EQ(names(), c.left);
        // With the cursor on 2 and nothing selected, e2 goes and index 2 now means e3. With the
        // cursor on the last row, 4, just rows 0 to 3 remain, so it moves back to 3.
        EXPECT_EQ(list().Current, c.currentAfter);
        EXPECT_EQ(grid()->RowCount(), c.left.size() + 1);
        EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of %1").arg(c.left.size()));
    }
}

TEST_F(MainCommandsTest, CheckCommands)
{
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *popupEntry; // the same command from the context menu
        QList<int> checked;
    };
    // Before each: checked {0, 1, 4}, selected {1, 2}, cursor on 1.
    const Case cases[] = {
        {"Check/Uncheck current flips the current one alone", Qt::Key_C, Qt::ShiftModifier, "mniCheckCurrent1",
         {0, 4}},
        {"Check selected", Qt::Key_S, Qt::ShiftModifier, "mniCheckSelected1", {0, 1, 2, 4}},
        {"Check all", Qt::Key_A, Qt::ShiftModifier, "mniCheckAll1", {0, 1, 2, 3, 4}},
        {"Uncheck selected", Qt::Key_U, Qt::ShiftModifier, "mniUncheckSelected1", {0, 4}},
        {"Uncheck all", Qt::Key_R, Qt::ShiftModifier, "mniUncheckAll1", {}},
    };
    for (const Case &c : cases) {
        // Each case runs twice from the same start, once by shortcut and once by context menu, and
        // both must give the same result.
        for (const bool fromPopup : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (fromPopup ? " (popup)" : " (shortcut)"));
            list().Clear();
            addFiles(5);
            // New elements for existing files start checked, so unchecking 2 and 3 leaves 0, 1 and
            // 4.
            list().GetElement(2)->Checked = false;
            list().GetElement(3)->Checked = false;
            list().SetCurrent(1);
            select({1, 2});
            if (fromPopup)
                entry(c.popupEntry)->trigger();
            else
                shortcut(c.key, c.mods);
            // The start is chosen to tell the commands apart. Flipping the current row 1 gives {0,
            // 4}; had it flipped the selection {1, 2}, row 2 would have become checked and the
            // result would be {0, 2, 4}.
            EXPECT_EQ(checkedIndexes(), c.checked);
            // Checking and selecting are separate states; changing checks must not touch the
            // selection.
            EXPECT_EQ(selectedIndexes(), QList<int>({1, 2}));
        }
    }
}

TEST_F(MainCommandsTest, CheckCommandsRefreshOnlyWhenSomethingChanged)
{
    addFiles(3);
    list().SetCurrent(0);
    m_main->Up();
    const QString first = list().GetElement(0)->GetFullName();
    // Nothing selected: "Check selected" and "Uncheck selected" change nothing.
    moveCursorUnseen(2, first);
    shortcut(Qt::Key_S, Qt::ShiftModifier);
    shortcut(Qt::Key_U, Qt::ShiftModifier);
    shortcut(Qt::Key_A, Qt::ShiftModifier); // all are checked already
    // The cursor already stands on element 2, so the old name still showing means that none of the
    // three shortcuts refreshed.
    EXPECT_EQ(named<QLabel>("StatusPanel1")->text(), first);
    EXPECT_EQ(checkedIndexes(), QList<int>({0, 1, 2}));

    shortcut(Qt::Key_R, Qt::ShiftModifier);
    EXPECT_TRUE(checkedIndexes().isEmpty());
    // Unchecking all does change something, and the refresh it causes brings the moved cursor into
    // the status line.
    EXPECT_EQ(named<QLabel>("StatusPanel1")->text(), list().GetElement(2)->GetFullName());
}

TEST_F(MainCommandsTest, SelectionCommandsKeepTheCursor)
{
    addFiles(4);
    list().SetCurrent(2);
    select({0, 3});
    shortcut(Qt::Key_I, Qt::ControlModifier);
    // Inverting {0, 3} among four rows gives {1, 2}.
    EXPECT_EQ(selectedIndexes(), QList<int>({1, 2}));
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 2 of 4"));
    shortcut(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectedIndexes(), QList<int>({0, 1, 2, 3}));
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 4 of 4"));
    shortcut(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(selectedIndexes().isEmpty());
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 4"));
    // The cursor was put on 2 before the three commands, and none of them may move it.
    EXPECT_EQ(list().Current, 2);
}

TEST_F(MainCommandsTest, GetSizeMeasuresAndKeepsASizeSort)
{
    const QString a = makeFile(QStringLiteral("a"), 5), b = makeFile(QStringLiteral("b"), 50);
    list().Add(a);
    list().Add(b);
    m_main->Up();
    shortcut(Qt::Key_2, Qt::ControlModifier); // sort by size, largest first (all unmeasured)
    EXPECT_EQ(list().SortMode, smSizeDesc);
    // Neither size is known yet, so the sort has nothing to tell them apart and the order of
    // adding stays.
    EXPECT_EQ(names(), QStringList({"a", "b"}));
    named<QToolButton>("btnGetSize")->click();
    // Measuring gives 5 and 50 and the list is put in order again under the active sort, so the
    // larger one moves to the top.
    EXPECT_EQ(names(), QStringList({"b", "a"}));
    EXPECT_EQ(list().GetElement(0)->Bytes, 50);
    EXPECT_EQ(list().GetElement(1)->Bytes, 5);
    shortcut(Qt::Key_F3, {});
    // F3 must keep largest first; it may not turn the direction round as a second Ctrl+2 does.
    EXPECT_EQ(names(), QStringList({"b", "a"}));
}

TEST_F(MainCommandsTest, RefreshThenRemoveMissingAndEmpty)
{
    // The numbers are file sizes: e1 is the empty one, and e2 will be deleted from the disk.
    addFiles({10, 0, 20});
    list().SetCurrent(0);
    m_main->Up();
    ASSERT_TRUE(QFile::remove(filePath(QStringLiteral("e2"))));
    // Missing is a stored flag, not a live look at the disk, so it stays false until the elements
    // are refreshed.
    EXPECT_FALSE(list().GetElement(2)->Missing);
    shortcut(Qt::Key_F5, {});
    EXPECT_TRUE(list().GetElement(2)->Missing);
    EXPECT_EQ(list().GetElement(2)->Items.front().Attributes, 0u);

    entry("mniRemoveMissing")->trigger();
    // The empty file e1 exists, so it survives this command and is left for the next one.
    EXPECT_EQ(names(), QStringList({"e0", "e1"}));
    EXPECT_EQ(grid()->RowCount(), 3);

    entry("mniRemoveEmpty")->trigger();
    EXPECT_EQ(names(), QStringList({"e0"}));
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 1"));

    // Nothing left to remove: no refresh.
    list().GetElement(0)->IsSelected = true;
    action("actRemoveMissing")->trigger();
    action("actRemoveEmpty")->trigger();
    // Element 0 is selected but the line still counts 0, so the two commands found nothing to
    // remove and did not refresh.
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 1"));
}

TEST_F(MainCommandsTest, ExecuteOpensASinglePathWithTheShell)
{
    const QString file = makeFile(QStringLiteral("file.txt"), 1);
    const QString folder = QDir::toNativeSeparators(filePath(QStringLiteral("folder")));
    QDir().mkpath(folder);
    list().Add(file);
    list().Add(folder);
    // One element with two paths, the second of which does not exist; it serves as the group in
    // the cases below.
    list().Add(file + u';' + folder + QStringLiteral("/x"));
    m_main->Up();

    action("actExecute")->trigger(); // no current element
    EXPECT_TRUE(m_urls.Urls.isEmpty());
    struct Case {
        int current;
        QList<QUrl> opened;
    };
    const Case cases[] = {
        {0, {QUrl::fromLocalFile(file)}},
        {1, {QUrl::fromLocalFile(folder)}},
        {2, {}}, // a group has no single thing to open
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current);
        // Emptied before each case, so that the comparison sees what this trigger alone opened.
        m_urls.Urls.clear();
        list().SetCurrent(c.current);
        m_main->Up();
        entry("mniExecute")->trigger();
        EXPECT_EQ(m_urls.Urls, c.opened);
    }
}

TEST_F(MainCommandsTest, SortShortcutsToggleTheDirection)
{
    addFiles({20, 30, 10});
    struct Case {
        Qt::Key key;
        int sortMode;
    };
    // The order of the rows matters, since each press starts from the mode the one before it left.
    // Pressing the same key again reverses the direction; a different key starts with its own
    // first direction, which is descending for size and ascending for name and disk. The last row
    // returns to size and starts at descending again.
    const Case cases[] = {{Qt::Key_2, smSizeDesc}, {Qt::Key_2, smSizeAsc}, {Qt::Key_2, smSizeDesc},
                          {Qt::Key_1, smNameAsc},  {Qt::Key_1, smNameDesc}, {Qt::Key_3, smDiskAsc},
                          {Qt::Key_3, smDiskDesc}, {Qt::Key_2, smSizeDesc}};
    for (const Case &c : cases) {
        shortcut(c.key, Qt::ControlModifier);
        EXPECT_EQ(list().SortMode, c.sortMode);
    }
    // Sizes 20, 30 and 10 in descending order put e1 first, then e0, then e2.
    EXPECT_EQ(names(), QStringList({"e1", "e0", "e2"}));
    entry("mniSortByName")->trigger();
    EXPECT_EQ(names(), QStringList({"e0", "e1", "e2"}));
}

TEST_F(MainCommandsTest, GroupAndUngroup)
{
    addFiles(5);
    select({1, 3});
    shortcut(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(list().Count(), 4);
    // The two selected elements leave their places and return as one group at the end, with its
    // paths in list order.
    EXPECT_EQ(paths().last(), filePath(QStringLiteral("e1")) + u';' + filePath(QStringLiteral("e3")));
    EXPECT_EQ(list().Current, 3);
    // The group has list index 3, and the header takes grid row 0, so the cursor is on grid row 4.
    EXPECT_EQ(grid()->Row(), 4);
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 4"));

    // A single element under the cursor: nothing to split, no refresh.
    list().SetCurrent(0);
    list().GetElement(0)->IsSelected = false;
    entry("MniUngroupSelected1")->trigger();
    EXPECT_EQ(list().Count(), 4);
    // The list cursor is on 0 by now; the grid still on row 4 shows that the command ended without
    // a refresh.
    EXPECT_EQ(grid()->Row(), 4);

    list().SetCurrent(3);
    // Nothing is selected, so the command works on the current element, the group at index 3.
    shortcut(Qt::Key_U, Qt::ControlModifier);
    // The parts come back where the group stood, at the end, not at their first places 1 and 3.
    EXPECT_EQ(names(), QStringList({"e0", "e2", "e4", "e1", "e3"}));
    EXPECT_EQ(grid()->RowCount(), 6);

    // Fewer than two selected: no group.
    select({2});
    entry("mniGroupSelected1")->trigger();
    EXPECT_EQ(list().Count(), 5);
}

TEST_F(MainCommandsTest, CommandsOnAnEmptyListDoNothing)
{
    QAction *commands[] = {action("actClear"),          action("actSaveList"),        action("actSaveListAs"),
                           action("actRemoveSelected"), action("actCheckCurrent"),    action("actCheckSelected"),
                           action("actCheckAll"),       action("actUncheckSelected"), action("actUncheckAll"),
                           action("actGroupSelected"),  action("actUngroupSelected"), action("actSortByName"),
                           action("actSortBySize"),     action("actSortByDisk"),      action("actExecute"),
                           action("actGetSize"),        action("actRefreshElements"), action("actRemoveMissing"),
                           action("actRemoveEmpty"),    action("actSelectAll"),       action("actInvertSelection"),
                           action("actClearSelection")};
    // One list serves all the commands in turn, so the checks after each one also show that
    // nothing carries over to the next.
    for (QAction *command : commands) {
        SCOPED_TRACE(command->objectName().toStdString());
        command->trigger();
        EXPECT_EQ(list().Count(), 0);
        EXPECT_EQ(list().Current, -1);
        // Sorting an empty list must not record a sort mode either.
        EXPECT_EQ(list().SortMode, smNone);
        EXPECT_EQ(grid()->RowCount(), 1);
    }
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_TRUE(SaveRequests.isEmpty());
    EXPECT_TRUE(OpenRequests.isEmpty());
    EXPECT_TRUE(m_urls.Urls.isEmpty());
    EXPECT_EQ(statusSelected(), QStringLiteral("Selected: 0 of 0"));
}

TEST_F(MainCommandsTest, CommandsWithoutACurrentElementLeaveTheListAlone)
{
    addFiles(3);
    // These commands fall back on the current element or need one; with neither a cursor nor a
    // selection they have nothing to work on.
    for (QAction *command : {action("actCheckCurrent"), action("actExecute"), action("actRemoveSelected"),
                             action("actUngroupSelected")}) {
        SCOPED_TRACE(command->objectName().toStdString());
        command->trigger();
        EXPECT_EQ(names(), QStringList({"e0", "e1", "e2"}));
        EXPECT_EQ(checkedIndexes(), QList<int>({0, 1, 2}));
        EXPECT_TRUE(selectedIndexes().isEmpty());
    }
    EXPECT_TRUE(m_urls.Urls.isEmpty());
}

#include "moc_MainWindowFixture.cpp"
