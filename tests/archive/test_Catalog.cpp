// The catalog on real SQLite files in temporary folders: recording, finding,
// listing, checks; files that are no catalog; names of any bytes; processes
// killed while recording and two processes at once.
#include "Catalog.h"
#include "CatalogError.h"
#include "CatalogSamples.h"
#include "FileNameCodec.h"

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

QString catalogErrorOf(const QString &path)
{
    try {
        Catalog catalog(path);
    } catch (const CatalogError &e) {
        return e.message;
    }
    return QString();
}

QStringList pathsOf(const QList<CatalogMatch> &matches)
{
    QStringList paths;
    for (const CatalogMatch &m : matches)
        paths.append(m.path);
    return paths;
}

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
    const QString path = dir.filePath(QStringLiteral("sub/catalog.sqlite"));
    Catalog catalog(path);
    EXPECT_FALSE(catalog.isReadOnly());
    const CatalogDisc one = sampleDisc(QStringLiteral("PHOTOS"), 1);
    const CatalogDisc two = sampleDisc(QStringLiteral("PHOTOS"), 2);
    catalog.recordDisc(two);
    const qint64 oneId = catalog.recordDisc(one);

    const QList<CatalogDisc> discs = catalog.discs();
    ASSERT_EQ(discs.size(), 2);
    EXPECT_EQ(discs[0].volumeId, QStringLiteral("PHOTOS_01"));
    EXPECT_EQ(discs[0].fileCount, 51);
    qint64 bytes = 0;
    for (const CatalogFile &f : one.files)
        bytes += f.size;
    EXPECT_EQ(discs[0].bytes, bytes);
    EXPECT_EQ(discs[0].medium, QStringLiteral("BD-R 25 GB"));
    EXPECT_EQ(discs[0].sessionMd5, one.sessionMd5);
    EXPECT_EQ(discs[0].written, one.written);
    EXPECT_EQ(discs[0].checked, 0);
    EXPECT_EQ(catalog.filesOf(oneId), one.files);

    // The same volume ID again replaces the disc, files and index alike.
    CatalogDisc again = sampleDisc(QStringLiteral("PHOTOS"), 1, 3);
    again.files[0].path = QStringLiteral("replaced.txt");
    const qint64 againId = catalog.recordDisc(again);
    EXPECT_EQ(catalog.discs().size(), 2);
    EXPECT_EQ(catalog.filesOf(againId), again.files);
    EXPECT_EQ(catalog.find(QStringLiteral("IMG_00040")).size(), 1); // disc 2's only
    EXPECT_EQ(pathsOf(catalog.find(QStringLiteral("replaced"))), QStringList{QStringLiteral("replaced.txt")});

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
    EXPECT_EQ(other.discs().size(), 2);
}

TEST(Catalog, FindsBySubstringWildcardsAndAnyCase)
{
    QTemporaryDir dir;
    Catalog catalog(dir.filePath(QStringLiteral("catalog.sqlite")));
    CatalogDisc disc = sampleDisc(QStringLiteral("SET"), 1, 0);
    for (const char *name : {"Rome 2023/IMG_1234.JPG", "Rome 2023/img_1235.jpg", "Paris/IMG_1234.png",
                             "Été/Ärger.txt", "a%b_c.txt", "ab", "x/yz"})
        disc.files.append(fileNamed(QString::fromUtf8(name)));
    disc.files.append(fileNamed(QStringLiteral("moved.doc"), QStringLiteral("/home/ann/Letters/old name.doc")));
    catalog.recordDisc(disc);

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
    EXPECT_EQ(catalog.find(QStringLiteral("IMG"), 1).size(), 1);
}

TEST(Catalog, KeepsNamesOfEveryByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("catalog.sqlite"));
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
        Catalog catalog(path);
        catalog.recordDisc(disc);
    }
    Catalog catalog(path);
    EXPECT_EQ(catalog.filesOf(catalog.discs()[0].id), disc.files);
    for (const CatalogFile &file : disc.files) {
        // Found by its name as the report shows it, and given back byte for byte.
        const QString shown = ShownFileName(file.path.mid(4));
        const QList<CatalogMatch> found = catalog.find(shown);
        ASSERT_FALSE(found.isEmpty()) << shown.toStdString();
        bool exact = false;
        for (const CatalogMatch &m : found)
            exact = exact || (EncodeFileName(m.path) == EncodeFileName(file.path)
                              && EncodeFileName(m.original) == EncodeFileName(file.original));
        EXPECT_TRUE(exact) << shown.toStdString();
    }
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
        for (int n = 1; n <= 3; ++n)
            catalog.recordDisc(sampleDisc(QStringLiteral("S"), n, 400));
    }
    QByteArray damaged = fileBytes(good);
    ASSERT_GT(damaged.size(), 20 * 4096);
    for (qsizetype i = 4096; i < damaged.size(); i += 97)
        damaged[i] = char(damaged[i] ^ 0x5a);

    sqlite3 *other = nullptr;
    const QString foreign = dir.filePath(QStringLiteral("foreign.sqlite"));
    ASSERT_EQ(sqlite3_open(QFile::encodeName(foreign).constData(), &other), SQLITE_OK);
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
        if (!c.bytes.isEmpty() || QString::fromLatin1(c.name) == QStringLiteral("empty.sqlite"))
            writeBytes(path, c.bytes);
        const QByteArray before = fileBytes(path);
        QString message = catalogErrorOf(path);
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
    QStringList failures;
    const QString path = folder + QStringLiteral("/catalog.sqlite");
    try {
        Catalog catalog(path);
        catalog.recordDisc(sampleDisc(QStringLiteral("RO"), 1));
    } catch (const CatalogError &e) {
        return {e.message};
    }
    const QByteArray before = fileBytes(path);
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
        if (fileBytes(path) != before)
            failures.append(QStringLiteral("the read-only catalog changed"));
    }
    // A catalog that does not exist in a folder that cannot be written.
    ::chmod(QFile::encodeName(folder).constData(), 0555);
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
    if (geteuid() != 0) {
        EXPECT_EQ(readOnlyFailures(folder), QStringList());
        return;
    }
    // As root, in a child that has become nobody.
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chown(QFile::encodeName(folder).constData(), 65534, 65534);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const QStringList failures = readOnlyFailures(folder);
        std::fputs(failures.join(u'\n').toLocal8Bit().constData(), stderr);
        ::_exit(failures.isEmpty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(Catalog, KilledWhileRecordingKeepsWholeDiscsOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("catalog.sqlite"));
    QRandomGenerator random(2804);
    int first = 1;
    for (int run = 0; run < 25; ++run) {
        QProcess child;
        child.start(QStringLiteral(CATALOG_WRITER_CHILD),
                    {path, QStringLiteral("K"), QString::number(first), QString::number(first + 1000)});
        ASSERT_TRUE(child.waitForStarted());
        ::usleep(useconds_t(20000 + random.bounded(300000)));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        first += 1001;

        Catalog catalog(path);
        ASSERT_EQ(catalog.integrityCheck(), QStringLiteral("ok")) << "run " << run;
        for (const CatalogDisc &disc : catalog.discs()) {
            const QList<CatalogFile> files = catalog.filesOf(disc.id);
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
            ADD_FAILURE() << e.message.toStdString();
            break;
        }
        a.waitForFinished(10);
        b.waitForFinished(10);
    }
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    EXPECT_GT(reads, 0);
    Catalog catalog(path);
    EXPECT_EQ(catalog.discs().size(), 30);
    EXPECT_EQ(catalog.find(QStringLiteral("IMG_02014")).size(), 2); // disc 15 of each set
}
