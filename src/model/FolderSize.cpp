// The folder walk behind GetFolderSize: one open descriptor per level of the
// current branch, names resolved relative to it (openat/fstatat), directory
// records read in large batches (getdents64). Only files are stat'ed; the
// kind of an entry comes from the directory record where the file system
// provides it.
#include "FileSystem.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

class FolderWalker {
public:
    qint64 sizeOf(int fd, int depth)
    {
        struct stat self;
        if (fstat(fd, &self) != 0)
            return 0;
        const std::pair<dev_t, ino_t> id{self.st_dev, self.st_ino};
        for (const auto &open : m_branch)
            if (open == id)
                return 0; // the same folder again, reached through a mount inside itself
        m_branch.push_back(id);

        qint64 sum = 0;
        std::vector<std::string> subfolders;
        for (;;) {
            const ssize_t got = getdents64(fd, m_buffer.data(), m_buffer.size());
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto *record = reinterpret_cast<const dirent64 *>(m_buffer.data() + at);
                at += record->d_reclen;
                const char *name = record->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                if (record->d_type == DT_DIR) {
                    subfolders.emplace_back(name);
                    continue;
                }
                struct stat st;
                if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue; // removed meanwhile
                if (S_ISDIR(st.st_mode))
                    subfolders.emplace_back(name);
                else
                    sum += st.st_size;
            }
        }

        for (const std::string &name : subfolders)
            sum += sizeOfSubfolder(fd, name.c_str(), depth + 1);
        m_branch.pop_back();
        return sum;
    }

private:
    qint64 sizeOfSubfolder(int parent, const char *name, int depth)
    {
        if (depth > FolderSizeMaxDepth)
            return 0;
        const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // Replaced by a file or a link since the folder was read: count what is there now.
            struct stat st;
            if ((errno == ENOTDIR || errno == ELOOP)
                && fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
                return st.st_size;
            return 0;
        }
        const qint64 sum = sizeOf(fd, depth);
        close(fd);
        return sum;
    }

    std::vector<char> m_buffer = std::vector<char>(256 * 1024);
    std::vector<std::pair<dev_t, ino_t>> m_branch;
};

} // namespace

qint64 GetFolderSize(const QString &path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return 0;
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    FolderWalker walker;
    const qint64 sum = walker.sizeOf(fd, 0);
    close(fd);
    return sum;
}
