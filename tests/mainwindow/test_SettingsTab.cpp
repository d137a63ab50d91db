// The Settings tab driven with keys and clicks: the disk-size list, the custom
// size field, the disk count and "Unlimited". Grouped numbers assume an
// English-style locale (C, en): "," between digit groups.
#include "Elements.h"
#include "MainWindowFixture.h"
#include "Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Fixture that starts with the Settings tab in front. The helpers drive the controls with key
// presses, so the tests pass through the same handlers as a user; results are then read in three
// places: the control's text, m_settings and the list's capacity.
class SettingsTab : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The language is applied at the first tick after start.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !named<QTimer>("Timer1")->isActive(); }));
        // The tab must be in front before a helper calls setFocus(), as a control on a hidden page
        // does not get the keyboard.
        named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tbsSettings"));
    }
    // Read afresh from the list at each call. Tests compare it beside m_settings, because a
    // handler could update one and forget the other.
    qint64 capacity() { return list().DiskCapacity; }

    // Chooses an entry of the disk-size list with the keyboard, as a user does.
    void chooseDiskSize(int index)
    {
        // index must be an existing entry, from 0 to count() - 1. Beyond that the current index
        // could never reach it and the loops below would not end.
        QComboBox *combo = named<QComboBox>("CDBdisksizes");
        combo->setFocus();
        // End goes straight to the last entry, without passing the others.
        if (index == combo->count() - 1)
            QTest::keyClick(combo, Qt::Key_End);
        // Steps one entry at a time, so those in between are chosen too: from 1 to 3 the list
        // passes 2. Tests that expect the former size to be kept rely on the End key above, since
        // stepping from 3 to 5 would choose 4 on the way.
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
    }
    void replaceSizeText(const QString &typed)
    {
        // Empties the field before typing, so the handlers also see an empty text. With an empty
        // argument the field is left just emptied, which the test for size zero uses.
        QLineEdit *edit = named<QLineEdit>("CDEdisksize");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
    }
};

} // namespace

TEST_F(SettingsTab, ControlsSitWhereTheyBelongAndFollowTheTabWidth)
{
    TMain &m = *m_main;
    // Expected widths are derived from the tab's width, so the test does not depend on the
    // window's size on the platform.
    const int tab = testsupport::named<QWidget>(&m, "tbsSettings")->width();
    // The medium's label and list and the folder-structure box below the size
    // field make the size group 68 pixels taller.
    EXPECT_EQ(testsupport::named<QGroupBox>(&m, "grpDiskSize")->geometry(), QRect(0, 0, tab - 2, 149));
    // The positions hang together: the size group ends at 149 and this one follows 6 pixels lower,
    // at 155. The controls inside are placed relative to their group, 8 pixels from either side,
    // which gives (tab - 2) - 16 = tab - 18.
    EXPECT_EQ(testsupport::named<QGroupBox>(&m, "grpDisks")->geometry(), QRect(1, 155, tab - 2, 85));
    EXPECT_EQ(testsupport::named<QCheckBox>(&m, "chkDiscStructure")->geometry(), QRect(8, 122, tab - 18, 17));
    EXPECT_EQ(testsupport::named<QCheckBox>(&m, "chkDiscStructure")->parentWidget(), testsupport::named<QGroupBox>(&m, "grpDiskSize"));
    EXPECT_EQ(testsupport::named<QLabel>(&m, "lblMedium")->geometry(), QRect(8, 74, tab - 18, 17));
    // Position alone is compared for the two lists, as against the full rectangle of the text
    // fields; their height is not part of the check.
    EXPECT_EQ(testsupport::named<QComboBox>(&m, "CDBmedium")->pos(), QPoint(8, 93));
    EXPECT_EQ(testsupport::named<QComboBox>(&m, "CDBmedium")->parentWidget(), testsupport::named<QGroupBox>(&m, "grpDiskSize"));
    EXPECT_EQ(testsupport::named<QComboBox>(&m, "CDBdisksizes")->parentWidget(), testsupport::named<QGroupBox>(&m, "grpDiskSize"));
    EXPECT_EQ(testsupport::named<QComboBox>(&m, "CDBdisksizes")->pos(), QPoint(8, 20));
    EXPECT_EQ(testsupport::named<QComboBox>(&m, "CDBdisksizes")->width(), tab - 18);
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->geometry(), QRect(8, 47, tab - 18, 21));
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "edtDisksCount")->parentWidget(), testsupport::named<QGroupBox>(&m, "grpDisks"));
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "edtDisksCount")->geometry(), QRect(8, 24, tab - 18, 21));
    EXPECT_EQ(testsupport::named<QCheckBox>(&m, "chkUnlimDisks")->geometry(), QRect(8, 56, tab - 18, 17));
    EXPECT_FALSE(testsupport::named<QComboBox>(&m, "CDBdisksizes")->isEditable());

    m.resize(m.width() + 100, m.height());
    QTest::qWait(1);
    // Without a real change of width the three checks below would merely repeat the ones above.
    ASSERT_NE(testsupport::named<QWidget>(&m, "tbsSettings")->width(), tab);
    EXPECT_EQ(testsupport::named<QGroupBox>(&m, "grpDiskSize")->width(), testsupport::named<QWidget>(&m, "tbsSettings")->width() - 2);
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->width(), testsupport::named<QWidget>(&m, "tbsSettings")->width() - 18);
    EXPECT_EQ(testsupport::named<QCheckBox>(&m, "chkUnlimDisks")->width(), testsupport::named<QWidget>(&m, "tbsSettings")->width() - 18);
}

TEST_F(SettingsTab, ElementsAreCreatedInTheirFixedOrder)
{
    TMain &m = *m_main;
    const QList<QObject *> order = m.LocalizedElements();
    const qsizetype first = order.indexOf(testsupport::named<QWidget>(&m, "tbsSettings"));
    // indexOf() gives -1 for a missing element, and the slice below needs a true start.
    ASSERT_GE(first, 0);
    // The disk group comes before the size group here although it sits lower on the tab: the order
    // is that of the list, not of the screen. The seven must follow one another without a gap, so
    // a new control has to be placed outside this run.
    const QList<QObject *> expected = {testsupport::named<QWidget>(&m, "tbsSettings"), testsupport::named<QGroupBox>(&m, "grpDisks"),     testsupport::named<QLineEdit>(&m, "edtDisksCount"), testsupport::named<QCheckBox>(&m, "chkUnlimDisks"),
                                       testsupport::named<QGroupBox>(&m, "grpDiskSize"), testsupport::named<QComboBox>(&m, "CDBdisksizes"), testsupport::named<QLineEdit>(&m, "CDEdisksize")};
    EXPECT_EQ(order.mid(first, expected.size()), expected);
}

TEST_F(SettingsTab, ChoosingDvd5SetsSizeFieldAndCustomSize)
{
    TMain &m = *m_main;
    // The list starts at entry 3, so this goes up through 2. The size of entry 1 is 700 *
    // 1,048,576 = 734,003,200 bytes.
    chooseDiskSize(1);
    EXPECT_EQ(m_settings.DiskProfile, 1);
    EXPECT_EQ(capacity(), 734003200);
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->text(), QStringLiteral("734,003,200"));
    // Choosing a fixed size also overwrites the custom size, so a later switch to the custom entry
    // starts from the size last shown.
    EXPECT_EQ(m_settings.CustomDiskSize, 734003200);
    EXPECT_TRUE(testsupport::named<QLineEdit>(&m, "CDEdisksize")->isReadOnly());

    chooseDiskSize(3);
    EXPECT_EQ(testsupport::named<QComboBox>(&m, "CDBdisksizes")->currentText(), QStringLiteral("DVD 5 (4.7GB)"));
    EXPECT_EQ(m_settings.DiskProfile, 3);
    // Larger than 32 bits can hold; capacity and custom size must both stay 64-bit.
    EXPECT_EQ(capacity(), 4699500000);
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->text(), QStringLiteral("4,699,500,000"));
    EXPECT_EQ(m_settings.CustomDiskSize, 4699500000);
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(SettingsTab, SelectionByProgramChangesNothing)
{
    TMain &m = *m_main;
    // setCurrentIndex() sends currentIndexChanged but not activated, which QComboBox keeps for a
    // choice made by the user. The settings must follow the user's choice alone, so the values of
    // entry 3 stay while the list shows entry 0.
    testsupport::named<QComboBox>(&m, "CDBdisksizes")->setCurrentIndex(0);
    EXPECT_EQ(capacity(), 4699500000);
    EXPECT_EQ(m_settings.DiskProfile, 3);
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->text(), QStringLiteral("4,699,500,000"));
}

TEST_F(SettingsTab, CustomEntryOnFirstRunKeepsTheSizeAndTakesTypedBytes)
{
    TMain &m = *m_main;
    // The custom entry brings no size of its own: the one shown before stays, and the field opens
    // for typing.
    chooseDiskSize(5);
    EXPECT_EQ(m_settings.DiskProfile, 5);
    EXPECT_EQ(capacity(), 4699500000);
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->text(), QStringLiteral("4,699,500,000"));
    EXPECT_FALSE(testsupport::named<QLineEdit>(&m, "CDEdisksize")->isReadOnly());

    replaceSizeText(QStringLiteral("1234"));
    // The separator is put in while typing, and the size counts at once, without Enter.
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->text(), QStringLiteral("1,234"));
    EXPECT_EQ(capacity(), 1234);
    EXPECT_EQ(m_settings.CustomDiskSize, 1234);
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(SettingsTab, TypingInsideTheNumberKeepsTheCaretAtItsDigit)
{
    TMain &m = *m_main;
    chooseDiskSize(5);
    replaceSizeText(QStringLiteral("123456"));
    ASSERT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->text(), QStringLiteral("123,456"));
    QTest::keyClick(testsupport::named<QLineEdit>(&m, "CDEdisksize"), Qt::Key_Home);
    // After the "9" the field reads "9,123,456" and the caret must stand behind the 9, so that the
    // "8" gives "98,123,456". Had regrouping moved the caret to the end, the result would be
    // "91,234,568".
    QTest::keyClicks(testsupport::named<QLineEdit>(&m, "CDEdisksize"), QStringLiteral("98"));
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->text(), QStringLiteral("98,123,456"));
    EXPECT_EQ(capacity(), 98123456);
}

TEST_F(SettingsTab, EmptiedFieldMeansSizeZeroAndStartDoesNothing)
{
    TMain &m = *m_main;
    chooseDiskSize(5);
    replaceSizeText(QString());
    // An emptied field is filled with "0", so the text and the size of zero agree.
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->text(), QStringLiteral("0"));
    EXPECT_EQ(capacity(), 0);
    EXPECT_EQ(m_settings.CustomDiskSize, 0);

    // Gives the start command something to distribute; with an empty list it would have nothing to
    // change and the checks below would prove little.
    list().Add(m_dir.path());
    m.Up();
    const int diskBefore = list().GetElement(0)->DiskNo;
    const qint64 bytesBefore = list().GetElement(0)->Bytes;
    QTest::keyClick(&m, Qt::Key_F9);
    // Still on the Settings tab: the command must stop before it changes the page, the disk number
    // or the size.
    EXPECT_EQ(testsupport::named<QTabWidget>(&m, "PageControl1")->currentWidget(), testsupport::named<QWidget>(&m, "tbsSettings"));
    EXPECT_EQ(list().GetElement(0)->DiskNo, diskBefore);
    EXPECT_EQ(list().GetElement(0)->Bytes, bytesBefore);
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(SettingsTab, SizeTextThatIsNoNumberIsRejectedAndChangesNothing)
{
    TMain &m = *m_main;
    chooseDiskSize(5);
    // Eighteen nines still fit, as the signed 64-bit limit is 9,223,372,036,854,775,807. Enter
    // confirms this size, and it is the one that must survive the refusals below.
    replaceSizeText(QStringLiteral("999999999999999999"));
    QTest::keyClick(testsupport::named<QLineEdit>(&m, "CDEdisksize"), Qt::Key_Return);
    ASSERT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->text(), QStringLiteral("999,999,999,999,999,999"));
    ASSERT_EQ(capacity(), 999999999999999999);

    // One more digit is beyond the signed 64-bit range.
    QTest::keyClick(testsupport::named<QLineEdit>(&m, "CDEdisksize"), Qt::Key_End);
    QTest::keyClick(testsupport::named<QLineEdit>(&m, "CDEdisksize"), Qt::Key_9);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors.first(), QStringLiteral("'9999999999999999999' is not a valid integer value"));
    // The refused text stays as typed, with four digits in its last group, because there is no
    // number to regroup. The message above quotes the digits without separators.
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->text(), QStringLiteral("999,999,999,999,999,9999"));
    EXPECT_EQ(capacity(), 999999999999999999);
    EXPECT_EQ(m_settings.CustomDiskSize, 999999999999999999);

    // Text that does not read yet is read, and refused, when Enter is pressed.
    const QString cases[] = {QStringLiteral("1 234"), QStringLiteral("4.7"), QStringLiteral("12 GX")};
    for (const QString &text : cases) {
        Errors.clear();
        // Set directly, since the key filter of the field has no part in this check. An ordinary
        // blank does not count as a group separator, so "1 234" is refused, unlike the same number
        // with a no-break space.
        testsupport::named<QLineEdit>(&m, "CDEdisksize")->setText(text);
        QTest::keyClick(testsupport::named<QLineEdit>(&m, "CDEdisksize"), Qt::Key_Return);
        ASSERT_EQ(Errors.size(), 1) << text.toStdString();
        EXPECT_EQ(Errors.first(), QStringLiteral("'%1' is not a disk size. Type a byte count or a number with a unit: "
                                                 "700 MB, 4.7 GB, 25 GiB.").arg(text));
        // The text is left in the field for correction while the size falls back to the last good
        // one.
        EXPECT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->text(), text);
        EXPECT_EQ(capacity(), 999999999999999999);
    }
    Errors.clear();
}

// A size with a unit is read by the shared byte-size reader once typed; Enter
// shows the byte count it gave. Anything else is refused with a message and
// leaves the size typed before it.
TEST_F(SettingsTab, SizeTakesUnitsAndRefusesEverythingElse)
{
    TMain &m = *m_main;
    QLineEdit *edit = testsupport::named<QLineEdit>(&m, "CDEdisksize");
    chooseDiskSize(5);
    // Typing over the selected text, as a user replaces a size.
    const auto typeOver = [edit](const QString &typed) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, typed);
    };
    // Units without "i" count in thousands, those with it in steps of 1024: 25GB is 25,000,000,000
    // bytes and 25GiB is 25 * 1,073,741,824 = 26,843,545,600. A single letter is decimal too. The
    // last case is well formed but comes to about 10^20 bytes, beyond 64 bits.
    const struct {
        QString typed;
        qint64 bytes; // -1: refused
        QString shown;
    } cases[] = {
        {QStringLiteral("25GB"), 25000000000, QStringLiteral("25,000,000,000")},
        {QStringLiteral("700 MB"), 700000000, QStringLiteral("700,000,000")},
        {QStringLiteral("4.7G"), 4700000000, QStringLiteral("4,700,000,000")},
        {QStringLiteral("25GiB"), 26843545600, QStringLiteral("26,843,545,600")},
        {QStringLiteral("700MiB"), 734003200, QStringLiteral("734,003,200")},
        {QStringLiteral("512 b"), 512, QStringLiteral("512")},
        {QStringLiteral("1,000"), 1000, QStringLiteral("1,000")},
        {QStringLiteral("25GX"), -1, QStringLiteral("25GX")},
        {QStringLiteral("4.7"), -1, QStringLiteral("4.7")},
        {QStringLiteral("1.2.3G"), -1, QStringLiteral("1.2.3G")},
        {QStringLiteral("GB"), -1, QStringLiteral("GB")},
        {QStringLiteral("1,5 GB"), -1, QStringLiteral("1,5 GB")},
        // The digits are grouped as they are typed, before the unit comes.
        {QStringLiteral("99999999999 GB"), -1, QStringLiteral("99,999,999,999 GB")},
    };
    for (const auto &c : cases) {
        // Every case starts from a confirmed 1234, so a refused one can be told by its return to
        // that number. This matters because "25GX" passes through "25", which is a valid size
        // while it is being typed.
        typeOver(QStringLiteral("1234"));
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_EQ(capacity(), 1234);
        Errors.clear();
        typeOver(c.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        // The -1 of a refused case is a mark and not a size; the value expected then is the 1234
        // from before.
        const qint64 expected = c.bytes < 0 ? 1234 : c.bytes;
        EXPECT_EQ(capacity(), expected) << c.typed.toStdString();
        EXPECT_EQ(m_settings.CustomDiskSize, expected) << c.typed.toStdString();
        EXPECT_EQ(edit->text(), c.shown) << c.typed.toStdString();
        if (c.bytes < 0) {
            ASSERT_EQ(Errors.size(), 1) << c.typed.toStdString();
            // The message quotes the text as the field shows it, so the last case appears with the
            // commas added during typing.
            EXPECT_TRUE(Errors.first().startsWith(QStringLiteral("'%1' is not a disk size.").arg(c.shown)));
        } else {
            EXPECT_TRUE(Errors.isEmpty()) << c.typed.toStdString();
        }
    }
    Errors.clear();
}

TEST_F(SettingsTab, GroupSeparatorsAreIgnoredInTheSize)
{
    TMain &m = *m_main;
    // Separators are dropped wherever they stand, so "7,00,0" reads as 7000 and is then shown in
    // proper groups. Leading zeros go as well.
    const struct {
        QString text;
        qint64 bytes;
        QString shown;
    } cases[] = {
        {QStringLiteral("1\u00A0234\u00A0567"), 1234567, QStringLiteral("1,234,567")},
        {QStringLiteral("7,00,0"), 7000, QStringLiteral("7,000")},
        {QStringLiteral("0012"), 12, QStringLiteral("12")},
    };
    for (const auto &c : cases) {
        // The custom entry was not chosen, so the field is still read-only for keys; setText()
        // works all the same and its text is read at once, without Enter.
        testsupport::named<QLineEdit>(&m, "CDEdisksize")->setText(c.text);
        EXPECT_EQ(capacity(), c.bytes) << c.text.toStdString();
        EXPECT_EQ(m_settings.CustomDiskSize, c.bytes);
        EXPECT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->text(), c.shown);
    }
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(SettingsTab, TypingAcceptsANumberAndAUnitOnly)
{
    TMain &m = *m_main;
    chooseDiskSize(5);
    // "-", ";" and "!" are not accepted as keys, while digits, the blank and letters are, which
    // leaves "700 MB". The size is there before Enter is pressed.
    replaceSizeText(QStringLiteral("7-0;0 M!B"));
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->text(), QStringLiteral("700 MB"));
    EXPECT_EQ(capacity(), 700000000);
}

TEST_F(SettingsTab, UnlimitedTogglesAndEnablesTheDiskCount)
{
    TMain &m = *m_main;
    ASSERT_TRUE(testsupport::named<QCheckBox>(&m, "chkUnlimDisks")->isChecked());
    EXPECT_FALSE(testsupport::named<QLineEdit>(&m, "edtDisksCount")->isEnabled());

    // Clicks near the left end, on the box itself. The control is as wide as the group, so its
    // centre may lie beyond the text, where a click need not count.
    QTest::mouseClick(testsupport::named<QCheckBox>(&m, "chkUnlimDisks"), Qt::LeftButton, {}, QPoint(6, testsupport::named<QCheckBox>(&m, "chkUnlimDisks")->height() / 2));
    EXPECT_FALSE(m_settings.UnlimitedDisks);
    EXPECT_FALSE(testsupport::named<QAction>(&m, "actUnlimDisks")->isChecked());
    EXPECT_FALSE(testsupport::named<QCheckBox>(&m, "chkUnlimDisks")->isChecked());
    EXPECT_TRUE(testsupport::named<QLineEdit>(&m, "edtDisksCount")->isEnabled());

    // The way back goes through the action, so the two halves together show that box, action,
    // setting and count field follow one another from either side.
    testsupport::named<QAction>(&m, "actUnlimDisks")->trigger();
    EXPECT_TRUE(m_settings.UnlimitedDisks);
    EXPECT_TRUE(testsupport::named<QCheckBox>(&m, "chkUnlimDisks")->isChecked());
    EXPECT_FALSE(testsupport::named<QLineEdit>(&m, "edtDisksCount")->isEnabled());
}

TEST_F(SettingsTab, DiskCountTakesLeadingDigits)
{
    TMain &m = *m_main;
    // "Unlimited" is on at the start; switching it off enables the count field, which could not
    // take keys otherwise.
    testsupport::named<QAction>(&m, "actUnlimDisks")->trigger();
    ASSERT_TRUE(testsupport::named<QLineEdit>(&m, "edtDisksCount")->isEnabled());
    testsupport::named<QLineEdit>(&m, "edtDisksCount")->setFocus();
    QTest::keyClick(testsupport::named<QLineEdit>(&m, "edtDisksCount"), Qt::Key_A, Qt::ControlModifier);
    // Typed, the "x" is not accepted and the digits on both sides join to 12. Text set by program,
    // as in the cases below, is not filtered: there reading stops at the first other character and
    // "7x9" gives 7.
    QTest::keyClicks(testsupport::named<QLineEdit>(&m, "edtDisksCount"), QStringLiteral("1x2"));
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "edtDisksCount")->text(), QStringLiteral("12"));
    EXPECT_EQ(m_settings.DiskCount, 12);

    // No digit at the start means 0, for an empty text as for "x9". Numbers above 2,147,483,647
    // are held at that limit, so they neither wrap to a negative count nor fall to 0.
    const struct {
        QString text;
        int count;
    } cases[] = {
        {QStringLiteral(""), 0},
        {QStringLiteral("7x9"), 7},
        {QStringLiteral("x9"), 0},
        {QStringLiteral("2147483647"), 2147483647},
        // More than 32 bits hold: as many disks as can be counted.
        {QStringLiteral("2147483648"), std::numeric_limits<qint32>::max()},
        {QStringLiteral("99999999999999999999999"), std::numeric_limits<qint32>::max()},
    };
    for (const auto &c : cases) {
        testsupport::named<QLineEdit>(&m, "edtDisksCount")->setText(c.text);
        EXPECT_EQ(m_settings.DiskCount, c.count) << c.text.toStdString();
    }
}

#include "moc_MainWindowFixture.cpp"
