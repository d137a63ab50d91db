#include "DiskManifest.h"

#include "FileNameCodec.h"

QByteArray DiskManifest::checksumLine(const QString &discPath, const QByteArray &md5)
{
    QByteArray name = EncodeFileName(discPath);
    const bool escaped = name.contains('\\') || name.contains('\n');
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
