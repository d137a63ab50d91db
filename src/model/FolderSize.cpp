/*
 * Measures one path with a default FolderWalk, keeping only its bytes.
 */
#include "FileSystem.h"

#include "FolderWalk.h"

qint64 GetFolderSize(const QString &path)
{
    return FolderWalk().measure({path}).front().bytes;
}
