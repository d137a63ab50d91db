/*
 * Builds two byte texts for one disk by appending, so lines stand in the order of the calls.
 * Checksum lines go through checksumLine, which escapes names; index lines carry the encoded names
 * unchanged. addEntries fills the index from a whole plan, and the getters return what has been
 * gathered so far.
 */
#include "DiskManifest.h"

#include "FileNameCodec.h"

QByteArray DiskManifest::checksumLine(const QString &discPath, const QByteArray &md5)
{
    QByteArray name = EncodeFileName(discPath);
    const bool escaped = name.contains('\\') || name.contains('\n');
    // Backslashes are doubled before line breaks are rewritten. The other way round, the backslash
    // of a new "\n" would itself be doubled.
    if (escaped)
        name.replace("\\", "\\\\").replace("\n", "\\n");
    QByteArray line;
    if (escaped)
        line += '\\';
    line += md5.toHex();
    line += "  ";
    line += name;
    line += '\n';
    return line;
}

void DiskManifest::addFile(const QString &discPath, const QByteArray &md5)
{
    m_checksums += checksumLine(discPath, md5);
}

void DiskManifest::addEntry(const QString &sourcePath, const QString &discPath)
{
    m_index += EncodeFileName(sourcePath);
    m_index += " -> ";
    m_index += EncodeFileName(discPath);
    m_index += '\n';
}

QByteArray DiskManifest::checksumText() const
{
    return m_checksums;
}

QByteArray DiskManifest::indexText() const
{
    return m_index;
}

void DiskManifest::addPart(const DiskEntry &entry, const QByteArray &wholeMd5)
{
    m_index += "part " + QByteArray::number(entry.partNumber) + " of " + QByteArray::number(entry.partOf) + " of ";
    m_index += EncodeFileName(entry.wholeName);
    m_index += ": bytes from " + QByteArray::number(entry.partOffset) + ", whole file "
               + QByteArray::number(entry.measuredBytes) + " bytes, MD5 ";
    // A digest that is not 16 bytes long, such as the empty one for a path not in the hash, is
    // written as 32 zeros, so the line's length does not depend on it.
    m_index += (wholeMd5.size() == 16 ? wholeMd5 : QByteArray(16, '\0')).toHex();
    m_index += '\n';
}

void DiskManifest::addEntries(const DiskPlan &disk, const QHash<QString, QByteArray> &wholeMd5s)
{
    for (const DiskEntry &entry : disk.entries) {
        addEntry(entry.sourcePath, entry.discPath);
        if (entry.partOf > 0)
            addPart(entry, wholeMd5s.value(entry.sourcePath));
    }
}
