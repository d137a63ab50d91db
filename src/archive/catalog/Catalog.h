// The catalog of written discs: one SQLite file (WAL journal, FTS5 trigram
// index over the paths) that the window and tessapart-cli share.
//
// Opening never replaces or changes a file that is not a catalog: a file
// that is no SQLite database, a database of another program, a damaged one
// or one of a newer schema gives a CatalogError naming the file. Only a file
// that does not exist is created (with its folder). A catalog that cannot be
// written (file or folder read-only) opens for reading: finding and listing
// work, recording throws a CatalogError that says so.
//
// A catalog made by an earlier version (a lower user_version) is brought to
// this schema when it is first opened for writing, every row kept, in one
// transaction; read-only it is read as it is.
//
// Another process using the same file makes a call wait (up to a minute)
// rather than fail. Every change is one transaction: a disc is recorded with
// all its files or not at all, also when the process is killed.
#pragma once

#include "CatalogRecords.h"

#include <QString>

#include <functional>
#include <optional>

struct sqlite3;

class Catalog {
public:
    static constexpr int kSchemaVersion = 2;

    // Throws CatalogError.
    explicit Catalog(const QString &fileName);
    ~Catalog();
    Catalog(const Catalog &) = delete;
    Catalog &operator=(const Catalog &) = delete;

    QString fileName() const { return m_fileName; }
    bool isReadOnly() const { return m_readOnly; }

    // Records the disc with its files in one transaction, replacing the disc
    // it is again (its files and checks too): the one of the same session MD5,
    // or, for a disc with none (a folder, a burn list), of the same paths and
    // sizes. Discs that only share a volume ID (two sets of one label) are
    // both kept. disc.fileCount and disc.bytes are taken from the files.
    // Returns the disc's id.
    qint64 recordDisc(const CatalogDisc &disc);

    // What identifies a disc in the catalog: its session MD5, else an MD5 of
    // its files' paths and sizes.
    static QByteArray identityOf(const CatalogDisc &disc);

    // Files whose path on the disc or original path matches text (see
    // NamePattern), by set, disc number and path order; at most limit (< 0:
    // all).
    QList<CatalogMatch> find(const QString &text, int limit = -1) const;

    // Every disc, without its files, by set label and number.
    QList<CatalogDisc> discs() const;
    // The disc of that volume ID written last (several sets may share one).
    std::optional<CatalogDisc> discByVolumeId(const QString &volumeId) const;
    // Every disc of that volume ID, oldest first.
    QList<CatalogDisc> discsByVolumeId(const QString &volumeId) const;
    std::optional<CatalogDisc> discById(qint64 id) const;
    // Whether a disc of that identity (identityOf) is recorded.
    bool holdsDisc(const QByteArray &identity) const;
    // The disc's files in the order they were recorded.
    QList<CatalogFile> filesOf(qint64 discId) const;

    // Every file that a disc holds safely: a disc written and read back
    // (verified) or read into the catalog (added) whose last check found
    // nothing bad; burn lists (listed) do not count, their burning was not
    // seen. Only files whose original path lies below the folder under
    // (empty: all), disc by disc, in one query; what take is given lives
    // only for the call.
    void holdings(const QString &under, const std::function<void(const CatalogHolding &)> &take) const;

    // Records a check of the disc: its date and the files found bad.
    void recordCheck(qint64 discId, const CatalogCheck &check);

    // PRAGMA integrity_check: "ok" or SQLite's findings.
    QString integrityCheck() const;

private:
    void openFile();
    void createSchema();
    void checkSchema();
    void upgradeSchema();
    void exec(const char *sql) const;
    void requireWritable() const;
    [[noreturn]] void fail(const QString &why) const;

    QString m_fileName;
    sqlite3 *m_db = nullptr;
    bool m_readOnly = false;
};
