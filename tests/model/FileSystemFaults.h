// Real file-system faults for the writer tests: a full disk (a 64 KB tmpfs
// filled to the last block) and a folder that refuses new entries even to
// root (the permission-override capabilities dropped for the calling thread).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace faults {

// A tmpfs of 64 KB mounted on a temporary folder. Mounting needs root (or
// CAP_SYS_ADMIN); where it is refused, mounted() is false and why() says so.
class SmallDisk {
public:
    SmallDisk()
    {
        if (!m_dir.isValid())
            return;
        const QByteArray where = QFile::encodeName(m_dir.path());
        if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0)
            m_mounted = true;
        else
            m_why = QStringLiteral("mounting a 64 KB tmpfs was refused (%1); run as root to test a full disk")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path(const QString &name) const { return m_dir.path() + u'/' + name; }

    // Takes every free block with one file, so that the next block any
    // write needs is refused with ENOSPC.
    void fill()
    {
        QFile filler(path(QStringLiteral(".filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        // The last partial block too.
        while (filler.write("f", 1) == 1) {
        }
    }
    // Entries of the disk other than the filler.
    QStringList entries() const
    {
        QStringList list = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        list.removeAll(QStringLiteral(".filler"));
        return list;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

// While it lives, the calling thread obeys file permissions as any user does:
// root's overrides of read, write and search permissions are switched off.
class PermissionsApply {
public:
    PermissionsApply()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        constexpr quint32 overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        lowered[0].effective &= ~overrides;
        m_changed = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~PermissionsApply()
    {
        if (m_changed)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionsApply(const PermissionsApply &) = delete;
    PermissionsApply &operator=(const PermissionsApply &) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
};

// For the rest of the process: root's overrides of read, write and search
// permissions gone from the permitted capabilities as well. access(), which
// tells whether a file may be written, takes a root user's permitted
// capabilities, so PermissionsApply does not reach it. There is no way
// back: only for a child process, such as a death test's, that ends with
// the case. False when the capabilities could not be changed.
inline bool dropPermissionOverridesForGood()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    constexpr quint32 overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    data[0].effective &= ~overrides;
    data[0].permitted &= ~overrides;
    data[0].inheritable &= ~overrides;
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace faults
