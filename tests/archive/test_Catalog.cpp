// The catalog on real SQLite files in temporary folders: recording, finding,
// listing, checks; files that are no catalog; names of any bytes; processes
// killed while recording and two processes at once.
#include "Catalog.h"
#include "CatalogError.h"
#include "CatalogSamples.h"
#include "DiscChecker.h"
#include "DiscSource.h"
#include "FileNameCodec.h"
#include "IniFile.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

using catalogtest::sampleDisc;

namespace {

// A file that cannot be opened reads as empty, just like one of no bytes, so comparisons before
// and after a step need a file this process may read.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Opening happens in the constructor, so making a Catalog is the whole trial, and it is closed
// again before the return. An empty result means the file was accepted.
QString catalogErrorOf(const QString &path)
{
    try {
        Catalog catalog(path);
    } catch (const CatalogError &e) {
        return e.message;
    }
    return QString();
}

// Keeps the order in which find() gave the matches, so tests that compare with a list also check
// that order.
QStringList pathsOf(const QList<CatalogMatch> &matches)
{
    QStringList paths;
    for (const CatalogMatch &m : matches)
        paths.append(m.path);
    return paths;
}

// The size of 7 and the 16 equal MD5 bytes are arbitrary but fixed. MessagesInGerman counts on the
// 7. Without an original, the path below /src/ stands in, so the search text of a path is found in
// its original too.
CatalogFile fileNamed(const QString &path, const QString &original = QString())
{
    CatalogFile file;
    file.path = path;
    file.original = original.isEmpty() ? QStringLiteral("/src/") + path : original;
    file.size = 7;
    file.md5 = QByteArray(16, 'x');
    return file;
}

} // namespace

TEST(Catalog, RecordsDiscsWholeAndListsThem)
{
    QTemporaryDir dir;
    // The folder sub does not exist yet, so opening the catalog has to create it as well as the
    // file.
    const QString path = dir.filePath(QStringLiteral("sub/catalog.sqlite"));
    Catalog catalog(path);
    EXPECT_FALSE(catalog.isReadOnly());
    const CatalogDisc one = sampleDisc(QStringLiteral("PHOTOS"), 1);
    const CatalogDisc two = sampleDisc(QStringLiteral("PHOTOS"), 2);
    // Disc 2 goes in first, so the order checked below cannot come from the order of recording.
    catalog.recordDisc(two);
    const qint64 oneId = catalog.recordDisc(one);

    const QList<CatalogDisc> discs = catalog.discs();
    ASSERT_EQ(discs.size(), 2);
    EXPECT_EQ(discs[0].volumeId, QStringLiteral("PHOTOS_01"));
    EXPECT_EQ(discs[0].fileCount, 51);
    qint64 bytes = 0;
    // The catalog's total for the disc must equal the sum over the files handed to it.
    for (const CatalogFile &f : one.files)
        bytes += f.size;
    EXPECT_EQ(discs[0].bytes, bytes);
    EXPECT_EQ(discs[0].medium, QStringLiteral("BD-R 25 GB"));
    EXPECT_EQ(discs[0].sessionMd5, one.sessionMd5);
    EXPECT_EQ(discs[0].written, one.written);
    EXPECT_EQ(discs[0].checked, 0);
    EXPECT_EQ(catalog.filesOf(oneId), one.files);

    // The same disc again (its session MD5) replaces it, files and index alike.
    CatalogDisc again = sampleDisc(QStringLiteral("PHOTOS"), 1, 3);
    // This record has 3 files and one new name. The searches below then show both halves of
    // replacing: names of the old files have left the index, and the new name is in it.
    again.files[0].path = QStringLiteral("replaced.txt");
    const qint64 againId = catalog.recordDisc(again);
    EXPECT_EQ(catalog.discs().size(), 2);
    EXPECT_EQ(catalog.filesOf(againId), again.files);
    EXPECT_EQ(catalog.find(QStringLiteral("IMG_00040")).size(), 1); // disc 2's only
    EXPECT_EQ(pathsOf(catalog.find(QStringLiteral("replaced"))), QStringList{QStringLiteral("replaced.txt")});

    // One entry in bad gives checkBad 1 below. The check is recorded against againId, the id
    // returned by the latest recording of this disc.
    CatalogCheck check;
    check.checked = 1800000000;
    check.filesRead = 3;
    check.bad.append({QStringLiteral("1-month/IMG_00001.JPG"), QStringLiteral("MD5 differs")});
    catalog.recordCheck(againId, check);
    const auto checked = catalog.discByVolumeId(QStringLiteral("PHOTOS_01"));
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->checked, 1800000000);
    EXPECT_EQ(checked->checkBad, 1);
    EXPECT_FALSE(catalog.discByVolumeId(QStringLiteral("NONE_01")));
    EXPECT_EQ(catalog.integrityCheck(), QStringLiteral("ok"));

    // A second connection (as another process) sees it all.
    Catalog other(path);
    // The first connection is still open here, so its records must be visible to others without
    // waiting for it to close.
    EXPECT_EQ(other.discs().size(), 2);
}

// Two sets written with one label: discs of the same volume ID are different
// discs. Recording a disc again replaces only that disc: an image by its
// session MD5, a folder or list (no session MD5) by its paths and sizes.
TEST(Catalog, KeepsDiscsOfTwoSetsOfOneLabel)
{
    QTemporaryDir dir;
    Catalog catalog(dir.filePath(QStringLiteral("catalog.sqlite")));
    // The same label and number give both discs the volume ID PHOTOS_01. They differ in session
    // MD5, in the number of files and in the time written, 30 days apart.
    const CatalogDisc first = sampleDisc(QStringLiteral("PHOTOS"), 1);
    CatalogDisc second = sampleDisc(QStringLiteral("PHOTOS"), 1, 20);
    second.written += 86400 * 30;
    second.sessionMd5 = QByteArray(16, 's');
    const qint64 firstId = catalog.recordDisc(first);
    const qint64 secondId = catalog.recordDisc(second);
    EXPECT_NE(firstId, secondId);
    ASSERT_EQ(catalog.discs().size(), 2);
    EXPECT_EQ(catalog.filesOf(firstId), first.files);
    EXPECT_EQ(catalog.filesOf(secondId), second.files);
    EXPECT_EQ(catalog.find(QStringLiteral("IMG_00005")).size(), 2);
    // Number 40 exists on the first disc with its 51 files, but not on the second with 20.
    EXPECT_EQ(catalog.find(QStringLiteral("IMG_00040")).size(), 1);
    const QList<CatalogDisc> named = catalog.discsByVolumeId(QStringLiteral("PHOTOS_01"));
    ASSERT_EQ(named.size(), 2);
    EXPECT_EQ(named[0].id, firstId); // oldest first
    // Where several discs share a volume ID, this lookup returns the later one. Callers that need
    // all of them use discsByVolumeId().
    EXPECT_EQ(catalog.discByVolumeId(QStringLiteral("PHOTOS_01"))->id, secondId);
    EXPECT_EQ(catalog.discById(secondId)->fileCount, 20);

    // The first image again: it alone is replaced.
    const qint64 againId = catalog.recordDisc(first);
    EXPECT_EQ(catalog.discs().size(), 2);
    // Recording again gives the disc a new id and the old one finds nothing, so an id must not be
    // kept across a recording of the same disc.
    EXPECT_FALSE(catalog.discById(firstId));
    EXPECT_EQ(catalog.filesOf(againId), first.files);
    EXPECT_EQ(catalog.filesOf(secondId), second.files);

    // Folders: another size makes another disc; the same paths and sizes
    // (MD5s now known) are the same disc.
    CatalogDisc folder = sampleDisc(QStringLiteral("USB"), 1, 3);
    folder.form = QStringLiteral("folder");
    // With no session MD5 the disc is told apart by its files. Their MD5s are cleared too, as for
    // a folder written without checksums.
    folder.sessionMd5.clear();
    for (CatalogFile &f : folder.files)
        f.md5.clear();
    CatalogDisc otherFolder = folder;
    // One byte more in one file is enough to make another disc.
    otherFolder.files[2].size += 1;
    catalog.recordDisc(folder);
    catalog.recordDisc(otherFolder);
    EXPECT_EQ(catalog.discsByVolumeId(QStringLiteral("USB_01")).size(), 2);
    CatalogDisc checksummed = folder;
    checksummed.files[0].md5 = QByteArray(16, 'm');
    const qint64 checksummedId = catalog.recordDisc(checksummed);
    // Three recordings leave two discs: the one with a checksum replaced the first folder, since
    // an MD5 is not part of what tells folders apart. The newer record's MD5 is the one kept.
    EXPECT_EQ(catalog.discsByVolumeId(QStringLiteral("USB_01")).size(), 2);
    EXPECT_EQ(catalog.filesOf(checksummedId)[0].md5, QByteArray(16, 'm'));
    EXPECT_EQ(catalog.integrityCheck(), QStringLiteral("ok"));
}

// A catalog made by the first schema (one disc per volume ID) is upgraded
// when opened: every disc, file, check and name in the index kept.
TEST(Catalog, UpgradesTheFirstSchemaKeepingEveryRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.sqlite"));
    // The old catalog is built through SQLite itself, since the Catalog class would create the
    // file with its present schema.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // In this raw literal \xFF is four plain characters, the readable form of the name. The last
    // file is the one row with a raw column, from which its true bytes must come back. The index
    // takes its text from files, so it has to be filled by hand after the rows. Each disc's files
    // lie in one run of ids, first_file to last_file: 1 to 2 and 3 to 4.
    const char *const oldCatalog = R"sql(
PRAGMA journal_mode=WAL;
PRAGMA application_id=1416851553;
PRAGMA user_version=1;
CREATE TABLE discs(
    id INTEGER PRIMARY KEY,
    set_label TEXT NOT NULL,
    number INTEGER NOT NULL,
    volume_id TEXT NOT NULL UNIQUE,
    medium TEXT NOT NULL,
    form TEXT NOT NULL,
    status TEXT NOT NULL,
    written INTEGER NOT NULL,
    image_bytes INTEGER NOT NULL,
    session_md5 BLOB,
    files INTEGER NOT NULL,
    bytes INTEGER NOT NULL,
    first_file INTEGER NOT NULL,
    last_file INTEGER NOT NULL,
    checked INTEGER NOT NULL DEFAULT 0,
    check_bad INTEGER NOT NULL DEFAULT 0);
CREATE TABLE files(
    id INTEGER PRIMARY KEY,
    disc INTEGER NOT NULL,
    path TEXT NOT NULL,
    original TEXT NOT NULL,
    size INTEGER NOT NULL,
    mtime INTEGER NOT NULL,
    md5 BLOB,
    raw BLOB);
CREATE VIRTUAL TABLE names USING fts5(path, original, content='files', content_rowid='id',
    tokenize='trigram case_sensitive 0', detail=none);
CREATE TABLE checks(
    id INTEGER PRIMARY KEY,
    disc INTEGER NOT NULL,
    checked INTEGER NOT NULL,
    files INTEGER NOT NULL,
    bad INTEGER NOT NULL,
    report TEXT NOT NULL);
CREATE INDEX checks_disc ON checks(disc);
INSERT INTO discs VALUES(1, 'PHOTOS', 1, 'PHOTOS_01', 'BD-R 25 GB', 'image', 'verified', 1700000000, 2048000,
    x'000102030405060708090a0b0c0d0e0f', 2, 30, 1, 2, 1750000000, 1);
INSERT INTO discs VALUES(2, 'USB', 1, 'USB_01', '', 'folder', 'verified', 1700000100, 0, NULL, 2, 70, 3, 4, 0, 0);
INSERT INTO files VALUES(1, 1, '2023/IMG_1.JPG', '/p/2023/IMG_1.JPG', 10, 1600000000, x'11111111111111111111111111111111', NULL);
INSERT INTO files VALUES(2, 1, '2023/IMG_2.JPG', '/p/2023/IMG_2.JPG', 20, 1600000001, x'22222222222222222222222222222222', NULL);
INSERT INTO files VALUES(3, 2, 'docs/letter.txt', '/d/letter.txt', 30, 1600000002, NULL, NULL);
INSERT INTO files VALUES(4, 2, 'docs/bad\xFF.txt', '/d/bad\xFF.txt', 40, 1600000003, NULL, x'646f63732f626164ff2e747874002f642f626164ff2e747874');
INSERT INTO names(rowid, path, original) SELECT id, path, original FROM files;
INSERT INTO checks VALUES(1, 1, 1750000000, 2, 1, '2023/IMG_2.JPG: differs from the catalog (MD5)
');
)sql";
    ASSERT_EQ(sqlite3_exec(db, oldCatalog, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closed before the catalog opens the file, so the upgrade meets no other connection.
    sqlite3_close(db);

    {
        // Opening does the upgrade. The block ends the catalog's life before the file is opened
        // with SQLite again below.
        Catalog catalog(path);
        const QList<CatalogDisc> discs = catalog.discs();
        ASSERT_EQ(discs.size(), 2);
        EXPECT_EQ(discs[0].volumeId, QStringLiteral("PHOTOS_01"));
        EXPECT_EQ(discs[0].sessionMd5, QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"));
        EXPECT_EQ(discs[0].written, 1700000000);
        EXPECT_EQ(discs[0].checked, 1750000000);
        EXPECT_EQ(discs[0].checkBad, 1);
        EXPECT_EQ(discs[0].bytes, 30);
        EXPECT_EQ(discs[1].form, QStringLiteral("folder"));
        const QList<CatalogFile> files = catalog.filesOf(discs[1].id);
        ASSERT_EQ(files.size(), 2);
        // Compared as bytes: the name must come back with the byte 0xFF itself, not with the text
        // that shows it.
        EXPECT_EQ(EncodeFileName(files[1].path), QByteArray("docs/bad\xff.txt"));
        EXPECT_EQ(catalog.find(QStringLiteral("img_2")).size(), 1);
        EXPECT_EQ(catalog.find(QStringLiteral("LETTER")).size(), 1);
        EXPECT_EQ(catalog.integrityCheck(), QStringLiteral("ok"));

        // Upgraded: a second set of the same label is kept beside the first,
        // and the old folder recorded again replaces itself.
        CatalogDisc second = sampleDisc(QStringLiteral("PHOTOS"), 1, 2);
        // The old table declared volume_id UNIQUE, so a second PHOTOS_01 beside the first shows
        // that the rule went with the upgrade.
        catalog.recordDisc(second);
        CatalogDisc folder = *catalog.discById(discs[1].id);
        // A folder is recognised by its paths and sizes, so the files read back are put in before
        // recording. It replaces itself, and the count is 2 + 1 = 3.
        folder.files = files;
        catalog.recordDisc(folder);
        EXPECT_EQ(catalog.discs().size(), 3);
        EXPECT_EQ(catalog.discsByVolumeId(QStringLiteral("PHOTOS_01")).size(), 2);
        EXPECT_EQ(catalog.discsByVolumeId(QStringLiteral("USB_01")).size(), 1);
    }
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt *version = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(version, 0), Catalog::kSchemaVersion);
    // A statement still open would make sqlite3_close() refuse with SQLITE_BUSY.
    sqlite3_finalize(version);
    // A command to FTS5 rather than a row: with rank 1 it also compares the index with the files
    // table and fails if they disagree.
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO names(names, rank) VALUES('integrity-check', 1)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST(Catalog, FindsBySubstringWildcardsAndAnyCase)
{
    QTemporaryDir dir;
    Catalog catalog(dir.filePath(QStringLiteral("catalog.sqlite")));
    // A sample with no files, so nothing but the names added here can match.
    CatalogDisc disc = sampleDisc(QStringLiteral("SET"), 1, 0);
    for (const char *name : {"Rome 2023/IMG_1234.JPG", "Rome 2023/img_1235.jpg", "Paris/IMG_1234.png",
                             "Été/Ärger.txt", "a%b_c.txt", "ab", "x/yz"})
        disc.files.append(fileNamed(QString::fromUtf8(name)));
    // The one file whose original path differs from its path on the disc; the query letters/old
    // can find it by the original alone.
    disc.files.append(fileNamed(QStringLiteral("moved.doc"), QStringLiteral("/home/ann/Letters/old name.doc")));
    catalog.recordDisc(disc);

    // Percent sign and underscore are SQL wildcards but must match only themselves here, while ?
    // stands for one character and * for any run, a slash included. Queries such as b or yz are
    // shorter than the three characters a trigram index works on and must still be answered.
    // Accented letters have to match in either case.
    const struct {
        const char *query;
        QStringList paths;
    } cases[] = {
        {"img_1234", {"Rome 2023/IMG_1234.JPG", "Paris/IMG_1234.png"}},
        {"IMG_123?.jpg", {"Rome 2023/IMG_1234.JPG", "Rome 2023/img_1235.jpg"}},
        {"rome*.jpg", {"Rome 2023/IMG_1234.JPG", "Rome 2023/img_1235.jpg"}},
        {"2023/img", {"Rome 2023/IMG_1234.JPG", "Rome 2023/img_1235.jpg"}},
        {"été", {"Été/Ärger.txt"}},
        {"ÄRGER", {"Été/Ärger.txt"}},
        {"%", {"a%b_c.txt"}},
        {"_c", {"a%b_c.txt"}},
        {"b", {"a%b_c.txt", "ab"}},
        {"yz", {"x/yz"}},
        {"x?y", {"x/yz"}},
        {"letters/old", {"moved.doc"}},
        {"nothing", {}},
    };
    for (const auto &c : cases) {
        QStringList expected;
        for (const QString &p : c.paths)
            expected.append(p);
        EXPECT_EQ(pathsOf(catalog.find(QString::fromUtf8(c.query))), expected) << c.query;
    }
    // The second argument limits the matches: three names contain IMG in some case, one comes
    // back.
    EXPECT_EQ(catalog.find(QStringLiteral("IMG"), 1).size(), 1);
}

TEST(Catalog, KeepsNamesOfEveryByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("catalog.sqlite"));
    // A Unix file name can hold any byte but zero and the slash, which leaves 254. They are split
    // below into names of 200 and 54 bytes.
    QByteArray allBytes;
    for (int b = 1; b < 256; ++b)
        if (b != '/')
            allBytes += char(b);
    const QList<QByteArray> names = {
        "line\nbreak.txt", "bad\xff\xfeutf8.txt", QByteArray(255, 'n'), allBytes.left(200), allBytes.mid(200),
        "\xc3\x28 half.txt",
    };
    CatalogDisc disc = sampleDisc(QStringLiteral("ODD"), 1, 0);
    for (const QByteArray &name : names)
        disc.files.append(fileNamed(QStringLiteral("dir/") + DecodeFileName(name),
                                    QStringLiteral("/orig/") + DecodeFileName(name)));
    {
        // Closed before reading, so the names below come from the file through a new connection,
        // not from anything this one still held.
        Catalog catalog(path);
        catalog.recordDisc(disc);
    }
    Catalog catalog(path);
    EXPECT_EQ(catalog.filesOf(catalog.discs()[0].id), disc.files);
    for (const CatalogFile &file : disc.files) {
        // Found by its name as the report shows it, and given back byte for byte.
        const QString shown = ShownFileName(file.path.mid(4));
        // mid(4) has cut off the leading dir/. Other files may contain the shown text as well, so
        // it is enough that one match has exactly these bytes, in both the path and the original.
        const QList<CatalogMatch> found = catalog.find(shown);
        ASSERT_FALSE(found.isEmpty()) << shown.toStdString();
        bool exact = false;
        for (const CatalogMatch &m : found)
            exact = exact || (EncodeFileName(m.path) == EncodeFileName(file.path)
                              && EncodeFileName(m.original) == EncodeFileName(file.original));
        EXPECT_TRUE(exact) << shown.toStdString();
    }
    // Bytes that are not UTF-8 are searched for as the report shows them, a backslash, x and two
    // hex digits, and the match still carries the real bytes.
    EXPECT_EQ(pathsOf(catalog.find(QStringLiteral("bad\\xFF\\xFEutf8"))),
              QStringList{DecodeFileName(QByteArray("dir/bad\xff\xfeutf8.txt"))});
    EXPECT_EQ(catalog.find(QStringLiteral("line\nbreak")).size(), 1);
}

TEST(Catalog, RefusesFilesThatAreNoCatalogAndNeverChangesThem)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.sqlite"));
    {
        Catalog catalog(good);
        // Three discs of 400 files make the database large enough for the size asserted below,
        // more than 20 pages of 4096 bytes.
        for (int n = 1; n <= 3; ++n)
            catalog.recordDisc(sampleDisc(QStringLiteral("S"), n, 400));
    }
    QByteArray damaged = fileBytes(good);
    ASSERT_GT(damaged.size(), 20 * 4096);
    // The first 4096 bytes stay whole, so the file still starts like a real catalog. After that,
    // one byte in 97 is changed, about 42 in every 4096; the XOR with a nonzero value alters each
    // byte it touches.
    for (qsizetype i = 4096; i < damaged.size(); i += 97)
        damaged[i] = char(damaged[i] ^ 0x5a);

    sqlite3 *other = nullptr;
    const QString foreign = dir.filePath(QStringLiteral("foreign.sqlite"));
    ASSERT_EQ(sqlite3_open(QFile::encodeName(foreign).constData(), &other), SQLITE_OK);
    // A sound SQLite database with a table of its own, so it can be told from a catalog only by
    // what it contains.
    sqlite3_exec(other, "CREATE TABLE t(x); INSERT INTO t VALUES(1)", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    const struct {
        const char *name;
        QByteArray bytes; // empty: keep the file as made above
        const char *said;
    } cases[] = {
        {"notes.txt", QByteArray("just some text, not a database\n").repeated(200), "it is not a catalog"},
        {"empty.sqlite", QByteArray(), "it is empty"},
        {"foreign.sqlite", QByteArray(), "a database of another program"},
        {"damaged.sqlite", damaged, "damaged"},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // Empty bytes normally mean that the file exists already, as foreign.sqlite does. The
        // empty.sqlite case is the exception: there the empty file itself has to be written.
        if (!c.bytes.isEmpty() || QString::fromLatin1(c.name) == QStringLiteral("empty.sqlite"))
            writeBytes(path, c.bytes);
        const QByteArray before = fileBytes(path);
        QString message = catalogErrorOf(path);
        // An empty message means the file opened. Reading and then recording must run into the
        // damage, and still leave the file's bytes alone.
        if (message.isEmpty()) {
            // Damage further in shows when the pages are read.
            try {
                Catalog catalog(path);
                catalog.find(QStringLiteral("IMG"));
                catalog.discs();
                catalog.recordDisc(sampleDisc(QStringLiteral("S"), 9));
            } catch (const CatalogError &e) {
                message = e.message;
            }
        }
        EXPECT_TRUE(message.contains(path)) << c.name << ": " << message.toStdString();
        // The damaged file may fail at various points with various texts, so for it any message
        // that names the file will do.
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.said)) || QString::fromLatin1(c.name) == "damaged.sqlite")
            << c.name << ": " << message.toStdString();
        EXPECT_FALSE(message.isEmpty()) << c.name;
        EXPECT_EQ(fileBytes(path), before) << c.name;
    }

    // A folder in the catalog's place.
    EXPECT_TRUE(catalogErrorOf(dir.path()).contains(QStringLiteral("it is not a file")));
}

// The body of the read-only test: the failures found, empty when none. Run
// as a user whom file permissions bind (root is not).
QStringList readOnlyFailures(const QString &folder)
{
    // Failures are collected as text instead of with EXPECT, because this may run in a forked
    // child, whose test results the parent would never see.
    QStringList failures;
    const QString path = folder + QStringLiteral("/catalog.sqlite");
    try {
        Catalog catalog(path);
        catalog.recordDisc(sampleDisc(QStringLiteral("RO"), 1));
    } catch (const CatalogError &e) {
        return {e.message};
    }
    // Taken after the catalog above has closed, when the file is complete and at rest.
    const QByteArray before = fileBytes(path);
    // First the file alone is read-only, then its folder too. In the second round SQLite cannot
    // create the side files it normally keeps beside a database, and finding must work all the
    // same.
    for (const bool folderToo : {false, true}) {
        ::chmod(QFile::encodeName(path).constData(), 0444);
        if (folderToo)
            ::chmod(QFile::encodeName(folder).constData(), 0555);
        try {
            Catalog catalog(path);
            if (!catalog.isReadOnly())
                failures.append(QStringLiteral("not read-only"));
            if (catalog.find(QStringLiteral("img_00007")).size() != 1 || catalog.discs().size() != 1)
                failures.append(QStringLiteral("not found read-only, folder too: %1").arg(folderToo));
            // Here the exception is the success: getting past recordDisc() is the failure, and the
            // message must name the catalog and say read-only.
            try {
                catalog.recordDisc(sampleDisc(QStringLiteral("RO"), 2));
                failures.append(QStringLiteral("recorded into a read-only catalog"));
            } catch (const CatalogError &e) {
                if (!e.message.contains(path) || !e.message.contains(QStringLiteral("read-only")))
                    failures.append(e.message);
            }
        } catch (const CatalogError &e) {
            failures.append(e.message);
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        // The folder is writable again by now whatever happened above, so the next round starts
        // alike and the temporary folder can be removed at the end.
        if (fileBytes(path) != before)
            failures.append(QStringLiteral("the read-only catalog changed"));
    }
    // A catalog that does not exist in a folder that cannot be written.
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    // A new catalog would have to be created here, which the folder forbids. The error must at
    // least name the place.
    if (!catalogErrorOf(folder + QStringLiteral("/new.sqlite")).contains(folder))
        failures.append(QStringLiteral("no message naming the new catalog"));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    return failures;
}

TEST(Catalog, ReadOnlyCatalogStillFinds)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ro"));
    QDir().mkpath(folder);
    // Root may write whatever the mode bits say, so for root the test would prove nothing without
    // changing user.
    if (geteuid() != 0) {
        EXPECT_EQ(readOnlyFailures(folder), QStringList());
        return;
    }
    // As root, in a child that has become nobody.
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chown(QFile::encodeName(folder).constData(), 65534, 65534);
    // Giving up root cannot be taken back, so a child does it. The folder made for it belongs to
    // 65534, and the temporary folder above was opened to 0755 so that this user can pass through
    // it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first: once the user is no longer root, setgid() is not allowed.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        // The child leaves through _exit(), which runs no destructors or exit handlers. Otherwise
        // it would remove the parent's temporary folder.
        const QStringList failures = readOnlyFailures(folder);
        std::fputs(failures.join(u'\n').toLocal8Bit().constData(), stderr);
        ::_exit(failures.isEmpty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal fails too, since WIFEXITED is false for it. Status 3 means it
    // could not change user, 1 that readOnlyFailures() found something.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(Catalog, KilledWhileRecordingKeepsWholeDiscsOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("catalog.sqlite"));
    // A fixed seed gives the same series of delays each time, though where the kill strikes still
    // depends on the machine.
    QRandomGenerator random(2804);
    int first = 1;
    for (int run = 0; run < 25; ++run) {
        QProcess child;
        // The range of 1001 discs is far more than the child should finish before it is killed, 20
        // to 320 ms after its start. Each run continues the numbering, 1 to 1001, then 1002 to
        // 2002, so no disc replaces an earlier one.
        child.start(QStringLiteral(CATALOG_WRITER_CHILD),
                    {path, QStringLiteral("K"), QString::number(first), QString::number(first + 1000)});
        ASSERT_TRUE(child.waitForStarted());
        ::usleep(useconds_t(20000 + random.bounded(300000)));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        first += 1001;

        // Opening is itself part of the test, as SQLite must first recover from whatever the
        // killed process left behind.
        Catalog catalog(path);
        ASSERT_EQ(catalog.integrityCheck(), QStringLiteral("ok")) << "run " << run;
        for (const CatalogDisc &disc : catalog.discs()) {
            const QList<CatalogFile> files = catalog.filesOf(disc.id);
            // Disc n is written with 2000 + n files, so a disc cut short shows in the count, and
            // the last file is compared with a freshly made sample. A disc not finished must be
            // absent altogether.
            ASSERT_EQ(files.size(), 2000 + disc.number) << disc.volumeId.toStdString();
            ASSERT_EQ(disc.fileCount, files.size());
            ASSERT_EQ(files.last(), sampleDisc(QStringLiteral("K"), disc.number, 2000 + disc.number).files.last());
        }
    }
    // The index agrees with the files (no half-indexed disc).
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO names(names, rank) VALUES('integrity-check', 1)", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(Catalog, TwoProcessesAtOnceBothRecord)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("catalog.sqlite"));
    // Different labels, so the two sets of 15 discs never replace each other and all 30 must be
    // there at the end.
    QProcess a, b;
    a.start(QStringLiteral(CATALOG_WRITER_CHILD), {path, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("15")});
    b.start(QStringLiteral(CATALOG_WRITER_CHILD), {path, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("15")});
    // Meanwhile this process finds and lists.
    int reads = 0;
    while (a.state() != QProcess::NotRunning || b.state() != QProcess::NotRunning) {
        try {
            Catalog catalog(path);
            catalog.find(QStringLiteral("IMG_0000"));
            catalog.discs();
            ++reads;
        } catch (const CatalogError &e) {
            // Any error counts, one about a locked database included: readers must get through
            // while two others write.
            ADD_FAILURE() << e.message.toStdString();
            break;
        }
        // These short waits also let QProcess notice that a child has ended. No event loop runs
        // here, so without them state() would not change and the loop would not end.
        a.waitForFinished(10);
        b.waitForFinished(10);
    }
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    // Makes sure that at least one read succeeded while the writers were running.
    EXPECT_GT(reads, 0);
    Catalog catalog(path);
    EXPECT_EQ(catalog.discs().size(), 30);
    EXPECT_EQ(catalog.find(QStringLiteral("IMG_02014")).size(), 2); // disc 15 of each set
}

// The catalog's and the check's messages follow the language chosen.
TEST(Catalog, MessagesInGerman)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.sqlite"));
    writeBytes(empty, QByteArray());
    const QString disc = dir.filePath(QStringLiteral("disc"));
    QDir().mkpath(disc);
    writeBytes(disc + QStringLiteral("/short.txt"), "abc");
    // On the disc, short.txt has 3 bytes where fileNamed() says 7, and gone.txt is not there. That
    // gives one failure of each kind, in this order.
    QList<CatalogFile> catalogued{fileNamed(QStringLiteral("short.txt")), fileNamed(QStringLiteral("gone.txt"))};

    TLocalization german;
    IniFile ini;
    ASSERT_TRUE(ini.Load(testsupport::shippedLanguageFile(QStringLiteral("Deutsch.ini"))));
    german.initBuiltIn();
    // The built-in texts are loaded first and each is its own fallback, so a key the German file
    // lacks keeps its built-in text.
    for (TLngItem &item : german.items())
        item.Text = ini.ReadString(QStringLiteral("Nonvisual"), item.Key, item.Text);
    // The scope makes this language the current one while it lives. It is declared after german
    // and so ends before it, never pointing at a destroyed object.
    const TLocalizationScope scope(german);

    EXPECT_EQ(catalogErrorOf(empty),
              QStringLiteral("Der Katalog \"%1\" kann nicht verwendet werden: er ist leer, kein Katalog").arg(empty));
    const DiscSource source(disc);
    // Starts as true so that the expectation below shows check() has set it.
    bool cancelled = true;
    const CatalogCheck check = DiscChecker::check(source, catalogued, {}, &cancelled);
    EXPECT_FALSE(cancelled);
    ASSERT_EQ(check.bad.size(), 2);
    EXPECT_EQ(check.bad[0].reason, QStringLiteral("3 Bytes auf der Disc, 7 im Katalog"));
    EXPECT_EQ(check.bad[1].reason, QStringLiteral("fehlt"));
}
