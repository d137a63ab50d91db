// The one place that says how a disc image is made: ISO 9660 level 3, Rock
// Ridge (RRIP 1.10 as `xorriso -as mkisofs -R` writes it), Joliet, AAIP, and
// MD5 of the session and of every file, so that `xorriso -md5 on -indev IMAGE
// -check_md5 FAILURE -- -check_md5_r FAILURE / --` verifies a disc years
// later. Sizes measured for planning must come from the same options.
#pragma once

#include <cstdint>
#include <sys/types.h>

#include <libisofs/libisofs.h> // needs the two above

class DiscImageWriteOptions {
public:
    // New write options with those settings; the caller frees them with
    // iso_write_opts_free. Null when libisofs cannot allocate them.
    static IsoWriteOpts *create();

    // Starts libisofs once per process (names in UTF-8, messages not
    // printed). Every user of libisofs calls it first; later calls do nothing.
    static void startLibrary();
};
