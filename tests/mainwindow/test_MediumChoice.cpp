// The medium on the Settings tab: chosen with the keyboard, kept in
// settings.ini, and F9 on a medium with per-disk sizes on the disc in the
// report and a plain word in the status line when a disk does not fit.
#include "DiscMedium.h"
#include "Elements.h"
#include "MainWindowFixture.h"
#include "Settings.h"
#include "SizeFormat.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include "ReportView.h"
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr qint64 Cdr74Bytes = 333000LL * 2048;
constexpr qint64 Dvd5Bytes = 4699500000LL; // the first preset

class MediumChoice : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !named<QTimer>("Timer1")->isActive(); }));
        named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tbsSettings"));
    }

    QComboBox *mediumBox() { return named<QComboBox>("CDBmedium"); }

    // Chooses the entry at index of the medium list with the keyboard.
    void chooseMedium(int index)
    {
        QComboBox *box = mediumBox();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentIndex(), index);
    }

    QString shownReport() { return named<TReportView>("OutWB")->toPlainText(); }
    QString mediumStatus() { return named<QLabel>("StatusPanelMedium")->text(); }
};

} // namespace

TEST_F(MediumChoice, OfferedAfterBytesOnlyInTheirOrder)
{
    QComboBox *box = mediumBox();
    ASSERT_EQ(box->count(), 11);
    EXPECT_EQ(box->itemText(0), QStringLiteral("None (plan in bytes only)"));
    EXPECT_EQ(box->currentIndex(), 0);
    QStringList names;
    for (int i = 1; i < box->count(); ++i)
        names << box->itemText(i);
    EXPECT_EQ(names, (QStringList{"CD-R 74 min", "CD-R 80 min", "DVD-R", "DVD+R", "DVD-R DL", "DVD+R DL",
                                  "BD-R 25 GB", "BD-R 50 GB", "BD-R XL 100 GB", "BD-R XL 128 GB"}));
    EXPECT_EQ(named<QLabel>("lblMedium")->buddy(), box);
}

TEST_F(MediumChoice, ChoosingMediumSetsTheSizeAndNoneGivesThePresetBack)
{
    ASSERT_EQ(list().DiskCapacity, Dvd5Bytes);
    const qint64 customBefore = m_settings.CustomDiskSize;
    chooseMedium(2); // CD-R 80 min
    EXPECT_EQ(m_settings.Medium, QStringLiteral("MediumCdr80"));
    EXPECT_EQ(list().DiskCapacity, 360000LL * 2048);
    EXPECT_EQ(named<QLineEdit>("CDEdisksize")->text(), QStringLiteral("737,280,000"));
    EXPECT_FALSE(named<QComboBox>("CDBdisksizes")->isEnabled());
    EXPECT_TRUE(named<QLineEdit>("CDEdisksize")->isReadOnly());
    // The medium's size is shown, not taken as the custom size.
    EXPECT_EQ(m_settings.CustomDiskSize, customBefore);
    EXPECT_EQ(m_settings.DiskProfile, 3);

    chooseMedium(0);
    EXPECT_TRUE(m_settings.Medium.isEmpty());
    EXPECT_EQ(list().DiskCapacity, Dvd5Bytes);
    EXPECT_EQ(named<QLineEdit>("CDEdisksize")->text(), QStringLiteral("4,699,500,000"));
    EXPECT_TRUE(named<QComboBox>("CDBdisksizes")->isEnabled());
}

TEST_F(MediumChoice, RememberedInSettingsIni)
{
    chooseMedium(7); // BD-R 25 GB
    const QString app = m_dir.filePath(QStringLiteral("app"));
    m_main.reset(); // saves settings.ini
    const QByteArray ini = testsupport::readFile(app + QStringLiteral("/settings.ini"));
    EXPECT_TRUE(ini.contains("medium=MediumBdr25")) << ini.toStdString();

    m_main = std::make_unique<TMain>(m_settings, app);
    m_main->Prompts.Error = [this](QWidget *, const QString &message) { Errors << message; };
    EXPECT_EQ(m_settings.Medium, QStringLiteral("MediumBdr25"));
    EXPECT_EQ(mediumBox()->currentIndex(), 7);
    EXPECT_EQ(list().DiskCapacity, 12219392LL * 2048);
    EXPECT_EQ(m_settings.DiskProfile, 3); // the preset row is kept as it was
}

TEST_F(MediumChoice, F9OnMediumShowsEveryDiskOnTheDisc)
{
    // 60 files of 12 MB (sparse) on CD-R 74 min: two disks, each measured.
    for (int i = 0; i < 60; ++i) {
        const QString path = filePath(QStringLiteral("f%1.bin").arg(i, 2, 10, QLatin1Char('0')));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(12 * 1000 * 1000));
        list().Add(path);
    }
    chooseMedium(1);
    key(Qt::Key_F9);

    const TMediumReport *medium = lastRun().mediumReport();
    ASSERT_NE(medium, nullptr);
    ASSERT_EQ(medium->Disks.size(), 2u);
    const QString shown = shownReport();
    for (const TDiskImageSize &d : medium->Disks) {
        EXPECT_TRUE(d.Fits);
        // Data plus whole sectors, the fixed structures and the 150-sector pad.
        EXPECT_GT(d.DiscBytes, d.DataBytes + 150 * 2048);
        EXPECT_LE(d.DiscBytes, Cdr74Bytes);
        EXPECT_TRUE(shown.contains(FormatSizeMB(d.DiscBytes, true))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(FormatSizeMB(d.FreeBytes, true))) << shown.toStdString();
    }
    EXPECT_EQ(shown.count(QStringLiteral("Size on the disc:")), 2);
    EXPECT_EQ(shown.count(QStringLiteral("Space left on the medium:")), 2);
    EXPECT_TRUE(shown.contains(QStringLiteral("(CD-R 74 min)")));
    EXPECT_EQ(mediumStatus(), QStringLiteral("All 2 disks fit on CD-R 74 min"));

    // Back in bytes: the report and the status line are as they always were.
    chooseMedium(0);
    key(Qt::Key_F9);
    EXPECT_EQ(lastRun().mediumReport(), nullptr);
    EXPECT_FALSE(shownReport().contains(QStringLiteral("on the disc")));
    EXPECT_TRUE(mediumStatus().isEmpty());
}

TEST_F(MediumChoice, DiskPinnedOverTheMediumIsSaidNotToFit)
{
    // Three files of 300 MB pinned by hand to disk 1 of a CD-R 74 min.
    for (int i = 0; i < 3; ++i) {
        const QString path = filePath(QStringLiteral("big%1.bin").arg(i));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(300 * 1000 * 1000));
        list().Add(path);
    }
    for (int i = 0; i < list().Count(); ++i) {
        list().GetElement(i)->DiskNo = 1;
        list().GetElement(i)->Checked = false;
    }
    list().Add(makeFile(QStringLiteral("small"), 1000)); // collated as usual
    chooseMedium(1);
    key(Qt::Key_F9);

    const TMediumReport *medium = lastRun().mediumReport();
    ASSERT_NE(medium, nullptr);
    const TDiskImageSize *pinned = medium->find(1);
    ASSERT_NE(pinned, nullptr);
    EXPECT_FALSE(pinned->Fits);
    for (const TDiskImageSize &d : medium->Disks)
        EXPECT_EQ(d.Fits, d.Number != 1) << d.Number;
    EXPECT_EQ(mediumStatus(),
              QStringLiteral("1 of %1 disks does not fit on CD-R 74 min").arg(medium->Disks.size()));
    const QString shown = shownReport();
    EXPECT_EQ(shown.count(QStringLiteral("Does not fit on the medium, too large by:")), 1) << shown.toStdString();
    EXPECT_TRUE(shown.contains(FormatSizeMB(-pinned->FreeBytes, true)));
}

// Every element larger than the medium: no disk is planned, and the status
// line says nothing of fitting (not "All 0 disks fit", as if all was well).
TEST_F(MediumChoice, NoDiskPlannedSaysNothingOfFitting)
{
    const QString path = filePath(QStringLiteral("huge.bin"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(Cdr74Bytes + 1)); // sparse
    list().Add(path);
    chooseMedium(1);
    key(Qt::Key_F9);

    const TMediumReport *medium = lastRun().mediumReport();
    ASSERT_NE(medium, nullptr);
    EXPECT_TRUE(medium->Disks.empty());
    EXPECT_EQ(list().UsedDiskCount, 0);
    EXPECT_TRUE(mediumStatus().isEmpty()) << mediumStatus().toStdString();
    EXPECT_TRUE(shownReport().contains(QStringLiteral("Oversized elements"))) << shownReport().toStdString();
}

#include "moc_MainWindowFixture.cpp"
