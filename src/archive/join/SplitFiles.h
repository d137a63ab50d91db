// The files split across discs (NAME.001, NAME.002, ...) found on a set of
// discs: images and devices (read with libisofs) or folders (mounted discs,
// disks written as folders), given in any order.
//
// A part is known by its name. The index the writer put beside an image or
// a disk folder (disk01-index.txt) adds what a part cannot say by itself:
// the number of parts, the whole file's size and its MD5. Without an index
// the parts found are joined in the order of their numbers, and a gap in
// them names the part missing.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class DiscSource;

struct SplitPart {
    const DiscSource *disc = nullptr;
    QString discPath; // NAME.002 on that disc
};

struct SplitFile {
    QString name;            // the whole file's path on the discs (NAME)
    int of = 0;              // the number of parts; 0: no index said it
    qint64 wholeBytes = -1;  // -1: no index said it
    QByteArray wholeMd5;     // empty: no index said it
    QMap<int, SplitPart> parts;

    // The names of the parts not found, in order; empty when all are there.
    QStringList missing() const;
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

    // Joins file's parts into target, a new file made under a temporary name
    // beside it and named target only when whole, synced, of the whole size
    // and MD5 the index gives. Never replaces anything at target. Memory
    // does not grow with the file's size. false with *error set.
    static bool join(const SplitFile &file, const QString &target, QString *error);

private:
    void scan(const DiscSource &disc);

    std::vector<std::unique_ptr<DiscSource>> m_discs;
    QList<SplitFile> m_files;
};
