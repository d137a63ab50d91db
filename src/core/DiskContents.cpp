/*
 * Turns a plan's entries into a flat list of folders, links and files by walking the file system
 * again just before a disk is written. add() and walkFolder() call each other down the tree and
 * share one list, one error text and one byte count. That count is then held against the size
 * measured earlier, so a source that grew or shrank in between ends the collection with an error.
 */
#include "DiskContents.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

class Walker {
public:
    QList<DiskFile> files;
    QString error;
    qint64 countedBytes = 0; // what the measuring counts: every entry but folders

    bool add(const QString &source, const QString &disc, const struct stat &st)
    {
        DiskFile file;
        file.sourcePath = source;
        file.discPath = disc;
        file.mode = st.st_mode;
        file.uid = st.st_uid;
        file.gid = st.st_gid;
        file.mtime = st.st_mtim.tv_sec;
        file.atime = st.st_atim.tv_sec;
        file.ctime = st.st_ctim.tv_sec;
        if (S_ISDIR(st.st_mode)) {
            file.kind = DiskFile::Kind::Folder;
            // The folder goes in before its contents, so a reader of the list meets a parent
            // before its children.
            files.append(file);
            return walkFolder(source, disc);
        }
        // Links and special files count here too: a 1000-byte file beside a link of length 12
        // gives 1012, while fileBytes() gives 1000.
        countedBytes += st.st_size;
        if (S_ISLNK(st.st_mode)) {
            file.kind = DiskFile::Kind::SymLink;
            // readlink() cuts a target that does not fit and adds no terminator. The extra
            // PATH_MAX covers a link whose st_size is 0 or out of date, and n gives the real
            // length.
            std::vector<char> target(size_t(st.st_size) + 1 + PATH_MAX);
            const ssize_t n = readlink(QFile::encodeName(source).constData(), target.data(), target.size());
            if (n < 0) {
                error = QStringLiteral("Cannot read the link \"%1\". %2").arg(source, reasonOf(errno));
                return false;
            }
            file.linkTarget = QByteArray(target.data(), n);
            files.append(file);
            return true;
        }
        if (!S_ISREG(st.st_mode))
            return true;
        file.kind = DiskFile::Kind::File;
        file.size = st.st_size;
        files.append(file);
        return true;
    }

private:
    bool walkFolder(const QString &source, const QString &disc)
    {
        const QByteArray encoded = QFile::encodeName(source);
        DIR *dir = opendir(encoded.constData());
        if (!dir) {
            error = QStringLiteral("Cannot open the folder \"%1\". %2").arg(source, reasonOf(errno));
            return false;
        }
        std::vector<std::string> names;
        while (const dirent *record = readdir(dir)) {
            const char *name = record->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            names.emplace_back(name);
        }
        const int fd = dirfd(dir);
        // readdir() promises no order; sorting by bytes gives the same list for the same folder on
        // each run.
        std::sort(names.begin(), names.end());
        bool ok = true;
        for (const std::string &name : names) {
            struct stat st;
            const QString childSource = source + QLatin1Char('/') + QFile::decodeName(name.c_str());
            if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                error = QStringLiteral("Cannot read \"%1\". %2").arg(childSource, reasonOf(errno));
                // Leaves the loop, not the method, so that closedir() below still runs.
                ok = false;
                break;
            }
            if (!add(childSource, disc + QLatin1Char('/') + QFile::decodeName(name.c_str()), st)) {
                ok = false;
                break;
            }
        }
        closedir(dir);
        return ok;
    }
};

} // namespace

QList<DiskFile> DiskContents::collect(const DiskPlan &plan, QString *error)
{
    Walker walker;
    for (const DiskEntry &entry : plan.entries) {
        struct stat st;
        // stat() follows links, so an entry that is itself a link is collected as what it points
        // to, while links below it stay links.
        if (stat(QFile::encodeName(entry.sourcePath).constData(), &st) != 0) {
            if (error)
                *error = QStringLiteral("Cannot read \"%1\". %2").arg(entry.sourcePath, reasonOf(errno));
            return {};
        }
        walker.countedBytes = 0;
        if (!walker.add(entry.sourcePath, entry.discPath, st)) {
            if (error)
                *error = walker.error;
            return {};
        }
        // A negative measuredBytes skips the comparison.
        if (entry.measuredBytes >= 0 && walker.countedBytes != entry.measuredBytes) {
            if (error)
                *error = QStringLiteral("\"%1\" changed size since it was measured (%2 bytes then, %3 bytes now)")
                             .arg(entry.sourcePath)
                             .arg(entry.measuredBytes)
                             .arg(walker.countedBytes);
            return {};
        }
    }
    return walker.files;
}

qint64 DiskContents::fileBytes(const QList<DiskFile> &files)
{
    qint64 sum = 0;
    for (const DiskFile &file : files)
        if (file.kind == DiskFile::Kind::File)
            sum += file.size;
    return sum;
}
