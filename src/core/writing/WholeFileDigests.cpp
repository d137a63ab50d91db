/*
 * Hashes the whole source file behind each part on a disk, skipping files already hashed for an
 * earlier part or disk.
 */
#include "WholeFileDigests.h"

#include "OriginalFileReader.h"

bool WholeFileDigests::readFor(const DiskPlan &disk, QString *error)
{
    OriginalFileReader reader(m_control);
    for (const DiskEntry &entry : disk.entries) {
        if (entry.partOf <= 0 || m_md5s.contains(entry.sourcePath))
            continue;
        QByteArray md5;
        error->clear();
        if (!reader.read(entry.sourcePath, entry.measuredBytes, -1, QString(), &md5, error))
            return false;
        // Stored only after a complete read, so a failed or cancelled file is read again by a
        // later call.
        m_md5s.insert(entry.sourcePath, md5);
    }
    return true;
}
