// The folder each kind of file dialog opens in: the one last used for that
// purpose, kept in TSettings::LastFolders (settings.ini [folders]).
#pragma once

#include <QString>

struct TSettings;

// The purposes, which are also the keys in settings.ini.
namespace DialogPurpose {
inline const QString Lists = QStringLiteral("lists");       // element list files
inline const QString Reports = QStringLiteral("reports");   // saved reports
inline const QString Elements = QStringLiteral("elements"); // "Add elements from folder"
inline const QString Disks = QStringLiteral("disks");       // where disks are written
} // namespace DialogPurpose

// folder when it is an existing folder; else the documents folder when that
// exists; else the home folder. A dialog given a folder that does not exist
// would offer its path as the file name.
QString ExistingFolderOrDefault(const QString &folder);

// The folder last used for purpose, through ExistingFolderOrDefault.
QString DialogFolder(const TSettings &settings, const QString &purpose);

// Remembers the folder of a chosen file (or the chosen folder itself when
// isFolder) for purpose. An empty path remembers nothing.
void RememberDialogFolder(TSettings &settings, const QString &purpose, const QString &path, bool isFolder = false);
