// Disks planned on a medium and written with "Keep folder structure": the
// folders above the elements take room the at-root plan never counted. The
// Settings tab plans with the structure kept, "Write disks..." offers the
// plan's layout, and writing in the other layout measures the disks again,
// says plainly which no longer fit and, once written, shows them as written.
// xorriso, reading the written burn lists, is the independent measure.
#include "DiscMedium.h"
#include "Elements.h"
#include "LanguageFiles.h"
#include "MainWindowFixture.h"
#include "StringTable.h"
#include "ReportView.h"
#include "Settings.h"
#include "SizeFormat.h"
#include "WriteDisksDriver.h"
#include "WriteDisksProgress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr qint64 Cdr74Sectors = 333000;

enum class Xorriso {
    PrintSize, // -print-size: its estimate
    Written,   // the image written to /dev/null: its real length
};

// Sectors of the image `xorriso -as mkisofs -iso-level 3 -R -J --md5` makes
// from the burn list, with its 150-sector pad; -1 when xorriso fails.
qint64 xorrisoSectors(const QString &burnList, Xorriso how)
{
    QStringList args{"-as", "mkisofs", "-iso-level", "3", "-R", "-J", "--md5", "-graft-points", "-path-list", burnList};
    if (how == Xorriso::PrintSize)
        args << "-print-size" << "-quiet";
    else
        args << "-o" << "/dev/null";
    QProcess p;
    p.start(QStringLiteral("xorriso"), args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    bool ok = false;
    qint64 sectors = -1;
    if (how == Xorriso::PrintSize) {
        sectors = p.readAllStandardOutput().trimmed().toLongLong(&ok);
    } else {
        // "ISO image produced: N sectors" among its messages
        const QByteArray text = p.readAllStandardError() + p.readAllStandardOutput();
        const QByteArray key = "ISO image produced: ";
        const qsizetype at = text.indexOf(key);
        if (at >= 0)
            sectors = text.mid(at + key.size()).split(' ').value(0).toLongLong(&ok);
    }
    return ok ? sectors : -1;
}

class WriteLayoutFits : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The shipped German beside English, chosen only where a test says.
        testsupport::writeFile(m_dir.filePath(QStringLiteral("app/languages/Deutsch.ini")),
                               testsupport::readFile(testsupport::shippedLanguageFile(QStringLiteral("Deutsch.ini"))));
        MainWindowTest::SetUp();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !named<QTimer>("Timer1")->isActive(); }));
        ASSERT_TRUE(m_target.isValid());
        named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tbsSettings"));
        // 1,400 files: one CD-R 74 min at the root, two with the 4,200
        // folders above them.
        addLeafFiles(0, 1400);
        // CD-R 74 min, chosen with the keyboard.
        QComboBox *box = named<QComboBox>("CDBmedium");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(m_settings.Medium, QStringLiteral("MediumCdr74"));
    }

    // Files of 480,000 bytes (sparse), each three folders deep in folders of
    // its own, numbered from first.
    void addLeafFiles(int first, int count)
    {
        for (int i = first; i < first + count; ++i) {
            const QString folder = filePath(QStringLiteral("data/d%1/sub/leaf").arg(i, 4, 10, QLatin1Char('0')));
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile f(folder + QStringLiteral("/f%1.bin").arg(i, 4, 10, QLatin1Char('0')));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(480000));
            list().Add(f.fileName());
        }
    }

    // Runs "Write disks..." making burn lists into the target folder, with
    // "Keep folder structure" as keep; returns what the dialog first offered.
    // The progress, if any, is closed once it has finished.
    bool writeLists(bool keep)
    {
        bool offered = false;
        driveWriteDisks(
            action("actWriteDisks"),
            [&](QWidget *dialog) {
                auto *structure = testsupport::named<QCheckBox>(dialog, "chkKeepStructure");
                offered = structure->isChecked();
                structure->setChecked(keep);
                testsupport::named<QRadioButton>(dialog, "rbtLists")->setChecked(true);
                testsupport::named<QLineEdit>(dialog, "edtTarget")->setText(m_target.path());
                testsupport::named<QPushButton>(dialog, "btnWrite")->click();
                return true;
            },
            closeWhenFinished);
        return offered;
    }

    QStringList burnLists() const
    {
        QStringList lists;
        const QDir target(m_target.path());
        for (const QString &name : target.entryList(QDir::Files, QDir::Name))
            if (!name.endsWith(QStringLiteral(".md5")) && !name.endsWith(QStringLiteral("-index.txt")))
                lists << target.filePath(name);
        return lists;
    }

    QString shownReport() { return named<TReportView>("OutWB")->toPlainText(); }
    QString mediumStatus() { return named<QLabel>("StatusPanelMedium")->text(); }

    QTemporaryDir m_target;
};

} // namespace

TEST_F(WriteLayoutFits, AtRootPlanWrittenWithStructureIsMeasuredAgainAndRefused)
{
    key(Qt::Key_F9);
    const TMediumReport *report = lastRun().mediumReport();
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->Disks.size(), 1u);
    const TDiskImageSize planned = report->Disks[0];
    EXPECT_TRUE(planned.Fits);
    EXPECT_EQ(report->Layout, DiskPlacement::AtRoot);
    const QString plannedReport = shownReport();
    EXPECT_TRUE(plannedReport.contains(QStringLiteral("Space left on the medium:"))) << plannedReport.toStdString();
    EXPECT_EQ(mediumStatus(), QStringLiteral("The disk fits on CD-R 74 min"));

    // The dialog offers the plan's layout; kept anyway, the disk no longer
    // fits, and the user is told so before anything is written. "No" writes
    // nothing and changes nothing.
    Answer = false;
    EXPECT_FALSE(writeLists(true));
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions[0],
              QStringLiteral("With the folder structure kept, not every disk fits on CD-R 74 min: the disks were planned "
                             "without it. Disks that do not fit: 1. To plan them with it, check \"Keep folder structure "
                             "on the disks\" on the Settings tab and start collating again. Write anyway?"));
    EXPECT_TRUE(QDir(m_target.path()).isEmpty());
    ASSERT_EQ(lastRun().mediumReport(), report);
    EXPECT_EQ(report->Layout, DiskPlacement::AtRoot);
    EXPECT_EQ(report->Disks[0].DiscBytes, planned.DiscBytes);
    EXPECT_EQ(shownReport(), plannedReport);
    EXPECT_EQ(mediumStatus(), QStringLiteral("The disk fits on CD-R 74 min"));

    // Written all the same, the report and the status line show the disk as
    // written: larger than the medium by as much as xorriso's image of the
    // burn list is.
    Answer = true;
    EXPECT_FALSE(writeLists(true));
    EXPECT_EQ(Questions.size(), 2);
    const QStringList lists = burnLists();
    ASSERT_EQ(lists.size(), 1);
    const qint64 kept = xorrisoSectors(lists[0], Xorriso::Written);
    EXPECT_GT(kept, Cdr74Sectors);
    EXPECT_EQ(report->Layout, DiskPlacement::KeepStructure);
    ASSERT_EQ(report->Disks.size(), 1u);
    const TDiskImageSize &written = report->Disks[0];
    EXPECT_FALSE(written.Fits);
    EXPECT_EQ(written.DiscBytes, kept * 2048);
    EXPECT_EQ(written.FreeBytes, (Cdr74Sectors - kept) * 2048);
    EXPECT_EQ(written.DataBytes, planned.DataBytes);
    const QString keptReport = shownReport();
    EXPECT_EQ(keptReport.count(QStringLiteral("Does not fit on the medium, too large by:")), 1) << keptReport.toStdString();
    EXPECT_FALSE(keptReport.contains(QStringLiteral("Space left on the medium")));
    EXPECT_TRUE(keptReport.contains(FormatSizeMB(-written.FreeBytes, true)));
    EXPECT_TRUE(keptReport.contains(FormatSizeMB(written.DiscBytes, true)));
    EXPECT_EQ(mediumStatus(), QStringLiteral("The disk does not fit on CD-R 74 min"));

    // Written at the root again, as planned: it fits, nothing is asked, and
    // the report is back to the planned sizes, which are xorriso's.
    QDir(m_target.path()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(m_target.path()));
    EXPECT_TRUE(writeLists(false)); // offered as last written
    EXPECT_EQ(Questions.size(), 2);
    ASSERT_EQ(burnLists().size(), 1);
    const qint64 atRoot = xorrisoSectors(burnLists()[0], Xorriso::Written);
    EXPECT_LE(atRoot, Cdr74Sectors);
    EXPECT_EQ(atRoot * 2048, planned.DiscBytes);
    EXPECT_EQ(report->Layout, DiskPlacement::AtRoot);
    EXPECT_EQ(report->Disks[0].DiscBytes, planned.DiscBytes);
    EXPECT_EQ(shownReport(), plannedReport);
    EXPECT_EQ(mediumStatus(), QStringLiteral("The disk fits on CD-R 74 min"));
}

// Every disk that no longer fits is named, after the same caption as one
// disk alone, in English and in the shipped German.
TEST_F(WriteLayoutFits, EveryDiskThatNoLongerFitsIsNamed)
{
    addLeafFiles(1400, 1400); // two full disks at the root
    key(Qt::Key_F9);
    const TMediumReport *planned = lastRun().mediumReport();
    ASSERT_NE(planned, nullptr);
    ASSERT_EQ(planned->Disks.size(), 2u);

    Answer = false;
    writeLists(true);
    LoadLanguageFile(FindLanguageByFile(QStringLiteral("Deutsch.ini")));
    writeLists(true);
    LoadLanguageFile(0);
    ASSERT_EQ(Questions.size(), 2);
    EXPECT_TRUE(Questions[0].startsWith(QStringLiteral(
        "With the folder structure kept, not every disk fits on CD-R 74 min: the disks were planned without it. "
        "Disks that do not fit: 1, 2. To plan them with it,")))
        << Questions[0].toStdString();
    EXPECT_TRUE(Questions[1].startsWith(QStringLiteral(
        "Mit beibehaltener Ordnerstruktur passt nicht jede Disk auf CD-R 74 min: Die Disks wurden ohne sie geplant. "
        "Disks, die nicht passen: 1, 2. Um sie mit ihr zu planen,")))
        << Questions[1].toStdString();
    EXPECT_TRUE(QDir(m_target.path()).isEmpty());
    EXPECT_EQ(planned->Layout, DiskPlacement::AtRoot);
}

TEST_F(WriteLayoutFits, PlannedWithStructureEveryWrittenDiskFits)
{
    auto *structure = named<QCheckBox>("chkDiscStructure");
    EXPECT_FALSE(structure->isChecked());
    structure->setFocus();
    QTest::keyClick(structure, Qt::Key_Space);
    ASSERT_TRUE(m_settings.KeepStructure);

    key(Qt::Key_F9);
    const TMediumReport *planned = lastRun().mediumReport();
    ASSERT_NE(planned, nullptr);
    EXPECT_EQ(planned->Layout, DiskPlacement::KeepStructure);
    ASSERT_EQ(planned->Disks.size(), 2u);

    // Offered kept, written without a question, and each disk's burn list
    // makes an image of exactly the size the report shows, within the medium.
    // xorriso's -print-size says less: it sizes an image that will not be
    // written, and such an image gets no MD5 of its files, so it counts one
    // sector for the checksum array where the written image has one for
    // every 128 files (and the two need the checksum index in each file's
    // record, which here fits in the sector of the file's own folder).
    EXPECT_TRUE(writeLists(true));
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(u'\n').toStdString();
    const QStringList lists = burnLists();
    ASSERT_EQ(lists.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const TDiskImageSize &disk = planned->Disks[size_t(i)];
        EXPECT_TRUE(disk.Fits) << disk.Number;
        const qint64 sectors = xorrisoSectors(lists[i], Xorriso::Written);
        EXPECT_LE(sectors, Cdr74Sectors);
        EXPECT_EQ(sectors * 2048, disk.DiscBytes) << lists[i].toStdString();
        const qint64 files = testsupport::readFile(lists[i]).count('\n');
        const qint64 checksumSectors = (files + 2 + 127) / 128;
        EXPECT_EQ(xorrisoSectors(lists[i], Xorriso::PrintSize), sectors - (checksumSectors - 1))
            << lists[i].toStdString();
    }

    // Remembered in settings.ini.
    const QString app = m_dir.filePath(QStringLiteral("app"));
    m_main.reset(); // saves settings.ini
    EXPECT_TRUE(testsupport::readFile(app + QStringLiteral("/settings.ini")).contains("keepstructure=1"));
}

#include "moc_MainWindowFixture.cpp"
