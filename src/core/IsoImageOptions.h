// The image format of every disc this program writes or measures: ISO 9660
// level 3 (files of 4 GiB and more in several extents), Rock Ridge for Linux
// names and permissions, Joliet for Windows readers, MD5 of the session and of
// every file with AAIP so that a disc can be verified later. The settings are
// those of `xorriso -as mkisofs -iso-level 3 -R -J --md5`, so the same tree
// gives the same image size as that command with -no-pad.
#pragma once

#include <QByteArray>
#include <QString>

struct iso_write_opts;
struct Iso_Image;

// Starts libisofs once per process (thread-safe; later calls do nothing) with
// its messages kept off the terminal. False when the library cannot start.
bool EnsureIsoLibrary();

// New write options in that format; the caller frees them with
// iso_write_opts_free. nullptr when libisofs cannot allocate them.
iso_write_opts *NewIsoWriteOptions();

// Applies the image-wide settings of that format to a new image: names longer
// than Rock Ridge allows are refused rather than cut, and nothing (ACLs,
// extended attributes) is taken from the local file system beyond the tree.
void SetupIsoImage(Iso_Image *image);

// The volume ID written for a label: at most 32 characters of A-Z, 0-9 and
// "_" (lower case raised, everything else becomes "_"); "TESSAPART" when the
// label leaves nothing.
QByteArray IsoVolumeId(const QString &label);

// Sectors that `xorriso -as mkisofs` adds at the end of every image unless
// told -no-pad (300 KiB).
constexpr int MkisofsPadSectors = 150;
