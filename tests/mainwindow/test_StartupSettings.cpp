// Start-up and shut-down of the main window: settings.ini read at start and
// written back at exit, the disk-size presets, the window placement.
#include "../model/FileSystemFaults.h"

#include "FileError.h"
#include "IniFile.h"
#include "MainForm.h"
#include "MainWindowParts.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Runs the main window over a private temporary folder and gathers its error messages. dir and
// settings come before main, so they are destroyed after it; main still needs both on destruction,
// when it writes settings.ini.
struct Started {
    QTemporaryDir dir;
    TSettings settings;
    std::unique_ptr<TMain> main;
    QStringList errors;

    // A null array, the default, writes no settings.ini and so gives a first start; a non-null one
    // becomes the file's exact bytes. The file has to exist before start(), because the window's
    // constructor reads it.
    explicit Started(const QByteArray &settings = QByteArray())
    {
        if (!settings.isNull())
            writeFile(dir.filePath("settings.ini"), settings);
        start();
    }
    // Can be called again after stop() for a second session over the same folder and the same
    // settings object. The error handler is attached after construction, so errors collects only
    // what is reported from then on, such as a failed write at exit.
    void start()
    {
        main = std::make_unique<TMain>(settings, dir.path());
        main->Prompts.Error = [this](QWidget *, const QString &m) { errors << m; };
    }
    // Destroying the window is what writes settings.ini, so tests read the file or errors only
    // after this call.
    void stop() { main.reset(); }
    QString settingsPath() const { return dir.filePath("settings.ini"); }
};

} // namespace

TEST(StartupSettings, FirstStartUsesDefaultsAndWritesEveryKeyAtExit)
{
    Started s;
    TMain &m = *s.main;
    EXPECT_EQ(testsupport::named<QComboBox>(&m, "CDBdisksizes")->count(), 6);
    EXPECT_EQ(testsupport::named<QComboBox>(&m, "CDBdisksizes")->currentIndex(), 3);
    EXPECT_EQ(testsupport::named<QComboBox>(&m, "CDBdisksizes")->currentText(), QStringLiteral("DVD 5 (4.7GB)"));
    EXPECT_EQ(testsupport::named<QComboBox>(&m, "CDBdisksizes")->itemText(5), QStringLiteral("Custom..."));
    EXPECT_EQ(m.Elements().DiskCapacity, 4699500000LL);
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "CDEdisksize")->text(), QStringLiteral("4,699,500,000"));
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "edtDisksCount")->text(), QStringLiteral("1"));
    EXPECT_TRUE(testsupport::named<QAction>(&m, "actUnlimDisks")->isChecked());
    EXPECT_EQ(testsupport::named<QSlider>(&m, "TrackBar1")->value(), 50);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Tessapart"));
    EXPECT_EQ(m.size(), QSize(740, 600));
    EXPECT_EQ(m.Elements().Count(), 0);

    s.stop();
    IniFile ini;
    ASSERT_TRUE(ini.Load(s.settingsPath()));
    EXPECT_EQ(ini.Sections(), (QStringList{"disk", "main", "view", "window"}));
    // These key lists are exact and in file order, so a further key written by default has to be
    // added here.
    EXPECT_EQ(ini.Keys("disk"), (QStringList{"unlimiteddisks", "diskcount", "diskcustomlo", "diskcustomhi", "diskprofile"}));
    EXPECT_EQ(ini.Keys("main"), (QStringList{"fastmethod", "language"}));
    EXPECT_EQ(ini.Keys("view"), (QStringList{"shortnameintable", "shortnameinresult", "splitter"}));
    EXPECT_EQ(ini.Keys("window"), (QStringList{"left", "top", "right", "bottom", "cmd"}));
    EXPECT_EQ(ini.ReadString("disk", "unlimiteddisks"), "1");
    EXPECT_EQ(ini.ReadString("disk", "diskcount"), "1");
    EXPECT_EQ(ini.ReadString("disk", "diskprofile"), "3");
    // Choosing a preset stores its size as the custom size too.
    EXPECT_EQ(ini.ReadString("disk", "diskcustomlo"), "404532704");
    // The two halves make up the preset's size: 1 * 4294967296 + 404532704 = 4699500000.
    EXPECT_EQ(ini.ReadString("disk", "diskcustomhi"), "1");
    EXPECT_EQ(ini.ReadString("view", "splitter"), "500");
    EXPECT_EQ(ini.ReadString("window", "cmd"), "1");
    // Only differences are compared, as the window's position is not fixed. The right and bottom
    // edges are exclusive: right - left is the full width of 740, not 739.
    EXPECT_EQ(ini.ReadInteger("window", "right", 0) - ini.ReadInteger("window", "left", 0), 740);
    EXPECT_EQ(ini.ReadInteger("window", "bottom", 0) - ini.ReadInteger("window", "top", 0), 600);
}

// Profile 5 is the custom row, so the capacity comes from the two stored halves and not from a
// preset.
TEST(StartupSettings, StoredValuesComeBack)
{
    Started s(QByteArray("[disk]\r\nunlimiteddisks=0\r\ndiskcount=4\r\ndiskcustomlo=404532704\r\n"
                         "diskcustomhi=1\r\ndiskprofile=5\r\n[main]\r\nfastmethod=7\r\nlanguage=Deutsch.ini\r\n"
                         "[view]\r\nshortnameintable=1\r\nshortnameinresult=0\r\nsplitter=733\r\n"));
    TMain &m = *s.main;
    EXPECT_EQ(testsupport::named<QComboBox>(&m, "CDBdisksizes")->currentIndex(), 5);
    EXPECT_EQ(s.settings.CustomDiskSize, 4699500000LL);
    EXPECT_EQ(m.Elements().DiskCapacity, 4699500000LL);
    EXPECT_FALSE(testsupport::named<QAction>(&m, "actUnlimDisks")->isChecked());
    EXPECT_EQ(testsupport::named<QLineEdit>(&m, "edtDisksCount")->text(), "4");
    EXPECT_TRUE(s.settings.FastMethod); // any non-zero integer is true
    EXPECT_TRUE(s.settings.ShortNamesInTable);
    EXPECT_EQ(s.settings.SplitterPos, 733);
    // The slider works in tenths of the stored position and drops the remainder: 733 gives 73,
    // while SplitterPos keeps 733.
    EXPECT_EQ(testsupport::named<QSlider>(&m, "TrackBar1")->value(), 73);
}

TEST(StartupSettings, ProfileOutsideThePresetsSelectsTheFirst)
{
    // Rows run from 0 to 5, so 6 and -1 are the nearest values outside on either side. Both are
    // valid integers and fall back to row 0, unlike unparsable text, which gives the default row
    // 3.
    for (const char *profile : {"6", "-1"}) {
        Started s(QByteArray("[disk]\ndiskprofile=") + profile + "\n");
        EXPECT_EQ(testsupport::named<QComboBox>(s.main.get(), "CDBdisksizes")->currentIndex(), 0) << profile;
        EXPECT_EQ(s.main->Elements().DiskCapacity, 681574400LL) << profile;
    }
}

TEST(StartupSettings, UnparsableValuesGiveDefaults)
{
    // "yes" is not understood as a true value: UnlimitedDisks ends up true because that is its
    // default. An empty value, as for diskprofile, counts as unparsable too.
    Started s(QByteArray("[disk]\ndiskcount=lots\ndiskprofile=\nunlimiteddisks=yes\n[view]\nsplitter=x\n"));
    EXPECT_EQ(s.settings.DiskCount, 1);
    EXPECT_EQ(s.settings.DiskProfile, 3);
    EXPECT_TRUE(s.settings.UnlimitedDisks);
    EXPECT_EQ(s.settings.SplitterPos, 500);
}

TEST(StartupSettings, NumbersBeyondThirtyTwoBitsGiveDefaults)
{
    // Not wrapped into the 32-bit range: 4294967297 would otherwise read as 1
    // and 3000000000 as a negative number.
    const QByteArray file("[disk]\ndiskcount=3000000000\ndiskprofile=4294967297\n"
                          "diskcustomlo=4294967296\ndiskcustomhi=1\n[view]\nsplitter=-2147484148\n");
    // The custom size the Custom row starts with, as the window reads it.
    IniFile ini;
    ini.SetText(QString::fromLatin1(file));
    TSettings read;
    ReadSettings(ini, read);
    // The low half, 4294967296, does not fit 32 bits and becomes 0, while the high half of 1 is
    // kept, which leaves 1 * 2^32. It is checked without a window because row 3 gets selected
    // there, and choosing a preset overwrites the custom size.
    EXPECT_EQ(read.CustomDiskSize, 1LL << 32);

    Started s(file);
    EXPECT_EQ(s.settings.DiskCount, 1);
    EXPECT_EQ(s.settings.DiskProfile, 3);
    EXPECT_EQ(testsupport::named<QComboBox>(s.main.get(), "CDBdisksizes")->currentIndex(), 3);
    EXPECT_EQ(s.settings.SplitterPos, 500);
    EXPECT_EQ(testsupport::named<QSlider>(s.main.get(), "TrackBar1")->value(), 50);
}

// The size is split at bit 32, and each half is stored as a signed 32-bit number. For 3 << 30, the
// low half 3221225472 is above 2147483647 and is written as 3221225472 - 4294967296 = -1073741824.
// Reading must take it as unsigned again, or the sign would spill into the high half.
TEST(StartupSettings, CustomSizeIsKeptInTwoSignedHalves)
{
    struct Case {
        qint64 bytes;
        const char *lo;
        const char *hi;
    };
    const Case cases[] = {
        {4699500000LL, "404532704", "1"},
        {3LL << 30, "-1073741824", "0"},
        {0, "0", "0"},
        {(1LL << 40) + 5, "5", "256"},
    };
    for (const Case &c : cases) {
        TSettings out;
        out.CustomDiskSize = c.bytes;
        IniFile ini;
        WriteSettings(ini, out, {});
        EXPECT_EQ(ini.ReadString("disk", "diskcustomlo"), c.lo);
        EXPECT_EQ(ini.ReadString("disk", "diskcustomhi"), c.hi);
        TSettings in;
        ReadSettings(ini, in);
        EXPECT_EQ(in.CustomDiskSize, c.bytes);
    }
}

TEST(StartupSettings, ExistingFileKeepsItsOtherLinesAndOrder)
{
    Started s(QByteArray("; kept\r\n[view]\r\nsplitter=250\r\nmine=1\r\n[disk]\r\ndiskcount=2\r\n"));
    s.stop();
    const QString text = QString::fromUtf8(readFile(s.settingsPath()));
    // Known keys keep their place, the unknown key "mine" survives, and missing keys are appended
    // to the end of their section. A section the file lacks, such as [main], goes after the
    // existing ones. The line ahead of the first section is not carried over, as the text has to
    // start with [view].
    EXPECT_TRUE(text.startsWith("[view]\r\nsplitter=250\r\nmine=1\r\nshortnameintable=0\r\n")) << text.toStdString();
    EXPECT_LT(text.indexOf("[view]"), text.indexOf("[disk]"));
    EXPECT_LT(text.indexOf("[disk]"), text.indexOf("[main]"));
}

// The permission bits below apply to root too: the test thread gives up
// root's overrides while the window writes its settings at exit.
TEST(StartupSettings, ReadOnlyFileInReadOnlyFolderIsReportedAndKeepsItsBytes)
{
    const QByteArray previous("[disk]\r\ndiskcount=9\r\n");
    Started s(previous);
    const QByteArray folder = QFile::encodeName(s.dir.path());
    // Both modes matter: 0444 blocks writing into the file, and 0555 on the folder blocks putting
    // a new file in its place.
    ASSERT_EQ(chmod(QFile::encodeName(s.settingsPath()).constData(), 0444), 0);
    ASSERT_EQ(chmod(folder.constData(), 0555), 0);
    {
        // The scope limits the dropped overrides to the write at exit; they are back before the
        // folder's mode is restored.
        faults::PermissionsApply asUser;
        s.stop();
    }
    // The folder needs its write permission again so that QTemporaryDir can delete its contents.
    chmod(folder.constData(), 0755);
    ASSERT_EQ(s.errors.size(), 1);
    EXPECT_EQ(s.errors.front(), "Unable to write to " + s.settingsPath());
    EXPECT_EQ(readFile(s.settingsPath()), previous);
}

TEST(StartupSettings, WritableFileInReadOnlyFolderIsWrittenInPlace)
{
    Started s(QByteArray("[disk]\r\ndiskcount=9\r\n"));
    const QByteArray folder = QFile::encodeName(s.dir.path());
    // No new file can be created beside settings.ini now, which leaves writing into the existing
    // one as the only way to save.
    ASSERT_EQ(chmod(folder.constData(), 0555), 0);
    {
        faults::PermissionsApply asUser;
        s.stop();
    }
    chmod(folder.constData(), 0755);
    EXPECT_TRUE(s.errors.isEmpty()) << s.errors.join('\n').toStdString();
    IniFile ini;
    ASSERT_TRUE(ini.Load(s.settingsPath()));
    EXPECT_EQ(ini.ReadString("disk", "diskcount"), "9");
    // The input has no splitter key, so finding one shows that the file really was rewritten and
    // not just left alone.
    EXPECT_EQ(ini.ReadString("view", "splitter"), "500");
    EXPECT_EQ(QDir(s.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
}

TEST(StartupSettings, SaveFailureCarriesTheFileName)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("missing-folder/settings.ini");
    try {
        // The parent folder does not exist and is not created by saving, so the call has to throw.
        SaveSettingsFile(target, TSettings(), {});
        FAIL() << "no error";
    } catch (const TFileError &e) {
        EXPECT_EQ(e.message(), "Unable to write to " + target);
    }
}

TEST(StartupSettings, MinimizedWindowComesBackMinimized)
{
    Started s;
    s.main->ShowWithPlacement();
    s.main->showMinimized();
    s.stop();
    IniFile ini;
    ASSERT_TRUE(ini.Load(s.settingsPath()));
    // A window that was not minimized stores 1 here, as the first-start test shows.
    EXPECT_EQ(ini.ReadString("window", "cmd"), "2");
    s.start();
    s.main->ShowWithPlacement();
    EXPECT_TRUE(s.main->windowState() & Qt::WindowMinimized);
}

TEST(StartupSettings, SettingsThatCannotBeWrittenAreReportedAtExit)
{
    Started s;
    // A folder where the file should be: nobody, not even root, can write it.
    QDir(s.dir.path()).mkdir("settings.ini");
    s.stop();
    ASSERT_EQ(s.errors.size(), 1);
    EXPECT_EQ(s.errors.front(), "Unable to write to " + s.settingsPath());
}
