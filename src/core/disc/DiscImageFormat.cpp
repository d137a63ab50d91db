/*
 * Wraps libisofs so that image trees, images read back and write options share one set of
 * settings. newImage, readBack and newWriteOptions each go through startLibrary before they touch
 * the library, and hand out owning pointers that release the libisofs objects. sessionOf works on
 * the result of readBack: it copies the size found there and asks the still open image for its
 * creation time and session MD5. A libisofs error comes back as a null pointer, a Failure value or
 * a field left at its default.
 */
#include "DiscImageFormat.h"

#include <QDateTime>
#include <QTimeZone>

#define LIBISOFS_WITHOUT_LIBBURN 1
#include <libisofs/libisofs.h>

namespace {

// The one owner of libisofs's process-wide state: started by the first user,
// finished after main returns, when no image of ours is open any more.
class IsoLibrary {
public:
    IsoLibrary()
    {
        if (iso_init() < 0)
            return;
        // The charset and severity names are writable arrays because the libisofs functions take
        // char *, to which C++ does not convert a string literal.
        char utf8[] = "UTF-8";
        iso_set_local_charset(utf8, 0);
        char never[] = "NEVER";
        char tag[] = "tessapart";
        iso_set_msgs_severities(never, never, tag);
        m_started = true;
    }
    ~IsoLibrary()
    {
        if (m_started)
            iso_finish();
    }
    IsoLibrary(const IsoLibrary &) = delete;
    IsoLibrary &operator=(const IsoLibrary &) = delete;

    bool started() const { return m_started; }

private:
    // Stays false when iso_init fails, so the destructor does not finish a library that was never
    // started.
    bool m_started = false;
};

} // namespace

void DiscImageFormat::ImageRelease::operator()(IsoImage *image) const
{
    iso_image_unref(image);
}

void DiscImageFormat::OptionsRelease::operator()(IsoWriteOpts *opts) const
{
    iso_write_opts_free(opts);
}

bool DiscImageFormat::startLibrary()
{
    // The result of the single attempt is kept: after a failed start, later calls return false
    // without trying again.
    static const IsoLibrary library;
    return library.started();
}

DiscImageFormat::Image DiscImageFormat::newImage(const QByteArray &volumeId)
{
    if (!startLibrary())
        return nullptr;
    IsoImage *image = nullptr;
    if (iso_image_new(volumeId.constData(), &image) < 0)
        return nullptr;
    iso_image_set_application_id(image, "TESSAPART");
    iso_image_set_ignore_aclea(image, 1 | 2 | 4);
    iso_image_set_truncate_mode(image, 0, 255);
    return Image(image);
}

DiscImageFormat::ReadBack DiscImageFormat::readBack(const QByteArray &encodedPath)
{
    ReadBack out;
    if (!startLibrary()) {
        out.failure = ReadBack::Failure::NoLibrary;
        return out;
    }
    IsoDataSource *source = nullptr;
    if (iso_data_source_new_from_file(encodedPath.constData(), &source) < 0) {
        out.failure = ReadBack::Failure::CannotOpen;
        return out;
    }
    IsoReadOpts *opts = nullptr;
    iso_read_opts_new(&opts, 0);
    iso_read_opts_set_input_charset(opts, "UTF-8");
    iso_read_opts_set_no_aaip(opts, 0);
    iso_read_opts_set_no_md5(opts, 2);
    IsoImage *image = nullptr;
    iso_image_new("read", &image);
    IsoReadImageFeatures *features = nullptr;
    // The result is kept in code so that the options and the source are released on success and
    // failure alike before it is examined.
    const int code = iso_image_import(image, source, opts, &features);
    iso_read_opts_free(opts);
    iso_data_source_unref(source);
    // Ownership passes to out before the error check, so the reset below also frees an image whose
    // import failed.
    out.image = Image(image);
    if (code < 0) {
        out.image.reset();
        out.failure = ReadBack::Failure::NotAnImage;
        out.reason = QString::fromUtf8(iso_error_to_msg(code));
        return out;
    }
    if (features) {
        // The size counts blocks of 2,048 bytes and is widened to 64 bits before multiplying:
        // 12,219,392 blocks give 25,025,314,816 bytes, which 32 bits cannot hold.
        out.bytes = qint64(iso_read_image_features_get_size(features)) * 2048;
        iso_read_image_features_destroy(features);
    }
    return out;
}

qint64 DiscImageFormat::volumeTime(const char *field)
{
    if (!field)
        return 0;
    QDateTime time = QDateTime::fromString(QString::fromLatin1(field, 14), QStringLiteral("yyyyMMddHHmmss"));
    if (!time.isValid())
        return 0;
    // Sets the zone without moving the clock reading, so the offset is taken off on conversion to
    // UTC: 12:00:00 with an offset byte of 4 is 4 * 15 * 60 = 3600 seconds east, hence 11:00:00
    // UTC. The byte is read as signed so that zones west of Greenwich come out negative.
    time.setTimeZone(QTimeZone(int(qint8(field[16])) * 15 * 60));
    return time.toSecsSinceEpoch();
}

DiscImageFormat::Session DiscImageFormat::sessionOf(const ReadBack &read)
{
    Session session;
    if (!read.image)
        return session;
    session.bytes = read.bytes;
    char *created = nullptr, *modified = nullptr, *expires = nullptr, *effective = nullptr;
    if (iso_image_get_pvd_times(read.image.get(), &created, &modified, &expires, &effective) >= 0)
        session.created = volumeTime(created);
    uint32_t start = 0, end = 0;
    char md5[16];
    // The digest is 16 raw bytes that may include zeros and has no terminator, so its length is
    // passed explicitly.
    if (iso_image_get_session_md5(read.image.get(), &start, &end, md5, 0) == 1)
        session.md5 = QByteArray(md5, 16);
    return session;
}

DiscImageFormat::WriteOptions DiscImageFormat::newWriteOptions()
{
    if (!startLibrary())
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
    iso_write_opts_set_output_charset(opts, "UTF-8");
    return WriteOptions(opts);
}
