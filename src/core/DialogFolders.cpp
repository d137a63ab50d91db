/*
 * Looks up and stores one folder per purpose in the settings, and checks that a folder still
 * exists when it is asked for, not when it is stored.
 */
#include "DialogFolders.h"

#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ExistingFolderOrDefault(const QString &folder)
{
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString DialogFolder(const TSettings &settings, const QString &purpose)
{
    // A purpose not remembered yet yields an empty string, which leads to the documents folder.
    return ExistingFolderOrDefault(settings.LastFolders.value(purpose));
}

void RememberDialogFolder(TSettings &settings, const QString &purpose, const QString &path, bool isFolder)
{
    if (path.isEmpty())
        return;
    // The file "/data/lists/a.txt" and the folder "/data/lists/" are both stored as "/data/lists".
    const QString folder = isFolder ? QDir::cleanPath(path) : QFileInfo(path).absolutePath();
    settings.LastFolders.insert(purpose, folder);
}
