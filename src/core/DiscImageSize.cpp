#include "DiscImageSize.h"

#include "IsoImageOptions.h"
#include "SizeOnlyStream.h"

#define LIBISOFS_WITHOUT_LIBBURN 1
#include <libisofs/libisofs.h>

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct ImageDeleter {
    void operator()(IsoImage *image) const { iso_image_unref(image); }
};
struct OptionsDeleter {
    void operator()(IsoWriteOpts *opts) const { iso_write_opts_free(opts); }
};

// libisofs keeps a folder's children sorted and scans from the head on each
// insert: adding them in descending order makes every insert take the head.
std::vector<int> childrenDescending(const DiscTree &tree, int first)
{
    std::vector<int> children;
    for (int c = first; c >= 0; c = tree.node(c).NextSibling)
        children.push_back(c);
    std::sort(children.begin(), children.end(), [&tree](int a, int b) {
        return std::strcmp(tree.node(a).Name.constData(), tree.node(b).Name.constData()) > 0;
    });
    return children;
}

bool addNode(IsoDir *parent, const DiscTree &tree, int index, const QByteArray &name)
{
    const TDiscNode &node = tree.node(index);
    if (node.Folder) {
        IsoDir *dir = nullptr;
        if (iso_tree_add_new_dir(parent, name.constData(), &dir) < 0)
            return false;
        for (int child : childrenDescending(tree, node.FirstChild))
            if (!addNode(dir, tree, child, tree.node(child).Name))
                return false;
        return true;
    }
    IsoStream *stream = NewSizeOnlyStream(node.Size);
    if (!stream)
        return false;
    IsoFile *file = nullptr;
    if (iso_tree_add_new_file(parent, name.constData(), stream, &file) < 0) {
        iso_stream_unref(stream);
        return false;
    }
    return true;
}

QByteArray uniqueRootName(const QByteArray &name, QSet<QByteArray> &taken)
{
    QByteArray candidate = name;
    for (int n = 2; taken.contains(candidate); ++n)
        candidate = name + " (" + QByteArray::number(n) + ")";
    taken.insert(candidate);
    return candidate;
}

} // namespace

qint64 ExactImageSectors(const std::vector<const DiscTree *> &trees)
{
    std::unique_ptr<IsoWriteOpts, OptionsDeleter> opts(NewIsoWriteOptions());
    if (!opts)
        return -1;
    IsoImage *raw = nullptr;
    if (iso_image_new("TESSAPART", &raw) < 0)
        return -1;
    std::unique_ptr<IsoImage, ImageDeleter> image(raw);
    SetupIsoImage(image.get());
    IsoDir *root = iso_image_get_root(image.get());

    QSet<QByteArray> taken;
    for (const DiscTree *tree : trees) {
        std::vector<int> tops;
        for (int t = tree->firstTop(); t >= 0; t = tree->node(t).NextSibling)
            tops.push_back(t);
        // Nodes are kept newest first; names are given out in the order they were added.
        std::reverse(tops.begin(), tops.end());
        for (int t : tops)
            if (!addNode(root, *tree, t, uniqueRootName(tree->node(t).Name, taken)))
                return -1;
    }

    // The size is asked of a running writer: with MD5 on, the size announced
    // for a writer that will be cancelled lacks the per-file checksum fields.
    // A small FIFO keeps the writer from producing more than a few blocks.
    iso_write_opts_set_fifo_size(opts.get(), 32);
    burn_source *source = nullptr;
    if (iso_image_create_burn_source(image.get(), opts.get(), &source) < 0)
        return -1;
    const off_t bytes = source->get_size(source);
    source->cancel(source);
    source->free_data(source);
    std::free(source);
    return bytes < 0 ? -1 : qint64(bytes / 2048);
}
