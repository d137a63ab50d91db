// tessapart-cli --write images --parity K and --repair DIR on real sets:
// parity images read back by xorriso, images lost or damaged and rebuilt bit
// for bit, too much damage refused and named with every good image left as
// it was, two sets mixed in one folder.
#include "CliFixture.h"

#include "ParityImage.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace {

// Gives lower-case hex, the form in which PARITYSET.JSON states its digests, so the two can be
// compared as plain text.
QByteArray md5Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// Every file of folder (hidden ones too): name -> contents.
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    // QMap keeps the names sorted, upper case before lower case, so keys() can be compared
    // directly with a list written in that order.
    QMap<QString, QByteArray> files;
    // There is no Subdirectories flag, so only the top level is listed and file names are unique
    // as keys. Folders are listed too, to make a stray one show up in the comparisons.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString file = it.next();
        // A folder has no bytes to read, so a fixed marker stands for it; its name alone already
        // makes a keys() comparison fail where no folder is expected.
        files.insert(QFileInfo(file).fileName(), QFileInfo(file).isDir() ? QByteArray("<folder>") : testsupport::readFile(file));
    }
    return files;
}

// Tells a file left in place from one replaced by a new file of the same contents, which a
// comparison of bytes cannot show. A failed stat gives 0.
ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Overwrites a range with zeros to imitate damage. An ASSERT that fails here leaves only this
// helper, not the test that called it.
void zero(const QString &path, qint64 offset, qint64 bytes)
{
    QFile file(path);
    // ReadWrite keeps the existing contents; WriteOnly alone would truncate the image, and the
    // damage would be far more than the range asked for.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(QByteArray(bytes, '\0')), bytes);
}

} // namespace

// Common ground of the parity tests: makeSources fills a source folder, writeSet turns it into
// images and parity images, the test damages files in "discs", and repair() runs on that folder.
// Snapshots from filesIn and inodeOf, taken before the damage, are what the result is measured
// against.
class CliParityTest : public CliTest {
protected:
    // Elements of different sizes, one per disk: the last disk is small.
    void makeSources(const QString &folder, quint32 seed, const std::vector<int> &kib)
    {
        // A fixed seed gives the same bytes at each run, and tests with two sets use two seeds so
        // that their contents differ.
        QRandomGenerator random(seed);
        for (size_t i = 0; i < kib.size(); ++i) {
            // A size in whole KiB is a multiple of 4, so filling bytes.size() / 4 words of 32 bits
            // leaves no uninitialized byte at the end.
            QByteArray bytes(kib[i] * 1024, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
            const QString p = path(QStringLiteral("%1/e%2/data.bin").arg(folder).arg(i));
            QDir().mkpath(QFileInfo(p).absolutePath());
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
    }

    // Writes the set of folder with label, K parity images, into to.
    QJsonObject writeSet(const QString &folder, const QString &label, int k, const QString &to = QStringLiteral("discs"))
    {
        // With 1,000,000 bytes to a disk, sizes of 700, 500, 900 and 120 KiB give four disks: each
        // neighbouring pair is too large together, even the last, 921,600 + 122,880 = 1,044,480
        // bytes.
        const CliResult r = run({QStringLiteral("--size"), QStringLiteral("1000000"), QStringLiteral("--method"),
                                 QStringLiteral("ordered"), QStringLiteral("--from-folder"), path(folder),
                                 QStringLiteral("--write"), QStringLiteral("images"), QStringLiteral("--parity"),
                                 QString::number(k), QStringLiteral("--to"), path(to),
                                 QStringLiteral("--label"), label, QStringLiteral("--catalog"), catalog(), QStringLiteral("-q")});
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. After a failed run the caller may therefore get an empty object, and has to check
        // what it reads from it.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }

    // Works on "discs" only, so a set written to another folder must be moved there first, as
    // mixSets does. The result is returned unchecked because some tests expect a refusal.
    CliResult repair() { return run({QStringLiteral("--repair"), path(QStringLiteral("discs")), QStringLiteral("-q")}); }

    // The test's own catalog: the one beside the program is shared by every run.
    QString catalog() const { return path(QStringLiteral("catalog.sqlite")); }

    QString disc(const QString &name) const { return path(QStringLiteral("discs/") + name); }

    // The images of two sets, written apart, in one folder "discs".
    void mixSets(const QString &one, const QString &labelOne, int kOne, const QString &two, const QString &labelTwo, int kTwo)
    {
        // Each set gets its own folder first, because manifests such as disk01.md5 are named by
        // disk number and not by label, and would collide. Only the *.iso files are then moved
        // together, which leaves the repair with nothing but images to tell the sets apart.
        writeSet(one, labelOne, kOne, QStringLiteral("w1"));
        writeSet(two, labelTwo, kTwo, QStringLiteral("w2"));
        // The folder has to exist before the renames. QFile::rename does not overwrite, so the two
        // labels must differ or the assertion below fails.
        makeFolder(QStringLiteral("discs"));
        for (const char *w : {"w1", "w2"})
            for (const QString &name : QDir(path(QString::fromLatin1(w))).entryList({QStringLiteral("*.iso")}))
                ASSERT_TRUE(QFile::rename(path(QString::fromLatin1(w)) + u'/' + name, disc(name)));
    }
};

TEST_F(CliParityTest, ParityImagesDescribeTheSetAndReadBackWithXorriso)
{
    makeSources(QStringLiteral("src"), 1, {700, 500, 900, 120});
    const QJsonObject report = writeSet(QStringLiteral("src"), QStringLiteral("SET"), 2);
    const QJsonArray parity = report.value(QStringLiteral("parity")).toArray();
    // An ASSERT, since the loop below indexes both entries.
    ASSERT_EQ(parity.size(), 2);
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(parity[j].toObject().value(QStringLiteral("path")).toString(), disc(QStringLiteral("SET_P%1.iso").arg(j + 1)));
        EXPECT_EQ(parity[j].toObject().value(QStringLiteral("status")).toString(), QStringLiteral("verified"));
        EXPECT_EQ(parity[j].toObject().value(QStringLiteral("volumeId")).toString(), QStringLiteral("SET_P%1").arg(j + 1));
        EXPECT_EQ(parity[j].toObject().value(QStringLiteral("bytes")).toInteger(),
                  QFileInfo(disc(QStringLiteral("SET_P%1.iso").arg(j + 1))).size());
    }
    // The catalog names the parity discs beside the data discs, as discs of the set.
    const CliResult discs = run({QStringLiteral("--discs"), QStringLiteral("--format"), QStringLiteral("json"),
                                 QStringLiteral("--catalog"), catalog()});
    ASSERT_EQ(discs.exitCode, 0) << discs.err.toStdString();
    QStringList catalogued;
    // Other sets are filtered out by label. Each disc becomes one string of volume ID and recorded
    // state, so a single list comparison covers both.
    for (const QJsonValue d : QJsonDocument::fromJson(discs.out).object().value(QStringLiteral("discs")).toArray())
        if (d.toObject().value(QStringLiteral("set")).toString() == QStringLiteral("SET"))
            catalogued << d.toObject().value(QStringLiteral("volumeId")).toString() + u' '
                              + d.toObject().value(QStringLiteral("recorded")).toString();
    // Sorting frees the check from the order in which the catalog lists its discs.
    catalogued.sort();
    EXPECT_EQ(catalogued, (QStringList{"SET_01 verified", "SET_02 verified", "SET_03 verified", "SET_04 verified",
                                       "SET_P1 verified", "SET_P2 verified"}));
    // Nothing but the disks, their manifests and the parity images.
    EXPECT_EQ(filesIn(path(QStringLiteral("discs"))).keys(),
              (QStringList{"SET_01.iso", "SET_02.iso", "SET_03.iso", "SET_04.iso", "SET_P1.iso", "SET_P2.iso",
                           "disk01-index.txt", "disk01.md5", "disk02-index.txt", "disk02.md5", "disk03-index.txt",
                           "disk03.md5", "disk04-index.txt", "disk04.md5"}));

    QByteArray output;
    const QString image = disc(QStringLiteral("SET_P2.iso"));
    // "-md5 on" comes before "-indev" so that the recorded checksums are loaded with the image.
    // The first check covers the session as a whole, the recursive one each file under the root; a
    // mismatch is raised as FAILURE and shows in the exit status.
    ASSERT_EQ(runTool(QStringLiteral("xorriso"), {QStringLiteral("-md5"), QStringLiteral("on"), QStringLiteral("-indev"), image,
                                                  QStringLiteral("-check_md5"), QStringLiteral("FAILURE"), QStringLiteral("--"),
                                                  QStringLiteral("-check_md5_r"), QStringLiteral("FAILURE"), QStringLiteral("/"),
                                                  QStringLiteral("--")},
                      &output),
              0)
        << output.toStdString();
    // "-osirrox on" is what allows xorriso to copy files out of an image to disk.
    ASSERT_EQ(runTool(QStringLiteral("xorriso"), {QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"), image,
                                                  QStringLiteral("-extract"), QStringLiteral("/"), path(QStringLiteral("back"))},
                      &output),
              0)
        << output.toStdString();
    const QMap<QString, QByteArray> back = filesIn(path(QStringLiteral("back")));
    EXPECT_EQ(back.keys(), (QStringList{"CHECKSUMS.CRC", "PARITY.BIN", "PARITYSET.JSON", "README.TXT"}));
    const QJsonObject set = QJsonDocument::fromJson(back.value(QStringLiteral("PARITYSET.JSON"))).object();
    EXPECT_EQ(set.value(QStringLiteral("dataImages")).toInt(), 4);
    EXPECT_EQ(set.value(QStringLiteral("parityImages")).toInt(), 2);
    // Entries count from 0 with the data images first: 0 to 3 are SET_01 to SET_04, 4 is SET_P1
    // and 5 is SET_P2, the image being read here.
    EXPECT_EQ(set.value(QStringLiteral("self")).toInt(), 5);
    const QJsonArray images = set.value(QStringLiteral("images")).toArray();
    ASSERT_EQ(images.size(), 6);
    qint64 sectors = 0;
    for (int i = 0; i < 4; ++i) {
        const QJsonObject o = images[i].toObject();
        const QString name = QStringLiteral("SET_%1.iso").arg(i + 1, 2, 10, QLatin1Char('0'));
        const QByteArray bytes = testsupport::readFile(disc(name));
        EXPECT_EQ(o.value(QStringLiteral("name")).toString(), name);
        EXPECT_EQ(o.value(QStringLiteral("volumeId")).toString(), QStringLiteral("SET_%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(o.value(QStringLiteral("size")).toInteger(), bytes.size());
        EXPECT_EQ(o.value(QStringLiteral("md5")).toString().toLatin1(), md5Hex(bytes));
        EXPECT_TRUE(back.value(QStringLiteral("README.TXT")).contains(name.toUtf8() + "  SET_"));
        // Rounds up to whole sectors of 2,048 bytes: 2,048 bytes count as 1 and 2,049 as 2.
        sectors += (bytes.size() + 2047) / 2048;
    }
    // For a parity image the digest covers PARITY.BIN and not the whole image, unlike the data
    // images above. The description lies inside the image, so it could not state a digest of the
    // image that contains it.
    EXPECT_EQ(images[5].toObject().value(QStringLiteral("md5")).toString().toLatin1(), md5Hex(back.value(QStringLiteral("PARITY.BIN"))));
    // All parity data has the length of the largest data image, here the one with 900 KiB of
    // contents, so that each of its sectors has a counterpart in the parity.
    const qint64 shard = set.value(QStringLiteral("shardBytes")).toInteger();
    EXPECT_EQ(back.value(QStringLiteral("PARITY.BIN")).size(), shard);
    EXPECT_EQ(shard, testsupport::readFile(disc(QStringLiteral("SET_03.iso"))).size()); // the largest disk
    // Four bytes for each sector of the data images and of both parity shards. A shard of
    // 1,024,000 bytes, for example, has 500 sectors, so the two add 1,000 entries or 4,000 bytes.
    EXPECT_EQ(back.value(QStringLiteral("CHECKSUMS.CRC")).size(), (sectors + 2 * shard / 2048) * 4);

    // A whole set: only read.
    const QMap<QString, QByteArray> before = filesIn(path(QStringLiteral("discs")));
    // Equal contents alone would also be seen if the image had been written anew and renamed into
    // place; the inode number rules that out.
    const ino_t inode = inodeOf(disc(QStringLiteral("SET_01.iso")));
    const CliResult r = repair();
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Whole")) << r.out.toStdString();
    EXPECT_EQ(filesIn(path(QStringLiteral("discs"))), before);
    EXPECT_EQ(inodeOf(disc(QStringLiteral("SET_01.iso"))), inode);
}

// The text report of a run with parity images is the report of the same
// plan without them, every line as it was, with a block naming the parity
// images after the disks.
TEST_F(CliParityTest, TextReportNamesTheParityImagesAfterTheDisks)
{
    makeSources(QStringLiteral("src"), 8, {700, 500, 120});
    // One list serves both runs, so the reports can differ only through the options added for
    // writing.
    const QStringList plan{QStringLiteral("--size"), QStringLiteral("1000000"), QStringLiteral("--method"),
                           QStringLiteral("ordered"), QStringLiteral("--from-folder"), path(QStringLiteral("src")),
                           QStringLiteral("--format"), QStringLiteral("text"), QStringLiteral("--unix-text"),
                           QStringLiteral("-q")};
    const CliResult planned = run(plan);
    ASSERT_EQ(planned.exitCode, 0) << planned.err.toStdString();
    const CliResult written = run(plan + QStringList{QStringLiteral("--write"), QStringLiteral("images"),
                                                     QStringLiteral("--parity"), QStringLiteral("2"), QStringLiteral("--to"),
                                                     path(QStringLiteral("discs")), QStringLiteral("--label"),
                                                     QStringLiteral("SET")});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    const QString without = QString::fromUtf8(planned.out);
    const QString with = QString::fromUtf8(written.out);
    // A heading that is not found gives -1, and the assertion that follows then ends the test
    // before the position is used to cut the texts.
    const qsizetype at = with.indexOf(QStringLiteral("Parity discs of the set:"));
    ASSERT_GT(at, with.indexOf(QStringLiteral("Disk #3:"))) << with.toStdString();
    // The length of the inserted block, taken as the difference of the two reports. With the
    // heading at 100 and 80 characters added, the text from 180 on must equal the plain report
    // from 100 on.
    const qsizetype added = with.size() - without.size();
    ASSERT_GT(added, 0);
    EXPECT_EQ(with.left(at), without.left(at));
    EXPECT_EQ(with.mid(at + added), without.mid(at));
    // Both rows are joined into one string, so the check below also requires them to follow each
    // other directly and in order. The first arg() fills both places marked %1, the second the
    // size.
    QString rows;
    for (int j = 1; j <= 2; ++j)
        rows += QStringLiteral("SET_P%1.iso (volume ID SET_P%1, %2 bytes)\n")
                    .arg(j)
                    .arg(QFileInfo(disc(QStringLiteral("SET_P%1.iso").arg(j))).size());
    const QString block = with.mid(at, added);
    EXPECT_TRUE(block.contains(rows)) << block.toStdString();
    EXPECT_TRUE(block.contains(QStringLiteral("[Parity discs: 2]"))) << block.toStdString();
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The damage function receives the path of "discs"; it must leave SET_02.iso alone,
// whose inode is checked, and harm at most two images at any one place, as the set has two parity
// images.
struct RepairCase {
    const char *name;
    std::function<void(const QString &discs)> damage;
};

// WithParamInterface adds only GetParam(). TestWithParam would bring in ::testing::Test a second
// time beside the one inherited through CliTest.
class CliRepairCases : public CliParityTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(CliRepairCases, EveryImageBackBitForBit)
{
    makeSources(QStringLiteral("src"), 2, {700, 500, 900, 120});
    writeSet(QStringLiteral("src"), QStringLiteral("SET"), 2);
    // Taken after writing and before the damage: this is the state that the repair has to bring
    // back, manifests included.
    const QMap<QString, QByteArray> before = filesIn(path(QStringLiteral("discs")));
    const ino_t good = inodeOf(disc(QStringLiteral("SET_02.iso")));
    GetParam().damage(path(QStringLiteral("discs")));
    const CliResult r = repair();
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The images are compared with == inside EXPECT_TRUE, so a failure prints the file's name and
    // not hundreds of kilobytes of binary data.
    const QMap<QString, QByteArray> after = filesIn(path(QStringLiteral("discs")));
    EXPECT_EQ(after.keys(), before.keys()); // no temporary file left
    // Every image as written, byte for byte: a parity image rebuilt too, its
    // own times being the set's.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString();
    EXPECT_EQ(inodeOf(disc(QStringLiteral("SET_02.iso"))), good); // a good image is never rewritten
}

// Each case runs on a fresh set in its own temporary folder. CutShort leaves 300 * 2048 = 614,400
// bytes of an image whose contents alone are 716,800 bytes, so real data is lost and the file must
// regain its full length.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliRepairCases,
    ::testing::Values(
        RepairCase{"DataAndParityLost",
                   [](const QString &d) {
                       QFile::remove(d + "/SET_03.iso");
                       QFile::remove(d + "/SET_P1.iso");
                       // Rebuilt in another second than it was written: the
                       // same bytes all the same.
                       std::this_thread::sleep_for(std::chrono::milliseconds(1100));
                   }},
        RepairCase{"TwoDataLostTheLastSmall",
                   [](const QString &d) {
                       // With two data images gone, both parity images are needed. SET_04 is much
                       // shorter than the shard, so it must also come back at its own length and
                       // not at that of the largest image.
                       QFile::remove(d + "/SET_01.iso");
                       QFile::remove(d + "/SET_04.iso");
                   }},
        RepairCase{"RangesAtTheSamePlaceOnTwo",
                   [](const QString &d) {
                       // As ddrescue leaves an unreadable place: zeros.
                       zero(d + "/SET_01.iso", 100 * 2048, 65536);
                       // 65,536 bytes are 32 sectors, so sectors 100 to 131 are lost in both
                       // images and use up both parity images there. Sector 300 is lost in this
                       // one only.
                       zero(d + "/SET_03.iso", 100 * 2048, 65536);
                       zero(d + "/SET_03.iso", 300 * 2048, 2048);
                   }},
        RepairCase{"ParityDataAndDataDamaged",
                   [](const QString &d) {
                       QString error;
                       // The shard does not begin at the start of its image file, so its position
                       // is read from the image. Adding it makes sector 40 of the parity data line
                       // up with sector 40 of SET_04, and two images are damaged at the same
                       // place.
                       const auto p = ParityImage::read(d + "/SET_P2.iso", &error);
                       ASSERT_TRUE(p) << error.toStdString();
                       zero(d + "/SET_P2.iso", p->shardPieces[0].fileOffset + 40 * 2048, 4096);
                       zero(d + "/SET_04.iso", 40 * 2048, 4096);
                   }},
        RepairCase{"ParityImageStructureDamaged",
                   [](const QString &d) {
                       // ISO 9660 puts the first volume descriptor at sector 16, after the system
                       // area. The files are compared whole afterwards, so the structure around
                       // the parity data has to come back as well as the data itself.
                       zero(d + "/SET_P1.iso", 16 * 2048, 2048); // its volume descriptor: unreadable
                       zero(d + "/SET_P2.iso", 18 * 2048, 2048);
                   }},
        RepairCase{"CutShort",
                   [](const QString &d) { ASSERT_TRUE(QFile::resize(d + "/SET_01.iso", 300 * 2048)); }}),
    [](const ::testing::TestParamInfo<RepairCase> &info) { return std::string(info.param.name); });

TEST_F(CliParityTest, MoreThanKDamagedAtOnePlaceIsNamedAndGoodImagesStay)
{
    makeSources(QStringLiteral("src"), 3, {700, 500, 900, 120});
    writeSet(QStringLiteral("src"), QStringLiteral("SET"), 2);
    const QMap<QString, QByteArray> before = filesIn(path(QStringLiteral("discs")));
    QFile::remove(disc(QStringLiteral("SET_01.iso")));
    QFile::remove(disc(QStringLiteral("SET_P1.iso")));
    // The third loss at sectors 50 to 52, one more than two parity images can make up for.
    // Everywhere else only SET_01 and SET_P1 are gone, which is still within reach.
    zero(disc(QStringLiteral("SET_03.iso")), 50 * 2048, 3 * 2048);
    // A second snapshot, after the damage: SET_03 must later equal this one, while the good images
    // must equal the first.
    const QMap<QString, QByteArray> damaged = filesIn(path(QStringLiteral("discs")));
    const ino_t good = inodeOf(disc(QStringLiteral("SET_02.iso")));

    const CliResult r = repair();
    EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
    // The range is inclusive: 50, 51 and 52 are 3 sectors of 2,048 bytes, 6,144 in all. Images
    // absent altogether are named beside the damaged one.
    EXPECT_TRUE(r.out.contains("sectors 50 to 52, 3 sectors (6144 bytes): SET_01.iso, SET_03.iso, SET_P1.iso"))
        << r.out.toStdString();
    const QMap<QString, QByteArray> after = filesIn(path(QStringLiteral("discs")));
    for (const char *name : {"SET_02.iso", "SET_04.iso", "SET_P2.iso"})
        EXPECT_TRUE(after.value(QString::fromLatin1(name)) == before.value(QString::fromLatin1(name))) << name;
    EXPECT_EQ(inodeOf(disc(QStringLiteral("SET_02.iso"))), good);
    // What could be rebuilt is written: the damaged image keeps its own bytes
    // at the lost place; the missing one is there in part, under another name.
    EXPECT_TRUE(after.value(QStringLiteral("SET_03.iso")) == damaged.value(QStringLiteral("SET_03.iso")));
    // The expected partial image is the original with zeros at the lost sectors. The replacement
    // is as long as what it replaces, so size and later offsets stay the same.
    QByteArray partial = before.value(QStringLiteral("SET_01.iso"));
    partial.replace(50 * 2048, 3 * 2048, QByteArray(3 * 2048, '\0'));
    EXPECT_TRUE(after.value(QStringLiteral("SET_01.iso.incomplete")) == partial);
    // An incomplete image must not appear under the real name, where it could be taken for a whole
    // one.
    EXPECT_FALSE(after.contains(QStringLiteral("SET_01.iso")));
    EXPECT_FALSE(after.contains(QStringLiteral("SET_P1.iso")));
    // filesIn lists hidden files too, so a temporary file with a leading dot would be seen here.
    for (const QString &name : after.keys())
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
}

TEST_F(CliParityTest, TwoSetsMixedInOneFolderEachFromItsOwn)
{
    makeSources(QStringLiteral("one"), 4, {600, 400, 300});
    makeSources(QStringLiteral("two"), 5, {800, 200, 500, 700});
    // 600 + 400 KiB is 1,024,000 bytes and too much for one disk, while 400 + 300 KiB fits: two
    // data images for ONE. In the same way TWO splits into 800, 200 + 500 and 700 KiB: three.
    mixSets(QStringLiteral("one"), QStringLiteral("ONE"), 1, QStringLiteral("two"), QStringLiteral("TWO"), 2);
    const QMap<QString, QByteArray> before = filesIn(path(QStringLiteral("discs")));
    // Each set loses exactly as many images as it has parity images: one for ONE, a data and a
    // parity image for TWO. Neither has anything to spare.
    QFile::remove(disc(QStringLiteral("ONE_02.iso")));
    QFile::remove(disc(QStringLiteral("TWO_01.iso")));
    QFile::remove(disc(QStringLiteral("TWO_P2.iso")));
    const CliResult r = repair();
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QMap<QString, QByteArray> after = filesIn(path(QStringLiteral("discs")));
    EXPECT_EQ(after.keys(), before.keys());
    EXPECT_TRUE(after.value(QStringLiteral("ONE_02.iso")) == before.value(QStringLiteral("ONE_02.iso")));
    EXPECT_TRUE(after.value(QStringLiteral("TWO_01.iso")) == before.value(QStringLiteral("TWO_01.iso")));
    EXPECT_TRUE(r.out.contains("(ONE): 2 data images, 1 parity images")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("(TWO): 3 data images, 2 parity images")) << r.out.toStdString();
}

TEST_F(CliParityTest, AnotherImageUnderTheNameIsLeftAlone)
{
    makeSources(QStringLiteral("one"), 6, {600, 400});
    makeSources(QStringLiteral("two"), 7, {300});
    mixSets(QStringLiteral("one"), QStringLiteral("ONE"), 1, QStringLiteral("two"), QStringLiteral("TWO"), 1);
    // TWO_01.iso put where ONE_01.iso belongs.
    QFile::remove(disc(QStringLiteral("ONE_01.iso")));
    // QFile::copy does not overwrite, so the original had to be removed first. One parity image
    // could replace the one lost disc, so the refusal below comes from the foreign file in its
    // place and not from too much damage.
    ASSERT_TRUE(QFile::copy(disc(QStringLiteral("TWO_01.iso")), disc(QStringLiteral("ONE_01.iso"))));
    const QByteArray foreign = testsupport::readFile(disc(QStringLiteral("ONE_01.iso")));
    const CliResult r = repair();
    EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("has the volume ID TWO_01, not ONE_01")) << r.out.toStdString();
    // The file under the expected name holds another disc, so it must stay byte for byte even
    // though that leaves ONE unrepaired.
    EXPECT_EQ(testsupport::readFile(disc(QStringLiteral("ONE_01.iso"))), foreign);
}

TEST_F(CliParityTest, RepairRefusals)
{
    // Exit code 2 is expected where the folder cannot be repaired from, 1 where the command line
    // itself is refused.
    EXPECT_EQ(run({QStringLiteral("--repair"), path(QStringLiteral("none"))}).exitCode, 2);
    makeFolder(QStringLiteral("empty"));
    const CliResult empty = run({QStringLiteral("--repair"), path(QStringLiteral("empty"))});
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_TRUE(empty.err.contains("No parity image")) << empty.err.toStdString();
    // The folder exists but holds no parity image, which alone would give 2; the 1 shows that the
    // surplus argument is what was refused.
    EXPECT_EQ(run({QStringLiteral("--repair"), root(), QStringLiteral("x")}).exitCode, 1);
    // Gives the next two runs an input that exists. Its bare name is enough because the program
    // runs in the test folder.
    makeFile(QStringLiteral("x"), 10);
    EXPECT_EQ(run({QStringLiteral("x"), QStringLiteral("--write"), QStringLiteral("folders"), QStringLiteral("--to"),
                   QStringLiteral("out"), QStringLiteral("--parity"), QStringLiteral("2")})
                  .exitCode,
              1);
    // Here the form, images, does go with parity, so it is the count of 9 that is put to the test;
    // the run before it asked for parity with folders.
    EXPECT_EQ(run({QStringLiteral("x"), QStringLiteral("--write"), QStringLiteral("images"), QStringLiteral("--to"),
                   QStringLiteral("out"), QStringLiteral("--parity"), QStringLiteral("9")})
                  .exitCode,
              1);
}
