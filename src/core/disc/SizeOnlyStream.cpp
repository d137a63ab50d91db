#include "SizeOnlyStream.h"

#include <libisofs/libisofs.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>

// The stream object libisofs hands around (its header keeps the layout from C++).
struct iso_stream {
    IsoStreamIface *iface;
    int refcount;
    void *data;
};

namespace {

struct StreamData {
    off_t size = 0;
    off_t position = 0;
};

StreamData *dataOf(IsoStream *s)
{
    return static_cast<StreamData *>(s->data);
}

int openStream(IsoStream *s)
{
    dataOf(s)->position = 0;
    return 1;
}

int closeStream(IsoStream *)
{
    return 1;
}

off_t sizeOf(IsoStream *s)
{
    return dataOf(s)->size;
}

int readStream(IsoStream *s, void *buf, size_t count)
{
    StreamData *d = dataOf(s);
    const off_t n = std::min<off_t>(off_t(count), d->size - d->position);
    if (n <= 0)
        return 0;
    std::memset(buf, 0, size_t(n));
    d->position += n;
    return int(n);
}

int isRepeatable(IsoStream *)
{
    return 1;
}

// The file-system id is one no libisofs source uses ("TESS"); the data
// block's address tells the streams apart while they live.
void idOf(IsoStream *s, unsigned int *fsId, dev_t *devId, ino_t *inoId)
{
    *fsId = 0x54455353;
    *devId = 0;
    *inoId = ino_t(reinterpret_cast<std::uintptr_t>(s->data));
}

void freeStream(IsoStream *s)
{
    delete dataOf(s);
}

const IsoStreamIface sizeOnlyClass = {0, {'u', 's', 'e', 'r'}, openStream, closeStream, sizeOf, readStream,
                                isRepeatable, idOf, freeStream, nullptr, nullptr, nullptr, nullptr};

} // namespace

iso_stream *NewSizeOnlyStream(qint64 size)
{
    auto *s = static_cast<IsoStream *>(std::calloc(1, sizeof(IsoStream)));
    if (!s)
        return nullptr;
    s->iface = const_cast<IsoStreamIface *>(&sizeOnlyClass); // libisofs only reads it
    s->refcount = 1;
    s->data = new StreamData{off_t(size), 0};
    return s;
}
