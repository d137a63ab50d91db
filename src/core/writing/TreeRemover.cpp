/*
 * Deletes a tree with a stack of its own in place of recursion, so that depth costs heap and not
 * call stack. A missing path, or a lone file or link, is settled first; otherwise one folder at a
 * time is cleared of its files and the subfolders found there are stacked. The first path that
 * cannot be dealt with lands in failed, which ends the loop and is named in the message.
 */
#include "TreeRemover.h"

#include "FileNameCodec.h"
#include "LongPath.h"
#include "WriteText.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Removes the files and links of the folder at path and lists its subfolders.
bool emptyFiles(const QByteArray &path, std::vector<QByteArray> &subfolders, QByteArray *failed)
{
    // With O_NOFOLLOW a link that has taken the folder's place makes the open fail, so the files
    // of the folder it points to are not touched.
    const int fd = LongPath::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *failed = path;
        return false;
    }
    // On success the stream owns fd: it stays usable for fstatat and unlinkat until closedir
    // closes it. On failure it must be closed here.
    DIR *dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        *failed = path;
        return false;
    }
    bool ok = true;
    std::vector<QByteArray> files;
    while (const dirent *record = readdir(dir)) {
        if (isDotOrDotDot(record->d_name))
            continue;
        unsigned char type = record->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st;
            // Some file systems give no type in the listing. An entry that cannot be examined is
            // treated as a file, and unlinkat then decides; one already gone counts as removed.
            type = fstatat(fd, record->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
        }
        if (type == DT_DIR)
            subfolders.push_back(path + '/' + record->d_name);
        else
            files.emplace_back(record->d_name);
    }
    // Removed after the listing ends, so that no entry is skipped.
    for (const QByteArray &name : files)
        if (unlinkat(fd, name.constData(), 0) != 0 && errno != ENOENT && ok) {
            *failed = path + '/' + name;
            // unlinkat comes first in the condition, so the remaining files are still removed
            // after a failure, while ok keeps failed at the first name.
            ok = false;
        }
    // closedir may change errno, from which remove builds the reason it reports.
    const int reason = errno;
    closedir(dir);
    errno = reason;
    return ok;
}

} // namespace

bool TreeRemover::remove(const QString &path, QString *error)
{
    const QByteArray top = EncodeFileName(path);
    QByteArray failed;
    {
        const LongPath at(top);
        struct stat st;
        if (!at.isValid() || fstatat(at.folder(), at.name(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return true;
            failed = top;
        } else if (!S_ISDIR(st.st_mode)) {
            if (unlinkat(at.folder(), at.name(), 0) == 0 || errno == ENOENT)
                return true;
            failed = top;
        }
    }
    // Depth first: a folder is emptied of files when first met and removed
    // when met again, after its subfolders.
    struct Step {
        QByteArray path;
        bool emptied;
    };
    std::vector<Step> steps{{top, false}};
    while (failed.isEmpty() && !steps.empty()) {
        Step step = std::move(steps.back());
        steps.pop_back();
        if (!step.emptied) {
            std::vector<QByteArray> subfolders;
            if (!emptyFiles(step.path, subfolders, &failed))
                break;
            // The folder goes back below its subfolders, so they are popped first: for a holding
            // a/b the stack is a, then a (emptied) and a/b, and a/b is removed before a.
            steps.push_back({step.path, true});
            for (QByteArray &folder : subfolders)
                steps.push_back({std::move(folder), false});
            continue;
        }
        const LongPath at(step.path);
        if (!at.isValid() || (unlinkat(at.folder(), at.name(), AT_REMOVEDIR) != 0 && errno != ENOENT))
            failed = step.path;
    }
    if (failed.isEmpty())
        return true;
    if (error)
        *error = writeText("WriteCannotRemove", {DecodeFileName(failed), systemReason(errno)});
    return false;
}
