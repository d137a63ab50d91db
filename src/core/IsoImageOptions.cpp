#include "IsoImageOptions.h"

#include <libisofs/libisofs.h>

bool EnsureIsoLibrary()
{
    static const bool started = [] {
        if (iso_init() < 0)
            return false;
        char never[] = "NEVER";
        char prefix[] = "tessapart";
        iso_set_msgs_severities(never, never, prefix);
        return true;
    }();
    return started;
}

iso_write_opts *NewIsoWriteOptions()
{
    if (!EnsureIsoLibrary())
        return nullptr;
    IsoWriteOpts *opts = nullptr;
    if (iso_write_opts_new(&opts, 0) < 0)
        return nullptr;
    iso_write_opts_set_iso_level(opts, 3);
    iso_write_opts_set_rockridge(opts, 1);
    iso_write_opts_set_joliet(opts, 1);
    // xorriso's compliance defaults for -as mkisofs: RRIP 1.10 (no inode
    // numbers), deep and long paths without relocation, version numbers in
    // the ISO tree only, forced dots in the ISO tree only, dots allowed in
    // folder names, times in GMT.
    iso_write_opts_set_rrip_version_1_10(opts, 1);
    iso_write_opts_set_allow_deep_paths(opts, 1);
    iso_write_opts_set_allow_longer_paths(opts, 1);
    iso_write_opts_set_omit_version_numbers(opts, 2);
    iso_write_opts_set_no_force_dots(opts, 2);
    iso_write_opts_set_allow_dir_id_ext(opts, 1);
    iso_write_opts_set_always_gmt(opts, 1);
    iso_write_opts_set_dir_rec_mtime(opts, 1);
    // MD5 needs AAIP: the per-file checksums are recorded as attributes,
    // announced the old way (no ER and ES entries), as xorriso does.
    iso_write_opts_set_aaip(opts, 1);
    iso_write_opts_set_aaip_susp_1_10(opts, 1);
    iso_write_opts_set_record_md5(opts, 1, 1);
    return opts;
}

void SetupIsoImage(Iso_Image *image)
{
    iso_image_set_ignore_aclea(image, 1 | 2 | 4);
    iso_image_set_truncate_mode(image, 0, 255);
}

QByteArray IsoVolumeId(const QString &label)
{
    QByteArray id;
    for (const QChar c : label.toUpper()) {
        if (id.size() == 32)
            break;
        const char16_t u = c.unicode();
        id += (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ? char(u) : '_';
    }
    return id.isEmpty() ? QByteArray("TESSAPART") : id;
}
