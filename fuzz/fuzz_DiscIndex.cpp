// The index table a disc carries (disc-index/*.tsv), read from any disc and
// so from any bytes: reading never crashes; what it read writes out as a
// table that reads back to the same disc, and its text for people is made.
#include "DiscIndex.h"
#include "FuzzSupport.h"

namespace {

bool sameFile(const WrittenFile &a, const WrittenFile &b)
{
    return a.discPath == b.discPath && a.sourcePath == b.sourcePath && a.size == b.size && a.mtime == b.mtime
           && a.md5 == b.md5;
}

bool sameDisc(const DiscIndexDisc &a, const DiscIndexDisc &b)
{
    if (a.volumeId != b.volumeId || a.number != b.number || a.written != b.written || a.imageBytes != b.imageBytes
        || a.sessionMd5 != b.sessionMd5 || a.files.size() != b.files.size())
        return false;
    for (qsizetype i = 0; i < a.files.size(); ++i)
        if (!sameFile(a.files[i], b.files[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    DiscIndexDisc disc;
    if (!DiscIndex::parseTable(bytes, &disc))
        return 0;
    const QByteArray written = DiscIndex::table(disc);
    DiscIndexDisc back;
    fuzz::require(DiscIndex::parseTable(written, &back), "a table written from a read one reads");
    fuzz::require(sameDisc(disc, back), "a table written from a read one reads back to the same disc");
    fuzz::require(DiscIndex::table(back) == written, "writing a table again gives the same bytes");
    DiscIndex::text(disc);
    return 0;
}
