/*
 * Finds the parity images in a folder, groups them by set ID and repairs one set after another.
 * For each set a SetRepair takes description and checksums from a parity image, opens a shard for
 * each image it can use, scans them all and rebuilds the damaged ones into temporary files, which
 * then replace the images. The order matters: openShards fills the per-shard vectors that the
 * scan, the choice of targets and the placing rely on. Shard indices are shared by these vectors,
 * the set's shards and the report's images.
 */
#include "ParityFolderRepair.h"

#include "ParityFiles.h"
#include "ParityImage.h"
#include "ParityRepair.h"

#include "DiskWriteControl.h"
#include "WriteText.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <optional>

namespace {

enum class FileKind { Absent, Regular, Other };

// Does not follow links, so a link to a regular file is Other. A failed lstat, for whatever
// reason, counts as Absent.
FileKind kindOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return FileKind::Absent;
    return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
}

// The volume ID of an ISO 9660 image, trimmed; nullopt when the file holds
// no readable primary volume descriptor.
std::optional<QString> volumeIdOf(const QString &path)
{
    QFile file(path);
    // ISO 9660 keeps its volume descriptors from sector 16 on, at byte 32768; the first 72 bytes
    // reach to the end of the volume ID.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(16 * 2048))
        return std::nullopt;
    const QByteArray pvd = file.read(72);
    // Type 1 is the primary descriptor, and "CD001" is the standard's identifier.
    if (pvd.size() < 72 || pvd.at(0) != 1 || pvd.mid(1, 5) != "CD001")
        return std::nullopt;
    return QString::fromLatin1(pvd.mid(40, 32)).trimmed();
}

// A parity image that could be read, with what its own directory and description say.
struct Candidate {
    QString path;
    ParityImage::Contents contents;
};

// Repairs one set. The candidates and the progress function are held by reference, so they must
// outlive the object; run fills the other members.
class SetRepair {
public:
    SetRepair(const QString &folder, const QList<Candidate> &candidates, const ParityFolderRepair::Progress &progress)
        : m_folder(folder), m_candidates(candidates), m_progress(progress)
    {
    }

    ParityFolderRepair::Set run(QStringList *notes, bool *cancelled);

private:
    bool openShards(ParityFolderRepair::Set &report);
    void rebuild(ParityFolderRepair::Set &report, const std::vector<int> &targets, bool *cancelled);
    ParityProgress stepProgress(const QString &what) const
    {
        // Without a progress function the step simply goes on.
        return [this, what](qint64 done, qint64 total) { return !m_progress || m_progress(what, done, total); };
    }

    QString m_folder;
    const QList<Candidate> &m_candidates;
    const ParityFolderRepair::Progress &m_progress;
    ParitySet m_set;
    // One entry per shard of the set. It stays default-constructed when the image is absent,
    // foreign or, for a parity image, not among the candidates.
    std::vector<ShardFile> m_shards;
    std::vector<bool> m_foreign;   // a file of another kind under the image's name
    std::vector<bool> m_existed;   // a file of the image's name was there
    std::vector<bool> m_rewrap;    // a parity image whose shard is good but not the rest
};

// Checks the whole set first and rebuilds afterwards, so a set with nothing to repair is only
// read. *cancelled is set when a progress call stopped either step.
ParityFolderRepair::Set SetRepair::run(QStringList *notes, bool *cancelled)
{
    ParityFolderRepair::Set report;
    // The description and checksums from the first parity image that holds
    // them whole.
    const Candidate *source = nullptr;
    for (const Candidate &c : m_candidates)
        if (c.contents.checksumsIntact) {
            source = &c;
            break;
        }
    // The list is never empty: run in ParityFolderRepair creates a set's entry only to append a
    // candidate to it. This description serves for the report even when no checksums survived.
    const ParitySet &any = m_candidates.first().contents.set;
    report.id = any.id;
    report.label = any.label;
    report.dataCount = any.dataCount;
    report.parityCount = any.parityCount;
    // Without checksums no sector can be judged good or bad, so every image is reported as not
    // rebuilt and none is touched.
    if (!source) {
        notes->append(writeText("RepairChecksumsLost", {any.id, any.label}));
        for (const ParityShardInfo &s : any.shards)
            report.images.append({s.name, s.parity, false, 0, ParityFolderRepair::Outcome::NotRebuilt, 0, QString(),
                                  writeText("RepairNotChecked")});
        return report;
    }
    m_set = source->contents.set;
    for (const ParityShardInfo &s : m_set.shards) {
        ParityFolderRepair::Image image;
        image.name = s.name;
        image.parity = s.parity;
        image.path = QDir(m_folder).filePath(s.name);
        report.images.append(image);
    }
    openShards(report);

    const ParityRepair repair(m_set, m_shards);
    const auto states = repair.scan(stepProgress(writeText("RepairStepChecking", {report.label})));
    // scan gives one state per shard, so an empty result is taken as cancellation.
    if (states.empty()) {
        *cancelled = true;
        return report;
    }
    std::vector<int> targets;
    for (int i = 0; i < m_set.shardCount(); ++i) {
        ParityFolderRepair::Image &image = report.images[i];
        image.missing = states[size_t(i)].missing;
        image.damagedSectors = states[size_t(i)].badSectors;
        // A parity image whose shard is good is still a target when its description, checksums or
        // structures are not: the image is then made again around a shard rebuilt from the set.
        if (states[size_t(i)].damaged() || m_rewrap[size_t(i)])
            targets.push_back(i);
    }
    if (!targets.empty())
        rebuild(report, targets, cancelled);
    return report;
}

// Decides for each image name whether the file there may serve as a source and may later be
// replaced. Foreign files get their message here and no open shard, so their content never enters
// the calculation.
bool SetRepair::openShards(ParityFolderRepair::Set &report)
{
    const int count = m_set.shardCount();
    m_shards.clear();
    m_shards.resize(size_t(count));
    m_foreign.assign(size_t(count), false);
    m_existed.assign(size_t(count), false);
    m_rewrap.assign(size_t(count), false);
    for (int i = 0; i < count; ++i) {
        const ParityShardInfo &info = m_set.shards[i];
        ParityFolderRepair::Image &image = report.images[i];
        const QString path = image.path;
        const FileKind kind = kindOf(path);
        m_existed[size_t(i)] = kind != FileKind::Absent;
        if (kind == FileKind::Absent)
            continue;
        if (kind == FileKind::Other) {
            m_foreign[size_t(i)] = true;
            image.message = QStringLiteral("\"%1\" is not a regular file: left as it is").arg(path);
            continue;
        }
        const std::optional<QString> volume = volumeIdOf(path);
        // An unreadable or blank volume ID is no proof of another image: a file damaged in its
        // first sectors must stay usable for its remaining good ones.
        if (volume && !volume->isEmpty() && *volume != info.volumeId) {
            m_foreign[size_t(i)] = true;
            image.message = QStringLiteral("\"%1\" has the volume ID %2, not %3: left as it is").arg(path, *volume, info.volumeId);
            continue;
        }
        QString error;
        if (!info.parity) {
            m_shards[size_t(i)] = ShardFile::open(path, &error);
            continue;
        }
        // A parity image: its shard where its own directory says.
        const Candidate *found = nullptr;
        // Both paths come from filePath on the same folder, so comparing the strings is enough.
        for (const Candidate &c : m_candidates)
            if (c.path == path)
                found = &c;
        if (!found) {
            // Unreadable as a parity image: lost, and rebuilt in its place.
            continue;
        }
        // self is the shard index recorded inside the image. If the image named for shard 4 says
        // it is shard 5, it was renamed or swapped and must not be overwritten.
        if (found->contents.self != i) {
            m_foreign[size_t(i)] = true;
            image.message = QStringLiteral("\"%1\" is another parity image of the set: left as it is").arg(path);
            continue;
        }
        m_shards[size_t(i)] = ShardFile::open(path, found->contents.shardPieces, &error);
        // The rest of the image (description, checksums, its structures) is
        // checked as a whole by its session MD5.
        m_rewrap[size_t(i)] = !found->contents.checksumsIntact || found->contents.set.toJson(i) != m_set.toJson(i)
                              || !ParityImage::sessionIntact(path, &error);
    }
    return true;
}

// Rebuilds all targets in one pass, each into its own temporary file, and then places them one by
// one. targets, fds, temps, outcome.md5s and outcome.lostSectors share one index: with targets {1,
// 4}, entry 1 of each belongs to shard 4.
void SetRepair::rebuild(ParityFolderRepair::Set &report, const std::vector<int> &targets, bool *cancelled)
{
    std::vector<int> fds;
    QStringList temps;
    QString error;
    for (int i : targets) {
        QString temp;
        const int fd = ParityFiles::createTemporary(m_folder, m_set.shards[i].name, &temp, &error);
        if (fd < 0) {
            // One missing temporary file stops the whole rebuild: the descriptors and files made
            // so far are given up and all targets get the same error.
            for (int open : fds)
                ::close(open);
            for (const QString &t : temps)
                ParityFiles::remove(t);
            for (int t : targets) {
                report.images[t].outcome = ParityFolderRepair::Outcome::NotRebuilt;
                report.images[t].message = error;
            }
            return;
        }
        fds.push_back(fd);
        temps.append(temp);
    }
    ParityRepair::Outcome outcome;
    const ParityRepair repair(m_set, m_shards);
    const bool done = repair.rebuild(targets, fds, &outcome, &error,
                                     stepProgress(writeText("RepairStepRebuilding", {report.label})));
    // Runs after a failed rebuild too, because finish is what closes the descriptors. The first
    // error is kept, and a later one does not replace it.
    for (size_t t = 0; t < targets.size(); ++t) {
        QString finishError;
        if (!ParityFiles::finish(fds[t], temps[int(t)], &finishError) && error.isEmpty())
            error = finishError;
    }
    // An unfinished rebuild without an error text means that progress cancelled it. Nothing has
    // been renamed yet, so removing the temporary files leaves the folder's images as they were.
    if (!done || !error.isEmpty()) {
        *cancelled = error.isEmpty();
        for (const QString &t : temps)
            ParityFiles::remove(t);
        for (int t : targets) {
            report.images[t].outcome = ParityFolderRepair::Outcome::NotRebuilt;
            report.images[t].message = *cancelled ? QStringLiteral("cancelled") : error;
        }
        return;
    }
    report.lossCount = outcome.lossCount;
    for (const ParityRepair::Loss &loss : outcome.losses) {
        // The repair knows shards by index; the report names the images instead.
        ParityFolderRepair::Loss named{loss.firstSector, loss.sectors, {}};
        for (int i : loss.shards)
            named.images.append(m_set.shards[i].name);
        report.losses.append(named);
    }

    for (size_t t = 0; t < targets.size(); ++t) {
        const int i = targets[t];
        ParityFolderRepair::Image &image = report.images[i];
        const ParityShardInfo &info = m_set.shards[i];
        const QString temp = temps[int(t)];
        image.lostSectors = outcome.lostSectors[t];
        const bool complete = image.lostSectors == 0;
        // The recorded MD5 covers the complete shard, so it can only be compared when no sector
        // was lost. On a mismatch the existing file keeps its place.
        if (complete && outcome.md5s[t] != info.md5) {
            image.outcome = ParityFolderRepair::Outcome::NotRebuilt;
            image.message = writeText("RepairMd5Mismatch");
            ParityFiles::remove(temp);
            continue;
        }
        // The message from openShards stays and tells the user why the file was not replaced.
        if (m_foreign[size_t(i)]) {
            image.outcome = ParityFolderRepair::Outcome::NotRebuilt;
            ParityFiles::remove(temp);
            continue;
        }
        QString placeError;
        bool placed = false;
        // For a parity image the temporary file holds the bare shard, which ParityImage::write
        // wraps into a new image; it is removed whether that worked or not. A data image is the
        // temporary file itself, so a rename is enough.
        if (info.parity) {
            if (complete) {
                DiskWriteControl control;
                placed = ParityImage::write(m_set, i, temp, image.path, true, control, &placeError);
            } else {
                // A parity shard with gaps is not wrapped, and the image already under that name
                // is left there.
                placeError = writeText("RepairParityLost", {QString::number(m_set.parityCount)});
            }
            ParityFiles::remove(temp);
        } else {
            // What could not be rebuilt keeps the damaged file's bytes, so a
            // damaged image only gains; a missing one rebuilt in part gets
            // another name, so that it is never taken for the image.
            if (!complete && !m_existed[size_t(i)])
                image.path += QStringLiteral(".incomplete");
            // With replace, a regular file left under the same name, such as an earlier
            // ".incomplete" one, is overwritten. After a successful rename the temporary name is
            // gone, so removal is needed only on failure.
            placed = ParityFiles::place(temp, image.path, true, &placeError);
            if (!placed)
                ParityFiles::remove(temp);
        }
        if (!placed) {
            image.outcome = ParityFolderRepair::Outcome::NotRebuilt;
            image.message = placeError;
        } else {
            image.outcome = complete ? ParityFolderRepair::Outcome::Rebuilt : ParityFolderRepair::Outcome::PartlyRebuilt;
        }
    }
}

} // namespace

bool ParityFolderRepair::Set::whole() const
{
    // Partly rebuilt counts as not whole, even though a file was written.
    for (const Image &image : images)
        if (image.outcome != Outcome::Whole && image.outcome != Outcome::Rebuilt)
            return false;
    return true;
}

bool ParityFolderRepair::Report::whole() const
{
    // A folder without a set is not reported as whole, since nothing was checked.
    if (cancelled || sets.isEmpty())
        return false;
    for (const Set &set : sets)
        if (!set.whole())
            return false;
    return true;
}

ParityFolderRepair::Report ParityFolderRepair::run(const QString &folder, const Progress &progress)
{
    Report report;
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.iso"), QStringLiteral("*.ISO")},
                                            QDir::Files | QDir::NoSymLinks, QDir::Name);
    // The parity images found, by set, in the order of their names.
    std::map<QString, QList<Candidate>> bySet;
    // The map sorts by ID; this list keeps the sets in the order in which their first image was
    // found.
    QStringList order;
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        if (kindOf(path) != FileKind::Regular)
            continue;
        // Reading has no known total yet, so both counts are 0.
        if (progress && !progress(writeText("RepairStepReading", {name}), 0, 0)) {
            report.cancelled = true;
            return report;
        }
        QString error;
        auto contents = ParityImage::read(path, &error);
        if (!contents)
            continue; // a data image, or a parity image too damaged to read
        const QString id = contents->set.id;
        if (!bySet.count(id))
            order.append(id);
        bySet[id].append({path, std::move(*contents)});
    }
    if (order.isEmpty())
        report.notes.append(writeText("RepairNoParityImage", {folder}));
    for (const QString &id : order) {
        bool cancelled = false;
        SetRepair repair(folder, bySet[id], progress);
        // The report is added even when the set was cancelled, so that what was done up to then is
        // still shown.
        report.sets.append(repair.run(&report.notes, &cancelled));
        if (cancelled) {
            report.cancelled = true;
            break;
        }
    }
    return report;
}
