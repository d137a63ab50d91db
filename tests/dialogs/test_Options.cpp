// The Options dialog: layout, loading from Settings on activation, storing on
// "Done" only, keyboard, and its section of the language file.
#include "OptionsForm.h"

#include "IniFile.h"
#include "InstalledLocalization.h"
#include "LanguageFiles.h"
#include "LanguagesMenu.h"
#include "RadioGroup.h"
#include "Settings.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The three choices most tests vary, bundled so that they can be set, inverted and compared as one
// value. Brace lists such as {true, false, true} depend on the field order: fast, table, result.
struct Flags {
    bool fast, table, result;
};

// Only item 1 counts as fast, so the standard method (0) and Keep order (2) both read as false
// here. A test that must tell those two apart has to look at ItemIndex() itself.
Flags controlsOf(const TOptions &d)
{
    return {d.rdgMethod->ItemIndex() == 1, d.chkShortNamesTable->isChecked(), d.chkShortNamesResult->isChecked()};
}

// Touches the controls and not m_settings, as a user's edit would. Choosing item 0 or 1 also takes
// the selection away from Keep order.
void setControls(TOptions &d, const Flags &f)
{
    d.rdgMethod->SetItemIndex(f.fast ? 1 : 0);
    d.chkShortNamesTable->setChecked(f.table);
    d.chkShortNamesResult->setChecked(f.result);
}

bool operator==(const Flags &a, const Flags &b)
{
    return a.fast == b.fast && a.table == b.table && a.result == b.result;
}

// Six of the eight combinations. The other two, {false, true, true} and {true, true, false}, are
// the inverses of the second and fourth entries, so a test that goes from a case to its inverse
// still meets all eight.
const Flags kAllCases[] = {
    {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
    {true, true, true},    {true, false, true},
};

// Differs from f in each field, so a control that was not loaded, or a setting that was not
// stored, cannot match by chance.
Flags inverted(const Flags &f)
{
    return {!f.fast, !f.table, !f.result};
}

// Tests build TOptions on m_settings first and often change m_settings afterwards, expecting the
// dialog to show the change at its next showing or activation. The dialog therefore has to work on
// this object, not on values taken at construction.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The built-in texts only: a languages folder that does not exist.
        LocalInit(QStringLiteral("Tessapart"), m_dir.filePath(QStringLiteral("languages")),
                  QStringLiteral("English"), QStringLiteral("en"));
    }
    // The three settings outside Flags are cleared too, so that nothing stored in an earlier loop
    // pass stays behind. A KeepOrder left true would select item 2 at loading, and controlsOf()
    // would then report fast as false.
    void setSettings(const Flags &f)
    {
        m_settings.FastMethod = f.fast;
        m_settings.KeepOrder = false;
        m_settings.UnixText = false;
        m_settings.SplitFiles = false;
        m_settings.ShortNamesInTable = f.table;
        m_settings.ShortNamesInResult = f.result;
    }

    // The settings-side counterpart of controlsOf(): comparing the two results with the same Flags
    // shows whether loading or storing took place.
    Flags settingsNow() const
    {
        return {m_settings.FastMethod, m_settings.ShortNamesInTable, m_settings.ShortNamesInResult};
    }

    // Key presses and the reload on activation need a window that is really active, hence the
    // wait. ASSERT_TRUE requires a void function and on failure leaves only this helper; the
    // calling test continues with the failure recorded.
    void showAndActivate(TOptions &d)
    {
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }

    QTemporaryDir m_dir;
    // The program's settings the dialog edits, fresh for every test.
    TSettings m_settings;
};

} // namespace

TEST_F(OptionsTest, LayoutNamesAndTextsAreTheDesignedOnes)
{
    TOptions d(m_settings);
    EXPECT_EQ(d.objectName(), QStringLiteral("Options"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Options"));
    // Equal minimum and maximum sizes mean that the dialog cannot be resized, which the fixed
    // geometries below rely on.
    EXPECT_EQ(d.minimumSize(), QSize(313, 316));
    EXPECT_EQ(d.maximumSize(), QSize(313, 316));

    struct Row {
        QWidget *widget;
        const char *name;
        QRect geometry;
        QString text;
    };
    // Positions are relative to the parent widget. chkShortNamesTable at (8, 21) inside
    // grpShortNames at (8, 112) therefore appears at (16, 133) in the dialog.
    const Row rows[] = {
        {d.Bevel1, "Bevel1", {0, 0, 313, 316}, {}},
        {d.rdgMethod, "rdgMethod", {8, 8, 297, 96}, QStringLiteral("Collating method")},
        {d.grpShortNames, "grpShortNames", {8, 112, 297, 73}, QStringLiteral("Short names")},
        {d.chkShortNamesTable, "chkShortNamesTable", {8, 21, 281, 17}, QStringLiteral("Show short names in table")},
        {d.chkShortNamesResult, "chkShortNamesResult", {8, 44, 281, 17}, QStringLiteral("Show short names in result")},
        {d.chkUnixText, "chkUnixText", {16, 191, 289, 17}, QStringLiteral("Save text files for Linux tools (UTF-8, LF)")},
        {d.chkSplitFiles, "chkSplitFiles", {16, 214, 289, 17}, QStringLiteral("Split files larger than a disc")},
        {d.lblCatalog, "lblCatalog", {16, 237, 289, 17}, {}},
        {d.edtCatalog, "edtCatalog", {16, 256, 248, 21}, {}},
        {d.btnCatalogBrowse, "btnCatalogBrowse", {270, 255, 35, 23}, QStringLiteral("...")},
        {d.btnDone, "btnDone", {121, 283, 89, 25}, QStringLiteral("Done")},
        {d.btnCancel, "btnCancel", {216, 283, 89, 25}, QStringLiteral("Cancel")},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.widget->objectName(), QString::fromLatin1(r.name));
        EXPECT_EQ(r.widget->geometry(), r.geometry);
        // The caption is title() for a group box and text() for a button. A widget that is neither
        // passes without a text comparison, so the text column of its row has no effect.
        if (auto *g = qobject_cast<QGroupBox *>(r.widget)) {
            EXPECT_EQ(g->title(), r.text);
        } else if (auto *b = qobject_cast<QAbstractButton *>(r.widget)) {
            EXPECT_EQ(b->text(), r.text);
        }
    }
    EXPECT_EQ(d.chkShortNamesTable->parentWidget(), d.grpShortNames);
    EXPECT_EQ(d.chkShortNamesResult->parentWidget(), d.grpShortNames);
    EXPECT_EQ(d.rdgMethod->Items(), (QStringList{QStringLiteral("Standard method (Recommended)"),
                                                  QStringLiteral("Fast method (For slow machines)"),
                                                  QStringLiteral("Keep order (Disks follow the list)")}));
    EXPECT_TRUE(d.btnDone->isDefault());
    EXPECT_FALSE(d.btnDone->icon().isNull());
    EXPECT_FALSE(d.btnCancel->icon().isNull());

    // This order decides the order of the lines in the dialog's language section, which a later
    // test compares as text. Bevel1 is in the list but gets no line there, and edtCatalog is not
    // in the list at all.
    QStringList order;
    for (QObject *e : d.LocalizedElements())
        order << e->objectName();
    EXPECT_EQ(order, (QStringList{"Bevel1", "rdgMethod", "btnDone", "btnCancel", "grpShortNames",
                                  "chkShortNamesTable", "chkShortNamesResult", "chkUnixText", "chkSplitFiles",
                                  "lblCatalog", "btnCatalogBrowse"}));
}

TEST_F(OptionsTest, ShowingLoadsTheControlsFromSettings)
{
    TOptions d(m_settings);
    for (const Flags &f : kAllCases) {
        setSettings(f);
        // The controls start out opposite to the settings, so a match after show() can only come
        // from loading. No activation is awaited: showing alone has to be enough.
        setControls(d, inverted(f));
        d.show();
        EXPECT_TRUE(controlsOf(d) == f) << f.fast << f.table << f.result;
        // Hidden again because show() on a visible window does nothing, and the next case needs a
        // real showing.
        d.hide();
    }
}

// Runs six ways of closing against six starting states, 36 dialogs in all. Each one is edited to
// the inverse of its settings before it is closed.
TEST_F(OptionsTest, DoneStoresTheControlsAndCancelEscAndCloseStoreNothing)
{
    enum class Close { Done, Cancel, Esc, Enter, EnterOnCancel, CloseBox };
    struct Case {
        Close how;
        bool stores;
        QDialog::DialogCode result;
    };
    const Case cases[] = {
        {Close::Done, true, QDialog::Accepted},   {Close::Enter, true, QDialog::Accepted},
        {Close::Cancel, false, QDialog::Rejected}, {Close::Esc, false, QDialog::Rejected},
        {Close::EnterOnCancel, false, QDialog::Rejected},
        {Close::CloseBox, false, QDialog::Rejected},
    };
    for (const Case &c : cases) {
        for (const Flags &before : kAllCases) {
            // The trace prints the enumerator's number, not the position in cases: 3 stands for
            // Enter, although Enter is the second row.
            SCOPED_TRACE(int(c.how));
            TOptions d(m_settings);
            setSettings(before);
            showAndActivate(d);
            const Flags edited = inverted(before);
            // Must come after the activation, because becoming active reloads the controls from
            // the settings and would wipe out the edit.
            setControls(d, edited);
            switch (c.how) {
            case Close::Done:
                QTest::mouseClick(d.btnDone, Qt::LeftButton);
                break;
            case Close::Cancel:
                QTest::mouseClick(d.btnCancel, Qt::LeftButton);
                break;
            case Close::Esc:
                QTest::keyClick(&d, Qt::Key_Escape);
                break;
            case Close::Enter:
                // The focus is on a check box, which has no use for Return itself, so the key
                // reaches the dialog and triggers its default button, Done.
                d.chkShortNamesTable->setFocus();
                QTest::keyClick(d.chkShortNamesTable, Qt::Key_Return);
                break;
            case Close::EnterOnCancel:
                // With the focus on Cancel, Return has to act on Cancel and not on the default
                // button.
                d.btnCancel->setFocus();
                QTest::keyClick(d.btnCancel, Qt::Key_Return);
                break;
            case Close::CloseBox:
                // QDialog treats closing the window as a rejection, so the outcome is the same as
                // for Esc.
                d.close();
                break;
            }
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(d.result(), c.result);
            // The edit changed all three flags, so storing only some of them fails this check
            // whichever outcome is expected.
            EXPECT_TRUE(settingsNow() == (c.stores ? edited : before));
        }
    }
}

TEST_F(OptionsTest, CancelledChangesAreGoneAtTheNextOpening)
{
    TOptions d(m_settings);
    setSettings({true, false, true});
    showAndActivate(d);
    setControls(d, {false, true, false});
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    // The cancelled edit {false, true, false} is still in the controls of this same dialog object.
    // Showing it again has to replace that edit with the untouched settings, which puts the method
    // back on item 1.
    d.show();
    EXPECT_TRUE(controlsOf(d) == (Flags{true, false, true}));
    EXPECT_EQ(d.rdgMethod->ItemIndex(), 1);
}

TEST_F(OptionsTest, BecomingActiveAgainReloadsTheSettings)
{
    TOptions d(m_settings);
    setSettings({false, false, false});
    showAndActivate(d);
    // Changed behind the open dialog's back. The controls must keep the old values while the other
    // window is active and take the new ones only when the dialog is activated again.
    setSettings({true, true, false});
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(controlsOf(d) == (Flags{false, false, false}));
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_TRUE(controlsOf(d) == (Flags{true, true, false}));
}

TEST_F(OptionsTest, TabMovesFromTheMethodToTheButtonsAndThenToTheCheckBoxes)
{
    TOptions d(m_settings);
    setSettings({true, false, false});
    showAndActivate(d);
    // Button 1 is the fast method, which the settings above made the checked one. Tab is expected
    // to leave the whole group from there, without a stop at the third radio button.
    auto *fast = d.rdgMethod->findChildren<QRadioButton *>().at(1);
    fast->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), fast);
    const QWidget *expected[] = {d.btnDone, d.btnCancel, d.chkShortNamesTable, d.chkShortNamesResult, d.chkUnixText,
                                 d.chkSplitFiles, d.edtCatalog, d.btnCatalogBrowse};
    for (const QWidget *w : expected) {
        // The key goes to whichever widget has the focus now, so each step continues from the
        // previous one. After one wrong stop the following steps may fail as well.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
    }
}

TEST_F(OptionsTest, ItsLanguageSectionListsTheTextsInCreationOrder)
{
    QTemporaryDir dir;
    // Replaces the localization from SetUp() with one whose folder belongs to this test, since a
    // file is really written here. It has to precede the dialog's construction.
    LocalInit(QStringLiteral("Tessapart"), dir.filePath(QStringLiteral("languages")), QStringLiteral("English"),
              QStringLiteral("en"));
    TOptions d(m_settings);
    SaveLanguageFile(-1);
    const QByteArray bytes = testsupport::readFile(dir.filePath(QStringLiteral("languages/English.ini")));
    // Skips the two bytes of the byte order mark and counts UTF-16 units instead of bytes: a file
    // of 2 + 2n bytes gives n characters.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                            (bytes.size() - 2) / 2);
    const QString expected = QStringLiteral(
        "[Forms]\r\nOptions=Options\r\n\r\n"
        "[Options]\r\n"
        "rdgMethod=Collating method\r\n"
        "rdgMethod_item0=Standard method (Recommended)\r\n"
        "rdgMethod_item1=Fast method (For slow machines)\r\n"
        "rdgMethod_item2=Keep order (Disks follow the list)\r\n"
        "btnDone=Done\r\n"
        "btnCancel=Cancel\r\n"
        "grpShortNames=Short names\r\n"
        "chkShortNamesTable=Show short names in table\r\n"
        "chkShortNamesResult=Show short names in result\r\n"
        "chkUnixText=Save text files for Linux tools (UTF-8, LF)\r\n"
        "chkSplitFiles=Split files larger than a disc\r\n"
        "lblCatalog=Archive catalog (empty: the usual place):\r\n"
        "btnCatalogBrowse=...\r\n\r\n");
    // Only the end of the file is compared, so whatever is written ahead of [Forms] does not
    // matter to this test.
    EXPECT_TRUE(text.endsWith(expected)) << text.toStdString();
}

TEST_F(OptionsTest, ALanguageFileTranslatesEveryText)
{
    QTemporaryDir dir;
    const QString languages = dir.filePath(QStringLiteral("languages"));
    const QString file = QStringLiteral(
        "[Over]\r\nMagic=KTRLOCAL01\r\nApplication=Tessapart\r\nLanguage=Deutsch\r\nISO=de\r\n"
        "[Forms]\r\nOptions=Optionen\r\n"
        "[Options]\r\nrdgMethod=Aufteilungsverfahren\r\nrdgMethod_item0=Standard\r\nrdgMethod_item1=Schnell\r\n"
        "btnDone=Fertig\r\nbtnCancel=Abbrechen\r\ngrpShortNames=Kurze Namen\r\n"
        "chkShortNamesTable=In der Tabelle\r\nchkShortNamesResult=Im Ergebnis\r\n");
    testsupport::writeFile(languages + QStringLiteral("/Deutsch.ini"), "\xff\xfe" + testsupport::utf16le(file));
    LocalInit(QStringLiteral("Tessapart"), languages, QStringLiteral("English"), QStringLiteral("en"));
    // The built-in English and Deutsch.ini make two. An ASSERT, because index 1 below means the
    // German file only if both are present.
    ASSERT_EQ(installedLocalization().languages().size(), 2);
    TOptions d(m_settings);
    // The dialog already exists at this point, so this also shows that loading a language changes
    // the texts of open windows and not just of later ones.
    LoadLanguageFile(1);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Optionen"));
    EXPECT_EQ(d.rdgMethod->title(), QStringLiteral("Aufteilungsverfahren"));
    // A language file from before the third method leaves it in English.
    EXPECT_EQ(d.rdgMethod->Items(), (QStringList{QStringLiteral("Standard"), QStringLiteral("Schnell"),
                                                  QStringLiteral("Keep order (Disks follow the list)")}));
    EXPECT_EQ(d.btnDone->text(), QStringLiteral("Fertig"));
    EXPECT_EQ(d.btnCancel->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(d.grpShortNames->title(), QStringLiteral("Kurze Namen"));
    EXPECT_EQ(d.chkShortNamesTable->text(), QStringLiteral("In der Tabelle"));
    EXPECT_EQ(d.chkShortNamesResult->text(), QStringLiteral("Im Ergebnis"));
}

// Keep order is the third item; choosing it leaves the standard/fast choice
// as it was, so that switching it off again brings that method back.
TEST_F(OptionsTest, KeepOrderTheUnixTextFormAndSplittingAreStoredOnDone)
{
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast);
        TOptions d(m_settings);
        // Also clears the three flags that the first pass left behind, so the checks after "Done"
        // prove a new store in the second pass too.
        setSettings({fast, false, false});
        showAndActivate(d);
        d.rdgMethod->SetItemIndex(2);
        d.chkUnixText->setChecked(true);
        d.chkSplitFiles->setChecked(true);
        QTest::mouseClick(d.btnDone, Qt::LeftButton);
        EXPECT_TRUE(m_settings.KeepOrder);
        EXPECT_TRUE(m_settings.UnixText);
        EXPECT_TRUE(m_settings.SplitFiles);
        // Item 2 was selected when "Done" was clicked, so FastMethod must not simply be derived
        // from "item 1 is selected": with fast true it has to stay true.
        EXPECT_EQ(m_settings.FastMethod, fast);

        d.show();
        EXPECT_EQ(d.rdgMethod->ItemIndex(), 2);
        d.rdgMethod->SetItemIndex(fast ? 1 : 0);
        QTest::mouseClick(d.btnDone, Qt::LeftButton);
        EXPECT_FALSE(m_settings.KeepOrder);
        EXPECT_EQ(m_settings.FastMethod, fast);
    }
}
