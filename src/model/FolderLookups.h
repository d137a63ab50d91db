// LookupEntry for many paths in a row, most of them in the folder of the path
// before (the lines of a list file): each path is looked up by its name in
// its folder, which stays open while the next paths share it, so that the
// system resolves one name instead of every folder on the way. The answers
// are LookupEntry's.
#pragma once

#include "FileSystem.h"

#include <QByteArray>
#include <QString>

#include <optional>

class FolderLookups {
public:
    FolderLookups() = default;
    ~FolderLookups();
    FolderLookups(const FolderLookups &) = delete;
    FolderLookups &operator=(const FolderLookups &) = delete;

    std::optional<TEntry> lookUp(const QString &path);

private:
    QByteArray m_folder; // as the file system knows it; the last one asked for
    int m_fd = -1;       // m_folder opened; -1 when it could not be
};
