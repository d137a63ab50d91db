// Files larger than a disk cut into parts by --split / --split-at: the plan's
// parts (sparse files, small disks given as byte counts), the parts written
// as images (read back by xorriso) and as folders, joined again by `cat` and
// by --join from discs in any order, and a missing part named.
#include "CliFixture.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <set>

namespace {

constexpr qint64 kDisk = 1 << 20; // --size 1048576
constexpr qint64 kGiB = qint64(1) << 30;

QByteArray md5Of(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&f);
    return hash.result().toHex();
}

// Every part of the report: (number, of, offset, bytes, disk), in disk order.
struct Part {
    int number, of;
    qint64 offset, bytes;
    int disk;
};

std::vector<Part> partsOf(const QByteArray &json)
{
    std::vector<Part> parts;
    const QJsonArray disks = QJsonDocument::fromJson(json).object().value(QStringLiteral("disks")).toArray();
    for (const QJsonValue &disk : disks)
        for (const QJsonValue &element : disk.toObject().value(QStringLiteral("elements")).toArray()) {
            const QJsonObject part = element.toObject().value(QStringLiteral("part")).toObject();
            if (part.isEmpty())
                continue;
            parts.push_back({part.value(QStringLiteral("number")).toInt(), part.value(QStringLiteral("of")).toInt(),
                             part.value(QStringLiteral("offset")).toInteger(),
                             element.toObject().value(QStringLiteral("bytes")).toInteger(),
                             disk.toObject().value(QStringLiteral("number")).toInt()});
        }
    std::sort(parts.begin(), parts.end(), [](const Part &a, const Part &b) { return a.number < b.number; });
    return parts;
}

class CliSplit : public CliTest {
protected:
    // A file of size random bytes (small files only).
    QString makeRandomFile(const QString &relative, qint64 size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char(QRandomGenerator::global()->generate());
        QFile f(path(relative));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    // Writes big (2.5 disks of random bytes) and a small file as form.
    CliResult writeSplit(const QString &form)
    {
        m_big = makeRandomFile(QStringLiteral("big.bin"), 2 * kDisk + kDisk / 2);
        const QString small = makeFile(QStringLiteral("small.txt"), 100);
        return run({QStringLiteral("--split"), QStringLiteral("--size"), QString::number(kDisk), QStringLiteral("-q"),
                    QStringLiteral("--write"), form, QStringLiteral("--to"), path(QStringLiteral("out")),
                    QStringLiteral("--label"), QStringLiteral("T"), m_big, small});
    }

    QString m_big;
};

// The plan: where the cuts fall for sizes around whole disks, the limit of
// --split-at, and what is never cut.
TEST_F(CliSplit, PlanCutsFilesIntoPartsThatFillWholeDisks)
{
    struct Case {
        const char *name;
        qint64 size;
        QStringList options;
        std::vector<qint64> partBytes; // empty: not cut
    };
    const QString disk = QString::number(kDisk);
    const QStringList bytes{QStringLiteral("--split"), QStringLiteral("--size"), disk};
    const QStringList at4GiB{QStringLiteral("--split-at"), QStringLiteral("4GiB - 1"), QStringLiteral("--size"), QStringLiteral("25GB")};
    const std::vector<Case> cases = {
        {"two disks", 2 * kDisk, bytes, {kDisk, kDisk}},
        {"three disks", 3 * kDisk, bytes, {kDisk, kDisk, kDisk}},
        {"two disks and a byte", 2 * kDisk + 1, bytes, {kDisk, kDisk, 1}},
        {"two disks less a byte", 2 * kDisk - 1, bytes, {kDisk, kDisk - 1}},
        {"one disk", kDisk, bytes, {}},
        {"empty", 0, bytes, {}},
        {"4 GiB - 1 at 4 GiB - 1", 4 * kGiB - 1, at4GiB, {}},
        {"4 GiB at 4 GiB - 1", 4 * kGiB, at4GiB, {4 * kGiB - 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = makeFile(QStringLiteral("case/%1.bin").arg(QString::fromLatin1(c.name)), c.size);
        const CliResult r = run(QStringList(c.options) << QStringLiteral("-q") << file);
        ASSERT_FALSE(r.crashed);
        const std::vector<Part> parts = partsOf(r.out);
        ASSERT_EQ(parts.size(), c.partBytes.size()) << r.out.toStdString();
        qint64 offset = 0;
        std::set<int> disks;
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].number, int(i + 1));
            EXPECT_EQ(parts[i].of, int(parts.size()));
            EXPECT_EQ(parts[i].offset, offset);
            EXPECT_EQ(parts[i].bytes, c.partBytes[i]);
            offset += parts[i].bytes;
            disks.insert(parts[i].disk);
        }
        if (!parts.empty()) {
            EXPECT_EQ(offset, c.size);
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString(); // nothing left off for its size
        }
        QFile::remove(file);
    }
}

// With a medium the parts are cut by what they take on the disc: every disk
// fits, and every disk but the last, laid out exactly, is full to within a
// sector.
TEST_F(CliSplit, PartsOnAMediumFitEveryDisk)
{
    const qint64 cd = 333000 * qint64(2048);
    const QString file = makeFile(QStringLiteral("film.mkv"), 2 * cd + 12345);
    const CliResult r = run({QStringLiteral("--split"), QStringLiteral("--medium"), QStringLiteral("cd74"), QStringLiteral("-q"), file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const std::vector<Part> parts = partsOf(r.out);
    ASSERT_EQ(parts.size(), 3u);
    const QJsonArray disks = QJsonDocument::fromJson(r.out).object().value(QStringLiteral("disks")).toArray();
    ASSERT_EQ(disks.size(), 3);
    for (int i = 0; i < 2; ++i) {
        const qint64 onDisc = disks[i].toObject().value(QStringLiteral("onDiscBytes")).toInteger();
        EXPECT_LE(onDisc, cd);
        EXPECT_GT(onDisc, cd - 2048);
        EXPECT_EQ(parts[size_t(i)].bytes % 2048, 0);
    }
}

// A folder larger than a disk is never cut; without --split nothing is.
TEST_F(CliSplit, FoldersAndRunsWithoutSplitStayWhole)
{
    makeFile(QStringLiteral("folder/a.bin"), 3 * kDisk);
    const QString big = makeFile(QStringLiteral("big.bin"), 3 * kDisk);
    const CliResult split = run({QStringLiteral("--split"), QStringLiteral("--size"), QString::number(kDisk), QStringLiteral("-q"),
                                 path(QStringLiteral("folder"))});
    EXPECT_EQ(split.exitCode, 3);
    EXPECT_TRUE(partsOf(split.out).empty());
    const CliResult plain = run({QStringLiteral("--size"), QString::number(kDisk), QStringLiteral("-q"), big});
    EXPECT_EQ(plain.exitCode, 3);
    EXPECT_TRUE(partsOf(plain.out).empty());
}

// Images: read back by xorriso, joined by cat in the order of the names, and
// by --join from the images in any order; one image left out names its part.
TEST_F(CliSplit, PartsOnImagesJoinByCatAndByJoin)
{
    const CliResult w = writeSplit(QStringLiteral("images"));
    ASSERT_EQ(w.exitCode, 0) << w.err.toStdString();
    const QByteArray whole = md5Of(m_big);
    QStringList images;
    for (int n = 1; n <= 3; ++n)
        images << path(QStringLiteral("out/T_0%1.iso").arg(n));

    QByteArray joined;
    for (const QString &image : images) {
        QByteArray output;
        ASSERT_EQ(runTool(QStringLiteral("xorriso"), {QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"), image,
                                                      QStringLiteral("-extract"), QStringLiteral("/"), path(QStringLiteral("back"))},
                          &output),
                  0)
            << output.toStdString();
    }
    for (const QString &name : QDir(path(QStringLiteral("back"))).entryList({QStringLiteral("big.bin.0??")}, QDir::Files, QDir::Name)) {
        QFile part(path(QStringLiteral("back/") + name));
        ASSERT_TRUE(part.open(QIODevice::ReadOnly));
        joined += part.readAll();
    }
    EXPECT_EQ(QCryptographicHash::hash(joined, QCryptographicHash::Md5).toHex(), whole); // cat big.bin.0?? > big.bin

    QFile index(path(QStringLiteral("out/disk02-index.txt")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray indexText = index.readAll();
    EXPECT_TRUE(indexText.contains("-> big.bin.002\npart 2 of 3 of big.bin: bytes from 1048576, whole file 2621440 bytes, MD5 " + whole))
        << indexText.toStdString();

    const CliResult j = run(QStringList{QStringLiteral("--join"), images[2], images[0], images[1], QStringLiteral("-o"),
                                        path(QStringLiteral("joined.bin"))});
    ASSERT_EQ(j.exitCode, 0) << j.err.toStdString();
    EXPECT_EQ(md5Of(path(QStringLiteral("joined.bin"))), whole);
    EXPECT_TRUE(j.err.contains("MD5 checked")) << j.err.toStdString();

    const CliResult missing = run(QStringList{QStringLiteral("--join"), images[2], images[0], QStringLiteral("-o"),
                                              path(QStringLiteral("again.bin"))});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_TRUE(missing.err.contains("big.bin.002 missing")) << missing.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("again.bin"))));
    // An existing file is never replaced.
    const CliResult existing = run(QStringList{QStringLiteral("--join"), images[0], images[1], images[2], QStringLiteral("-o"),
                                               path(QStringLiteral("joined.bin"))});
    EXPECT_EQ(existing.exitCode, 3);
    EXPECT_TRUE(existing.err.contains("exists already")) << existing.err.toStdString();

    // A byte changed inside part 2 on its image: the MD5 the image records
    // for the part names it, and nothing is left at the target.
    QFile big(m_big);
    ASSERT_TRUE(big.open(QIODevice::ReadOnly));
    const QByteArray partStart = big.read(2 * kDisk).mid(kDisk, 64);
    QFile image(images[1]);
    ASSERT_TRUE(image.open(QIODevice::ReadWrite));
    const qint64 at = image.readAll().indexOf(partStart);
    ASSERT_GT(at, 0);
    image.seek(at + 10);
    image.write(QByteArray(1, char(partStart[10] ^ 0x55)));
    image.close();
    const CliResult changed = run(QStringList{QStringLiteral("--join"), images[0], images[1], images[2], QStringLiteral("-o"),
                                              path(QStringLiteral("changed.bin"))});
    EXPECT_EQ(changed.exitCode, 3);
    EXPECT_TRUE(changed.err.contains("\"big.bin.002\" on \"" + images[1].toUtf8() + "\" is changed")) << changed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("changed.bin"))));
    EXPECT_TRUE(QDir(path(QString())).entryList({QStringLiteral("*changed*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// Without the index beside the images nothing tells how many parts there
// were: the parts found are joined, standard error says that completeness
// could not be checked, and the status (4) differs from a checked join.
TEST_F(CliSplit, JoinWithoutIndexSaysItCannotSeeAMissingLastPart)
{
    const CliResult w = writeSplit(QStringLiteral("images"));
    ASSERT_EQ(w.exitCode, 0) << w.err.toStdString();
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(QFile::remove(path(QStringLiteral("out/disk0%1-index.txt").arg(n))));
    QFile big(m_big);
    ASSERT_TRUE(big.open(QIODevice::ReadOnly));
    const QByteArray bytes = big.readAll();
    struct Case {
        const char *name;
        QStringList images;
        QByteArray joined;
    } cases[] = {
        {"all parts", {QStringLiteral("T_03.iso"), QStringLiteral("T_01.iso"), QStringLiteral("T_02.iso")}, bytes},
        {"last part missing", {QStringLiteral("T_02.iso"), QStringLiteral("T_01.iso")}, bytes.left(2 * kDisk)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path(QStringLiteral("joined %1.bin").arg(QString::fromLatin1(c.name)));
        QStringList arguments{QStringLiteral("--join")};
        for (const QString &image : c.images)
            arguments << path(QStringLiteral("out/") + image);
        const CliResult j = run(arguments << QStringLiteral("-o") << target);
        EXPECT_EQ(j.exitCode, 4) << j.err.toStdString();
        EXPECT_TRUE(j.err.contains("cannot be checked")) << j.err.toStdString();
        QFile joined(target);
        ASSERT_TRUE(joined.open(QIODevice::ReadOnly));
        EXPECT_TRUE(joined.readAll() == c.joined);
    }
    // A gap is still seen without the index.
    const CliResult gap = run({QStringLiteral("--join"), path(QStringLiteral("out/T_01.iso")), path(QStringLiteral("out/T_03.iso")),
                               QStringLiteral("-o"), path(QStringLiteral("gap.bin"))});
    EXPECT_EQ(gap.exitCode, 3);
    EXPECT_TRUE(gap.err.contains("big.bin.002 missing")) << gap.err.toStdString();
}

// Folders: the parts are copies of their byte ranges; --join takes the
// folders into a folder; a part changed on its disc fails the whole MD5.
TEST_F(CliSplit, PartsInFoldersJoinIntoAFolder)
{
    const CliResult w = writeSplit(QStringLiteral("folders"));
    ASSERT_EQ(w.exitCode, 0) << w.err.toStdString();
    QByteArray md5sumOut;
    EXPECT_EQ(runTool(QStringLiteral("md5sum"), {QStringLiteral("-c"), QStringLiteral("../disk02.md5")}, &md5sumOut,
                      path(QStringLiteral("out/Disk 02"))),
              0)
        << md5sumOut.toStdString();
    makeFolder(QStringLiteral("into"));
    const QStringList folders{path(QStringLiteral("out/Disk 03")), path(QStringLiteral("out/Disk 01")), path(QStringLiteral("out/Disk 02"))};
    const CliResult j = run(QStringList{QStringLiteral("--join")} + folders + QStringList{QStringLiteral("-o"), path(QStringLiteral("into"))});
    ASSERT_EQ(j.exitCode, 0) << j.err.toStdString();
    EXPECT_EQ(md5Of(path(QStringLiteral("into/big.bin"))), md5Of(m_big));

    QFile part(path(QStringLiteral("out/Disk 02/big.bin.002")));
    ASSERT_TRUE(part.open(QIODevice::ReadWrite));
    part.write("changed");
    part.close();
    const CliResult bad = run(QStringList{QStringLiteral("--join")} + folders + QStringList{QStringLiteral("-o"), path(QStringLiteral("bad.bin"))});
    EXPECT_EQ(bad.exitCode, 3);
    EXPECT_TRUE(bad.err.contains("MD5")) << bad.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("bad.bin"))));
}

// A burn list names whole files: a disk holding a part is refused, named.
TEST_F(CliSplit, BurnListsRefuseParts)
{
    const QString big = makeFile(QStringLiteral("big.bin"), 2 * kDisk + 10);
    const CliResult lists = run({QStringLiteral("--split"), QStringLiteral("--size"), QString::number(kDisk), QStringLiteral("-q"),
                                 QStringLiteral("--write"), QStringLiteral("lists"), QStringLiteral("--to"),
                                 path(QStringLiteral("lists")), big});
    EXPECT_NE(lists.exitCode, 0);
    EXPECT_TRUE(lists.err.contains("burn list")) << lists.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("lists/disk01.list"))));
}

} // namespace
