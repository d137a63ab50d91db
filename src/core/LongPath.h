// A file-system path of any length, reached in steps the kernel takes.
//
// A path of PATH_MAX bytes or more is refused by open() and its kin. This
// opens the folders along such a path in pieces shorter than that, each
// relative to the one before, and leaves a short rest: the *at() calls then
// take (folder(), name()) where they would take the path. A shorter path is
// used as it is, relative to the working folder. Links along the way are
// followed as the kernel follows them in a whole path.
#pragma once

#include <QByteArray>

class LongPath {
public:
    explicit LongPath(const QByteArray &path);
    ~LongPath();
    LongPath(const LongPath &) = delete;
    LongPath &operator=(const LongPath &) = delete;

    // False when a folder on the way could not be opened; errno was set.
    bool isValid() const { return m_folder != -1; }
    // AT_FDCWD or a folder held open as long as this object lives.
    int folder() const { return m_folder; }
    const char *name() const { return m_rest.constData(); }

    // open() for a path of any length; -1 with errno set on failure.
    static int open(const QByteArray &path, int flags, unsigned mode = 0);

private:
    int m_folder;
    QByteArray m_rest;
};
