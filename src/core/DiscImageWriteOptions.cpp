#include "DiscImageWriteOptions.h"

#include <mutex>

void DiscImageWriteOptions::startLibrary()
{
    // libisofs keeps process-wide state of its own; it is started exactly once.
    static std::once_flag started;
    std::call_once(started, [] {
        iso_init();
        char utf8[] = "UTF-8";
        iso_set_local_charset(utf8, 0);
        char never[] = "NEVER";
        char tag[] = "tessapart";
        iso_set_msgs_severities(never, never, tag);
    });
}

IsoWriteOpts *DiscImageWriteOptions::create()
{
    startLibrary();
    IsoWriteOpts *opts = nullptr;
    if (iso_write_opts_new(&opts, 1) < 0) // BACKUP: level 3, Rock Ridge, real owners and times
        return nullptr;
    iso_write_opts_set_iso_level(opts, 3);
    iso_write_opts_set_rockridge(opts, 1);
    iso_write_opts_set_joliet(opts, 1);
    iso_write_opts_set_rrip_version_1_10(opts, 1);
    iso_write_opts_set_aaip(opts, 1);
    iso_write_opts_set_record_md5(opts, 1, 1);
    iso_write_opts_set_output_charset(opts, "UTF-8");
    return opts;
}
