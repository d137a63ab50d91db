// The whole program used as a person uses it, offscreen: start it in its own
// folder, open a list of real files and folders, choose a disk size and a
// limit, collate with each method, switch the language, save the result as
// text, exit; then read what it left on disk and start it again.
#include "InstalledLocalization.h"
#include "MainForm.h"
#include "MainWindowParts.h"
#include "ProgramWindows.h"

#include "AboutForm.h"
#include "ElementKind.h"
#include "FindNamed.h"
#include "IniFile.h"
#include "OptionsForm.h"
#include "RadioGroup.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include "ReportView.h"
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it must stay in the global namespace,
// where QString lives. Moved into the unnamed namespace below, it would no longer be picked up
// when a failed comparison prints its values.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

constexpr qint64 MiB = 1048576;

// A file of the given length that takes no room (sparse).
void makeFile(const QString &path, qint64 bytes)
{
    // Creates the empty file first, along with folders such as photos/sub, since QFile::open makes
    // no folders. The size is then set by resize() without writing any data.
    testsupport::writeFile(path, QByteArray());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(bytes));
}

QString fromUtf16File(const QByteArray &bytes)
{
    // A file without the UTF-16 little-endian mark gives a marker text and not a failure here, so
    // the caller's comparison fails and shows why.
    if (bytes.size() < 2 || bytes.at(0) != '\xff' || bytes.at(1) != '\xfe')
        return QStringLiteral("<no byte-order mark>");
    // Skips the two mark bytes and counts 16-bit units: a file of 10 bytes gives (10 - 2) / 2 = 4
    // units.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// The line of 43 equals signs between the report's sections. The reports are compared whole, so
// its length matters.
const QString kRule(43, u'=');

// Runs the program from a temporary folder that outlives start() and exit(), so a second start()
// in the same test finds the settings the first run wrote.
class EndToEnd : public ::testing::Test, protected ProgramWindows {
protected:
    void start()
    {
        makeWindows(m_app.path());
        // The prompts are replaced before the window is shown, so no real message box or file
        // dialog can halt the test. Messages are collected, which lets a test require that there
        // were none.
        main->Prompts.Error = [this](QWidget *, const QString &message) { errors << message; };
        // The answer is read when the prompt is asked, so m_listFile and m_saveAs need to be set
        // only before the action that asks for them.
        main->Prompts.OpenFile = [this](QWidget *, const TFileDialogRequest &r) {
            openFilters << r.Filter;
            return m_listFile;
        };
        main->Prompts.SaveFile = [this](QWidget *, const TFileDialogRequest &) { return m_saveAs; };
        // Leaving with a changed list discards it, as a user who saved what mattered does.
        main->Prompts.SaveChanges = [](QWidget *, const QString &) { return TSaveChoice::Discard; };
        main->ShowWithPlacement();
        QApplication::setActiveWindow(main.get());
        // The tests send shortcuts such as Ctrl+O and F9 to this window, and shortcuts need it to
        // be active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        waitForLanguage();
    }

    void exit()
    {
        // Closes the window as a user would before the windows are taken down. The test reads
        // settings.ini only after this has returned.
        main->close();
        closeWindows();
    }

    // Options... : choose the method and the short names, then "Done".
    void setOptions(bool fast, bool shortNamesInResult)
    {
        bool shown = false;
        // Queued before the menu entry is triggered, because trigger() does not return until the
        // click on "Done" below ends the modal dialog.
        QTimer::singleShot(0, options.get(), [&] {
            shown = options->isVisible();
            // The buttons come in the order of the group's items: 0 is the standard method, 1 the
            // fast one.
            QRadioButton *item = options->rdgMethod->findChildren<QRadioButton *>().at(fast ? 1 : 0);
            // Clicks 6 pixels from the left edge, on the round mark. The middle of a widget wider
            // than its text can lie outside the area that reacts to clicks.
            QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
            // A click toggles the box, so it is made only when the present state differs from the
            // wanted one.
            if (options->chkShortNamesResult->isChecked() != shortNamesInResult)
                QTest::mouseClick(options->chkShortNamesResult, Qt::LeftButton, {},
                                  QPoint(6, options->chkShortNamesResult->height() / 2));
            QTest::mouseClick(options->btnDone, Qt::LeftButton);
        });
        main->findChild<QAction *>(QStringLiteral("mniOptions"))->trigger();
        EXPECT_TRUE(shown);
        // The dialog took the activation; the main window needs it back for the key presses that
        // follow.
        QApplication::setActiveWindow(main.get());
    }

    QString saveResultAsText(const QString &name)
    {
        // Set before the action runs, since the SaveFile prompt answers with this path.
        m_saveAs = path(name);
        main->findChild<QAction *>(QStringLiteral("mniSaveAsText"))->trigger();
        return fromUtf16File(testsupport::readFile(m_saveAs));
    }

    QString path(const QString &name) const { return m_app.filePath(name); }
    QString data(const QString &name) const { return path(QStringLiteral("data/") + name); }

    void makeData()
    {
        // With the list below this makes photos 6 MiB, notes.txt 3, g1 and g2 together 9, x and y
        // 2 each and big.iso 12: 34 MiB in all, the total both reports give.
        makeFile(data("photos/a.jpg"), 4 * MiB);
        makeFile(data("photos/sub/b.jpg"), 2 * MiB);
        makeFile(data("notes.txt"), 3 * MiB);
        makeFile(data("g1.bin"), 5 * MiB);
        makeFile(data("g2.bin"), 4 * MiB);
        makeFile(data("x.bin"), 2 * MiB);
        makeFile(data("y.bin"), 2 * MiB);
        makeFile(data("big.iso"), 12 * MiB);
        // Seven lines make seven elements: the two paths joined by a semicolon are one element
        // that stays together on a disk. The last path is never created, so it tests a missing
        // file.
        const QStringList lines = {data("photos"), data("notes.txt"), data("g1.bin") + u';' + data("g2.bin"),
                                   data("x.bin"),  data("y.bin"),     data("big.iso"),
                                   data("gone.txt")};
        m_listFile = path(QStringLiteral("lists/Backup.txt"));
        testsupport::writeFile(m_listFile, "\xff\xfe" + testsupport::utf16le(lines.join(QStringLiteral("\r\n"))));
        // Only the German file is supplied. English.ini is left out so that the test can check
        // that the program writes it itself.
        testsupport::writeFile(path(QStringLiteral("languages/Deutsch.ini")),
                               testsupport::readFile(testsupport::shippedLanguageFile(QStringLiteral("Deutsch.ini"))));
    }

    // Collected over both runs of a test, so an empty list at the end covers the two together.
    QStringList errors;
    QStringList openFilters;

private:
    QTemporaryDir m_app;
    QString m_listFile;
    QString m_saveAs;
};

TEST_F(EndToEnd, CollateTranslateSaveAndComeBack)
{
    // Comes before start(), so that the language file is already in the folder when the program
    // starts.
    makeData();
    start();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tessapart"));

    // Ctrl+O opens the list.
    QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(main->Elements().Count(), 7);
    EXPECT_EQ(openFilters, QStringList{QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*")});
    int missing = 0;
    for (int i = 0; i < main->Elements().Count(); ++i)
        if (main->Elements().GetElement(i)->Missing) {
            // The missing file stays in the list, unchecked, and still counts in the report's
            // "Elements count: 7".
            ++missing;
            EXPECT_FALSE(main->Elements().GetElement(i)->Checked);
        }
    EXPECT_EQ(missing, 1);

    // Disk size: the last entry of the list ("Custom..."), then 10 MiB typed in.
    testsupport::named<QTabWidget>(main.get(), "PageControl1")->setCurrentWidget(testsupport::named<QWidget>(main.get(), "tbsSettings"));
    testsupport::named<QComboBox>(main.get(), "CDBdisksizes")->setFocus();
    QTest::keyClick(testsupport::named<QComboBox>(main.get(), "CDBdisksizes"), Qt::Key_End);
    // Six entries, 0 to 5, with "Custom..." last. The same index is expected later in settings.ini
    // and after the restart.
    ASSERT_EQ(testsupport::named<QComboBox>(main.get(), "CDBdisksizes")->currentIndex(), 5);
    EXPECT_EQ(testsupport::named<QComboBox>(main.get(), "CDBdisksizes")->currentText(), QStringLiteral("Custom..."));
    EXPECT_FALSE(testsupport::named<QLineEdit>(main.get(), "CDEdisksize")->isReadOnly());
    testsupport::named<QLineEdit>(main.get(), "CDEdisksize")->setFocus();
    testsupport::named<QLineEdit>(main.get(), "CDEdisksize")->selectAll();
    QTest::keyClicks(testsupport::named<QLineEdit>(main.get(), "CDEdisksize"), QStringLiteral("10485760"));
    // 10 * 1048576 = 10485760. The capacity follows the typing without Enter or a change of focus,
    // and the field groups the digits as it goes.
    EXPECT_EQ(main->Elements().DiskCapacity, 10 * MiB);
    EXPECT_EQ(testsupport::named<QLineEdit>(main.get(), "CDEdisksize")->text(), QStringLiteral("10,485,760"));

    // At most two disks.
    EXPECT_FALSE(testsupport::named<QLineEdit>(main.get(), "edtDisksCount")->isEnabled());
    // The box starts checked, so one click turns the limit on and enables the count field.
    QTest::mouseClick(testsupport::named<QCheckBox>(main.get(), "chkUnlimDisks"), Qt::LeftButton, {}, QPoint(6, testsupport::named<QCheckBox>(main.get(), "chkUnlimDisks")->height() / 2));
    EXPECT_FALSE(settings.UnlimitedDisks);
    ASSERT_TRUE(testsupport::named<QLineEdit>(main.get(), "edtDisksCount")->isEnabled());
    testsupport::named<QLineEdit>(main.get(), "edtDisksCount")->setFocus();
    testsupport::named<QLineEdit>(main.get(), "edtDisksCount")->selectAll();
    QTest::keyClicks(testsupport::named<QLineEdit>(main.get(), "edtDisksCount"), QStringLiteral("2"));
    EXPECT_EQ(settings.DiskCount, 2);

    // The standard method (the default) with F9.
    QTest::keyClick(main.get(), Qt::Key_F9);
    EXPECT_EQ(testsupport::named<QTabWidget>(main.get(), "PageControl1")->currentWidget(), testsupport::named<QWidget>(main.get(), "tbsResult"));
    EXPECT_TRUE(testsupport::named<TReportView>(main.get(), "OutWB")->toPlainText().contains(QStringLiteral("Disk #2")));
    const QString standard = saveResultAsText(QStringLiteral("standard.txt"));
    // With 10 MiB disks, g1 and g2 fill 9 MiB of the first; photos, x and y fill the second
    // exactly, 6 + 2 + 2 = 10. notes.txt finds no room within two disks and is not listed, while
    // big.iso, at 12 MiB, fits no disk at all. Paths end in a bare CR, report lines in CRLF.
    EXPECT_EQ(standard,
              QStringList({"Result", kRule, "Elements count: 7", "Elements total size: 34.00 MB",
                           "Disk size: 10.00 MB", "Disks count: 2", kRule,
                           "Disk #1:", "", data("g1.bin") + "\r" + data("g2.bin") + "\r",
                           "[Summary size (occupancy percentage): 9.00 MB (90.00%)]", kRule,
                           "Disk #2:", "", data("photos") + "\r" + data("x.bin") + "\r" + data("y.bin") + "\r",
                           "[Summary size (occupancy percentage): 10.00 MB (100.00%)]", kRule,
                           "Oversized elements:", "", data("big.iso") + "\r", "[Summary size: 12.00 MB]", kRule, ""})
                  .join("\r\n"));

    // The fast method with short names in the result, from the Options dialog.
    setOptions(true, true);
    EXPECT_TRUE(settings.FastMethod);
    EXPECT_TRUE(settings.ShortNamesInResult);
    // Collates anew with the fast method; the disk size and the limit of two disks still hold.
    QTest::keyClick(main.get(), Qt::Key_F9);

    // Deutsch from Tools > Languages: the page is rebuilt in German.
    QAction *german = nullptr;
    for (QAction *a : testsupport::named<QMenu>(main.get(), "mniLanguages")->actions())
        if (a->text() == QStringLiteral("Deutsch (Deutsch.ini)"))
            german = a;
    // Stops here if the language is not in the menu, before the null pointer would be used.
    ASSERT_NE(german, nullptr);
    // There is no F9 after this: the report is shown again in German from the distribution already
    // made.
    german->trigger();
    EXPECT_EQ(testsupport::named<QComboBox>(main.get(), "CDBdisksizes")->currentText(), QStringLiteral("Benutzerdefiniert..."));
    EXPECT_TRUE(testsupport::named<TReportView>(main.get(), "OutWB")->toPlainText().contains(QStringLiteral("Disk #2")));
    const QString fast = saveResultAsText(QStringLiteral("schnell.txt"));
    // The fast method puts notes.txt and photos on the second disk, 3 + 6 = 9 MiB. x.bin and y.bin
    // are left out, as either would make 11 of 10. Short names replace the full paths, and only
    // the labels are translated.
    EXPECT_EQ(fast, QStringList({"Ergebnis", kRule, "Anzahl der Elemente: 7", "Gesamtgröße der Elemente: 34.00 MB",
                                 "Disk-Größe: 10.00 MB", "Anzahl der Disks: 2", kRule,
                                 "Disk #1:", "", "g1.bin\rg2.bin\r",
                                 "[Gesamtgröße (Belegung in Prozent): 9.00 MB (90.00%)]", kRule,
                                 "Disk #2:", "", "notes.txt\rphotos\r",
                                 "[Gesamtgröße (Belegung in Prozent): 9.00 MB (90.00%)]", kRule,
                                 "Übergroße Elemente:", "", "big.iso\r", "[Gesamtgröße: 12.00 MB]", kRule, ""})
                        .join("\r\n"));

    exit();
    // The missing file in the list, both collations and both saves must not have raised a message.
    EXPECT_EQ(errors, QStringList());

    // What the program left beside itself.
    EXPECT_EQ(testsupport::readFile(path(QStringLiteral("languages/English.ini"))),
              testsupport::readFile(testsupport::dataDir() + QStringLiteral("/English.ini")));
    // From here on this local name hides the fixture's settings, so the checks below read what is
    // on disk and not the values in memory.
    IniFile settings;
    ASSERT_TRUE(settings.Load(path(QStringLiteral("settings.ini"))));
    // The opened list is the first recent list, its folder the lists' folder.
    EXPECT_EQ(settings.Sections(), (QStringList{"disk", "main", "view", "window", "recent", "folders"}));
    EXPECT_EQ(settings.Keys("recent"), (QStringList{"list1"}));
    EXPECT_EQ(settings.ReadString("recent", "list1"), path(QStringLiteral("lists/Backup.txt")));
    EXPECT_EQ(settings.Keys("folders"), (QStringList{"lists", "reports"}));
    // This folder was remembered from saving the two reports.
    EXPECT_TRUE(QFileInfo(settings.ReadString("folders", "reports")).isDir());
    EXPECT_EQ(settings.ReadString("folders", "lists"), path(QStringLiteral("lists")));
    EXPECT_EQ(settings.Keys("disk"),
              (QStringList{"unlimiteddisks", "diskcount", "diskcustomlo", "diskcustomhi", "diskprofile"}));
    EXPECT_EQ(settings.Keys("main"), (QStringList{"fastmethod", "language"}));
    EXPECT_EQ(settings.Keys("view"), (QStringList{"shortnameintable", "shortnameinresult", "splitter"}));
    EXPECT_EQ(settings.Keys("window"), (QStringList{"left", "top", "right", "bottom", "cmd"}));
    // The values come from the steps above: the unlimited box switched off, a count of 2, the
    // custom size with its second part 0, entry 5 of the size list, the fast method and short
    // names in the result only.
    const struct {
        const char *section, *key, *value;
    } stored[] = {
        {"disk", "unlimiteddisks", "0"}, {"disk", "diskcount", "2"},         {"disk", "diskcustomlo", "10485760"},
        {"disk", "diskcustomhi", "0"},   {"disk", "diskprofile", "5"},       {"main", "fastmethod", "1"},
        {"main", "language", "Deutsch.ini"}, {"view", "shortnameintable", "0"}, {"view", "shortnameinresult", "1"},
        {"view", "splitter", "500"},     {"window", "cmd", "1"},
    };
    for (const auto &s : stored)
        EXPECT_EQ(settings.ReadString(s.section, s.key), QString::fromUtf8(s.value)) << s.key;

    // The next start comes back in German with the same choices.
    start();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(installedLocalization().currentLanguage(), 1);
    // The caption the language gives; the menu shows it with an underlined letter.
    EXPECT_EQ(ElementCaption(main->findChild<QAction *>(QStringLiteral("mniFile"))), QStringLiteral("Datei"));
    EXPECT_EQ(main->findChild<QAction *>(QStringLiteral("mniFile"))->text(), QStringLiteral("&Datei"));
    EXPECT_EQ(testsupport::named<QComboBox>(main.get(), "CDBdisksizes")->currentIndex(), 5);
    EXPECT_EQ(testsupport::named<QComboBox>(main.get(), "CDBdisksizes")->currentText(), QStringLiteral("Benutzerdefiniert..."));
    EXPECT_EQ(main->Elements().DiskCapacity, 10 * MiB);
    EXPECT_EQ(testsupport::named<QLineEdit>(main.get(), "edtDisksCount")->text(), QStringLiteral("2"));
    EXPECT_FALSE(testsupport::named<QCheckBox>(main.get(), "chkUnlimDisks")->isChecked());
    // The list itself is not opened again, although its path was kept as a recent one.
    EXPECT_EQ(main->Elements().Count(), 0);
    bool fastShown = false;
    // Same order as in setOptions: the timer first, then the blocking trigger. The checks are
    // gathered in one flag, which also stays false if the dialog never opens.
    QTimer::singleShot(0, options.get(), [&] {
        fastShown = options->rdgMethod->ItemIndex() == 1 && options->chkShortNamesResult->isChecked()
            && options->windowTitle() == QStringLiteral("Optionen");
        // Leaves the dialog without "Done", which also ends the blocking trigger() below.
        QTest::keyClick(options.get(), Qt::Key_Escape);
    });
    testsupport::named<QAction>(main.get(), "actOptions")->trigger();
    EXPECT_TRUE(fastShown);
    exit();
    // Checked once more after closing, so that messages raised while the second run ends count
    // too.
    EXPECT_EQ(errors, QStringList());
}

} // namespace
