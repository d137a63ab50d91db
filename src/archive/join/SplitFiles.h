// The files split across discs (NAME.001, NAME.002, ...) found on a set of
// discs: images and devices (read with libisofs) or folders (mounted discs,
// disks written as folders), given in any order.
//
// A part is known by its name. The index the writer put beside an image or
// a disk folder (disk01-index.txt) adds what a part cannot say by itself:
// the number of parts, where each part starts in the file, the whole file's
// size and its MD5. Without an index the parts found are joined in the order
// of their numbers and a gap in them names the part missing, but a missing
// LAST part cannot be told: the file is then joined "unchecked".
//
// What each part should hold comes from its disc: the MD5 an image records
// for each file, or the checksum list the writer put beside a disk folder
// (disk01.md5). A part that reads otherwise is named as changed.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class DiscSource;

struct SplitPart {
    const DiscSource *disc = nullptr;
    QString discPath;   // NAME.002 on that disc
    qint64 bytes = 0;   // its length on the disc
    qint64 offset = -1; // where it starts in the whole file; -1: no index said it
    QByteArray md5;     // 16 bytes its disc records for it; empty when none
};

struct SplitFile {
    QString name;            // the whole file's path on the discs (NAME)
    int of = 0;              // the number of parts; 0: no index said it
    qint64 wholeBytes = -1;  // -1: no index said it
    QByteArray wholeMd5;     // empty: no index said it
    QMap<int, SplitPart> parts;

    // An index gave the number of parts, so a missing last part is seen.
    bool indexed() const { return of > 0; }
    // The names of the parts not found, in order; empty when all are there.
    QStringList missing() const;
    // The sum of the parts found.
    qint64 partBytes() const;
};

// How a join ended. parts names the parts concerned (missing, changed, or
// the one that could not be read), disc the disc that holds a changed or
// unreadable part, found and expected its length when that is what differs
// (-1 when its MD5 differs), reason the system's or the reader's words.
struct SplitJoinOutcome {
    enum class Result {
        Joined,      // target is the whole file
        Missing,     // parts are not on the discs given
        Exists,      // something is at target already
        Changed,     // a part's bytes are not what its disc or the index says
        WrongWhole,  // the parts joined differ from the whole file's size or MD5
        ReadFailed,  // a part could not be read
        WriteFailed, // the target could not be made or written
        Cancelled,
    };
    Result result = Result::Joined;
    QStringList parts;
    QString disc;
    qint64 found = -1;
    qint64 expected = -1;
    QString reason;
    QString path; // the file that could not be made or written

    bool joined() const { return result == Result::Joined; }
    // One line in English, as tessapart-cli prints it.
    QString message(const SplitFile &file, const QString &target) const;
};

class SplitFiles {
public:
    // Opens every disc; throws CatalogError naming the one that cannot be read.
    explicit SplitFiles(const QStringList &discs);
    ~SplitFiles();
    SplitFiles(const SplitFiles &) = delete;
    SplitFiles &operator=(const SplitFiles &) = delete;

    // Every split file with at least one part found, by name.
    const QList<SplitFile> &files() const { return m_files; }

    // Given the bytes read since its last call; false stops the join.
    using Progress = std::function<bool(qint64 bytes)>;

    // Joins file's parts into target, a new file made under a temporary name
    // beside it and named target only when whole, synced, of the whole size
    // and MD5 the index gives, every part as its disc records it. Never
    // replaces anything at target; leaves nothing behind when it fails.
    // Memory does not grow with the file's size.
    static SplitJoinOutcome join(const SplitFile &file, const QString &target, const Progress &progress = {});

private:
    void scan(const DiscSource &disc);

    std::vector<std::unique_ptr<DiscSource>> m_discs;
    QList<SplitFile> m_files;
};
