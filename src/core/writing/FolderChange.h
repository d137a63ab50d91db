// What changed in a folder since its disk was planned: the first file (in
// byte order of its path below the folder) that is gone, has another size or
// is new, as a message naming it; empty when the folder's files are as
// planned or the folder was not captured.
#pragma once

#include "DiskFileList.h"

#include <QList>
#include <QString>

QString FolderChangeSincePlan(const DiskEntry &entry, const QList<DiskFile> &now);
