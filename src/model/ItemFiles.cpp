/*
 * Adds up current file lengths with one lstat per listed path, keeping nothing between calls.
 */
#include "ItemFiles.h"

#include "FileNameCodec.h"

#include <sys/stat.h>

qint64 ItemFilesBytes(const QString &folder, const TItemFiles &files)
{
    const QByteArray base = EncodeFileName(folder) + '/';
    qint64 bytes = 0;
    for (const QString &file : files.Files) {
        struct stat st;
        if (lstat((base + EncodeFileName(file)).constData(), &st) == 0 && !S_ISDIR(st.st_mode))
            bytes += st.st_size;
    }
    // A listed path that has since become a folder has added nothing; an empty list gives 0.
    return bytes;
}
