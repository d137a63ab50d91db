#include "DiskFileList.h"

#include "FileNameCodec.h"
#include "FolderChange.h"
#include "FolderWalk.h"
#include "FolderWalkVisitor.h"
#include "LongPath.h"
#include "WriteText.h"
#include "StringTable.h"

#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

QString changedMessage(const QString &path, qint64 then, qint64 now)
{
    return writeText("WriteChangedSize", {path, QString::number(then), QString::number(now)});
}

DiskFile fileOf(const QString &source, const QString &disc, const struct stat &st)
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
    file.size = S_ISREG(st.st_mode) ? st.st_size : 0;
    file.kind = S_ISDIR(st.st_mode) ? DiskFile::Kind::Folder
                : S_ISLNK(st.st_mode) ? DiskFile::Kind::SymLink
                                      : DiskFile::Kind::File;
    return file;
}

// An element that is a symbolic link is taken through it, as the list says.
// A link someone else made leads only where its maker may read: into what
// they own or what everyone may read. Otherwise a link planted in a shared
// folder would put a file the running user may read, and its maker may not
// (/etc/shadow for root), on a disk its maker gets to see.
bool mayFollow(const struct stat &link, const struct stat &target)
{
    if (link.st_uid == geteuid() || link.st_uid == 0 || link.st_uid == target.st_uid)
        return true;
    const mode_t everyone = S_ISDIR(target.st_mode) ? (S_IROTH | S_IXOTH) : S_IROTH;
    return (target.st_mode & everyone) == everyone;
}

// A folder's entries come together, each folder before them: sorting by the
// names along the path, a separator before any byte of a name, gives the
// pre-order with every folder's entries in ascending byte order.
bool inTreeOrder(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = uchar(a[i]), y = uchar(b[i]);
        if (x == y)
            continue;
        if (x == '/' || y == '/')
            return x == '/';
        return x < y;
    }
    return a.size() < b.size();
}

// Takes the tree as the measuring walk reports it (links not followed, each
// folder once, pseudo file systems empty, any depth) and looks each entry up
// relative to its folder for what a disk records of it.
class ContentsBuilder : public FolderWalkVisitor {
public:
    struct Top {
        QByteArray source; // encoded
        QString disc;
        QList<DiskFile> *out;
        qint64 *counted; // what the measuring counts: every entry but folders
    };

    explicit ContentsBuilder(std::vector<Top> tops) : m_tops(std::move(tops)) {}
    ~ContentsBuilder() override { closeFolder(); }

    QString error; // the first entry that could not be read

    void beginPath(size_t index) override
    {
        m_top = &m_tops[index];
        m_open.assign(1, Open{m_top->source, m_top->disc});
    }

    void beginFolder(const QByteArray &name) override
    {
        add(name, true);
        const Open &in = m_open.back();
        m_open.push_back(Open{in.source + '/' + name, in.disc + QLatin1Char('/') + DecodeFileName(name)});
    }

    void endFolder() override { m_open.pop_back(); }

    void file(const QByteArray &name, qint64) override { add(name, false); }

private:
    struct Open {
        QByteArray source;
        QString disc;
    };

    void add(const QByteArray &name, bool isFolder)
    {
        if (!error.isEmpty())
            return;
        const Open &in = m_open.back();
        const QString source = DecodeFileName(in.source + '/' + name);
        const int folder = folderFd(in.source);
        struct stat st;
        if (folder < 0 || fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            error = writeText("WriteCannotReadEntry", {source, reasonOf(errno)});
            return;
        }
        if (S_ISDIR(st.st_mode) != isFolder) {
            error = writeText("WriteReplacedWhileRead", {source});
            return;
        }
        DiskFile file = fileOf(source, in.disc + QLatin1Char('/') + DecodeFileName(name), st);
        if (S_ISLNK(st.st_mode)) {
            QByteArray target(qsizetype(st.st_size) + 1, Qt::Uninitialized);
            const ssize_t n = readlinkat(folder, name.constData(), target.data(), size_t(target.size()));
            if (n < 0 || n == target.size()) { // a full buffer: replaced by a longer link meanwhile
                error = writeText("WriteCannotReadLink", {source, reasonOf(n < 0 ? errno : EAGAIN)});
                return;
            }
            target.truncate(n);
            file.linkTarget = target;
        }
        if (!isFolder)
            *m_top->counted += st.st_size;
        // Sockets, pipes and devices have no content on a disc.
        if (isFolder || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
            m_top->out->append(file);
    }

    // The folder at source, held open for the entries that follow in it.
    int folderFd(const QByteArray &source)
    {
        if (m_folderFd >= 0 && m_folderPath == source)
            return m_folderFd;
        closeFolder();
        m_folderFd = LongPath::open(source, O_PATH | O_DIRECTORY | O_CLOEXEC);
        m_folderPath = source;
        return m_folderFd;
    }

    void closeFolder()
    {
        if (m_folderFd >= 0)
            close(m_folderFd);
        m_folderFd = -1;
    }

    std::vector<Top> m_tops;
    Top *m_top = nullptr;
    std::vector<Open> m_open; // the folders from the top down to the one walked now
    int m_folderFd = -1;
    QByteArray m_folderPath;
};

// A folder that holds only some of its files: each file and each folder on
// its way looked up on its own, no walk. A file gone since it was chosen
// stops the disk, as a file changed since the run does.
QString addSelected(const DiskEntry &entry, QList<DiskFile> &out, qint64 &counted)
{
    QSet<QString> folders;
    for (const QString &relative : entry.only->Files) {
        const QStringList names = relative.split(QLatin1Char('/'));
        QString below;
        for (qsizetype k = 0; k < names.size(); ++k) {
            below += (k == 0 ? QString() : QStringLiteral("/")) + names[k];
            const bool isFolder = k + 1 < names.size();
            if (isFolder && folders.contains(below))
                continue;
            const QString source = entry.sourcePath + QLatin1Char('/') + below;
            const LongPath at(EncodeFileName(source));
            struct stat st;
            if (!at.isValid() || fstatat(at.folder(), at.name(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return writeText("WriteCannotReadEntry", {source, reasonOf(errno)});
            if (isFolder != S_ISDIR(st.st_mode))
                return writeText("WriteReplacedWhileRead", {source});
            DiskFile file = fileOf(source, entry.discPath + QLatin1Char('/') + below, st);
            if (isFolder) {
                folders.insert(below);
                out.append(file);
                continue;
            }
            if (S_ISLNK(st.st_mode)) {
                QByteArray target(qsizetype(st.st_size) + 1, Qt::Uninitialized);
                const ssize_t n = readlinkat(at.folder(), at.name(), target.data(), size_t(target.size()));
                if (n < 0 || n == target.size())
                    return writeText("WriteCannotReadLink", {source, reasonOf(n < 0 ? errno : EAGAIN)});
                target.truncate(n);
                file.linkTarget = target;
            }
            counted += st.st_size;
            if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
                out.append(file);
        }
    }
    return QString();
}

void sortInTreeOrder(QList<DiskFile> &files)
{
    std::vector<std::pair<QByteArray, qsizetype>> keys;
    keys.reserve(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i)
        keys.emplace_back(EncodeFileName(files[i].discPath), i);
    std::sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return inTreeOrder(a.first, b.first); });
    QList<DiskFile> sorted;
    sorted.reserve(files.size());
    for (const auto &key : keys)
        sorted.append(std::move(files[key.second]));
    files = std::move(sorted);
}

// Why the folder at path could not be read in full, as far as opening it tells.
QString unreadableMessage(const QString &path)
{
    const int fd = LongPath::open(EncodeFileName(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return writeText("WriteCannotOpenFolder", {path, reasonOf(errno)});
    close(fd);
    return writeText("WriteFolderNotInFull", {path});
}

} // namespace

QList<DiskFile> DiskFileList::collect(const DiskPlan &plan, QString *error, MeasureProgress *progress)
{
    QString failure;
    const size_t count = size_t(plan.entries.size());
    std::vector<QList<DiskFile>> perEntry(count);
    std::vector<qint64> counted(count, 0);
    std::vector<ContentsBuilder::Top> tops;
    std::vector<QString> folders;
    for (size_t i = 0; i < count; ++i) {
        const DiskEntry &entry = plan.entries[qsizetype(i)];
        const QByteArray encoded = EncodeFileName(entry.sourcePath);
        const LongPath at(encoded);
        struct stat st, own;
        if (!at.isValid() || fstatat(at.folder(), at.name(), &own, AT_SYMLINK_NOFOLLOW) != 0
            || fstatat(at.folder(), at.name(), &st, 0) != 0) {
            failure = writeText("WriteCannotReadEntry", {entry.sourcePath, reasonOf(errno)});
            break;
        }
        if (S_ISLNK(own.st_mode) && !mayFollow(own, st)) {
            failure = writeText("WriteLinkNotFollowed", {entry.sourcePath});
            break;
        }
        DiskFile file = fileOf(entry.sourcePath, entry.discPath, st);
        if (entry.partOf > 0 && file.kind == DiskFile::Kind::File) {
            file.offset = entry.partOffset;
            file.wholeSize = file.size;
            file.size = entry.partBytes;
        }
        if (file.kind == DiskFile::Kind::Folder && entry.only) {
            perEntry[i].append(file);
            failure = addSelected(entry, perEntry[i], counted[i]);
            if (!failure.isEmpty())
                break;
            continue;
        }
        if (file.kind == DiskFile::Kind::Folder) {
            tops.push_back({encoded, entry.discPath, &perEntry[i], &counted[i]});
            folders.push_back(entry.sourcePath);
        } else {
            counted[i] = st.st_size;
        }
        if (file.kind == DiskFile::Kind::Folder || S_ISREG(st.st_mode))
            perEntry[i].append(file);
    }
    if (failure.isEmpty() && !folders.empty()) {
        ContentsBuilder builder(tops);
        const std::vector<FolderMeasure> measures = FolderWalk(progress).measure(folders, builder);
        if (measures.empty()) { // cancelled
            if (error)
                error->clear();
            return {};
        }
        failure = builder.error;
        for (size_t k = 0; failure.isEmpty() && k < measures.size(); ++k)
            if (!measures[k].firstUnreadable.isEmpty())
                failure = unreadableMessage(measures[k].firstUnreadable);
    }
    for (size_t i = 0; failure.isEmpty() && i < count; ++i) {
        const DiskEntry &entry = plan.entries[qsizetype(i)];
        if (entry.measuredBytes >= 0 && counted[i] != entry.measuredBytes) {
            failure = FolderChangeSincePlan(entry, perEntry[i]);
            if (failure.isEmpty())
                failure = changedMessage(entry.sourcePath, entry.measuredBytes, counted[i]);
        }
    }
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return {};
    }
    QList<DiskFile> files;
    for (QList<DiskFile> &entryFiles : perEntry) {
        sortInTreeOrder(entryFiles);
        files.append(std::move(entryFiles));
    }
    return files;
}

qint64 DiskFileList::fileBytes(const QList<DiskFile> &files)
{
    qint64 sum = 0;
    for (const DiskFile &file : files)
        if (file.kind == DiskFile::Kind::File)
            sum += file.size;
    return sum;
}
