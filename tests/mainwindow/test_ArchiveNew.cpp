// File > "Archive what's new" in the window: with a real catalog of one
// verified disc, the list keeps only what no disc holds (a month folder only
// its new photo), the status line counts what was left out, Undo brings the
// full list back, and "Write disks..." after a run records the new disc.
#include "Catalog.h"
#include "KeepShot.h"
#include "Elements.h"
#include "MainWindowFixture.h"
#include "WriteDisksDriver.h"
#include "WriteDisksProgress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Gives the window a catalog with one verified disc of six photos in two month folders, then adds
// a seventh photo that the disc does not hold. SetUp writes the files and records the disc
// straight into the catalog file, at the path the window uses, so the test begins with a list to
// fill and a command to call. The test then works through actions and shortcuts on the window's
// own list: compare, undo, redo, run, write to a folder, compare again. Each step builds on the
// list or catalog left by the one before, so their order matters.
class ArchiveNew : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Comes first, because everything below uses the folder and the window that the base
        // fixture provides.
        MainWindowTest::SetUp();
        // The first tick of Timer1 applies the language, and the test compares menu and status
        // texts, so nothing may start before the timer has stopped.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !named<QTimer>("Timer1")->isActive(); }));
        // Two months on one verified disc.
        CatalogDisc disc;
        disc.setLabel = QStringLiteral("PH");
        disc.number = 1;
        disc.volumeId = QStringLiteral("PH_01");
        disc.form = QStringLiteral("folder");
        disc.status = QString::fromLatin1(CatalogDisc::Verified);
        for (const char *month : {"2024-01", "2024-02"}) {
            const QString folder = m_dir.filePath(QStringLiteral("files/") + QLatin1String(month));
            QDir().mkpath(folder);
            // Sizes are 100, 101 and 102 bytes, filled with a, b and c, the same in both months.
            for (int i = 0; i < 3; ++i) {
                const QString name = QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i);
                testsupport::writeFile(name, QByteArray(100 + i, char('a' + i)));
                const QFileInfo info(name);
                // Size and time are read back from the file just written, so the record agrees
                // with what the comparison finds in the folder.
                disc.files.append({QLatin1String(month) + QStringLiteral("/IMG_%1.jpg").arg(i), name, info.size(),
                                   info.lastModified().toSecsSinceEpoch(), QByteArray()});
            }
        }
        Catalog(catalogFile()).recordDisc(disc);
        // Written after the disc's file list was filled, so it is on no disc; its 500 bytes are
        // all the comparison may leave.
        testsupport::writeFile(month(1) + QStringLiteral("/IMG_new.jpg"), QByteArray(500, 'n'));
    }

    QString catalogFile() const { return m_dir.filePath(QStringLiteral("app/catalog.sqlite")); }
    QString month(int m) const { return m_dir.filePath(QStringLiteral("files/2024-0%1").arg(m)); }
};

} // namespace

TEST_F(ArchiveNew, ListKeepsOnlyWhatNoDiscHoldsAndUndoBringsItBack)
{
    list().AddPath(month(1));
    list().AddPath(month(2));
    m_main->Up();
    EXPECT_EQ(action("mniArchiveNew")->text().remove(u'&'), QStringLiteral("Archive what's new"));

    key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    // The second month is wholly on the disc and drops out; the first stays as one element
    // narrowed to its new file.
    ASSERT_EQ(list().Count(), 1);
    const TElement &left = *list().GetElement(0);
    EXPECT_EQ(left.Items.front().Path, month(1));
    ASSERT_TRUE(left.Items.front().Only);
    EXPECT_EQ(left.Items.front().Only->Files, std::vector<QString>{QStringLiteral("IMG_new.jpg")});
    EXPECT_EQ(left.Bytes, 500);
    const QString status = named<QStatusBar>("StatusBar")->currentMessage();
    // Three photos of each month, 3 + 3 = 6.
    EXPECT_TRUE(status.startsWith(QStringLiteral("Left out: 6 files"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("1 elements"))) << status.toStdString();
    testsupport::keepShot(m_main.get(), QStringLiteral("archive-new"));

    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(list().Count(), 2);
    // Undo must lift the narrowing too, not just bring back the second folder.
    EXPECT_FALSE(list().GetElement(0)->Items.front().Only);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // Redo: only what is new again
    ASSERT_EQ(list().Count(), 1);

    // A run and "Write disks..." record the new disc; the next comparison
    // then finds nothing new.
    list().DiskCapacity = 100000;
    // The 500 bytes left fit easily into the capacity of 100000, so the run fills one disk, "Disk
    // 01" below.
    key(Qt::Key_F9);
    ASSERT_TRUE(action("actWriteDisks")->isEnabled());
    QTemporaryDir target;
    driveWriteDisks(
        action("actWriteDisks"),
        [&target](QWidget *dialog) {
            testsupport::named<QRadioButton>(dialog, "rbtFolders")->setChecked(true);
            testsupport::named<QLineEdit>(dialog, "edtTarget")->setText(target.path());
            testsupport::named<QPushButton>(dialog, "btnWrite")->click();
            return true;
        },
        [](QWidget *p) {
            auto *progress = static_cast<TWriteDisksProgress *>(p);
            // False makes the driver ask again at its next tick, 10 ms later.
            if (!progress->finished())
                return false;
            testsupport::named<QPushButton>(p, "btnCancelWrite")->click();
            return true;
        });
    // The disc from SetUp and the one just written.
    EXPECT_EQ(Catalog(catalogFile()).discs().size(), 2);
    QStringList written = QDir(target.filePath(QStringLiteral("Disk 01/2024-01"))).entryList(QDir::Files);
    EXPECT_EQ(written, QStringList{QStringLiteral("IMG_new.jpg")});

    list().Clear();
    list().AddPath(month(1));
    list().AddPath(month(2));
    m_main->Up();
    action("actArchiveNew")->trigger();
    // Both whole folders are back in the list, but six photos are on the first disc and the
    // seventh on the second, so no element remains.
    EXPECT_EQ(list().Count(), 0);
}

#include "moc_MainWindowFixture.cpp"
