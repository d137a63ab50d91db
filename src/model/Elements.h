// The element list: the data every command of the program works on.
//
// An element is one row of the main table: a single file or folder, or a group
// of paths that must end up on the same disk. The list owns its elements; each
// element owns its paths. The disk table (`Disks`) is derived from the
// elements' disk numbers by CalcDisks and holds non-owning pointers that are
// valid only until the membership of the list changes.
//
// Nothing in here shows a message. Indices outside the list are ignored and
// queries answer none (nullptr), -1 or 0. File errors are thrown as TFileError.
#pragma once

#include "ItemFiles.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class FolderLookups; // lookups of many paths in a row (FolderLookups.h)
class MeasureProgress; // progress and cancelling of a measure (MeasureProgress.h)
struct TEntry; // one directory entry as the file system reports it (FileSystem.h)
class CandidateIndex; // the unplaced elements of a collating run (CandidateIndex.h)
class CollatingRun; // one run of a collating method (CollatingRun.h)
class PathIndex; // every item path of a list, kept valid by the list (PathIndex.h)
struct PathsGeneration; // the change count a list shares with its elements (PathIndex.h)

// One path inside an element.
struct TItem {
    TItem() = default;
    // In the order of the fields; name as SetName takes it.
    TItem(QString path, const QString &name = {}, qint64 bytes = -1, quint32 attributes = 0, qint64 foundBytes = -1,
          std::shared_ptr<const TItemFiles> only = {});

    QString Path;         // the full path as given (trimmed)
    qint64 Bytes = -1;    // size of the file or of the folder's contents; -1 = not measured
    quint32 Attributes = 0; // attribute bits (FileAttributes.h); 0 = not found at the last lookup
    qint64 FoundBytes = -1; // the length the last lookup found for a non-folder; -1 for a folder or nothing found
    // A folder that holds only these files below it (and the folders on
    // their way); null: everything below it.
    std::shared_ptr<const TItemFiles> Only;

    // The entry's name as stored on disk, or the last path component when not
    // found. Most names are what follows the last "/" of Path, and then no
    // second text is kept: the name is read out of the path.
    QStringView Name() const;
    // An empty name or the one Path ends in stores nothing.
    void SetName(const QString &name);
    // True when the name is not the one Path ends in (a part's "NAME.001").
    bool HasOwnName() const { return !m_ownName.isEmpty(); }

private:
    QString m_ownName; // a name Path does not end in; empty otherwise
};

// Where measuring takes a file's length from: a new lookup, or the one made
// when the path was last looked up (reading a list, adding, Refresh), which
// saves a file-system call per file where the lookup was just made. Folders
// are walked and paths not found looked up again either way.
enum class TFileLengths : quint8 { LookUpAgain, FromLastLookup };

// A path of an element that the list file cannot carry (Element is its index).
struct TListFileLoss {
    int Element = -1;
    QString Path;
};

// Sort modes of TElements::Sort; SortMode remembers the last one applied.
enum TSortMode : quint8 {
    smNone = 0,
    smNameAsc = 1,
    smNameDesc = 2,
    smSizeDesc = 3,
    smSizeAsc = 4,
    smDiskAsc = 5,
    smDiskDesc = 6,
};

// Disk numbers that mean "on no disk".
constexpr int DiskNotPlaced = 0;
constexpr int DiskOversized = -2;
constexpr int DiskEmpty = -3;

// A part of a file too large for one disk, cut by planning (FileSplit.h):
// Length bytes of the file from Offset. Of is 0 for an element that is no
// part. The part's item holds the file's path, its name on the disk
// ("NAME.001") and Length as its bytes.
struct TFilePart {
    int Number = 0;        // 1 and up
    int Of = 0;            // the number of parts of the file
    qint64 Offset = 0;
    qint64 WholeBytes = 0; // the whole file's size
    QString WholeName;     // the file's own name (the item's name before the cut)

    bool isPart() const { return Of > 0; }
};

class TElement {
public:
    std::vector<TItem> Items;
    bool Deleted = false;
    qint64 Bytes = -1;
    // The first folder, at or below the paths in their order, that could not
    // be read in full at the last measure (what is in it counted 0); empty
    // when everything was read or nothing measured.
    QString Unreadable;
    bool Missing = false;
    bool Expanded = false;
    bool Checked = true;
    int DiskNo = 0;
    bool IsSelected = false; // set at creation only; Clear leaves it alone
    // Sorting by size orders elements of equal Bytes by this too, before their
    // names (larger first when larger Bytes come first). 0 except while a
    // plan for a medium runs on costs: then Bytes is the element's cost on
    // the disc and this its data, so equal costs put more data first.
    qint64 SizeTie = 0;
    TFilePart Part;

    int ItemCount() const { return int(Items.size()); }

    void Clear();
    TItem *GetItem(int i);
    const TItem *GetItem(int i) const;
    void SetItemCount(int n);
    QString GetPaths() const;
    void SetPaths(const QString &text);
    // The same for paths already split: each is trimmed and looked up.
    void SetPathList(const QStringList &paths);
    // The same with the lookups of paths read in a row (a list file).
    void SetPathList(const QStringList &paths, FolderLookups &lookups);
    // One path, whole: never split at ";" nor trimmed (a name may hold both),
    // looked up.
    void SetPath(const QString &path);
    // The same for several paths (a group), each whole.
    void SetWholePaths(const QStringList &paths);
    void SetFromEntry(const QString &path, const TEntry &entry);
    QString GetFullName() const;
    QString GetShortName() const;
    int IndexOf(const QString &path) const;

    // File-system side (measuring and re-reading).
    void CalcSize(TFileLengths lengths = TFileLengths::LookUpAgain);
    void Refresh();
    bool RemoveMissingItems();
    bool RemoveEmptyItems();

private:
    friend class PathIndex;
    void setPieces(const QList<QStringView> &pieces, FolderLookups *lookups = nullptr);
    void lookUp(TItem &item, const QString &path, FolderLookups *lookups = nullptr);
    // Tells the list holding this element (if any) that its paths may change.
    void pathsChanged();
    std::shared_ptr<PathsGeneration> m_listPaths; // set by the list's PathIndex
};

// One entry of the disk table: a real disk (Number >= 1) or one of the four
// buckets for elements on no disk (Number 0).
struct TDisk {
    int Number = 0;
    qint64 UsedBytes = 0;
    float Fill = 0.0f;               // UsedBytes / DiskCapacity; 0 when the capacity is 0
    std::vector<TElement *> Members; // not owned; list order at the last CalcDisks
};

// Called by a collating run after every disk it fills, on the run's thread,
// with the disks the run has made so far (fixed disks not counted) and the
// bytes of the elements still to place. Returning false cancels the run: the
// list is left as it was before the run (order, disk numbers, flags) and the
// disk table is rebuilt from it.
using CollateProgress = std::function<bool(int disksMade, qint64 bytesLeft)>;

// Called by a list file load every few hundred lines, on the loading thread,
// with the elements made so far and the lines of the file. Returning false
// stops the load and keeps the list as it was.
using ListLoadProgress = std::function<bool(qint64 done, qint64 total)>;

class TElements {
public:
    TElements();
    ~TElements();
    TElements(const TElements &) = delete;
    TElements &operator=(const TElements &) = delete;

    qint64 TotalBytes = 0;
    qint64 DiskCapacity = 0;
    int UsedDiskCount = 0;
    int Current = -1;
    int Anchor = 0;
    std::vector<std::unique_ptr<TElement>> Items;
    quint8 SortMode = smNone;
    bool Stale = true;
    bool Distributable = false;
    bool CtrlKeepsCurrent = true;
    std::vector<TDisk> Disks;

    int Count() const { return int(Items.size()); }

    void Clear();
    void SetCount(int n);
    TElement *GetElement(int i) const;
    TElement *GetCurrent() const;
    qint64 GetCurrentBytes() const;
    int GetSelectedCount() const;
    qint64 GetSelectedBytes() const;
    // A line of text as the list file holds it: split at ";" into the paths
    // of one element (a group), each trimmed.
    void Add(const QString &path);
    // One path, whole, as the command line and a drop name it: never split
    // at ";" nor trimmed. Nothing when it is empty or already in the list.
    void AddPath(const QString &path);
    void DeleteRange(int first, int last);
    bool Pack();
    bool DeleteSelected();
    void SetCurrent(int i);

    // Keyboard and mouse selection; the modifier state is passed in as it is
    // held at the moment of the event.
    void ClickSelect(int i, bool ctrl, bool shift);
    void MoveNext(bool shift);
    void MovePrior(bool shift);
    void MoveFirst(bool shift);
    void MoveLast(bool shift);
    void SelectNone();
    void SelectAll();
    void InvertSelection();
    void ToggleCheck(int i, bool applyToSelection);
    bool SetChecked(bool value, bool onlySelected);
    void Sort(int mode);

    // Measuring and re-reading the file system.
    void CalcSizes();
    // The same with progress and cancelling, meant for a worker thread while
    // nothing else touches the list: false when cancelled, and then the list
    // is exactly as it was.
    bool CalcSizes(MeasureProgress *progress);
    void RefreshAll();
    bool RemoveMissing();
    bool RemoveEmpty();
    void AddFromFolder(const QString &folder);
    // AddPath for every path and AddFromFolder, with progress (paths or
    // entries done of all) and stopping, meant for a worker thread while
    // nothing else touches the list: false when stopped, and then the list is
    // exactly as it was.
    bool AddPaths(const QStringList &paths, const ListLoadProgress &progress);
    bool AddFromFolder(const QString &folder, const ListLoadProgress &progress);

    // The element list file. Both throw TFileError; a failed load keeps the list.
    void SaveToFile(const QString &fileName) const;
    void LoadFromFile(const QString &fileName);
    // The same with progress and stopping, meant for a worker thread while
    // nothing else touches the list: false when stopped, the list unchanged.
    bool LoadFromFile(const QString &fileName, const ListLoadProgress &progress);
    // Every path the list file would not give back as it is, in list order:
    // a name with a line break or with blanks at either end, a name with ";"
    // that reading would split (ListFile.cpp says how such names are read),
    // and a separator at the end of an element's last path, which reading
    // drops. Looks such paths up in the file system. Empty when saving is safe.
    std::vector<TListFileLoss> ListFileLosses() const;

    // Grouping.
    bool GroupSelected();
    bool UngroupSelected();

    // Disk table and collating.
    void CalcDisks();
    TDisk *GetDisk(int i);
    const TDisk *GetDisk(int i) const;
    TDisk *GetOversized();
    void ResetDisks(bool onlyChecked);
    // The collating methods. maxDisks is the most disks in use at the end,
    // fixed disks included; 0 or less means no limit. Each returns false when
    // progress cancelled the run. They read only the elements' Bytes, Checked
    // and DiskNo and DiskCapacity.
    bool CollateStandard(int maxDisks, const CollateProgress &progress = {});
    bool CollateFast(int maxDisks, const CollateProgress &progress = {});
    // Keep order: the list's own order, a new disk whenever the next element
    // does not fit on the current one.
    bool CollateOrdered(int maxDisks, const CollateProgress &progress = {});

private:
    // Add (a line, split and trimmed) and AddPath (whole): a new element for
    // path unless the list holds it already.
    void addNew(const QString &path, bool whole);
    void SplitGroup(int i);
    qint64 FillFrom(int start, int diskNo, qint64 capacity);

    // Collating: the steps both methods share before the first disk is made.
    // Returns the position of the first element to distribute, or -1 when the
    // run ends there.
    int beginCollating(int maxDisks);
    friend class CollatingRun;
    CandidateIndex *m_candidates = nullptr; // bound by a CollatingRun while it distributes
    // Lookups of Add and AddFromFolder; kept valid by the list (PathIndex.h).
    std::unique_ptr<PathIndex> m_pathIndex;
};
