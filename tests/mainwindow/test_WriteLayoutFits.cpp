// Disks planned on a medium and written with "Keep folder structure": the
// folders above the elements take room the at-root plan never counted. The
// Settings tab plans with the structure kept, "Write disks..." offers the
// plan's layout, and writing in the other layout measures the disks again
// and says plainly which no longer fit. xorriso, reading the written burn
// lists, is the independent measure.
#include "DiscMedium.h"
#include "Elements.h"
#include "MainWindowFixture.h"
#include "Settings.h"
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

// Sectors `xorriso -as mkisofs -print-size` gives for the burn list (with its
// 150-sector pad); -1 when xorriso fails.
qint64 xorrisoSectors(const QString &burnList)
{
    QProcess p;
    p.start(QStringLiteral("xorriso"),
            {"-as", "mkisofs", "-iso-level", "3", "-R", "-J", "--md5", "-graft-points", "-path-list", burnList,
             "-print-size", "-quiet"});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    bool ok = false;
    const qint64 sectors = p.readAllStandardOutput().trimmed().toLongLong(&ok);
    return ok ? sectors : -1;
}

class WriteLayoutFits : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !named<QTimer>("Timer1")->isActive(); }));
        ASSERT_TRUE(m_target.isValid());
        named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tbsSettings"));
        // 1,400 files of 480,000 bytes (sparse), each three folders deep in
        // folders of its own: one CD-R 74 min at the root, two with the
        // 4,200 folders above them.
        for (int i = 0; i < 1400; ++i) {
            const QString folder = filePath(QStringLiteral("data/d%1/sub/leaf").arg(i, 4, 10, QLatin1Char('0')));
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile f(folder + QStringLiteral("/f%1.bin").arg(i, 4, 10, QLatin1Char('0')));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(480000));
            list().Add(f.fileName());
        }
        // CD-R 74 min, chosen with the keyboard.
        QComboBox *box = named<QComboBox>("CDBmedium");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(m_settings.Medium, QStringLiteral("MediumCdr74"));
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
            [](QWidget *progress) {
                if (!static_cast<TWriteDisksProgress *>(progress)->finished())
                    return false;
                testsupport::named<QPushButton>(progress, "btnCancelWrite")->click(); // now "Close"
                return true;
            });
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

    QTemporaryDir m_target;
};

} // namespace

TEST_F(WriteLayoutFits, AtRootPlanWrittenWithStructureIsMeasuredAgainAndRefused)
{
    key(Qt::Key_F9);
    const TMediumReport *planned = commands()->mediumReport();
    ASSERT_NE(planned, nullptr);
    ASSERT_EQ(planned->Disks.size(), 1u);
    EXPECT_TRUE(planned->Disks[0].Fits);
    EXPECT_EQ(planned->Layout, TDiscLayout::AtRoot);

    // The dialog offers the plan's layout; kept anyway, the disk no longer
    // fits, and the user is told so before anything is written.
    Answer = false;
    EXPECT_FALSE(writeLists(true));
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].startsWith(
        QStringLiteral("With the folder structure kept, disks 1 do not fit on CD-R 74 min: they were planned without it.")))
        << Questions[0].toStdString();
    EXPECT_TRUE(QDir(m_target.path()).isEmpty());

    // Written all the same, xorriso agrees: the disk is larger than the medium.
    Answer = true;
    writeLists(true);
    EXPECT_EQ(Questions.size(), 2);
    const QStringList lists = burnLists();
    ASSERT_EQ(lists.size(), 1);
    EXPECT_GT(xorrisoSectors(lists[0]), Cdr74Sectors);

    // At the root, as planned, nothing is asked.
    QDir(m_target.path()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(m_target.path()));
    writeLists(false);
    EXPECT_EQ(Questions.size(), 2);
    ASSERT_EQ(burnLists().size(), 1);
    const qint64 atRoot = xorrisoSectors(burnLists()[0]);
    EXPECT_GT(atRoot, 0);
    EXPECT_LE(atRoot, Cdr74Sectors);
}

TEST_F(WriteLayoutFits, PlannedWithStructureEveryWrittenDiskFits)
{
    auto *structure = named<QCheckBox>("chkDiscStructure");
    EXPECT_FALSE(structure->isChecked());
    structure->setFocus();
    QTest::keyClick(structure, Qt::Key_Space);
    ASSERT_TRUE(m_settings.KeepStructure);

    key(Qt::Key_F9);
    const TMediumReport *planned = commands()->mediumReport();
    ASSERT_NE(planned, nullptr);
    EXPECT_EQ(planned->Layout, TDiscLayout::KeepStructure);
    ASSERT_EQ(planned->Disks.size(), 2u);

    // Offered kept, written without a question, and each disk's burn list
    // makes an image no larger than the medium, nor than the report shows
    // (which may count a few sectors more: never less).
    EXPECT_TRUE(writeLists(true));
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(u'\n').toStdString();
    const QStringList lists = burnLists();
    ASSERT_EQ(lists.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const TDiskImageSize &disk = planned->Disks[size_t(i)];
        EXPECT_TRUE(disk.Fits) << disk.Number;
        const qint64 sectors = xorrisoSectors(lists[i]);
        EXPECT_GT(sectors, 0);
        EXPECT_LE(sectors, Cdr74Sectors);
        EXPECT_LE(sectors * 2048, disk.DiscBytes) << lists[i].toStdString();
        EXPECT_LE(disk.DiscBytes - sectors * 2048, 32 * 2048) << lists[i].toStdString();
    }

    // Remembered in settings.ini.
    const QString app = m_dir.filePath(QStringLiteral("app"));
    m_main.reset(); // saves settings.ini
    EXPECT_TRUE(testsupport::readFile(app + QStringLiteral("/settings.ini")).contains("keepstructure=1"));
}

#include "moc_MainWindowFixture.cpp"
