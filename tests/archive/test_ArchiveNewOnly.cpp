// "Archive what's new" as a user runs it each month: a photo tree written to
// disc folders through tessapart-cli with a real catalog, then changed in
// every way, and --new-only run by path, size and time and by content: the
// exact files written to the new discs, at the places they had in their
// folders, and the report's lists. A disc whose check found damage holds
// nothing.
#include "ArchiveCli.h"
#include "Catalog.h"
#include "TreeRemover.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using archivetest::cli;
using CliResult = archivetest::CliRun;

// The seed alone decides the bytes, so a call can be repeated exactly. Callers give each file a
// seed of its own: equal contents would let a comparison by content take one file for another. A
// failed ASSERT leaves this function, not the test that called it.
void writeRandom(const QString &path, qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &c : bytes)
        c = char(random.generate());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    ASSERT_EQ(file.write(bytes), size);
}

// Every file and link below root, relative to it.
QSet<QString> filesBelow(const QString &root)
{
    // QDir::System makes the iterator list links whose target is missing. The collated link
    // IMG_307.jpg needs that: it points to IMG_308.jpg, which is unchanged and so not on the new
    // disc beside it.
    QSet<QString> found;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.insert(QDir(root).relativeFilePath(it.next()));
    return found;
}

// A key the report lacks gives an undefined value, whose array is empty, so a missing list and an
// empty one compare alike. Order and repeats are dropped.
QSet<QString> strings(const QJsonValue &array)
{
    QSet<QString> out;
    for (const QJsonValue &v : array.toArray())
        out.insert(v.toString());
    return out;
}

// Sorted, one a line, for readable failures.
std::string joined(const QSet<QString> &set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list.join(u'\n').toStdString();
}

// SetUp runs before each test, so each has its own photo tree of 4 * 40 + 1 = 161 files, its own
// catalog and its own first set of discs. A test may change the tree freely.
class ArchiveNewOnly : public ::testing::Test {
protected:
    // month() writes the number after a fixed zero, so kMonths must stay below 10. photo() adds
    // the index to 100 times the month, so names stay unique across months while kPerMonth is at
    // most 100.
    static constexpr int kMonths = 4;
    static constexpr int kPerMonth = 40;

    void SetUp() override
    {
        photos = dir.filePath(QStringLiteral("Photos"));
        catalog = dir.filePath(QStringLiteral("catalog.sqlite"));
        quint32 seed = 1;
        for (int m = 1; m <= kMonths; ++m) {
            QDir().mkpath(month(m));
            // Month m adds up to 40 * (100 + m) + 7 * 780 = 9460 + 40 * m bytes, 9500 for the
            // first and 9620 for the last. No two months fit together in the 12000 given below,
            // but the 50 bytes of notes.txt fit beside any of them.
            for (int i = 0; i < kPerMonth; ++i)
                writeRandom(photo(m, i), 100 + 7 * i + m, seed++);
        }
        writeRandom(photos + QStringLiteral("/notes.txt"), 50, seed++);
        // Every month on a disk of its own; notes.txt beside one of them.
        const CliResult first = cli({QStringLiteral("--from-folder"), photos, QStringLiteral("--size"),
                               QStringLiteral("12000"), QStringLiteral("--write"), QStringLiteral("folders"),
                               QStringLiteral("--copy"), QStringLiteral("--to"), dir.filePath(QStringLiteral("month1")),
                               QStringLiteral("--label"), QStringLiteral("PH"), QStringLiteral("--catalog"), catalog,
                               QStringLiteral("-q")});
        ASSERT_EQ(first.status, 0) << first.err.constData();
        // Kept for diskOf(), which looks up in it where each element was written.
        firstReport = QJsonDocument::fromJson(first.out).object();
    }

    void TearDown() override { TreeRemover::remove(dir.path()); }

    QString month(int m) const { return photos + QStringLiteral("/2024-0%1").arg(m); }
    // arg() applies to the file name alone, not to the folder before it: photo(2, 3) is
    // 2024-02/IMG_203.jpg below photos.
    QString photo(int m, int i) const { return month(m) + QStringLiteral("/IMG_%1.jpg").arg(m * 100 + i); }
    QString relative(const QString &path) const { return QDir(photos).relativeFilePath(path); }

    // The disk folder the first run put an element on.
    QString diskOf(const QString &path) const
    {
        // Just the first path of an element is compared, so ask for something placed as an element
        // of its own, such as a month's folder or notes.txt. A path not found gives an empty
        // string, which callers must check before building a path from it.
        for (const QJsonValue &disk : firstReport[QStringLiteral("disks")].toArray())
            for (const QJsonValue &element : disk[QStringLiteral("elements")].toArray())
                if (element[QStringLiteral("paths")][0].toString() == path)
                    return disk[QStringLiteral("written")][QStringLiteral("path")].toString();
        return QString();
    }

    // The month's changes, every kind once; month 4's disc is damaged.
    void changeEverything()
    {
        // The file had 100 + 7 + 1 = 108 bytes, so its size changes as well as its time and both
        // comparisons must see it.
        writeRandom(photo(1, 1), 999, 9001); // modified
        {
            // The size and times have to be read before the write and put back after it. Then
            // path, size and time are all as recorded, to the nanosecond, and just the bytes
            // differ: the comparison by path passes this file over and the one by content finds
            // it.
            struct stat before;
            ASSERT_EQ(stat(QFile::encodeName(photo(1, 2)).constData(), &before), 0);
            writeRandom(photo(1, 2), before.st_size, 9002); // modified, its time kept (touch -r)
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(photo(1, 2)).constData(), times, 0), 0);
        }
        writeRandom(month(1) + QStringLiteral("/IMG_new.jpg"), 321, 9003); // new
        // A rename keeps bytes and time. By path this is one file gone and one new; by content it
        // is a move, and nothing has to be written again.
        ASSERT_TRUE(QFile::rename(photo(2, 3), month(2) + QStringLiteral("/IMG_renamed.jpg")));
        // The name stays IMG_204.jpg, which cannot clash in month 3, where the photos are numbered
        // from 300 to 339.
        ASSERT_TRUE(QFile::rename(photo(2, 4), month(3) + QStringLiteral("/IMG_204.jpg"))); // moved to another folder
        ASSERT_TRUE(QFile::remove(photo(3, 5)));                                             // deleted
        ASSERT_EQ(truncate(QFile::encodeName(photo(3, 6)).constData(), 0), 0);               // truncated to 0
        // symlink() fails when the name exists, so the photo has to go first. The link's target is
        // relative and lies in the same folder.
        ASSERT_TRUE(QFile::remove(photo(3, 7)));                                             // replaced by a link
        ASSERT_EQ(symlink("IMG_308.jpg", QFile::encodeName(photo(3, 7)).constData()), 0);
        QDir().mkpath(photos + QStringLiteral("/2024-05")); // a new month
        writeRandom(photos + QStringLiteral("/2024-05/a.jpg"), 400, 9004);
        writeRandom(photos + QStringLiteral("/2024-05/b.jpg"), 401, 9005);

        // A damaged file on month 4's disc, found by --check.
        const QString disk = diskOf(month(4));
        // With an empty disk the next write would go to /2024-04 at the root of the file system.
        ASSERT_FALSE(disk.isEmpty());
        // SetUp gave photo(4, 10) the size 100 + 7 * 10 + 4 = 174, repeated here with another
        // seed, so the length still agrees with the catalog and the bytes do not.
        writeRandom(disk + QStringLiteral("/2024-04/IMG_410.jpg"), 100 + 70 + 4, 9006);
        // Status 3 is what a check that found damage returns. It must run before the test copies
        // the catalog, since --new-only learns of the damage from there.
        const CliResult check = cli({QStringLiteral("--check"), disk, QStringLiteral("--catalog"), catalog});
        ASSERT_EQ(check.status, 3) << check.out.constData() << check.err.constData();
    }

    QTemporaryDir dir;
    QString photos, catalog;
    QJsonObject firstReport;
};

TEST_F(ArchiveNewOnly, CollatesExactlyWhatNoGoodDiscHolds)
{
    changeEverything();
    // What the damaged disc holds: month 4, and notes.txt when it went there.
    QSet<QString> month4;
    // Only IMG_410.jpg was damaged, but the whole month is expected again, because a disc with a
    // bad check counts as holding nothing.
    for (int i = 0; i < kPerMonth; ++i)
        month4.insert(relative(photo(4, i)));
    const QString notes = photos + QStringLiteral("/notes.txt");
    // Which month's disc took notes.txt is the planner's choice, so the expectation is read from
    // the first report rather than fixed here.
    const bool notesDamaged = diskOf(notes) == diskOf(month(4));
    if (notesDamaged)
        month4.insert(QStringLiteral("notes.txt"));
    // What both comparisons must collate: files whose size changed, new files, the link that
    // replaced a photo, the new month and the damaged disc's files. That makes 6 + 40 = 46, or 47
    // with notes.txt.
    const QSet<QString> always = QSet<QString>{QStringLiteral("2024-01/IMG_101.jpg"), QStringLiteral("2024-01/IMG_new.jpg"),
                                               QStringLiteral("2024-03/IMG_306.jpg"), QStringLiteral("2024-03/IMG_307.jpg"),
                                               QStringLiteral("2024-05/a.jpg"), QStringLiteral("2024-05/b.jpg")}
                               + month4;
    // Paths here are relative to photos, as they are on the discs. The report gives full paths, so
    // full() or relative() converts before each comparison.
    struct Case {
        const char *compare;
        QSet<QString> collated;
        QSet<QString> changed;
        QSet<QString> gone;
        QSet<QPair<QString, QString>> moved; // from, to
    };
    // The cases differ in three files. By path IMG_102 goes unnoticed and the two renamed photos
    // are collated, their old names gone; by content IMG_102 is changed and the renames are moves,
    // not collated. New files and month 4 are never listed as changed.
    const Case cases[] = {
        {"path",
         always + QSet<QString>{QStringLiteral("2024-02/IMG_renamed.jpg"), QStringLiteral("2024-03/IMG_204.jpg")},
         {QStringLiteral("2024-01/IMG_101.jpg"), QStringLiteral("2024-03/IMG_306.jpg"), QStringLiteral("2024-03/IMG_307.jpg")},
         {QStringLiteral("2024-02/IMG_203.jpg"), QStringLiteral("2024-02/IMG_204.jpg"), QStringLiteral("2024-03/IMG_305.jpg")},
         {}},
        {"content",
         always + QSet<QString>{QStringLiteral("2024-01/IMG_102.jpg")},
         {QStringLiteral("2024-01/IMG_101.jpg"), QStringLiteral("2024-01/IMG_102.jpg"), QStringLiteral("2024-03/IMG_306.jpg"),
          QStringLiteral("2024-03/IMG_307.jpg")},
         {QStringLiteral("2024-03/IMG_305.jpg")},
         {{QStringLiteral("2024-02/IMG_203.jpg"), QStringLiteral("2024-02/IMG_renamed.jpg")},
          {QStringLiteral("2024-02/IMG_204.jpg"), QStringLiteral("2024-03/IMG_204.jpg")}}},
    };
    // 161 files at first, one new, one deleted and two in the new month make 163. The renames and
    // the photo turned into a link leave the count as it was.
    const qint64 filesNow = filesBelow(photos).size();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.compare);
        // A copy of the catalog each: the second month's discs are recorded.
        const QString catalogCopy = dir.filePath(QStringLiteral("catalog-%1.sqlite").arg(QLatin1String(c.compare)));
        ASSERT_TRUE(QFile::copy(catalog, catalogCopy));
        // Each case writes to its own folder as well, so the discs of one comparison cannot count
        // for the other.
        const QString to = dir.filePath(QStringLiteral("month2-%1").arg(QLatin1String(c.compare)));
        const CliResult run = cli({QStringLiteral("--from-folder"), photos, QStringLiteral("--new-only"), QStringLiteral("--compare"),
                             QString::fromLatin1(c.compare), QStringLiteral("--size"), QStringLiteral("12000"),
                             QStringLiteral("--write"), QStringLiteral("folders"), QStringLiteral("--copy"),
                             QStringLiteral("--to"), to, QStringLiteral("--label"), QStringLiteral("PH2"),
                             QStringLiteral("--catalog"), catalogCopy, QStringLiteral("-q")});
        ASSERT_EQ(run.status, 0) << run.err.constData();
        const QJsonObject report = QJsonDocument::fromJson(run.out).object();

        // The new discs hold exactly the collated files, where they lie in the tree.
        QSet<QString> written;
        // Paths are taken relative to each disc's folder, so a file that lost its month folder on
        // the way would show up as a difference.
        for (const QString &disk : QDir(to).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            written += filesBelow(to + u'/' + disk);
        EXPECT_EQ(joined(written), joined(c.collated));
        // The link stays a link; the rest are the originals' bytes.
        for (const QString &disk : QDir(to).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QFileInfo link(to + u'/' + disk + QStringLiteral("/2024-03/IMG_307.jpg"));
            // exists() follows the link, and its target is not on this disc, so isSymLink() has to
            // be asked too. A disc with neither does not hold the file and is passed over.
            if (link.exists() || link.isSymLink()) {
                EXPECT_TRUE(link.isSymLink());
            }
            QFile copy(to + u'/' + disk + QStringLiteral("/2024-01/IMG_101.jpg")), original(photo(1, 1));
            if (copy.exists()) {
                ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
                EXPECT_EQ(copy.readAll(), original.readAll());
            }
        }

        const auto full = [this](const QSet<QString> &paths) {
            QSet<QString> out;
            for (const QString &p : paths)
                out.insert(photos + u'/' + p);
            return out;
        };
        EXPECT_EQ(report[QStringLiteral("compare")].toString(), QLatin1String(c.compare));
        EXPECT_EQ(joined(strings(report[QStringLiteral("changed")])), joined(full(c.changed)));
        EXPECT_EQ(joined(strings(report[QStringLiteral("gone")])), joined(full(c.gone)));
        QSet<QPair<QString, QString>> moved;
        for (const QJsonValue &m : report[QStringLiteral("moved")].toArray()) {
            moved.insert({relative(m[QStringLiteral("from")].toString()), relative(m[QStringLiteral("to")].toString())});
            // The disc named is one of the first run's, labelled PH. The underscore matters: discs
            // of the new set begin with PH2 and would not match.
            EXPECT_TRUE(m[QStringLiteral("disc")].toString().startsWith(QStringLiteral("PH_")));
        }
        EXPECT_EQ(moved, c.moved);
        // Moved files are neither collated nor unchanged. With notes.txt on a good disc, by path
        // 163 - 48 - 0 = 115 remain, by content 163 - 47 - 2 = 114.
        EXPECT_EQ(report[QStringLiteral("unchanged")][QStringLiteral("files")].toInteger(),
                  filesNow - c.collated.size() - c.moved.size());

        // A month of which some files are new lists the folder and those files.
        bool seen = false;
        for (const QJsonValue &disk : report[QStringLiteral("disks")].toArray()) {
            for (const QJsonValue &element : disk[QStringLiteral("elements")].toArray()) {
                const QString path = element[QStringLiteral("paths")][0].toString();
                if (path == month(1)) {
                    seen = true;
                    QSet<QString> files;
                    for (const QString &f : strings(element[QStringLiteral("files")]))
                        files.insert(relative(f));
                    QSet<QString> expected;
                    for (const QString &p : c.collated)
                        if (p.startsWith(QStringLiteral("2024-01/")))
                            expected.insert(p);
                    EXPECT_EQ(joined(files), joined(expected));
                }
                // Folders collated whole, one because its disc was damaged and one because it is
                // new, carry no list of files.
                if (path == month(4) || path == photos + QStringLiteral("/2024-05")) {
                    EXPECT_FALSE(element.toObject().contains(QStringLiteral("files"))) << qPrintable(path);
                }
                if (!notesDamaged) {
                    EXPECT_NE(path, notes); // unchanged: left out
                }
            }
        }
        // Without this, a report that left out month 1 would pass, since the comparison of its
        // files above would never run.
        EXPECT_TRUE(seen);

        // The next month, with nothing changed: only the link is collated
        // again, as a change of the file it replaced (the catalog records
        // files, not links).
        const CliResult again = cli({QStringLiteral("--from-folder"), photos, QStringLiteral("--new-only"),
                               QStringLiteral("--compare"), QString::fromLatin1(c.compare), QStringLiteral("--catalog"),
                               catalogCopy, QStringLiteral("-q")});
        ASSERT_EQ(again.status, 0) << again.err.constData();
        const QJsonObject next = QJsonDocument::fromJson(again.out).object();
        QSet<QString> files;
        for (const QJsonValue &disk : next[QStringLiteral("disks")].toArray())
            for (const QJsonValue &element : disk[QStringLiteral("elements")].toArray())
                files += strings(element[QStringLiteral("files")]);
        EXPECT_EQ(joined(files), joined(full({QStringLiteral("2024-03/IMG_307.jpg")})));
        EXPECT_EQ(joined(strings(next[QStringLiteral("changed")])), joined(full({QStringLiteral("2024-03/IMG_307.jpg")})));
        // The first discs still record the deleted and renamed paths, so these lists come out as
        // in the run before. The moves repeat as well, since no disc was written with the new
        // names.
        EXPECT_EQ(joined(strings(next[QStringLiteral("gone")])), joined(full(c.gone)));
        EXPECT_EQ(next[QStringLiteral("moved")].toArray().size(), c.moved.size());
    }
}

// The text and HTML reports name the counts; burn lists name each file of
// a folder that holds only some of its files; --compare needs --new-only.
TEST_F(ArchiveNewOnly, ReportsListsAndUsage)
{
    // The one change to the tree SetUp made, so the counts below are exact.
    writeRandom(month(2) + QStringLiteral("/IMG_new.jpg"), 77, 4242);
    const CliResult text = cli({photos, QStringLiteral("--new-only"), QStringLiteral("--catalog"), catalog,
                          QStringLiteral("--format"), QStringLiteral("text"), QStringLiteral("--unix-text"),
                          QStringLiteral("-q")});
    ASSERT_EQ(text.status, 0) << text.err.constData();
    // 4 * 40 photos and notes.txt: 161 files unchanged.
    EXPECT_TRUE(text.out.contains(QByteArray::number(kMonths * kPerMonth + 1) + " files unchanged on the discs"))
        << text.out.constData();
    EXPECT_TRUE(text.out.contains("1 files new")) << text.out.constData();

    const QString to = dir.filePath(QStringLiteral("lists"));
    const CliResult lists = cli({QStringLiteral("--from-folder"), photos, QStringLiteral("--new-only"), QStringLiteral("--catalog"),
                           catalog, QStringLiteral("--write"), QStringLiteral("lists"), QStringLiteral("--to"), to,
                           QStringLiteral("-q")});
    ASSERT_EQ(lists.status, 0) << lists.err.constData();
    QFile list(to + QStringLiteral("/disk01.list"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // Each line is the path on the disc, an equals sign and the source path. The 40 photos of
    // month 2 already on a disc must not appear, so the whole file is compared, not searched.
    EXPECT_EQ(list.readAll(), "2024-02/IMG_new.jpg=" + QFile::encodeName(month(2)) + "/IMG_new.jpg\n");

    // Status 1 is expected for wrong usage: --compare without --new-only, a comparison called
    // size, and --new-only together with --plan.
    EXPECT_EQ(cli({photos, QStringLiteral("--compare"), QStringLiteral("content")}).status, 1);
    EXPECT_EQ(cli({photos, QStringLiteral("--new-only"), QStringLiteral("--compare"), QStringLiteral("size")}).status, 1);
    EXPECT_EQ(cli({photos, QStringLiteral("--new-only"), QStringLiteral("--plan"), catalog}).status, 1);
}

} // namespace
