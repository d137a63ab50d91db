/*
 * Keeps a list in two files: the list itself and, beside it, a UTF-8 file with the name it came
 * from. The list file alone decides whether a copy exists, so it is written last and removed
 * first.
 */
#include "RecoveryCopy.h"

#include "Elements.h"
#include "FileError.h"
#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>

TRecoveryCopy::TRecoveryCopy(QString listFile) : m_listFile(std::move(listFile)) {}

QString TRecoveryCopy::sourceFile() const
{
    return m_listFile + QStringLiteral(".source");
}

bool TRecoveryCopy::exists() const
{
    return QFileInfo(m_listFile).isFile();
}

void TRecoveryCopy::keep(const TElements &list, const QString &fromFile) const
{
    // The name first: a copy is only offered once the list itself is whole.
    const QString reason = WriteWholeFile(sourceFile(), fromFile.toUtf8());
    if (!reason.isEmpty())
        throw TFileError::cannotCreate(sourceFile(), reason);
    list.SaveToFile(m_listFile);
}

QString TRecoveryCopy::restoreInto(TElements &list) const
{
    list.LoadFromFile(m_listFile);
    QFile source(sourceFile());
    // Without a readable source file the list stays restored, and the caller gets an empty name.
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(source.readAll());
}

void TRecoveryCopy::remove() const
{
    QFile::remove(m_listFile);
    QFile::remove(sourceFile());
}
