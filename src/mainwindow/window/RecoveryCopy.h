// The changed list kept when the system ends the program (SIGTERM at logout,
// SIGHUP when the terminal goes) with nothing to ask: a list file in the
// settings folder (AppPaths::recoveryListFile), with the name of the list
// file it came from beside it (the same name ending in ".source"). The next
// start offers it back.
#pragma once

#include <QString>

class TElements;

class TRecoveryCopy {
public:
    // listFile: where the copy is kept.
    explicit TRecoveryCopy(QString listFile);

    bool exists() const;
    // Writes list as "Save elements list" writes it, whole or not at all,
    // and the name of the file it came from (empty: none). Throws TFileError.
    void keep(const TElements &list, const QString &fromFile) const;
    // Reads the copy into list (TElements::LoadFromFile) and returns the name
    // of the file it came from. Throws TFileError; list then stays as it was.
    QString restoreInto(TElements &list) const;
    // Removes the copy and its name.
    void remove() const;

private:
    QString sourceFile() const;

    QString m_listFile;
};
