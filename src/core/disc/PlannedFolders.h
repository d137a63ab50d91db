// The folders of a plan as they were when it was made: every file below each
// folder path of the list, by name and size. A disk written later that no
// longer matches its plan names the file that was removed, added or changed
// since, not only the folder it was in.
#pragma once

#include "DiscTree.h"

#include <QHash>
#include <QString>

#include <memory>

class CapturedTrees;
class TElements;

// One folder path of the plan: its node in the tree captured for it.
struct TPlannedFolder {
    std::shared_ptr<const DiscTree> Tree;
    int Node = -1;

    bool isNull() const { return !Tree; }
};

class PlannedFolders {
public:
    // Takes the captured trees of the list's elements that hold a folder
    // path out of contents (elements of files only are left there).
    static std::shared_ptr<const PlannedFolders> take(const TElements &list, CapturedTrees &contents);

    // The folder path as planned; null when it was not captured.
    TPlannedFolder find(const QString &path) const { return m_byPath.value(path); }

private:
    QHash<QString, TPlannedFolder> m_byPath;
};
