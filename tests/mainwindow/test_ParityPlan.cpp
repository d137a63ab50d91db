// Parity discs planned in the window: with a parity count chosen, a plan on
// a medium leaves on every data disk the room the parity images need, so
// that the whole set, data and parity images, fits the medium (xorriso reads
// every image whole); without parity the plan is as it always was. The count
// is the one last chosen in "Write disks...", kept in settings.ini, and the
// saved report names the parity images written.
#include "DiscMedium.h"
#include "Elements.h"
#include "IniFile.h"
#include "MainWindowFixture.h"
#include "ParityImage.h"
#include "Settings.h"
#include "TextCodec.h"
#include "WriteDisksDriver.h"
#include "WriteDisksProgress.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ParityPlan : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !named<QTimer>("Timer1")->isActive(); }));
        named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tbsSettings"));
        // CD-R 74 min, chosen with the keyboard.
        QComboBox *box = named<QComboBox>("CDBmedium");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(m_settings.Medium, QStringLiteral("MediumCdr74"));
        // 339 files of 2,000,000 bytes (sparse): one CD at the root, with
        // less room left than two parity images of the set need.
        ASSERT_TRUE(QDir().mkpath(filePath(QStringLiteral("data"))));
        for (int i = 0; i < 339; ++i) {
            QFile f(filePath(QStringLiteral("data/f%1.bin").arg(i, 3, 10, QLatin1Char('0'))));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(2000000));
            list().Add(f.fileName());
        }
    }

    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Each element's disk, in list order of paths.
    QMap<QString, int> disks()
    {
        QMap<QString, int> out;
        for (const auto &e : list().Items)
            out.insert(e->Items.front().Path, e->DiskNo);
        return out;
    }

    // "Write disks..." of images of all disks into target with label SET;
    // returns the parity count the dialog offered. parity: the count set.
    int writeImages(const QString &target, int parity)
    {
        int offered = -1;
        driveWriteDisks(
            action("actWriteDisks"),
            [&](QWidget *dialog) {
                testsupport::named<QRadioButton>(dialog, "rbtImages")->setChecked(true);
                auto *count = testsupport::named<QSpinBox>(dialog, "spnParity");
                offered = count->value();
                count->setValue(parity);
                testsupport::named<QLineEdit>(dialog, "edtTarget")->setText(target);
                testsupport::named<QLineEdit>(dialog, "edtLabel")->setText(QStringLiteral("SET"));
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

    QString savedReport()
    {
        FileAnswer = filePath(QStringLiteral("report.txt"));
        action("actSaveResultAsText")->trigger();
        return DecodeTextFile(testsupport::readFile(FileAnswer));
    }
};

} // namespace

TEST_F(ParityPlan, EveryImageOfTheSetFitsTheMediumAndWithoutParityThePlanStays)
{
    const qint64 medium = FindDiscMedium(QStringLiteral("MediumCdr74"))->bytes();
    const QString settingsFile = filePath(QStringLiteral("app/settings.ini"));
    const QString target = filePath(QStringLiteral("discs"));
    ASSERT_TRUE(QDir().mkpath(target));

    // No parity: one disk, nothing left free, as every plan before.
    action("actStart")->trigger();
    ASSERT_EQ(list().UsedDiskCount, 1);
    EXPECT_EQ(lastRun().ReserveBytes, 0);
    const QMap<QString, int> withoutParity = disks();
    ASSERT_LT(lastRun().mediumReport()->Disks[0].FreeBytes, ParityImage::reserveBytes(medium, 3));

    // Two parity discs asked for this plan: they would not fit, and "No"
    // writes nothing; the count is kept for the next plan.
    Answer = false;
    EXPECT_EQ(writeImages(target, 2), 0);
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("The parity images would not fit on CD-R 74 min")))
        << Questions[0].toStdString();
    EXPECT_TRUE(QDir(target).isEmpty());
    EXPECT_EQ(m_settings.ParityDiscs, 2);
    IniFile ini;
    ASSERT_TRUE(ini.Load(settingsFile));
    EXPECT_EQ(ini.ReadString(QStringLiteral("main"), QStringLiteral("paritydiscs")), QStringLiteral("2"));

    // Planned again: the room of a set of two data and two parity images is
    // left on both disks.
    action("actResetDisksSets")->trigger();
    action("actStart")->trigger();
    ASSERT_EQ(list().UsedDiskCount, 2);
    EXPECT_EQ(lastRun().ReserveBytes, ParityImage::reserveBytes(medium, 4));
    for (const TDiskImageSize &d : lastRun().mediumReport()->Disks)
        EXPECT_LE(d.DiscBytes + lastRun().ReserveBytes, medium) << d.Number;

    // Written with the count offered: nothing asked, every image fits the
    // medium (with the pad a burn adds) and reads back whole.
    EXPECT_EQ(writeImages(target, 2), 2);
    EXPECT_EQ(Questions.size(), 1);
    const QStringList images = QDir(target).entryList({QStringLiteral("*.iso")}, QDir::Files, QDir::Name);
    ASSERT_EQ(images, (QStringList{"SET_01.iso", "SET_02.iso", "SET_P1.iso", "SET_P2.iso"}));
    for (const QString &name : images) {
        const QString image = QDir(target).filePath(name);
        EXPECT_LE(QFileInfo(image).size() + 150 * 2048, medium) << name.toStdString();
        QByteArray output;
        EXPECT_EQ(testsupport::runTool(QStringLiteral("xorriso"),
                                       {QStringLiteral("-md5"), QStringLiteral("on"), QStringLiteral("-indev"), image,
                                        QStringLiteral("-check_md5"), QStringLiteral("FAILURE"), QStringLiteral("--")},
                                       &output),
                  0)
            << name.toStdString() << output.toStdString();
    }

    // The saved report names the parity images after the disks.
    const QString report = savedReport();
    const qsizetype block = report.indexOf(QStringLiteral("Parity discs of the set:"));
    ASSERT_GT(block, report.indexOf(QStringLiteral("Disk #2:"))) << report.toStdString();
    for (const char *name : {"SET_P1", "SET_P2"}) {
        const QString iso = QDir(target).filePath(QString::fromLatin1(name) + QStringLiteral(".iso"));
        EXPECT_TRUE(report.contains(QStringLiteral("%1.iso (volume ID %1, %2 bytes)")
                                        .arg(QString::fromLatin1(name))
                                        .arg(QFileInfo(iso).size())))
            << report.toStdString();
    }
    EXPECT_TRUE(report.contains(QStringLiteral("[Parity discs: 2]"))) << report.toStdString();

    // Back at no parity, the plan is the first one again and the report of
    // the new plan names no parity image.
    m_settings.ParityDiscs = 0;
    action("actResetDisksSets")->trigger();
    action("actStart")->trigger();
    EXPECT_EQ(disks(), withoutParity);
    EXPECT_EQ(lastRun().ReserveBytes, 0);
    EXPECT_FALSE(savedReport().contains(QStringLiteral("Parity discs")));
}

#include "moc_MainWindowFixture.cpp"
