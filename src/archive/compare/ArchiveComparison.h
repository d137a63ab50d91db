// "Archive what's new": every file below a list's elements compared with what
// the catalog's discs hold safely (Catalog::holdings), by original path, size
// and modification time, or by content (MD5; every file whose size some disc
// holds is read). A file a disc holds as it is now is unchanged and needs no
// new disc; a file no disc holds at its path is new, one held in another
// state changed. By content, a file held under another path (moved or
// renamed) is unchanged too. Links inside folders are never catalogued, so
// they always count as new (or changed, where a file was).
//
// What the catalog knows below the elements is loaded in one query (by
// content, all of it: a file may come from anywhere) and compared in memory
// while the folders are walked once.
#pragma once

#include "ArchiveNews.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class Catalog;
class MeasureProgress;
class TElements;
struct TItemFiles;

enum class ArchiveCompare { PathSizeTime, Content };

// What one item of the list is to hold.
struct ItemVerdict {
    enum class Kind {
        Whole,   // nothing of it is held: as it is (new, changed, or not found)
        Nothing, // every file of it is held unchanged
        Some,    // a folder of which only files holds the new and changed
    };
    int element = 0; // index in the list
    int item = 0;    // index in the element
    Kind kind = Kind::Whole;
    std::shared_ptr<const TItemFiles> files; // Some: the files, relative to the item
};

struct ArchiveComparisonResult {
    ArchiveNews news;
    std::vector<ItemVerdict> verdicts; // one per item of the list, in list order
    bool cancelled = false;
};

class ArchiveComparison {
public:
    // Throws CatalogError when the catalog cannot be read.
    static ArchiveComparisonResult compare(const Catalog &catalog, const TElements &list, ArchiveCompare by,
                                           MeasureProgress *progress = nullptr);
};
