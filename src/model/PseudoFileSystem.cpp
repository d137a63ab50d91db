#include "PseudoFileSystem.h"

#include <QFile>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

// Mount options and the next fields are not needed: the type follows " - ".
QByteArray mountType(quint64 mountId)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    const QByteArray prefix = QByteArray::number(mountId) + ' ';
    for (const QByteArray &line : table.readAll().split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        const qsizetype dash = line.indexOf(" - ");
        if (dash < 0)
            return {};
        return line.mid(dash + 3).split(' ').value(0);
    }
    return {};
}

// devtmpfs reports the magic number of tmpfs, which holds real files; only
// the mount table tells them apart.
bool isDevTmpfs(int fd)
{
    struct statx stx;
    if (statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &stx) != 0 || !(stx.stx_mask & STATX_MNT_ID))
        return false;
    return mountType(stx.stx_mnt_id) == "devtmpfs";
}

} // namespace

bool IsPseudoFileSystem(int fd)
{
    struct statfs info;
    if (fstatfs(fd, &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case SECURITYFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
    case BINFMTFS_MAGIC:
    case EFIVARFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case NSFS_MAGIC:
    case 0x62656570: // configfs
    case 0x65735543: // fusectl
    case 0x19800202: // mqueue
        return true;
    case TMPFS_MAGIC:
        return isDevTmpfs(fd);
    default:
        return false;
    }
}
