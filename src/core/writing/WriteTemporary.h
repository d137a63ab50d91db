// The names under which a disk's files are made in the target folder before
// they are whole, and how a later run tells its own leftovers (a run killed
// with SIGKILL, a machine that went down) from anything else.
//
// "Photos_01.iso" is made as "Photos_01.iso.tessapart.part", "Disk 01" as
// "Disk 01.tessapart.part". Only an entry of that name, owned by the user
// running the program and of the kind the program makes there (a regular
// file with one link, or a folder for a folder disk) counts as a leftover
// and may be removed; anything else at the name (a link someone placed
// there, another user's file, a device) is named and left alone.
#pragma once

#include <QString>

namespace WriteTemporary {

QString nameOf(const QString &finalPath);

enum class State {
    Free,     // nothing at the name
    Leftover, // what an earlier run of this program left
    Foreign,  // something this program did not make
};
State stateOf(const QString &temporaryPath, bool folder);

// Makes the name free: removes a leftover (a folder with what it holds,
// links inside removed, never followed). false with *error set when the name
// holds something foreign or the leftover cannot be removed.
bool clear(const QString &temporaryPath, bool folder, QString *error);

} // namespace WriteTemporary
