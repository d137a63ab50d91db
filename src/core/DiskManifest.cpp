/*
 * Gathers two texts in memory, one checksum line per file and one source-to-disc line per entry,
 * and writes them out together at the end. Each goes through a temporary file, so a failed write
 * leaves the earlier file of that name as it was.
 */
#include "DiskManifest.h"

#include "FileError.h"

#include <QSaveFile>

namespace {

void saveWhole(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw TFileError::cannotCreate(fileName, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TFileError::unableToWrite(fileName);
}

} // namespace

QByteArray DiskManifest::checksumLine(const QString &discPath, const QByteArray &md5)
{
    QByteArray name = discPath.toUtf8();
    const bool escaped = name.contains('\\') || name.contains('\n');
    // The form md5sum uses for such names. Backslashes are doubled first, or those added for line
    // breaks would be doubled too; a\b becomes a\\b and the line starts with one more backslash.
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
    m_index += sourcePath.toUtf8();
    m_index += " -> ";
    m_index += discPath.toUtf8();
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

void DiskManifest::save(const QString &checksumFile, const QString &indexFile) const
{
    saveWhole(checksumFile, m_checksums);
    saveWhole(indexFile, m_index);
}
