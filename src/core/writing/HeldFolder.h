// A folder the writer fills, held open for as long as it writes there. Every
// name below it is reached from it one name at a time, never through a
// link: a folder inside swapped for a link while the disk is written cannot
// lead the writing out of it, and a path of any length is reached in steps.
#pragma once

#include <QByteArray>
#include <QList>

class HeldFolder {
public:
    // Opens path, which must be a folder and not a link; isValid() says
    // whether that worked (errno set when not).
    explicit HeldFolder(const QByteArray &path);
    ~HeldFolder();
    HeldFolder(const HeldFolder &) = delete;
    HeldFolder &operator=(const HeldFolder &) = delete;

    bool isValid() const { return m_root >= 0; }

    // The folder that holds relative (a path below this folder, "/"
    // between names), for the *at() calls, with the last name in *name.
    // The folder stays open until the next call or the end of this object.
    // -1 with errno set when a folder on the way is missing or a link.
    int parentOf(const QByteArray &relative, QByteArray *name);

private:
    void closeParent();

    int m_root = -1;
    int m_parent = -1;         // the last parent opened below the root
    QByteArray m_parentPath;   // its path relative to the root
};
