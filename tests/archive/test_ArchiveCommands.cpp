// tessapart-cli's archive commands as a user runs them: disks written as
// images and folders are recorded; --find, --discs; a catalog rebuilt from
// the images equals the one recorded while writing; --check finds damage.
#include "ArchiveCli.h"
#include "Catalog.h"
#include "CatalogError.h"
#include "DiscSource.h"
#include "FileNameCodec.h"
#include "TreeRemover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using archivetest::CliRun;
using archivetest::cli;

// Writes size bytes that depend on the seed alone, so equal arguments give equal content. The path
// is raw bytes because a QString could not carry a name that is not UTF-8. O_EXCL makes a name
// used twice fail instead of replacing the first file.
void makeFile(const QByteArray &path, qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &c : bytes)
        c = char(random.generate());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

// A file that cannot be opened gives the same empty array as an empty file, so callers that depend
// on the content have to check for it themselves.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Photos in two month folders, one name that is not UTF-8.
class ArchiveCommands : public ::testing::Test {
protected:
    // Makes 13 files with a seed of their own each, so that no two share their content. Together
    // they hold 18,015 + 12,015 + 10 = 30,040 bytes, just over the 30000 that write() passes as
    // --size.
    void SetUp() override
    {
        src = dir.filePath(QStringLiteral("Pictures"));
        for (const char *month : {"2023-01", "2023-02"})
            QDir().mkpath(src + u'/' + QString::fromLatin1(month));
        quint32 seed = 1;
        for (int i = 0; i < 6; ++i) {
            makeFile(QFile::encodeName(src) + "/2023-01/IMG_" + QByteArray::number(1230 + i) + ".JPG", 3000 + i, seed++);
            makeFile(QFile::encodeName(src) + "/2023-02/Été " + QByteArray::number(i) + ".jpg", 2000 + i, seed++);
        }
        // The byte 0xFF cannot occur in UTF-8, so this name has to stay a QByteArray all the way
        // to open().
        makeFile(QFile::encodeName(src) + "/2023-02/bad\xff name.txt", 10, seed++);
        catalog = dir.filePath(QStringLiteral("catalog.sqlite"));
    }

    // A name that is not UTF-8 is beyond QDir's removal.
    void TearDown() override { TreeRemover::remove(dir.path()); }

    // Runs the CLI on the source folder and leaves the exit status to the caller. The arguments in
    // more come last, so that a second --label there replaces "photos"; the tests with "usb"
    // folders depend on this.
    CliRun write(const QString &form, const QString &to, const QStringList &more = {})
    {
        return cli(QStringList{QStringLiteral("--from-folder"), src, QStringLiteral("--size"), QStringLiteral("30000"),
                               QStringLiteral("--write"), form, QStringLiteral("--to"), to, QStringLiteral("--label"),
                               QStringLiteral("photos"), QStringLiteral("--catalog"), catalog, QStringLiteral("-q"),
                               QStringLiteral("-o"), dir.filePath(QStringLiteral("plan.json"))}
                   + more);
    }

    QTemporaryDir dir;
    QString src;
    // SetUp only chooses the path. The first command that records creates the file, and a test may
    // put something else there before that.
    QString catalog;
};

} // namespace

// Takes one set through its whole life in the catalog: written, searched, listed, then read back
// from the images into a second catalog and compared with the first.
TEST_F(ArchiveCommands, WrittenImagesAreRecordedFoundAndRebuiltRowForRow)
{
    const QString images = dir.filePath(QStringLiteral("images"));
    const CliRun written = write(QStringLiteral("images"), images);
    ASSERT_EQ(written.status, 0) << written.err.toStdString();

    // The pattern is in lower case and ? stands for one character, so it has to match IMG_1230.JPG
    // to IMG_1235.JPG, six names in all.
    CliRun found = cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--find"), QStringLiteral("img_123?.jpg")});
    EXPECT_EQ(found.status, 0) << found.err.toStdString();
    const QList<QByteArray> lines = found.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 6) << found.out.toStdString();
    // Results are expected in path order, which puts IMG_1230 with its 3000 bytes first. The disc
    // is compared by prefix because the plan decides which disk a photo goes to.
    const QList<QByteArray> fields = lines[0].split('\t');
    ASSERT_EQ(fields.size(), 5);
    EXPECT_TRUE(fields[0].startsWith("PHOTOS_0"));
    EXPECT_EQ(fields[2], "2023-01/IMG_1230.JPG");
    EXPECT_EQ(fields[3], "3000");
    EXPECT_EQ(fields[4], QFile::encodeName(src) + "/2023-01/IMG_1230.JPG");

    // The search text is the four characters \xFF, the printable form of the raw byte. In the JSON
    // output the backslash is itself escaped, so the expected text has two of them.
    found = cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--find"), QStringLiteral("\\xFF"),
                 QStringLiteral("--format"), QStringLiteral("json")});
    EXPECT_EQ(found.status, 0);
    EXPECT_TRUE(found.out.contains("\"path\": \"2023-02/bad\\\\xFF name.txt\"")) << found.out.toStdString();
    EXPECT_TRUE(found.out.contains("\"bytes\": 10, \"md5\": \"")) << found.out.toStdString();
    // Case has to be ignored beyond ASCII too: ÉTÉ finds "Été 3.jpg" and nothing else.
    found = cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--find"), QStringLiteral("ÉTÉ 3")});
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out.count('\n'), 1);
    found = cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--find"), QStringLiteral("no such photo")});
    // Nothing found is status 3 with empty output, so a script can tell it from a catalog that
    // cannot be read (2) or wrong arguments (1).
    EXPECT_EQ(found.status, 3);
    EXPECT_EQ(found.out, "");

    const CliRun discs = cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--discs")});
    EXPECT_EQ(discs.status, 0);
    EXPECT_TRUE(discs.out.contains("PHOTOS_01\timage\t")) << discs.out.toStdString();
    EXPECT_TRUE(discs.out.contains("verified, never checked")) << discs.out.toStdString();

    // The catalog again, from the images alone (and the indexes beside them).
    const QString rebuilt = dir.filePath(QStringLiteral("rebuilt.sqlite"));
    // --catalog-add stands last because the image paths are appended behind it.
    QStringList add{QStringLiteral("--catalog"), rebuilt, QStringLiteral("--catalog-add")};
    for (const QString &name : QDir(images).entryList({QStringLiteral("*.iso")}))
        add << images + u'/' + name;
    // Three arguments are fixed, so four or more means that at least one image was found to add.
    ASSERT_GE(add.size(), 4);
    const CliRun added = cli(add);
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    const Catalog recorded(catalog), again(rebuilt);
    // The two lists are compared by index, so both catalogs have to return their discs in the same
    // order.
    const QList<CatalogDisc> a = recorded.discs(), b = again.discs();
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].volumeId, b[i].volumeId);
        EXPECT_EQ(a[i].setLabel, b[i].setLabel);
        EXPECT_EQ(a[i].number, b[i].number);
        EXPECT_EQ(a[i].written, b[i].written);
        EXPECT_EQ(a[i].imageBytes, b[i].imageBytes);
        EXPECT_EQ(a[i].sessionMd5, b[i].sessionMd5);
        // The MD5 is held as 16 raw bytes, not 32 hex digits. The size check also keeps two empty
        // values from passing as equal.
        EXPECT_EQ(a[i].sessionMd5.size(), 16);
        EXPECT_EQ(a[i].fileCount, b[i].fileCount);
        EXPECT_EQ(a[i].bytes, b[i].bytes);
        // Row ids belong to one catalog, so each side looks up its files with its own id.
        EXPECT_EQ(recorded.filesOf(a[i].id), again.filesOf(b[i].id)) << a[i].volumeId.toStdString();
    }
}

// Checks intact disks first and damaged ones after, once for an image and once for a folder. The
// order matters because --check stores its result in the catalog, where --discs shows the latest
// one.
TEST_F(ArchiveCommands, CheckNamesDamagedFilesOfImagesAndFolders)
{
    const QString images = dir.filePath(QStringLiteral("images"));
    ASSERT_EQ(write(QStringLiteral("images"), images).status, 0);
    // The image file carries the label as given, while the volume ID in the catalog is in upper
    // case (PHOTOS_01).
    const QString image = images + QStringLiteral("/photos_01.iso");
    ASSERT_TRUE(QFile::exists(image)) << QDir(images).entryList().join(u' ').toStdString();

    CliRun checked = cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--check"), image});
    EXPECT_EQ(checked.status, 0) << checked.out.toStdString() << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains("files good"));
    // Before this check the same column said "never checked"; the result has to survive into a new
    // process.
    EXPECT_TRUE(cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--discs")}).out.contains("verified, good"));

    // One byte of one photo changed inside the image.
    QByteArray bytes = fileBytes(image);
    QFile photo(src + QStringLiteral("/2023-01/IMG_1232.JPG"));
    ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
    // The first 64 random bytes of the photo are enough to find it in the image. The assertion
    // below also catches -1, which indexOf returns when the photo went to another disk.
    const qsizetype at = bytes.indexOf(photo.read(64));
    ASSERT_GT(at, 0);
    // Flipping one bit leaves the file's size as it was, so the MD5 alone can show the damage.
    bytes[at + 10] = char(bytes[at + 10] ^ 1);
    {
        // The inner block closes the file, and so flushes it, before the CLI reads the image in
        // its own process.
        QFile out(image);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    checked = cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--check"), image});
    EXPECT_EQ(checked.status, 3);
    EXPECT_TRUE(checked.out.contains("2023-01/IMG_1232.JPG: differs from the catalog (MD5)")) << checked.out.toStdString();
    EXPECT_TRUE(checked.out.contains(": 1 bad files")) << checked.out.toStdString();
    // The bad result replaces the good one stored by the earlier check.
    EXPECT_TRUE(cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--discs")}).out.contains("damaged (1 bad)"));

    // Folders: recorded while written; a file cut short and one removed.
    const QString folders = dir.filePath(QStringLiteral("folders"));
    // The second --label gives the folders volume IDs of their own, so that they do not mix with
    // the PHOTOS images in the same catalog.
    ASSERT_EQ(write(QStringLiteral("folders"), folders, {QStringLiteral("--copy"), QStringLiteral("--label"),
                                                          QStringLiteral("usb")}).status, 0);
    const QString disk = folders + QStringLiteral("/Disk 01");
    checked = cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--check"), disk});
    EXPECT_EQ(checked.status, 0) << checked.out.toStdString() << checked.err.toStdString();
    const QStringList names = QDir(disk + QStringLiteral("/2023-01")).entryList(QDir::Files);
    // Two photos are needed on this disk, one to cut short and one to remove.
    ASSERT_GE(names.size(), 2);
    ASSERT_EQ(::truncate(QFile::encodeName(disk + QStringLiteral("/2023-01/") + names[0]).constData(), 5), 0);
    ASSERT_TRUE(QFile::remove(disk + QStringLiteral("/2023-01/") + names[1]));
    checked = cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--check"), disk});
    EXPECT_EQ(checked.status, 3);
    // Both faults have to be named in one run: the check goes on after the first bad file, and
    // reports a wrong size as such rather than as a differing MD5.
    EXPECT_TRUE(checked.out.contains(("2023-01/" + names[0] + ": 5 bytes on the disc").toUtf8())) << checked.out.toStdString();
    EXPECT_TRUE(checked.out.contains(("2023-01/" + names[1] + ": missing").toUtf8())) << checked.out.toStdString();
}

// Two sets written with one label, the second after a photo was added: the
// catalog keeps both, and --check takes the disc it is given (an image by
// its session MD5, a folder by its files) and says which one.
TEST_F(ArchiveCommands, TwoSetsOfOneLabelAreKeptAndCheckedApart)
{
    // Each write gets a destination of its own. In a shared folder the second set would meet the
    // finished disks of the first.
    const QString first = dir.filePath(QStringLiteral("first")), second = dir.filePath(QStringLiteral("second"));
    ASSERT_EQ(write(QStringLiteral("images"), first).status, 0);
    ASSERT_EQ(write(QStringLiteral("folders"), dir.filePath(QStringLiteral("usb1")),
                    {QStringLiteral("--copy"), QStringLiteral("--label"), QStringLiteral("usb")}).status, 0);
    // Added between the two pairs of writes, so the sets share label and numbering but not
    // content. Seed 99 is outside the 1 to 13 used by SetUp.
    makeFile(QFile::encodeName(src) + "/2023-01/IMG_0001.JPG", 1500, 99);
    ASSERT_EQ(write(QStringLiteral("images"), second).status, 0);
    ASSERT_EQ(write(QStringLiteral("folders"), dir.filePath(QStringLiteral("usb2")),
                    {QStringLiteral("--copy"), QStringLiteral("--label"), QStringLiteral("usb")}).status, 0);

    const CliRun found = cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--find"), QStringLiteral("IMG_1230")});
    // The photo is in both sets and each set was written in two forms: 2 x 2 = 4 lines.
    EXPECT_EQ(found.out.count('\n'), 4) << found.out.toStdString(); // in each set, images and folders
    const CliRun listed = cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--discs")});
    // The tab ends the volume ID, so a longer ID that starts the same is not counted. The folders
    // have the label "usb" and do not add to the two.
    EXPECT_EQ(listed.out.count("PHOTOS_01\t"), 2) << listed.out.toStdString();

    // Both images are checked, the newer first, so always choosing the latest or the earliest disc
    // of that volume ID would leave one of them unchecked and fail the comparison at the end.
    struct {
        QString disc;
        const char *how;
    } const cases[] = {
        {second + QStringLiteral("/photos_01.iso"), "known by its session MD5"},
        {first + QStringLiteral("/photos_01.iso"), "known by its session MD5"},
        {dir.filePath(QStringLiteral("usb2/Disk 01")), "known by its files"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(QFileInfo::exists(c.disc)) << c.disc.toStdString();
        const CliRun checked = cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--check"), c.disc});
        EXPECT_EQ(checked.status, 0) << c.disc.toStdString() << checked.out.toStdString() << checked.err.toStdString();
        EXPECT_TRUE(checked.out.contains(("2 discs of the catalog have the volume ID ")))
            << checked.out.toStdString();
        EXPECT_TRUE(checked.out.contains(c.how)) << checked.out.toStdString();
        EXPECT_TRUE(checked.out.contains("files good")) << checked.out.toStdString();
    }
    // Each check went to its own disc: both images of PHOTOS_01, and of the
    // folders only the second set's first.
    const Catalog recorded(catalog);
    // Finds the second set's first folder by the highest id, since it was recorded after the one
    // of the first set.
    qint64 lastFolder = 0;
    for (const CatalogDisc &disc : recorded.discs())
        if (disc.form == QStringLiteral("folder") && disc.number == 1)
            lastFolder = std::max(lastFolder, disc.id);
    for (const CatalogDisc &disc : recorded.discs()) {
        // A checked value of 0 means never checked. The comparison goes both ways: the three discs
        // given to --check must have a value, and all others, such as the first set's "usb"
        // folder, must still have 0.
        const bool checkedOne = disc.volumeId == QStringLiteral("PHOTOS_01") || disc.id == lastFolder;
        EXPECT_EQ(disc.checked != 0, checkedOne) << disc.volumeId.toStdString() << " " << disc.form.toStdString();
    }
}

// tessapart-cli killed (SIGKILL) at random moments while it writes and
// records a set: the catalog always opens whole and holds only discs whose
// images are finished, each as its image has it; run again, it records every
// disc once, also those an earlier run finished but did not record.
TEST_F(ArchiveCommands, KilledWhileWritingRecordsOnlyWholeDiscs)
{
    // Adds 48 photos of 9,010 to 9,241 bytes. With those from SetUp that makes 468,064 bytes, at
    // least eight disks at --size 60000, so a kill has many disks to fall between.
    quint32 seed = 500;
    for (int month = 1; month <= 24; ++month) {
        const QByteArray folder = QFile::encodeName(src) + "/2024-" + QByteArray::number(month);
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder)));
        for (int i = 0; i < 2; ++i)
            makeFile(folder + "/IMG_" + QByteArray::number(i) + ".JPG", 9000 + 10 * month + i, seed++);
    }
    const QString images = dir.filePath(QStringLiteral("images"));
    // Compares a catalog with the images on disk and returns how many different volume IDs it
    // holds. It uses EXPECT because the fatal ASSERT macros return without a value, which a lambda
    // with a result does not allow.
    const auto agrees = [&](const QString &catalogFile) {
        const Catalog recorded(catalogFile);
        EXPECT_EQ(recorded.integrityCheck(), QStringLiteral("ok"));
        QSet<QString> seen;
        for (const CatalogDisc &disc : recorded.discs()) {
            EXPECT_FALSE(seen.contains(disc.volumeId)) << disc.volumeId.toStdString();
            seen.insert(disc.volumeId);
            // The image is found through the disc number, padded to two digits: 3 gives
            // photos_03.iso.
            const QString image = images + QStringLiteral("/photos_%1.iso").arg(disc.number, 2, 10, QLatin1Char('0'));
            if (!QFileInfo::exists(image)) {
                ADD_FAILURE() << "recorded, not written: " << image.toStdString() << " " << disc.volumeId.toStdString();
                // Without an image there is nothing to compare, but the remaining discs are still
                // looked at.
                continue;
            }
            // Reads the session MD5 and the file list from the image itself, as a second source
            // beside the catalog.
            const DiscSource source(image);
            EXPECT_EQ(disc.sessionMd5, source.sessionMd5()) << image.toStdString();
            const QList<CatalogFile> files = recorded.filesOf(disc.id);
            EXPECT_EQ(files.size(), source.files().size()) << image.toStdString();
            // Bounded by both lists, so a differing count is reported above without reading past
            // the shorter one.
            for (qsizetype i = 0; i < files.size() && i < source.files().size(); ++i) {
                EXPECT_EQ(files[i].path, source.files()[i].path);
                EXPECT_EQ(files[i].md5, source.files()[i].md5);
                // The path of the source file has to be there for discs recorded by a later run as
                // well.
                EXPECT_FALSE(files[i].original.isEmpty());
            }
        }
        return seen.size();
    };

    // The fixed seed repeats the waiting times, though where in the work a kill lands still
    // depends on the machine.
    QRandomGenerator random(2804);
    // All runs get the same arguments, so each one continues in the images folder and catalog the
    // one before left behind.
    const QStringList arguments{QStringLiteral("--from-folder"), src, QStringLiteral("--size"), QStringLiteral("60000"),
                                QStringLiteral("--write"), QStringLiteral("images"), QStringLiteral("--to"), images,
                                QStringLiteral("--label"), QStringLiteral("photos"), QStringLiteral("--catalog"),
                                catalog, QStringLiteral("-q")};
    for (int run = 0; run < 6; ++run) {
        QProcess writer;
        writer.start(QStringLiteral(TESSAPART_CLI), arguments);
        ASSERT_TRUE(writer.waitForStarted());
        // Waits 40 to 439 ms. A false result means the writer is still running and gets killed;
        // one that finished earlier is simply checked.
        if (!writer.waitForFinished(int(40 + random.bounded(400)))) {
            ::kill(pid_t(writer.processId()), SIGKILL);
            // Waits for the killed process to be gone, so that it no longer holds the catalog when
            // agrees() opens it.
            writer.waitForFinished();
        }
        // The count is ignored here, since an interrupted run may have recorded any number of
        // discs.
        agrees(catalog);
    }
    // One undisturbed run has to complete whatever the six before it left.
    const CliRun finished = cli(arguments);
    ASSERT_EQ(finished.status, 0) << finished.err.toStdString();
    const qsizetype disks = QDir(images).entryList({QStringLiteral("*.iso")}).size();
    ASSERT_GE(disks, 6);
    // agrees() refuses duplicates, so an equal count means that every image is recorded, and
    // recorded once.
    EXPECT_EQ(agrees(catalog), disks);

    // Finished disks a run keeps are recorded when the catalog lacks them
    // (here: a catalog that has none of them).
    const QString other = dir.filePath(QStringLiteral("other.sqlite"));
    // replaceInStrings changes a temporary copy; the catalog path occurs in one argument only, so
    // the run differs in nothing else.
    const CliRun kept = cli(QStringList(arguments).replaceInStrings(catalog, other));
    ASSERT_EQ(kept.status, 0) << kept.err.toStdString();
    EXPECT_EQ(agrees(other), disks);
    const QList<CatalogDisc> a = Catalog(catalog).discs(), b = Catalog(other).discs();
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Equal times show that a kept disk is recorded with the time it was written, not the time
        // it was added to this catalog.
        EXPECT_EQ(a[i].written, b[i].written);
        EXPECT_EQ(Catalog(catalog).filesOf(a[i].id), Catalog(other).filesOf(b[i].id));
    }
}

// Puts a plain text file where the catalog should be. Reading commands have to fail and name it,
// writing has to go on without it, and no command may change it.
TEST_F(ArchiveCommands, CatalogThatIsNoCatalogIsNamedAndKept)
{
    QFile notes(catalog);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write(QByteArray("my notes, not a catalog\n").repeated(100));
    notes.close();
    // Taken before the first command, so the comparison further down covers both the search and
    // the write.
    const QByteArray before = fileBytes(catalog);
    const CliRun found = cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--find"), QStringLiteral("IMG")});
    // Status 2 stands for a catalog that cannot be used, as against 3 for a search without a
    // match.
    EXPECT_EQ(found.status, 2);
    EXPECT_TRUE(found.err.contains(QFile::encodeName(catalog))) << found.err.toStdString();
    EXPECT_TRUE(found.err.contains("not a catalog")) << found.err.toStdString();

    // Writing still makes its disks; each says it is not recorded.
    const CliRun written = write(QStringLiteral("images"), dir.filePath(QStringLiteral("images")));
    // The disks are what was asked for, so a catalog that fails only adds a message on stderr and
    // leaves the status at 0.
    EXPECT_EQ(written.status, 0);
    EXPECT_TRUE(written.err.contains("not recorded in the catalog")) << written.err.toStdString();
    EXPECT_EQ(fileBytes(catalog), before);

    const CliRun wrong = cli({QStringLiteral("--catalog"), catalog, QStringLiteral("--find"), QStringLiteral("x"),
                           QStringLiteral("--medium"), QStringLiteral("bd25")});
    // --medium does not go with --find. Status 1 rather than 2, with the unusable catalog still in
    // place, shows that wrong arguments are reported ahead of it.
    EXPECT_EQ(wrong.status, 1);
}

// The archive commands answer in the system's language (German from the
// shipped language file); JSON stays as a program reads it.
TEST_F(ArchiveCommands, AnswersComeInTheSystemLanguage)
{
    const QString images = dir.filePath(QStringLiteral("images"));
    ASSERT_EQ(write(QStringLiteral("images"), images).status, 0);
    const QString german = QStringLiteral("de_DE.UTF-8");
    // A new catalog filled by --catalog-add, so that its disc is listed as "added" and not as
    // "verified", as one recorded while writing would be.
    const QString rebuilt = dir.filePath(QStringLiteral("rebuilt.sqlite"));
    const QString image = images + QStringLiteral("/photos_01.iso");
    const CliRun added = cli({QStringLiteral("--catalog"), rebuilt, QStringLiteral("--catalog-add"), image}, german);
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    EXPECT_TRUE(added.out.startsWith("PHOTOS_01 (" + QFile::encodeName(image) + ") aufgenommen: ")) << added.out.toStdString();

    const CliRun discs = cli({QStringLiteral("--catalog"), rebuilt, QStringLiteral("--discs")}, german);
    // The literal is split after \xbc because a hex escape takes in all hex digits that follow,
    // and the f of "ft" is one.
    EXPECT_TRUE(discs.out.startsWith("Disc\tMedium\tGeschrieben\tDateien\tBytes\tZuletzt gepr\xc3\xbc" "ft\tZustand\n"))
        << discs.out.toStdString();
    EXPECT_TRUE(discs.out.contains("added, nie gepr\xc3\xbc" "ft\n")) << discs.out.toStdString();
    const CliRun json = cli({QStringLiteral("--catalog"), rebuilt, QStringLiteral("--discs"), QStringLiteral("--format"),
                             QStringLiteral("json")}, german);
    // Same catalog and same locale as the table above, yet the status has to stay in English for
    // programs that compare it.
    EXPECT_TRUE(json.out.contains("\"status\": \"never checked\"")) << json.out.toStdString();

    const CliRun checked = cli({QStringLiteral("--catalog"), rebuilt, QStringLiteral("--check"), image}, german);
    EXPECT_EQ(checked.status, 0) << checked.err.toStdString();
    // The number of files stands between the two parts compared and is left open, as it depends on
    // the plan.
    EXPECT_TRUE(checked.out.startsWith(QFile::encodeName(image) + ": alle ")) << checked.out.toStdString();
    EXPECT_TRUE(checked.out.endsWith(" Dateien gut\n")) << checked.out.toStdString();
    // Without a language file of the system's language: English, as ever.
    const CliRun english = cli({QStringLiteral("--catalog"), rebuilt, QStringLiteral("--discs")}, QStringLiteral("C.UTF-8"));
    // Only the header is compared, since the check above has changed the disc's row.
    EXPECT_TRUE(english.out.startsWith("Disc\tMedium\tWritten\tFiles\tBytes\tLast checked\tStatus\n"));
}
