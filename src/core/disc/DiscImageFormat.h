// The image format of every disc this program writes or measures, in one
// place so that what is measured for planning is by construction what is
// written: ISO 9660 level 3 (files of 4 GiB and more in several extents),
// Rock Ridge (RRIP 1.10) for Linux names and permissions, Joliet for Windows
// readers, and the MD5 of the session and of every file recorded with AAIP,
// so that `xorriso -md5 on -indev IMAGE -check_md5 FAILURE -- -check_md5_r
// FAILURE / --` verifies a disc years later. The settings are those of
// `xorriso -as mkisofs -iso-level 3 -R -J --md5`: the same tree gives the
// same image size as that command with -no-pad.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct iso_write_opts;
struct Iso_Image;

class DiscImageFormat {
public:
    struct ImageRelease {
        void operator()(Iso_Image *image) const;
    };
    struct OptionsRelease {
        void operator()(iso_write_opts *opts) const;
    };
    using Image = std::unique_ptr<Iso_Image, ImageRelease>;
    using WriteOptions = std::unique_ptr<iso_write_opts, OptionsRelease>;

    // libisofs, started once per process on first use (thread-safe) and
    // finished when the process ends: names in UTF-8, its messages kept off
    // the terminal. False when the library cannot start. Every user of
    // libisofs calls this first; the functions below do.
    static bool startLibrary();

    // A new, empty image tree in this format: names longer than Rock Ridge
    // allows are refused rather than cut, and nothing (ACLs, extended
    // attributes) is taken from the local file system beyond the tree.
    // Null when libisofs cannot start or allocate it.
    static Image newImage(const QByteArray &volumeId);

    // An image read back from a file or device the way this program reads
    // what it wrote: names in UTF-8, Rock Ridge, and the MD5s recorded with
    // AAIP. The image is null unless failure is None.
    struct ReadBack {
        enum class Failure { None, NoLibrary, CannotOpen, NotAnImage };
        Image image;
        Failure failure = Failure::None;
        QString reason; // NotAnImage: why, in libisofs's words
        qint64 bytes = 0; // the image's size as its volume descriptor gives it
    };
    static ReadBack readBack(const QByteArray &encodedPath);

    // What an image says of itself once written: its size, its creation
    // time (seconds, from the volume descriptor; 0 when not given) and the
    // MD5 of its session (empty when none is recorded). bytes is 0 when the
    // image cannot be read.
    struct Session {
        qint64 bytes = 0;
        qint64 created = 0;
        QByteArray md5;
    };
    static Session sessionOf(const ReadBack &read);
    // A volume descriptor's time, "YYYYMMDDhhmmsscc" and a signed offset in
    // quarter hours, as seconds since the epoch; 0 when not given.
    static qint64 volumeTime(const char *field);

    // Write options of this format. Null when libisofs cannot start or
    // allocate them.
    static WriteOptions newWriteOptions();

    // Sectors that `xorriso -as mkisofs` adds at the end of every image
    // unless told -no-pad (300 KiB).
    static constexpr int mkisofsPadSectors = 150;
};
