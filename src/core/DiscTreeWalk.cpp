/*
 * Builds a DiscTree from an element's items, taking file sizes from the item or the file system
 * and reading folders from disk recursively. Each folder is listed completely before its
 * subfolders are entered, and these are opened relative to the parent's descriptor, which
 * therefore stays open until they are done. What cannot be opened or looked up does not stop the
 * capture: a folder stays without children, and a vanished entry is left out.
 */
#include "DiscTreeWalk.h"

#include "Elements.h"
#include "FileAttributes.h"
#include "FileSystem.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace {

class TreeWalker {
public:
    explicit TreeWalker(DiscTree &tree) : m_tree(tree) {}

    // Reads the open folder fd (closed here) into the children of node.
    void readFolder(int fd, int node, int depth)
    {
        struct stat self;
        DIR *dir = fdopendir(fd);
        if (!dir) {
            // fdopendir takes over the descriptor only when it succeeds; from then on closedir
            // closes it, and closing it here as well would be a double close.
            close(fd);
            return;
        }
        if (fstat(fd, &self) != 0) {
            closedir(dir);
            return;
        }
        const std::pair<dev_t, ino_t> id{self.st_dev, self.st_ino};
        // m_branch holds the folders from the top down to this one, by device and inode. Meeting
        // one again means a loop, such as a bind mount of a parent, and ends the descent; the same
        // folder on a sibling branch is still read.
        for (const auto &open : m_branch)
            if (open == id) {
                closedir(dir);
                return;
            }
        m_branch.push_back(id);
        std::vector<std::pair<int, QByteArray>> subfolders;
        while (const dirent *e = readdir(dir)) {
            const char *name = e->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            // Saves a stat call where the file system reports the type; an entry of unknown type
            // goes on to fstatat.
            if (e->d_type == DT_DIR) {
                subfolders.emplace_back(m_tree.add(node, QByteArray(name), 0, true), QByteArray(name));
                continue;
            }
            struct stat st;
            // A symbolic link is recorded as itself, with its own size, and not as its target.
            if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // removed meanwhile
            if (S_ISDIR(st.st_mode))
                subfolders.emplace_back(m_tree.add(node, QByteArray(name), 0, true), QByteArray(name));
            else
                m_tree.add(node, QByteArray(name), st.st_size, false);
        }
        for (const auto &[child, name] : subfolders) {
            // O_NOFOLLOW keeps the walk from entering a link that has replaced the folder since it
            // was listed.
            const int sub = openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0)
                readFolder(sub, child, depth + 1);
        }
        m_branch.pop_back();
        closedir(dir);
    }

private:
    DiscTree &m_tree;
    std::vector<std::pair<dev_t, ino_t>> m_branch;
};

} // namespace

DiscTree CaptureDiscTree(const TElement &element)
{
    DiscTree tree;
    for (const TItem &item : element.Items) {
        if (item.Attributes == 0)
            continue;
        const QByteArray name = QFile::encodeName(item.Name);
        if (!(item.Attributes & faDirectory)) {
            qint64 size = item.Bytes;
            // A negative size makes the file system the source; when the entry is not found, the
            // file counts as 0 bytes.
            if (size < 0) {
                const auto entry = LookupEntry(item.Path);
                size = entry ? entry->Size : 0;
            }
            tree.add(-1, name, size, false);
            continue;
        }
        const int top = tree.add(-1, name, 0, true);
        // Without O_NOFOLLOW, unlike in the walk below it, so an item that is a link to a folder
        // is read through.
        const int fd = open(QFile::encodeName(item.Path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
            TreeWalker(tree).readFolder(fd, top, 0);
    }
    return tree;
}
