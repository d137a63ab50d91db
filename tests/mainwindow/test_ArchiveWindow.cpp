// The archive in the window, on real catalog files: "Find in archive"
// (Ctrl+F) as the user types, the Discs view with the discs' checks, and
// "Check a disc..." reading a real folder disc.
#include "ArchiveDriver.h"
#include "KeepShot.h"
#include "ArchiveReportDialog.h"
#include "Catalog.h"
#include "DiscRecords.h"
#include "DiscSource.h"
#include "DiscsDialog.h"
#include "FileNameCodec.h"
#include "FindInArchiveDialog.h"
#include "MainWindowFixture.h"
#include "Settings.h"
#include "WriteDisksDriver.h"
#include "WriteDisksProgress.h"

#include <QRandomGenerator>
#include <QSpinBox>

#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the window's archive commands against catalogs, folder discs and images that each test
// makes in its own temporary folder. The first tests fill the catalog with hand-made records from
// the helpers below, while the later ones let the program write real images and then search,
// repair or join them. The fixture points the settings at a catalog path that does not exist until
// something records a disc there. The commands open modal dialogs, so a test hands over its
// callbacks before it triggers the command; the callbacks work the dialog, often copy its texts
// into locals for checks afterwards, and must see that it closes.
CatalogDisc disc(const QString &volumeId, qint64 written, const QList<CatalogFile> &files)
{
    CatalogDisc d;
    // Label and number are taken from the volume ID, so a test gives only the ID and the three
    // cannot disagree.
    DiscRecords::splitVolumeId(volumeId, &d.setLabel, &d.number);
    d.volumeId = volumeId;
    d.medium = QStringLiteral("BD-R 25 GB");
    d.form = QStringLiteral("image");
    d.status = QString::fromLatin1(CatalogDisc::Verified);
    d.written = written;
    d.files = files;
    return d;
}

// A record for a file that need not exist: time and checksum are the same for every call, which is
// enough for searching and listing. Without an original path, "a" is said to come from
// "/home/ann/a".
CatalogFile file(const QString &path, qint64 size, const QString &original = {})
{
    return {path, original.isEmpty() ? QStringLiteral("/home/ann/") + path : original, size, 1600000000, QByteArray(16, 'm')};
}

// The date is in local time, so expected rows are built with this function rather than with fixed
// dates, which would depend on the machine's time zone.
QString day(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd"));
}

class ArchiveWindow : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_catalog = m_dir.filePath(QStringLiteral("catalog.sqlite"));
        // Only the path is set. No file is made here, and FindOnCatalogsThatCannotBeWritten relies
        // on that for its first case.
        m_settings.CatalogFile = m_catalog;
    }

    // Opens Find with Ctrl+F, as the user does, and hands it to act.
    void find(const std::function<void(TFindInArchiveDialog *)> &act, bool byKey = false)
    {
        bool seen = false;
        // Queued before the command is triggered, because the trigger does not return while the
        // modal dialog is open; the timer fires inside the dialog's own event loop. The captures
        // by reference stay valid, since find() is still waiting at that point.
        QTimer::singleShot(0, m_main.get(), [&] {
            auto *dialog = qobject_cast<TFindInArchiveDialog *>(QApplication::activeModalWidget());
            // A failure here leaves only the lambda, not the test; seen then stays false and the
            // check at the end of find() fails as well.
            ASSERT_NE(dialog, nullptr);
            seen = true;
            act(dialog);
            // If act leaves the dialog open it is closed here, or the trigger would not come back.
            // An act that closes it itself is left alone.
            if (dialog->isVisible())
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        if (byKey)
            QTest::keyClick(m_main.get(), Qt::Key_F, Qt::ControlModifier);
        else
            action("actFindInArchive")->trigger();
        EXPECT_TRUE(seen);
    }

    // Types text into the field and waits for its results.
    static QStringList typeAndRead(TFindInArchiveDialog *dialog, const QString &text)
    {
        auto *field = testsupport::named<QLineEdit>(dialog, "edtFind");
        // The spy must exist before the first key, or a quick answer could be missed.
        QSignalSpy shown(dialog, &TFindInArchiveDialog::resultsShown);
        // With the old text selected, the first key replaces it, so calls can follow one another
        // in the same dialog.
        field->selectAll();
        QTest::keyClicks(field, text);
        EXPECT_TRUE(shown.wait(5000)) << text.toStdString();
        // Only the answer to the whole text counts: earlier ones may arrive first.
        QTest::qWait(150);
        const QString rows = dialog->rowsText(false);
        // Splitting an empty string would give a list with one empty entry; no rows must count as
        // an empty list.
        return rows.isEmpty() ? QStringList() : rows.split(u'\n');
    }

    QString status(QWidget *dialog, const char *name) const { return testsupport::named<QLabel>(dialog, name)->text(); }

    QString m_catalog;
};

TEST_F(ArchiveWindow, FindShowsEachFileWithItsDiscAsYouType)
{
    // The name holds a byte that is not valid UTF-8 and a newline, so it tests both how a row is
    // searched and how it is shown.
    const QString odd = DecodeFileName(QByteArray("2023-02/odd\xff\nname.txt"));
    {
        // The block ends the test's use of the catalog before the window opens it.
        Catalog catalog(m_catalog);
        catalog.recordDisc(disc(QStringLiteral("PHOTOS_01"), 1700000000,
                                {file(QStringLiteral("2023-01/IMG_1234.JPG"), 1234567),
                                 file(QStringLiteral("2023-01/IMG_1299.JPG"), 10)}));
        catalog.recordDisc(disc(QStringLiteral("PHOTOS_02"), 1700090000,
                                {file(odd, 5), file(QStringLiteral("2023-02/img_1234.png"), 77)}));
    }
    // The last argument, true, makes this the test that opens Find with Ctrl+F instead of through
    // the action.
    find([&](TFindInArchiveDialog *dialog) {
        EXPECT_EQ(dialog->focusWidget(), testsupport::named<QLineEdit>(dialog, "edtFind"));
        // Case is ignored: the lower-case text finds IMG_1234.JPG on the first disc and
        // img_1234.png on the second, but not IMG_1299.JPG.
        EXPECT_EQ(typeAndRead(dialog, QStringLiteral("img_1234")),
                  QStringList({QStringLiteral("PHOTOS_01\t%1\t2023-01/IMG_1234.JPG\t1,234,567\t/home/ann/2023-01/IMG_1234.JPG")
                                   .arg(day(1700000000)),
                               QStringLiteral("PHOTOS_02\t%1\t2023-02/img_1234.png\t77\t/home/ann/2023-02/img_1234.png")
                                   .arg(day(1700090000))}));
        EXPECT_EQ(status(dialog, "lblFindStatus"), QStringLiteral("2 files found."));
        // Wildcards, and a name that is not UTF-8, shown as the report shows it.
        EXPECT_EQ(typeAndRead(dialog, QStringLiteral("2023-0?/*.jpg")).size(), 2);
        // The typed text is a backslash, x, F, F: the bad byte is searched for in its written-out
        // form.
        const QStringList oddRows = typeAndRead(dialog, QStringLiteral("odd\\xFF"));
        ASSERT_EQ(oddRows.size(), 3); // the newline of the name, twice
        EXPECT_TRUE(oddRows.join(u'\n').startsWith(QStringLiteral("PHOTOS_02\t%1\t2023-02/odd\\xFF\nname.txt\t5\t").arg(day(1700090000))))
            << oddRows.join(u'\n').toStdString();
        // In the list the newline is shown as the symbol U+240A, which keeps the row on one line,
        // while rowsText(false) above gives the real newline.
        EXPECT_EQ(testsupport::named<QTreeWidget>(dialog, "lstFound")->topLevelItem(0)->text(2),
                  QStringLiteral("2023-02/odd\\xFF\u240Aname.txt"));
        EXPECT_TRUE(typeAndRead(dialog, QStringLiteral("nothing-like-it")).isEmpty());
        EXPECT_EQ(status(dialog, "lblFindStatus"), QStringLiteral("No file of the catalog matches."));

        // The keyboard: Down into the results, Ctrl+C copies the row, Up back
        // to the field, typing goes on there.
        typeAndRead(dialog, QStringLiteral("IMG_12"));
        auto *results = testsupport::named<QTreeWidget>(dialog, "lstFound");
        auto *field = testsupport::named<QLineEdit>(dialog, "edtFind");
        // Three files match IMG_12. The first Down moves from the field into the results, the
        // second from the first row to IMG_1299.JPG, which is the row copied below.
        QTest::keyClick(field, Qt::Key_Down);
        EXPECT_TRUE(results->hasFocus());
        QTest::keyClick(results, Qt::Key_Down);
        QTest::keyClick(results, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(),
                  QStringLiteral("PHOTOS_01\t%1\t2023-01/IMG_1299.JPG\t10\t/home/ann/2023-01/IMG_1299.JPG").arg(day(1700000000)));
        // The way back mirrors this: one Up to the first row, another out of the list into the
        // field.
        QTest::keyClick(results, Qt::Key_Up);
        QTest::keyClick(results, Qt::Key_Up);
        EXPECT_TRUE(field->hasFocus());
        // Enter does not close the dialog; a click on a row chooses it.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        // visualItemRect gives viewport coordinates, so the click has to go to the viewport and
        // not to the tree widget itself.
        const QRect second = results->visualItemRect(results->topLevelItem(1));
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_EQ(results->currentItem(), results->topLevelItem(1));
        testsupport::keepShot(dialog, QStringLiteral("find"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    }, true);
}

// A file that is not a catalog is named and left as it was; a read-only
// catalog still finds; no catalog yet says so and makes none.
TEST_F(ArchiveWindow, FindOnCatalogsThatCannotBeWritten)
{
    find([&](TFindInArchiveDialog *dialog) {
        typeAndRead(dialog, QStringLiteral("x"));
        EXPECT_TRUE(status(dialog, "lblFindStatus").contains(m_catalog)) << status(dialog, "lblFindStatus").toStdString();
        EXPECT_TRUE(status(dialog, "lblFindStatus").contains(QStringLiteral("holds no discs yet")));
    });
    // Searching must not create the catalog as a side effect, as opening a database for writing
    // easily would.
    EXPECT_FALSE(QFile::exists(m_catalog));

    const QByteArray junk("This is a letter, not a catalog.\n");
    testsupport::writeFile(m_catalog, junk);
    find([&](TFindInArchiveDialog *dialog) {
        EXPECT_TRUE(typeAndRead(dialog, QStringLiteral("letter")).isEmpty());
        const QString shown = status(dialog, "lblFindStatus");
        EXPECT_TRUE(shown.startsWith(QStringLiteral("The catalog %1 cannot be used.").arg(m_catalog))) << shown.toStdString();
    });
    // The file is compared byte for byte: an unusable catalog is reported, never overwritten or
    // repaired.
    EXPECT_EQ(testsupport::readFile(m_catalog), junk);

    // The letter has to go first, as a real catalog is now made at the same path.
    QFile::remove(m_catalog);
    {
        Catalog catalog(m_catalog);
        catalog.recordDisc(disc(QStringLiteral("OLD_01"), 1600000000, {file(QStringLiteral("letter.txt"), 3)}));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(m_catalog).constData(), 0444), 0);
    // The folder becomes read-only as well, so no helper file can be made beside the catalog
    // either. Its mode is restored after the search, because files in it could not be removed
    // otherwise.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0555), 0);
    find([&](TFindInArchiveDialog *dialog) {
        EXPECT_EQ(typeAndRead(dialog, QStringLiteral("letter")).size(), 1);
        EXPECT_EQ(status(dialog, "lblFindStatus"), QStringLiteral("1 files found."));
    });
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
}

TEST_F(ArchiveWindow, DiscsShowWhenEachWasCheckedAndHowItStands)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // All dates derive from one reading of the clock, so the expected rows hold even if midnight
    // passes while the test runs.
    const qint64 twoYears = now - 2 * 365 * 24 * 3600;
    {
        Catalog catalog(m_catalog);
        // recordDisc returns the key that recordCheck needs. SET_02 keeps none, because it gets no
        // check and must be listed as "never".
        const qint64 good = catalog.recordDisc(disc(QStringLiteral("SET_01"), twoYears, {file(QStringLiteral("a"), 1000), file(QStringLiteral("b"), 2000)}));
        catalog.recordDisc(disc(QStringLiteral("SET_02"), twoYears, {file(QStringLiteral("c"), 5)}));
        const qint64 stale = catalog.recordDisc(disc(QStringLiteral("SET_03"), twoYears, {file(QStringLiteral("d"), 6)}));
        const qint64 damaged = catalog.recordDisc(disc(QStringLiteral("SET_04"), twoYears, {file(QStringLiteral("e"), 7)}));
        // A check is given as its time, the number of files and the list of bad ones. This one is
        // an hour old with none bad, so the disc is good.
        catalog.recordCheck(good, {now - 3600, 2, {}});
        // Just as clean, but made an hour after writing, almost two years ago, so it is too old to
        // count as good.
        catalog.recordCheck(stale, {twoYears + 3600, 1, {}});
        // A fresh check with one bad file: damage is what the row shows, however recent the check.
        catalog.recordCheck(damaged, {now - 60, 1, {{QStringLiteral("e"), QStringLiteral("another MD5")}}});
    }
    driveModal(action("actDiscs"), {{QStringLiteral("DiscsDialog"), [&](QWidget *dialog) {
                                         const QString w = day(twoYears);
                                         EXPECT_EQ(static_cast<TDiscsDialog *>(dialog)->rowsText(),
                                                   QStringList({
                                                       // The sizes 1000 and 2000 add up to 3,000, and the
                                                       // count before them is the number of files.
                                                       QStringLiteral("SET_01\tBD-R 25 GB\t%1\t2\t3,000\t%2\tverified, good").arg(w, day(now - 3600)),
                                                       QStringLiteral("SET_02\tBD-R 25 GB\t%1\t1\t5\tnever\tverified, never checked").arg(w),
                                                       QStringLiteral("SET_03\tBD-R 25 GB\t%1\t1\t6\t%2\tverified, not checked for a year").arg(w, day(twoYears + 3600)),
                                                       QStringLiteral("SET_04\tBD-R 25 GB\t%1\t1\t7\t%2\tverified, damaged (1 bad files)").arg(w, day(now - 60)),
                                                   }).join(u'\n'));
                                         EXPECT_TRUE(status(dialog, "lblDiscsStatus").startsWith(QStringLiteral("4 discs, 3 of them")));
                                         testsupport::keepShot(dialog, QStringLiteral("discs"));
                                         testsupport::named<QPushButton>(dialog, "btnDiscsClose")->click();
                                         return true;
                                     }}});
}

// A folder disc catalogued by --catalog-add's reader, one file changed
// since: the check names it, and the catalog records the check.
TEST_F(ArchiveWindow, CheckADiscNamesEveryFileThatDiffers)
{
    // The folder's name serves as the volume ID: the report and the catalog lookup below both use
    // BACKUP_07.
    const QString discFolder = m_dir.filePath(QStringLiteral("BACKUP_07"));
    QDir().mkpath(discFolder + QStringLiteral("/docs"));
    testsupport::writeFile(discFolder + QStringLiteral("/docs/letter.txt"), "Dear Ann");
    testsupport::writeFile(discFolder + QStringLiteral("/photo.jpg"), QByteArray(70000, 'p'));
    testsupport::writeFile(discFolder + QStringLiteral("/same.txt"), "same");
    {
        // Source and catalog are gone at the end of this block, so the disc is recorded as it
        // stood before the changes that follow.
        Catalog catalog(m_catalog);
        const DiscSource source(discFolder);
        catalog.recordDisc(DiscRecords::fromSource(source, true));
    }
    // "Dear Bob" is as long as "Dear Ann", eight bytes, so the size does not give the change away.
    testsupport::writeFile(discFolder + QStringLiteral("/docs/letter.txt"), "Dear Bob");
    // One file changed and one missing make the two bad files; same.txt is untouched and must not
    // be named.
    QFile::remove(discFolder + QStringLiteral("/photo.jpg"));

    QString report;
    // The handlers are listed in the order in which the dialogs appear: first the one that asks
    // for the disc, then the report.
    driveModal(action("actCheckDisc"),
               {{QStringLiteral("CheckDiscDialog"),
                 [&](QWidget *dialog) {
                     auto *start = testsupport::named<QPushButton>(dialog, "btnCheckStart");
                     // Without a path there is nothing to check, so the button may only work once
                     // the field is filled.
                     EXPECT_FALSE(start->isEnabled());
                     testsupport::named<QLineEdit>(dialog, "edtCheckPath")->setText(discFolder);
                     testsupport::keepShot(dialog, QStringLiteral("check"));
                     start->click();
                     return true;
                 }},
                {QStringLiteral("ArchiveReportDialog"), [&](QWidget *dialog) {
                     report = static_cast<TArchiveReportDialog *>(dialog)->report();
                     testsupport::keepShot(dialog, QStringLiteral("checkreport"));
                     testsupport::named<QPushButton>(dialog, "btnArchiveReportClose")->click();
                     return true;
                 }}});
    const QStringList lines = report.split(u'\n');
    // One heading and one line for each bad file; a line for same.txt would make it four.
    ASSERT_EQ(lines.size(), 3) << report.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("%1 (BACKUP_07): 2 files missing, unreadable or different:").arg(discFolder));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  docs/letter.txt: "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("  photo.jpg: "))) << lines[2].toStdString();
    const Catalog catalog(m_catalog);
    const auto checked = catalog.discByVolumeId(QStringLiteral("BACKUP_07"));
    ASSERT_TRUE(checked.has_value());
    // The check's time is not known in advance, so it is enough that one was recorded, whereas the
    // bad files are counted exactly.
    EXPECT_GT(checked->checked, 0);
    EXPECT_EQ(checked->checkBad, 2);
}

// "Write disks..." with two parity discs writes the parity images as the
// command line does and the catalog names them; Tools > "Repair disc
// images..." then rebuilds a lost image and a damaged one bit for bit.
TEST_F(ArchiveWindow, ParityDiscsWrittenThenTwoLostImagesRepaired)
{
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator random(5);
    for (int i = 0; i < 3; ++i) {
        // The sizes are 40000, 41000 and 42000, all multiples of four, so filling by 32-bit words
        // leaves no byte of the uninitialized array unset.
        QByteArray bytes(40000 + 1000 * i, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        testsupport::writeFile(filePath(QStringLiteral("f%1.bin").arg(i)), bytes);
        list().Add(filePath(QStringLiteral("f%1.bin").arg(i)));
    }
    // Even the two smallest files need 81000 bytes together, so each file gets a disk of its own
    // and three disks are used.
    list().DiskCapacity = 60000;
    action("actStart")->trigger();
    list().CalcDisks();
    ASSERT_EQ(list().UsedDiskCount, 3);
    const QString target = m_dir.filePath(QStringLiteral("discs"));
    QDir().mkpath(target);

    QString summary;
    driveWriteDisks(
        action("actWriteDisks"),
        [&](QWidget *dialog) {
            auto *parity = testsupport::named<QSpinBox>(dialog, "spnParity");
            EXPECT_EQ(parity->maximum(), 8);
            testsupport::named<QRadioButton>(dialog, "rbtFolders")->setChecked(true);
            // Parity is worked out over images, so the number is locked while folders are chosen
            // and must unlock when the choice changes.
            EXPECT_FALSE(parity->isEnabled()); // images only
            testsupport::named<QRadioButton>(dialog, "rbtImages")->setChecked(true);
            EXPECT_TRUE(parity->isEnabled());
            parity->setValue(2);
            testsupport::named<QLineEdit>(dialog, "edtTarget")->setText(target);
            testsupport::named<QLineEdit>(dialog, "edtLabel")->setText(QStringLiteral("SET"));
            testsupport::keepShot(dialog, QStringLiteral("write"));
            testsupport::named<QPushButton>(dialog, "btnWrite")->click();
            return true;
        },
        [&](QWidget *p) {
            if (!static_cast<TWriteDisksProgress *>(p)->finished())
                return false;
            // Copied before the click, since the dialog may be gone when the text is compared.
            summary = testsupport::named<QLabel>(p, "lblWriteDisk")->text();
            testsupport::keepShot(p, QStringLiteral("writedone"));
            testsupport::named<QPushButton>(p, "btnCancelWrite")->click();
            return true;
        });
    EXPECT_EQ(summary, QStringLiteral("3 of 3 disks written to %1. 3 verified. 2 parity images: SET_P1.iso, SET_P2.iso.")
                           .arg(target));
    QStringList catalogued;
    for (const CatalogDisc &d : Catalog(m_catalog).discs())
        catalogued << d.setLabel + u' ' + d.volumeId + u' ' + d.status;
    // Sorted, so that the comparison does not depend on the order in which the catalog lists its
    // discs.
    catalogued.sort();
    // The parity images are catalogued as discs of the same set, with P1 and P2 in place of a
    // number.
    EXPECT_EQ(catalogued, (QStringList{"SET SET_01 verified", "SET SET_02 verified", "SET SET_03 verified",
                                       "SET SET_P1 verified", "SET SET_P2 verified"}));

    const QString lost = target + QStringLiteral("/SET_02.iso");
    const QString damaged = target + QStringLiteral("/SET_03.iso");
    // Both images are read while still whole; the repaired files are compared with these bytes at
    // the end.
    const QByteArray lostBytes = testsupport::readFile(lost);
    const QByteArray damagedBytes = testsupport::readFile(damaged);
    ASSERT_TRUE(QFile::remove(lost));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // 40960 is 20 x 2048, so writing starts on a sector boundary, and 8192 bytes cover exactly
        // four sectors, the number the report must give.
        f.seek(40960);
        f.write(QByteArray(8192, '\0'));
    }
    // Supplies the folder the command asks for, so it has to be set before the command is
    // triggered.
    FolderAnswer = target;
    QString report;
    driveModal(action("actRepairImages"), {{QStringLiteral("ArchiveReportDialog"), [&](QWidget *dialog) {
                                                report = static_cast<TArchiveReportDialog *>(dialog)->report();
                                                testsupport::keepShot(dialog, QStringLiteral("repair"));
                                                QTest::keyClick(dialog, Qt::Key_Escape);
                                                return true;
                                            }}});
    EXPECT_TRUE(report.contains(QStringLiteral("  SET_02.iso  missing: rebuilt, MD5 matches"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("  SET_03.iso  damaged, 4 sectors (8,192 bytes): rebuilt, MD5 matches")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Whole: every image matches its recorded checksums."))) << report.toStdString();
    // The report's word is not enough: the files themselves must equal the bytes read before the
    // damage.
    EXPECT_EQ(testsupport::readFile(lost), lostBytes);
    EXPECT_EQ(testsupport::readFile(damaged), damagedBytes);

    // A folder without a parity image: nothing to repair, and it says so.
    FolderAnswer = m_dir.filePath(QStringLiteral("files"));
    driveModal(action("actRepairImages"), {{QStringLiteral("ArchiveReportDialog"), [&](QWidget *dialog) {
                                                report = static_cast<TArchiveReportDialog *>(dialog)->report();
                                                QTest::keyClick(dialog, Qt::Key_Escape);
                                                return true;
                                            }}});
    EXPECT_TRUE(report.startsWith(QStringLiteral("No parity image was found in %1: nothing to repair.").arg(FolderAnswer)))
        << report.toStdString();
}

} // namespace

#include "moc_MainWindowFixture.cpp"

// A file split across three images by the window's run and written with
// "Write disks...": Find shows its parts as one row, "Join..." there opens
// "Join split files" for that file, which names the part still missing
// and then joins the file from the images given in any order; Tools >
// "Join split files..." names a part changed on its image.
TEST_F(ArchiveWindow, SplitFileFoundAsOneRowAndJoinedFromItsImages)
{
    // 150000 is a multiple of four, so the random words fill the whole array. Random content also
    // makes any 64 bytes of it practically unique, which the search inside the image relies on
    // later.
    QByteArray film(150000, Qt::Uninitialized);
    QRandomGenerator(31).fillRange(reinterpret_cast<quint32 *>(film.data()), film.size() / 4);
    const QString original = m_dir.filePath(QStringLiteral("film.bin"));
    testsupport::writeFile(original, film);
    list().Add(original);
    // Has to be set before the run: the file is larger than a disk and fits only in parts.
    m_settings.SplitFiles = true;
    // 150000 bytes at 60000 a disk take two full disks and 30000 bytes of a third.
    list().DiskCapacity = 60000;
    action("actStart")->trigger();
    const QString target = m_dir.filePath(QStringLiteral("discs"));
    QDir().mkpath(target);
    driveWriteDisks(
        action("actWriteDisks"),
        [&](QWidget *dialog) {
            testsupport::named<QRadioButton>(dialog, "rbtImages")->setChecked(true);
            testsupport::named<QLineEdit>(dialog, "edtTarget")->setText(target);
            testsupport::named<QLineEdit>(dialog, "edtLabel")->setText(QStringLiteral("FILM"));
            testsupport::named<QPushButton>(dialog, "btnWrite")->click();
            return true;
        },
        [&](QWidget *p) {
            if (!static_cast<TWriteDisksProgress *>(p)->finished())
                return false;
            testsupport::named<QPushButton>(p, "btnCancelWrite")->click();
            return true;
        });
    const QString image1 = target + QStringLiteral("/FILM_01.iso");
    const QString image2 = target + QStringLiteral("/FILM_02.iso");
    const QString image3 = target + QStringLiteral("/FILM_03.iso");
    // Without the third image the file was not split as expected, and nothing below would make
    // sense.
    ASSERT_TRUE(QFileInfo::exists(image3));

    const QString joined = m_dir.filePath(QStringLiteral("joined.bin"));
    QStringList found;
    QString joinIntro, missingStatus, joinedStatus;
    // Starts as true, so the check below also fails if the join dialog never opened.
    bool madeWhileMissing = true;
    driveModal(action("actFindInArchive"),
               {{QStringLiteral("FindInArchiveDialog"),
                 [&](QWidget *dialog) {
                     auto *find = static_cast<TFindInArchiveDialog *>(dialog);
                     found = typeAndRead(find, QStringLiteral("film"));
                     auto *join = testsupport::named<QPushButton>(dialog, "btnFindJoin");
                     EXPECT_TRUE(join->isEnabled());
                     testsupport::keepShot(dialog, QStringLiteral("find"));
                     // The click opens another modal dialog and would not return until that one
                     // closes. Queued, it runs after this handler has returned, and the driver can
                     // go on to the next dialog.
                     QTimer::singleShot(0, join, &QPushButton::click);
                     return true;
                 }},
                {QStringLiteral("JoinFilesDialog"),
                 [&](QWidget *dialog) {
                     joinIntro = status(dialog, "lblJoinWhat");
                     auto *start = testsupport::named<QPushButton>(dialog, "btnJoinStart");
                     EXPECT_FALSE(start->isEnabled());
                     // Parts 3 and 1 are added in reverse order, and part 2 is held back so that
                     // the first attempt must fail.
                     for (const QString &image : {image3, image1}) {
                         // Each file question takes its answer from FileAnswer, so it is set anew
                         // before each click, here for the images and below for the target.
                         FileAnswer = image;
                         testsupport::named<QPushButton>(dialog, "btnJoinAddImage")->click();
                     }
                     FileAnswer = joined;
                     testsupport::named<QPushButton>(dialog, "btnJoinTargetFile")->click();
                     start->click();
                     // Status and target are read right after the click, so the test counts on the
                     // attempt being over when click() returns.
                     missingStatus = status(dialog, "lblJoinStatus");
                     madeWhileMissing = QFileInfo::exists(joined);
                     // The missing image is added to the same dialog; the images and the target
                     // given earlier must still be in place for the second attempt.
                     FileAnswer = image2;
                     testsupport::named<QPushButton>(dialog, "btnJoinAddImage")->click();
                     start->click();
                     joinedStatus = status(dialog, "lblJoinStatus");
                     testsupport::keepShot(dialog, QStringLiteral("join"));
                     QTest::keyClick(dialog, Qt::Key_Escape);
                     return true;
                 }},
                {QStringLiteral("FindInArchiveDialog"), [&](QWidget *dialog) {
                     QTest::keyClick(dialog, Qt::Key_Escape);
                     return true;
                 }}});
    ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
    // The three parts count as one file of 150,000 bytes. The date expected is that of the first
    // image's creation, or of its last change where the file system keeps no creation time.
    EXPECT_EQ(found[0], QStringLiteral("3 parts on discs FILM_01, FILM_02, FILM_03\t%1\tfilm.bin\t150,000\t%2")
                            .arg(day(QFileInfo(image1).birthTime().isValid() ? QFileInfo(image1).birthTime().toSecsSinceEpoch()
                                                                             : QFileInfo(image1).lastModified().toSecsSinceEpoch()),
                                 original));
    EXPECT_EQ(joinIntro, QStringLiteral("Join film.bin: add the discs that hold its parts (FILM_01, FILM_02, FILM_03) as "
                                        "images, devices or folders, in any order."));
    EXPECT_EQ(missingStatus, QStringLiteral("film.bin cannot be joined: film.bin.002 missing. Add the disc that holds it."));
    EXPECT_FALSE(madeWhileMissing);
    EXPECT_EQ(joinedStatus, QStringLiteral("film.bin: 3 parts joined into %1, size and MD5 checked.").arg(joined));
    // Compared inside EXPECT_TRUE, so that a failure does not print both files in full.
    EXPECT_TRUE(testsupport::readFile(joined) == film);

    // A byte changed inside part 2 on its image: the part is named, nothing is made.
    {
        QFile image(image2);
        ASSERT_TRUE(image.open(QIODevice::ReadWrite));
        // Finds where the film's bytes from 60000 on lie in the image, which is where part 2
        // begins; indexOf gives -1 if they are not there, and the next check stops the test.
        const qint64 at = image.readAll().indexOf(film.mid(60000, 64));
        ASSERT_GT(at, 0);
        image.seek(at + 5);
        // The byte at this place is film[60005]. XOR with a value other than zero is bound to
        // change it, while the sizes stay the same, so only the content can tell.
        image.write(QByteArray(1, char(film[60005] ^ 0x21)));
    }
    QString changedStatus;
    driveModal(action("actJoinSplitFiles"), {{QStringLiteral("JoinFilesDialog"), [&](QWidget *dialog) {
                                                  // The order differs again, with the changed part
                                                  // given first.
                                                  for (const QString &image : {image2, image1, image3}) {
                                                      FileAnswer = image;
                                                      testsupport::named<QPushButton>(dialog, "btnJoinAddImage")->click();
                                                  }
                                                  // This time the target is typed into the field
                                                  // instead of chosen through the file question.
                                                  testsupport::named<QLineEdit>(dialog, "edtJoinTarget")->setText(m_dir.filePath(QStringLiteral("again.bin")));
                                                  testsupport::named<QPushButton>(dialog, "btnJoinStart")->click();
                                                  changedStatus = status(dialog, "lblJoinStatus");
                                                  testsupport::keepShot(dialog, QStringLiteral("changed"));
                                                  QTest::keyClick(dialog, Qt::Key_Escape);
                                                  return true;
                                              }}});
    EXPECT_EQ(changedStatus, QStringLiteral("film.bin.002 on %1 is changed: its bytes are not what its disc records. Nothing was joined.")
                                 .arg(image2));
    // The changed part must be noticed without leaving a file at the target, not even a partial
    // one.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("again.bin"))));
}
