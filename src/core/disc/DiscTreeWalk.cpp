/*
 * Turns the items of elements into trees of names and sizes. CaptureDiscTrees adds single files
 * and partly selected folders at once, but only notes whole folders, which one FolderWalk then
 * fills in together through TreeBuilder. The notes are two parallel lists, the paths to walk and
 * the nodes to fill, matched by index in beginPath. Each visitor call adds below the folder last
 * opened, so beginFolder and endFolder must come in pairs.
 */
#include "DiscTreeWalk.h"

#include "Elements.h"
#include "FileAttributes.h"
#include "FileNameCodec.h"
#include "FileSystem.h"
#include "FolderWalk.h"
#include "FolderWalkVisitor.h"

#include <QHash>
#include <QStringList>

#include <sys/stat.h>

namespace {

// Builds the trees below the top-level folder nodes as the walk reports them.
class TreeBuilder : public FolderWalkVisitor {
public:
    struct Target {
        DiscTree *tree;
        int top;
    };

    explicit TreeBuilder(std::vector<Target> targets) : m_targets(std::move(targets)) {}

    void beginPath(size_t index) override
    {
        m_tree = m_targets[index].tree;
        // Starts the stack afresh with the path's own top node, which already exists, so the walk
        // adds only what lies below it.
        m_open.assign(1, m_targets[index].top);
    }
    void beginFolder(const QByteArray &name) override { m_open.push_back(m_tree->add(m_open.back(), name, 0, true)); }
    void endFolder() override { m_open.pop_back(); }
    void file(const QByteArray &name, qint64 size) override { m_tree->add(m_open.back(), name, size, false); }

private:
    std::vector<Target> m_targets; // by measured path
    DiscTree *m_tree = nullptr;
    std::vector<int> m_open; // the folders from the path's top down to the one walked now
};

// A folder that holds only some of its files: those files, with the folders
// on their way, each at its current length (a file gone since counts 0).
void addSelected(DiscTree &tree, int top, const TItem &item)
{
    // Maps each relative folder path to its node so that files share it: "a/x/1" adds "a" and
    // "a/x", and "a/x/2" then finds both and adds only the file.
    QHash<QString, int> folders;
    const QByteArray base = EncodeFileName(item.Path) + '/';
    for (const QString &relative : item.Only->Files) {
        const QStringList names = relative.split(QLatin1Char('/'));
        int parent = top;
        QString below;
        for (qsizetype k = 0; k + 1 < names.size(); ++k) {
            below += (k == 0 ? QString() : QStringLiteral("/")) + names[k];
            auto known = folders.constFind(below);
            if (known == folders.constEnd())
                known = folders.insert(below, tree.add(parent, EncodeFileName(names[k]), 0, true));
            parent = *known;
        }
        struct stat st;
        const qint64 size = lstat((base + EncodeFileName(relative)).constData(), &st) == 0 ? qint64(st.st_size) : 0;
        tree.add(parent, EncodeFileName(names.last()), size, false);
    }
}

} // namespace

qint64 DiscFileSize(const TItem &item)
{
    // Zero is a valid measured size; only a negative value means that the item was never measured.
    if (item.Bytes >= 0)
        return item.Bytes;
    const auto entry = LookupEntry(item.Path);
    return entry ? entry->Size : 0;
}

std::vector<DiscTree> CaptureDiscTrees(const std::vector<const TElement *> &elements)
{
    // Sized once and not resized afterwards, because targets keeps pointers to its elements until
    // the walk is done.
    std::vector<DiscTree> trees(elements.size());
    std::vector<QString> folders;
    std::vector<TreeBuilder::Target> targets;
    for (size_t i = 0; i < elements.size(); ++i) {
        DiscTree &tree = trees[i];
        for (const TItem &item : elements[i]->Items) {
            if (item.Attributes == 0)
                continue;
            const QByteArray name = EncodeFileName(item.Name().toString());
            if ((item.Attributes & faDirectory) && item.Only) {
                addSelected(tree, tree.add(-1, name, 0, true), item);
                continue;
            }
            if (item.Attributes & faDirectory) {
                // The top node is added now, though its contents come later, so top-level nodes
                // follow the order of the items, which placementsOf relies on to pair them.
                targets.push_back({&tree, tree.add(-1, name, 0, true)});
                folders.push_back(item.Path);
                continue;
            }
            tree.add(-1, name, DiscFileSize(item), false);
        }
    }
    if (!folders.empty()) {
        TreeBuilder builder(std::move(targets));
        FolderWalk().measure(folders, builder);
    }
    return trees;
}

DiscTree CaptureDiscTree(const TElement &element)
{
    return std::move(CaptureDiscTrees({&element}).front());
}
