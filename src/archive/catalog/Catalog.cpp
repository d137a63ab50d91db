/*
 * Keeps recorded discs and their files in one SQLite file and finds files by name. The constructor
 * creates the file if there is none, opens it, checks whose it is and upgrades an old layout; the
 * other methods share that connection and the read-only flag set while opening. Each disc owns one
 * unbroken range of file ids, first_file to last_file, which reading and deleting rely on. Writers
 * run in a transaction begun with the write lock and roll back on any exception. Failures found
 * here leave as a CatalogError through fail().
 */
#include "Catalog.h"

#include "CatalogError.h"
#include "FileNameCodec.h"
#include "NamePattern.h"
#include "SqliteStatement.h"
#include "WriteText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <cerrno>

#include <sqlite3.h>

#include <unistd.h>

namespace {

constexpr int kApplicationId = 0x54737061; // "Tspa"
// How long SQLite keeps retrying while another connection holds a lock before it reports the
// catalog as busy.
constexpr int kBusyMilliseconds = 60000;
// Must stay above 1: find() divides by one less than this.
constexpr qsizetype kMostTrigrams = 8;

// The discs table; a disc's identity says which disc recording it again
// replaces (Catalog::identityOf).
QByteArray discsTable(const char *name)
{
    // The name is a parameter because upgradeSchema() builds the new table beside the old "discs"
    // and renames it afterwards.
    return QByteArray("CREATE TABLE ") + name + R"sql((
    id INTEGER PRIMARY KEY,
    set_label TEXT NOT NULL,
    number INTEGER NOT NULL,
    volume_id TEXT NOT NULL,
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
    check_bad INTEGER NOT NULL DEFAULT 0,
    identity BLOB NOT NULL);
)sql";
}

// Neither index is unique. Discs may share a volume ID, and two discs of an upgraded catalog may
// turn out to have the same identity.
const char *const kDiscsIndexes = R"sql(
CREATE INDEX discs_volume_id ON discs(volume_id);
CREATE INDEX discs_identity ON discs(identity);
)sql";

// names holds only the index and takes its text from files, with no trigger between them: whoever
// adds or deletes files rows must do the same in names. With detail=none it stores no positions,
// so it can answer only phrases of one trigram, which is why find() joins single trigrams with
// AND.
const char *const kSchema = R"sql(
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
)sql";

// The columns a version 1 catalog's discs have, all kept by the upgrade.
const char *const kDiscsVersion1Columns = "id, set_label, number, volume_id, medium, form, status, written, "
                                          "image_bytes, session_md5, files, bytes, first_file, last_file, "
                                          "checked, check_bad";

QByteArray shown(const QString &name)
{
    return ShownFileName(name).toUtf8();
}

// The exact bytes of both names, kept only when a name holds a byte that is
// not UTF-8 (the text columns then hold the shown form).
QByteArray rawNames(const CatalogFile &file)
{
    // A null result means the text columns are already exact. Otherwise both names are joined by a
    // zero byte, which no Unix file name can contain, so readNames() can split them again.
    if (!HasUndecodedBytes(file.path) && !HasUndecodedBytes(file.original))
        return QByteArray();
    return EncodeFileName(file.path) + '\0' + EncodeFileName(file.original);
}

// The query must select path, original and raw next to each other in this order, with pathColumn
// the index of the first.
void readNames(const SqliteStatement &row, int pathColumn, QString &path, QString &original)
{
    const QByteArray raw = row.blob(pathColumn + 2);
    if (row.isNull(pathColumn + 2)) {
        path = QString::fromUtf8(row.text(pathColumn));
        original = QString::fromUtf8(row.text(pathColumn + 1));
        return;
    }
    const qsizetype nul = raw.indexOf('\0');
    path = DecodeFileName(raw.left(nul));
    original = DecodeFileName(raw.mid(nul + 1));
}

// readDisc() reads these by position, so a column added or moved here must be moved there too. All
// of them exist in a version 1 catalog as well.
const char *const kDiscColumns = "id, set_label, number, volume_id, medium, form, status, written, image_bytes, "
                                  "session_md5, files, bytes, checked, check_bad";

// Leaves disc.files empty; a caller that needs the files gets them from filesOf().
CatalogDisc readDisc(const SqliteStatement &row)
{
    CatalogDisc disc;
    disc.id = row.integer(0);
    disc.setLabel = QString::fromUtf8(row.text(1));
    disc.number = int(row.integer(2));
    disc.volumeId = QString::fromUtf8(row.text(3));
    disc.medium = QString::fromUtf8(row.text(4));
    disc.form = QString::fromUtf8(row.text(5));
    disc.status = QString::fromUtf8(row.text(6));
    disc.written = row.integer(7);
    disc.imageBytes = row.integer(8);
    disc.sessionMd5 = row.blob(9);
    disc.fileCount = row.integer(10);
    disc.bytes = row.integer(11);
    disc.checked = row.integer(12);
    disc.checkBad = row.integer(13);
    return disc;
}

} // namespace

// The absolute name is fixed here, so a later change of the working directory does not matter. The
// destructor does not run when a constructor throws, so the connection is closed in the handler.
Catalog::Catalog(const QString &fileName) : m_fileName(QFileInfo(fileName).absoluteFilePath())
{
    try {
        openFile();
        checkSchema();
        if (!m_readOnly)
            exec("PRAGMA journal_mode=WAL");
        // This setting belongs to the connection, not the file, and so is made at each opening. In
        // WAL mode it syncs the log at every commit.
        exec("PRAGMA synchronous=FULL");
    } catch (...) {
        sqlite3_close_v2(m_db);
        throw;
    }
}

Catalog::~Catalog()
{
    sqlite3_close_v2(m_db);
}

// Never returns: callers go on without a return of their own and count on the exception.
void Catalog::fail(const QString &why) const
{
    throw CatalogError{writeText("CatalogCannotUse", {m_fileName, why})};
}

void Catalog::exec(const char *sql) const
{
    char *message = nullptr;
    const int code = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    if (code == SQLITE_OK)
        return;
    const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(code));
    sqlite3_free(message);
    // Extended codes carry the primary code in the low byte: 1032, a kind of SQLITE_READONLY, is
    // 0x408, and its low byte is 8, SQLITE_READONLY itself.
    const int primary = code & 0xFF;
    if (primary == SQLITE_NOTADB)
        fail(writeText("CatalogNotACatalog", {text}));
    if (primary == SQLITE_CORRUPT)
        fail(writeText("CatalogDamaged", {text}));
    if (primary == SQLITE_READONLY)
        fail(writeText("CatalogCannotWrite", {text}));
    fail(text);
}

void Catalog::openFile()
{
    const QFileInfo info(m_fileName);
    const QByteArray encoded = QFile::encodeName(m_fileName);
    // A symbolic link whose target is missing does not "exist" either; it is kept out of this
    // branch and refused below as not a file.
    if (!info.exists() && !info.isSymLink()) {
        // Made whole under another name, then linked into place: a catalog
        // that exists is always complete, and one made meanwhile by another
        // process is never replaced.
        if (!QDir().mkpath(info.absolutePath()))
            fail(writeText("CatalogNoFolder"));
        // In the same folder as the catalog, because a hard link cannot cross file systems. The
        // temporary name is removed when fresh goes out of scope; the linked name stays.
        QTemporaryFile fresh(m_fileName + QStringLiteral(".new-XXXXXX"));
        if (!fresh.open())
            fail(writeText("CatalogCannotCreate", {fresh.errorString()}));
        fresh.close();
        const QByteArray freshName = QFile::encodeName(fresh.fileName());
        if (sqlite3_open_v2(freshName.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
        createSchema();
        // Closing the only connection moves the write-ahead log into the main file, so that the
        // one file linked below holds the whole schema.
        sqlite3_close_v2(m_db);
        // Keeps the constructor's handler from closing the same connection twice if a later step
        // fails.
        m_db = nullptr;
        // EEXIST means another process was first: its catalog is opened below and the new one is
        // dropped.
        if (::link(freshName.constData(), encoded.constData()) != 0 && errno != EEXIST)
            fail(writeText("CatalogCannotCreate", {systemReason(errno)}));
    } else if (!info.isFile()) {
        fail(writeText("CatalogNotAFile"));
    } else if (info.size() == 0) {
        fail(writeText("CatalogEmpty"));
    }

    // The folder counts too, since in WAL mode SQLite creates its log and shared memory files next
    // to the catalog.
    m_readOnly = ::access(encoded.constData(), W_OK) != 0
              || ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) != 0;
    const int flags = (m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI;
    // The plain path is opened without URI reading; the flag is used only by the "file:" form
    // further down.
    if (sqlite3_open_v2(encoded.constData(), &m_db, flags & ~SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
    sqlite3_busy_timeout(m_db, kBusyMilliseconds);
    sqlite3_extended_result_codes(m_db, 1);
    // Opening alone reads nothing from the file, so a first query is needed to learn whether it
    // can be read this way.
    if (m_readOnly && sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A WAL catalog on a folder that cannot be written has no shared
        // memory file to read through: read the file as it is.
        const int code = sqlite3_errcode(m_db) & 0xFF;
        // These two mean the content itself is at fault; opening it another way would not help,
        // and checkSchema() reports them.
        if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            // Encoded so that a "?" or "#" in the name does not end the path: "/a b?.db" becomes
            // "file:/a%20b%3F.db?immutable=1". Immutable makes SQLite read without locks or a
            // shared memory file.
            const QByteArray uri = "file:" + QUrl::toPercentEncoding(m_fileName, "/") + "?immutable=1";
            if (sqlite3_open_v2(uri.constData(), &m_db, flags, nullptr) != SQLITE_OK)
                fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
        }
    }
}

// Runs only on the temporary file, so a failure needs no rollback: the half-made file is
// discarded. The journal mode comes first because SQLite cannot switch to WAL inside a
// transaction.
void Catalog::createSchema()
{
    exec("PRAGMA journal_mode=WAL");
    exec("BEGIN IMMEDIATE");
    exec(QByteArray("PRAGMA application_id=" + QByteArray::number(kApplicationId)).constData());
    exec(QByteArray("PRAGMA user_version=" + QByteArray::number(kSchemaVersion)).constData());
    exec(discsTable("discs").constData());
    exec(kDiscsIndexes);
    exec(kSchema);
    exec("COMMIT");
}

// Version 1 kept one disc per volume ID (UNIQUE): the discs table is made
// anew without that, each disc given its identity. Another process may have
// upgraded the file meanwhile: the version is read again inside the
// transaction.
void Catalog::upgradeSchema()
{
    // IMMEDIATE takes the write lock now rather than at the first write, so the version read next
    // cannot change before the commit.
    exec("BEGIN IMMEDIATE");
    try {
        SqliteStatement version(m_db, "PRAGMA user_version", m_fileName);
        version.step();
        const qint64 found = version.integer(0);
        // A read still in progress on this connection would make the DROP TABLE below fail as
        // locked.
        version.reset();
        if (found == 1) {
            exec(discsTable("discs_upgraded").constData());
            // The ids are copied as they are, so the disc columns in files and checks still point
            // to the right rows. The empty blob only satisfies NOT NULL until the loop below fills
            // in each identity.
            const QByteArray copy = QByteArray("INSERT INTO discs_upgraded(") + kDiscsVersion1Columns
                                  + ", identity) SELECT " + kDiscsVersion1Columns + ", x'' FROM discs";
            exec(copy.constData());
            exec("DROP TABLE discs");
            exec("ALTER TABLE discs_upgraded RENAME TO discs");
            // Index names are shared by the whole database, so these are created once the old
            // table and its indexes are gone.
            exec(kDiscsIndexes);
            // Collected first, with the query closed by its scope, so that the updates do not
            // change the table while it is being read.
            QList<qint64> ids;
            {
                SqliteStatement all(m_db, "SELECT id FROM discs", m_fileName);
                while (all.step())
                    ids.append(all.integer(0));
            }
            SqliteStatement update(m_db, "UPDATE discs SET identity = ?2 WHERE id = ?1", m_fileName);
            for (const qint64 id : std::as_const(ids)) {
                CatalogDisc disc = *discById(id);
                // identityOf() falls back on the file list when a disc has no session MD5, and
                // discById() does not load it.
                disc.files = filesOf(id);
                update.bind(1, id);
                update.bindBlob(2, identityOf(disc));
                update.run();
            }
            exec(QByteArray("PRAGMA user_version=" + QByteArray::number(kSchemaVersion)).constData());
        }
        exec("COMMIT");
    } catch (...) {
        // Sent directly rather than through exec(), which would throw in its turn and hide the
        // first error. The result is ignored, as SQLite may have rolled back by itself already.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// The session's MD5 where there is one, else an MD5 over the path and size of each file. Sorting
// makes the order of the files irrelevant; original names, times and file digests do not count. A
// file "a/b" of 10 bytes adds "a/b", a zero byte, "10" and a line feed. The results are stored, so
// with any change to this form, discs already recorded would no longer be recognised.
QByteArray Catalog::identityOf(const CatalogDisc &disc)
{
    if (!disc.sessionMd5.isEmpty())
        return disc.sessionMd5;
    QList<QByteArray> lines;
    lines.reserve(disc.files.size());
    for (const CatalogFile &file : disc.files)
        lines.append(EncodeFileName(file.path) + '\0' + QByteArray::number(file.size) + '\n');
    std::sort(lines.begin(), lines.end());
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData("files\n");
    for (const QByteArray &line : std::as_const(lines))
        hash.addData(line);
    return hash.result();
}

void Catalog::checkSchema()
{
    exec("SELECT count(*) FROM sqlite_schema"); // NOTADB and CORRUPT show here
    SqliteStatement application(m_db, "PRAGMA application_id", m_fileName);
    application.step();
    SqliteStatement version(m_db, "PRAGMA user_version", m_fileName);
    version.step();
    // Tested before the version, since any SQLite file may carry a version number of its own.
    if (application.integer(0) != kApplicationId)
        fail(writeText("CatalogForeign"));
    const qint64 found = version.integer(0);
    if (found > kSchemaVersion)
        fail(writeText("CatalogNewer", {QString::number(found)}));
    if (found < 1)
        fail(writeText("CatalogForeign"));
    // Ended before the upgrade, which drops a table and cannot do so under an open read.
    application.reset();
    version.reset();
    // A read-only version 1 catalog stays as it is.
    if (found < kSchemaVersion && !m_readOnly)
        upgradeSchema();
}

// Called before a transaction begins, so the user gets this message instead of SQLite's own.
void Catalog::requireWritable() const
{
    if (m_readOnly)
        fail(writeText("CatalogReadOnly"));
}

// Replaces any discs with the same identity, together with their files and checks, and returns the
// new disc's id. The file count, the byte total and the id range are worked out from disc.files;
// disc.fileCount and disc.bytes are not read.
qint64 Catalog::recordDisc(const CatalogDisc &disc)
{
    requireWritable();
    // Computed before the transaction, so that hashing a long file list does not keep other
    // writers waiting.
    const QByteArray identity = identityOf(disc);
    exec("BEGIN IMMEDIATE");
    try {
        {
            struct Replaced {
                qint64 id, first, last;
            };
            QList<Replaced> replaced;
            {
                SqliteStatement old(m_db, "SELECT id, first_file, last_file FROM discs WHERE identity = ?1", m_fileName);
                old.bindBlob(1, identity);
                while (old.step())
                    replaced.append({old.integer(0), old.integer(1), old.integer(2)});
            }
            for (const auto &[id, first, last] : std::as_const(replaced)) {
                // Must come before the files are deleted: the index can forget a row only when
                // given the very text it was built from, and that text is in files. A disc without
                // files has last = first - 1, so BETWEEN matches nothing.
                SqliteStatement unindex(m_db,
                                        "INSERT INTO names(names, rowid, path, original) SELECT 'delete', id, path, "
                                        "original FROM files WHERE id BETWEEN ?1 AND ?2",
                                        m_fileName);
                unindex.bind(1, first);
                unindex.bind(2, last);
                unindex.run();
                SqliteStatement files(m_db, "DELETE FROM files WHERE id BETWEEN ?1 AND ?2", m_fileName);
                files.bind(1, first);
                files.bind(2, last);
                files.run();
                SqliteStatement checks(m_db, "DELETE FROM checks WHERE disc = ?1", m_fileName);
                checks.bind(1, id);
                checks.run();
                SqliteStatement row(m_db, "DELETE FROM discs WHERE id = ?1", m_fileName);
                row.bind(1, id);
                row.run();
            }
        }
        // Taken after the deletions and under the write lock, so ids from here up are free. With
        // files 1 to 10 and a replaced disc that held 8 to 10, the new one starts at 8 again.
        SqliteStatement next(m_db, "SELECT coalesce(max(id), 0) + 1 FROM files", m_fileName);
        next.step();
        const qint64 first = next.integer(0);
        next.reset(); // no statement may stay open over the commit: it would hold the journal back
        qint64 bytes = 0;
        for (const CatalogFile &file : disc.files)
            bytes += file.size;

        SqliteStatement insertDisc(m_db,
                                   "INSERT INTO discs(set_label, number, volume_id, medium, form, status, written, "
                                   "image_bytes, session_md5, files, bytes, first_file, last_file, identity) "
                                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)",
                                   m_fileName);
        insertDisc.bind(1, disc.setLabel.toUtf8());
        insertDisc.bind(2, qint64(disc.number));
        insertDisc.bind(3, disc.volumeId.toUtf8());
        // The column is NOT NULL, so a null string is passed as an empty one.
        insertDisc.bind(4, disc.medium.isNull() ? QByteArray("") : disc.medium.toUtf8());
        insertDisc.bind(5, disc.form.toUtf8());
        insertDisc.bind(6, disc.status.toUtf8());
        insertDisc.bind(7, disc.written);
        insertDisc.bind(8, disc.imageBytes);
        insertDisc.bindBlob(9, disc.sessionMd5.isEmpty() ? QByteArray() : disc.sessionMd5);
        insertDisc.bind(10, qint64(disc.files.size()));
        insertDisc.bind(11, bytes);
        insertDisc.bind(12, first);
        // Three files from 8 on give 10; no files give 7, an empty range.
        insertDisc.bind(13, first + disc.files.size() - 1);
        insertDisc.bindBlob(14, identity);
        insertDisc.run();
        // Read at once, because each insert below changes it. SQLite gives one more than the
        // largest id left: of discs 1 to 5, replacing 2 gives 6, while replacing 5 gives 5 again.
        const qint64 discId = sqlite3_last_insert_rowid(m_db);

        SqliteStatement insertFile(m_db,
                                   "INSERT INTO files(id, disc, path, original, size, mtime, md5, raw) "
                                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                                   m_fileName);
        SqliteStatement index(m_db, "INSERT INTO names(rowid, path, original) VALUES(?1, ?2, ?3)", m_fileName);
        qint64 id = first;
        for (const CatalogFile &file : disc.files) {
            // The same shown text goes into files and into the index; a later replacement relies
            // on the two being equal.
            const QByteArray path = shown(file.path), original = shown(file.original);
            insertFile.bind(1, id);
            insertFile.bind(2, discId);
            insertFile.bind(3, path);
            insertFile.bind(4, original);
            insertFile.bind(5, file.size);
            insertFile.bind(6, file.mtime);
            insertFile.bindBlob(7, file.md5.isEmpty() ? QByteArray() : file.md5);
            insertFile.bindBlob(8, rawNames(file));
            insertFile.run();
            index.bind(1, id);
            index.bind(2, path);
            index.bind(3, original);
            index.run();
            ++id;
        }
        exec("COMMIT");
        return discId;
    } catch (...) {
        // Also brings back the discs deleted above, so a failed recording loses nothing that was
        // there.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// The candidates for a pattern: the files that hold its trigrams (at most
// kMostTrigrams of them), which every match holds; a pattern with no run of
// three characters reads every file. The pattern itself then decides.
QList<CatalogMatch> Catalog::find(const QString &text, int limit) const
{
    const NamePattern pattern(text);
    QStringList trigrams = pattern.trigrams();
    if (trigrams.size() > kMostTrigrams) {
        // Spread over the whole pattern; more only cost time.
        QStringList some;
        // Even steps that include both ends: of 20 trigrams it takes numbers 0, 2, 5, 8, 10, 13,
        // 16 and 19.
        for (qsizetype i = 0; i < kMostTrigrams; ++i)
            some.append(trigrams[i * (trigrams.size() - 1) / (kMostTrigrams - 1)]);
        trigrams = some;
    }
    QStringList phrases;
    // Quoted so that FTS5 reads the characters as text and not as query syntax; a quote inside is
    // doubled, so a"b becomes "a""b".
    for (const QString &trigram : std::as_const(trigrams))
        phrases.append(u'"' + QString(trigram).replace(u'"', QStringLiteral("\"\"")) + u'"');
    const char *const columns = "SELECT d.set_label, d.number, d.volume_id, d.written, f.path, f.original, f.raw, "
                                "f.size, f.md5 FROM files f JOIN discs d ON d.id = f.disc ";
    const QByteArray sql = QByteArray(columns)
                         + (phrases.isEmpty() ? "" : "WHERE f.id IN (SELECT rowid FROM names WHERE names MATCH ?1) ")
                         + "ORDER BY d.set_label, d.number, f.id";
    SqliteStatement query(m_db, sql.constData(), m_fileName);
    if (!phrases.isEmpty())
        query.bind(1, phrases.join(QStringLiteral(" AND ")).toUtf8());
    QList<CatalogMatch> matches;
    // A negative limit means none, and 0 gives an empty list. The limit is tested before the step,
    // so no row is read beyond the last match. Which matches are kept follows from the order by
    // label, number and id.
    while ((limit < 0 || matches.size() < limit) && query.step()) {
        const QString shownPath = QString::fromUtf8(query.text(4));
        const QString shownOriginal = QString::fromUtf8(query.text(5));
        // Needed even with an index hit: the trigrams may lie in any order, or some in the path
        // and others in the original name.
        if (!pattern.matches(shownPath) && !pattern.matches(shownOriginal))
            continue;
        CatalogMatch match;
        match.setLabel = QString::fromUtf8(query.text(0));
        match.number = int(query.integer(1));
        match.volumeId = QString::fromUtf8(query.text(2));
        match.written = query.integer(3);
        // The pattern was tested on the shown names; the caller gets the exact ones.
        readNames(query, 4, match.path, match.original);
        match.size = query.integer(7);
        match.md5 = query.blob(8);
        matches.append(match);
    }
    return matches;
}

QList<CatalogDisc> Catalog::discs() const
{
    SqliteStatement query(m_db, QByteArray("SELECT ") .append(kDiscColumns).append(
                                    " FROM discs ORDER BY set_label, number, id").constData(),
                          m_fileName);
    QList<CatalogDisc> discs;
    while (query.step())
        discs.append(readDisc(query));
    return discs;
}

std::optional<CatalogDisc> Catalog::discByVolumeId(const QString &volumeId) const
{
    const QList<CatalogDisc> all = discsByVolumeId(volumeId);
    if (all.isEmpty())
        return std::nullopt;
    // The list runs from the oldest to the newest writing, so this is the latest disc; with equal
    // times the higher id wins.
    return all.last();
}

QList<CatalogDisc> Catalog::discsByVolumeId(const QString &volumeId) const
{
    SqliteStatement query(m_db, QByteArray("SELECT ").append(kDiscColumns).append(
                                    " FROM discs WHERE volume_id = ?1 ORDER BY written, id").constData(),
                          m_fileName);
    query.bind(1, volumeId.toUtf8());
    QList<CatalogDisc> discs;
    while (query.step())
        discs.append(readDisc(query));
    return discs;
}

std::optional<CatalogDisc> Catalog::discById(qint64 id) const
{
    SqliteStatement query(m_db, QByteArray("SELECT ").append(kDiscColumns).append(" FROM discs WHERE id = ?1").constData(),
                          m_fileName);
    query.bind(1, id);
    if (!query.step())
        return std::nullopt;
    return readDisc(query);
}

// Takes a value made by identityOf(); true means that recordDisc() would replace a disc.
bool Catalog::holdsDisc(const QByteArray &identity) const
{
    SqliteStatement query(m_db, "SELECT 1 FROM discs WHERE identity = ?1", m_fileName);
    query.bindBlob(1, identity);
    return query.step();
}

// Goes by the id range rather than files.disc, which has no index. The files come in the order
// they were recorded; an unknown disc gives an empty list.
QList<CatalogFile> Catalog::filesOf(qint64 discId) const
{
    SqliteStatement query(m_db,
                          "SELECT f.path, f.original, f.raw, f.size, f.mtime, f.md5 FROM discs d JOIN files f "
                          "ON f.id BETWEEN d.first_file AND d.last_file WHERE d.id = ?1 ORDER BY f.id",
                          m_fileName);
    query.bind(1, discId);
    QList<CatalogFile> files;
    while (query.step()) {
        CatalogFile file;
        readNames(query, 0, file.path, file.original);
        file.size = query.integer(3);
        file.mtime = query.integer(4);
        file.md5 = query.blob(5);
        files.append(file);
    }
    return files;
}

// Passes over discs that were only listed and those whose last check found bad files; a disc never
// checked has check_bad 0 and is included. A folder other than "/" must come without a trailing
// slash, since one is added here.
void Catalog::holdings(const QString &under, const std::function<void(const CatalogHolding &)> &take) const
{
    QByteArray sql = "SELECT f.original, f.raw, f.size, f.mtime, f.md5, d.volume_id FROM discs d JOIN files f "
                     "ON f.id BETWEEN d.first_file AND d.last_file WHERE d.status <> 'listed' AND d.check_bad = 0";
    const QByteArray folder = shown(under);
    const bool all = folder.isEmpty() || folder == "/";
    if (!all)
        sql += " AND f.original >= ?1 AND f.original < ?2"; // "0" follows "/"
    SqliteStatement query(m_db, sql.constData(), m_fileName);
    if (!all) {
        // For "/home/a" the range runs from "/home/a/" up to, but not including, "/home/a0". That
        // takes in all below the folder and leaves out "/home/ab/x".
        query.bind(1, folder + '/');
        query.bind(2, folder + '0');
    }
    CatalogHolding row;
    while (query.step()) {
        const QByteArrayView raw = query.blobView(1);
        // With raw bytes present, the original name is what follows the zero byte.
        row.original = raw.isNull() ? query.textView(0) : raw.sliced(raw.indexOf('\0') + 1);
        row.size = query.integer(2);
        row.mtime = query.integer(3);
        row.md5 = query.blobView(4);
        row.volumeId = query.textView(5);
        // The row's names and digest are views into the statement's current row and end with the
        // next step, so take must copy what it wants to keep.
        take(row);
    }
}

// Adds the check to the disc's history and copies its time and bad count to the disc itself, in
// one transaction so the two agree. A later check without bad files sets check_bad back to 0, and
// holdings() includes the disc again.
void Catalog::recordCheck(qint64 discId, const CatalogCheck &check)
{
    requireWritable();
    QString report;
    for (const CatalogBadFile &bad : check.bad)
        report += ShownFileName(bad.path) + QStringLiteral(": ") + bad.reason + u'\n';
    exec("BEGIN IMMEDIATE");
    try {
        SqliteStatement insert(m_db, "INSERT INTO checks(disc, checked, files, bad, report) VALUES(?1, ?2, ?3, ?4, ?5)",
                               m_fileName);
        insert.bind(1, discId);
        insert.bind(2, check.checked);
        insert.bind(3, check.filesRead);
        insert.bind(4, qint64(check.bad.size()));
        insert.bind(5, report.toUtf8());
        insert.run();
        SqliteStatement update(m_db, "UPDATE discs SET checked = ?2, check_bad = ?3 WHERE id = ?1", m_fileName);
        update.bind(1, discId);
        update.bind(2, check.checked);
        update.bind(3, qint64(check.bad.size()));
        update.run();
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// SQLite answers with the single line "ok" when it finds nothing wrong, else with one line per
// problem.
QString Catalog::integrityCheck() const
{
    SqliteStatement query(m_db, "PRAGMA integrity_check", m_fileName);
    QStringList lines;
    while (query.step())
        lines.append(QString::fromUtf8(query.text(0)));
    return lines.join(u'\n');
}
