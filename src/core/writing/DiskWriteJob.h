// Writes the disks of a finished run as images, folders or burn lists: the
// engine behind File > "Write disks..." and `tessapart-cli --write`.
//
// run() does the whole job on the thread that calls it: a worker thread for
// the window (the signals then arrive queued), the main thread for the
// command line. cancel() may be called from any thread; the job answers
// within one block of 1 MiB, removes the disk it was writing and reports the
// disks not begun as cancelled. Finished disks stay.
//
// Per disk: an existing target (image, folder or list, or its manifests) is
// replaced only when the overwrite question says yes (no question set: never),
// and a device, FIFO or socket at a target's name never; the contents are
// read from the file system and must still have their measured sizes. Every
// file of the disk is made new under its temporary name (WriteTemporary.h):
// the image (read back and compared when options.verify), folder or list,
// then disk01.md5 (md5sum -c format, relative to the disk's root) and
// disk01-index.txt (original path -> path on the disk). Only when all of them
// are whole do they get their names; with options.discIndex an image or folder
// carries the set's indexes inside (DiscIndex.h), the disc's own MD5s then
// read from the originals before the image is made; a link at a name is then replaced
// itself, never written through. On failure or cancel what the job made for
// the disk is removed, and nothing else. Originals are only read, each once.
#pragma once

#include "DiscIndex.h"
#include "DiskManifest.h"
#include "DiskPlan.h"
#include "DiskWriteControl.h"
#include "DiskWriteTypes.h"
#include "WholeFileDigests.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QObject>

#include <functional>

struct DiskFile;

class DiskWriteJob : public QObject {
    Q_OBJECT
public:
    // Asked on the job's thread with the path that exists; true replaces it.
    using OverwriteQuestion = std::function<bool(const QString &path)>;

    DiskWriteJob(QList<DiskPlan> disks, DiskWriteOptions options, QObject *parent = nullptr);

    void setOverwriteQuestion(OverwriteQuestion question) { m_question = std::move(question); }

    // Called on the job's thread for each disk that ends Verified or Written
    // (its files and MD5s in result.files), before diskFinished: the archive
    // records the disc here, in the step that marks it verified. A non-empty
    // answer (the reason it could not be recorded) becomes the result's
    // message; the disk stays as written.
    using DiskRecorder = std::function<QString(const DiskWriteResult &result)>;
    void setRecorder(DiskRecorder recorder) { m_recorder = std::move(recorder); }

    // Each image written gets the MD5 of its whole bytes (result.imageMd5),
    // hashed as it is written: parity images record it without reading the
    // image again for it.
    void setHashImages(bool on) { m_hashImages = on; }
    // With options.discIndex: the indexes of discs of the set this job does
    // not write (kept from an earlier run); each disc written carries those
    // of lower numbers.
    void setKeptIndexes(QList<DiscIndexDisc> kept) { m_setIndexes = std::move(kept); }

    // One result per disk, in the order of the disks given.
    QList<DiskWriteResult> run();

    void cancel() { m_control.cancel(); }

    // What a job with options makes for the disk of that number, in
    // options.targetFolder: the disk itself (image, folder or list), then its
    // checksum list and its index.
    static QStringList targetsOf(const DiskWriteOptions &options, int diskNumber);

signals:
    // At most every 100 ms while a disk is written or verified, and at the
    // start and end of each disk.
    void progress(const DiskWriteProgress &progress);
    void diskFinished(const DiskWriteResult &result);

private:
    DiskWriteResult writeDisk(const DiskPlan &disk);
    bool writeImage(const DiskPlan &disk, const QList<DiskFile> &files, DiskWriteResult &result);
    bool writeFolder(const DiskPlan &disk, const QList<DiskFile> &files, DiskWriteResult &result);
    bool writeList(const DiskPlan &disk, const QList<DiskFile> &files, DiskWriteResult &result);
    bool stageFile(const QString &temporary, const QByteArray &bytes, DiskWriteResult &result);
    bool stageManifests(const DiskPlan &disk, const QList<DiskFile> &files, const QHash<QString, QByteArray> &md5s,
                        DiskWriteResult &result);
    bool commitStaged(DiskWriteResult &result);
    void discardStaged();
    static DiskManifest manifestOf(const DiskPlan &disk, const QList<DiskFile> &files,
                                   const QHash<QString, QByteArray> &md5s, const QHash<QString, QByteArray> &wholeMd5s);
    static qint64 manifestBytes(const DiskPlan &disk, const QList<DiskFile> &files);
    void emitProgress();
    // With options.discIndex: the disc's own index and those of the discs
    // of its set finished before it in this job, as files of the disk.
    QList<DiskFile> indexFiles(const DiscIndexDisc &own) const;
    DiscIndexDisc ownIndex(const DiskPlan &disk, const QList<DiskFile> &files,
                           const QHash<QString, QByteArray> &md5s) const;
    bool writeIndexIntoFolder(const QString &folder, const DiscIndexDisc &own, DiskWriteResult &result);

    // A file of the disk being written: made under temporary, named target
    // once the disk is whole.
    struct Staged {
        QString temporary;
        QString target;
        bool folder = false;
    };

    QList<DiskPlan> m_disks;
    DiskWriteOptions m_options;
    bool m_hashImages = false;
    OverwriteQuestion m_question;
    DiskRecorder m_recorder;
    DiskWriteControl m_control;
    DiskWriteProgress m_progress;
    QList<Staged> m_staged;  // of the disk being written: the disk, its checksums, its index
    QSet<QString> m_made;    // temporary names this job made and has not renamed yet
    WholeFileDigests m_wholeMd5s{m_control}; // of the files split across disks
    QList<DiscIndexDisc> m_setIndexes; // with options.discIndex: the discs kept or finished so far
};
