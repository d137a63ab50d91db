/*
 * Builds the temporary name, judges what stands there from a single lstat, and lets TreeRemover
 * delete it only when it is a leftover.
 */
#include "WriteTemporary.h"

#include "FileNameCodec.h"
#include "TreeRemover.h"
#include "WriteText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace WriteTemporary {

QString nameOf(const QString &finalPath)
{
    return finalPath + QStringLiteral(".tessapart.part");
}

State stateOf(const QString &temporaryPath, bool folder)
{
    struct stat st;
    // lstat describes a link itself, so a link is neither folder nor regular file and ends as
    // Foreign. An error other than ENOENT is Foreign too: what cannot be examined is not removed.
    if (::lstat(EncodeFileName(temporaryPath).constData(), &st) != 0)
        return errno == ENOENT ? State::Free : State::Foreign;
    if (st.st_uid != ::geteuid())
        return State::Foreign;
    if (folder ? S_ISDIR(st.st_mode) : (S_ISREG(st.st_mode) && st.st_nlink == 1))
        return State::Leftover;
    return State::Foreign;
}

bool clear(const QString &temporaryPath, bool folder, QString *error)
{
    switch (stateOf(temporaryPath, folder)) {
    case State::Free:
        return true;
    case State::Foreign:
        *error = writeText("WriteForeignTemporary", {temporaryPath});
        return false;
    case State::Leftover:
        break;
    }
    QString why;
    if (TreeRemover::remove(temporaryPath, &why))
        return true;
    *error = why;
    return false;
}

} // namespace WriteTemporary
