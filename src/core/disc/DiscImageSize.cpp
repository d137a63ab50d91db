#include "DiscImageSize.h"

#include "DiscImageFormat.h"
#include "SizeOnlyStream.h"

#define LIBISOFS_WITHOUT_LIBBURN 1
#include <libisofs/libisofs.h>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>

namespace {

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

// Sectors of the image whose tree is complete, from a writer that is
// started and cancelled: with MD5 on, the size announced for a writer that
// will be cancelled lacks the per-file checksum fields. A small FIFO keeps
// the writer from producing more than a few blocks.
qint64 sectorsOf(IsoImage *image)
{
    const DiscImageFormat::WriteOptions opts = DiscImageFormat::newWriteOptions();
    if (!opts)
        return -1;
    iso_write_opts_set_fifo_size(opts.get(), 32);
    burn_source *source = nullptr;
    if (iso_image_create_burn_source(image, opts.get(), &source) < 0)
        return -1;
    const off_t bytes = source->get_size(source);
    source->cancel(source);
    source->free_data(source);
    std::free(source);
    return bytes < 0 ? -1 : qint64(bytes / 2048);
}

} // namespace

qint64 ExactImageSectors(const std::vector<TDiscPlacement> &placements)
{
    const DiscImageFormat::Image image = DiscImageFormat::newImage("TESSAPART");
    if (!image)
        return -1;
    // Descending paths put most inserts at the head of their folder's list.
    std::vector<const TDiscPlacement *> order;
    order.reserve(placements.size());
    for (const TDiscPlacement &p : placements)
        order.push_back(&p);
    std::sort(order.begin(), order.end(), [](const TDiscPlacement *a, const TDiscPlacement *b) {
        return std::strcmp(a->DiscPath.constData(), b->DiscPath.constData()) > 0;
    });
    QHash<QByteArray, IsoDir *> folders;
    folders.insert(QByteArray(), iso_image_get_root(image.get()));
    for (const TDiscPlacement *p : order) {
        IsoDir *parent = folders.value(QByteArray());
        qsizetype start = 0;
        for (qsizetype slash = p->DiscPath.indexOf('/'); slash >= 0; slash = p->DiscPath.indexOf('/', start)) {
            const QByteArray path = p->DiscPath.left(slash);
            IsoDir *&folder = folders[path];
            if (!folder && iso_tree_add_new_dir(parent, path.mid(start).constData(), &folder) < 0)
                return -1;
            parent = folder;
            start = slash + 1;
        }
        if (!addNode(parent, *p->Tree, p->Node, p->DiscPath.mid(start)))
            return -1;
    }
    return sectorsOf(image.get());
}

qint64 ExactImageSectors(const std::vector<const DiscTree *> &trees)
{
    const DiscImageFormat::Image image = DiscImageFormat::newImage("TESSAPART");
    if (!image)
        return -1;
    IsoDir *root = iso_image_get_root(image.get());

    // Names are given out in the order of trees and their nodes (kept newest
    // first in a tree), then the nodes are added in descending name order.
    QSet<QByteArray> taken;
    std::vector<std::tuple<QByteArray, const DiscTree *, int>> tops;
    for (const DiscTree *tree : trees) {
        const size_t first = tops.size();
        for (int t = tree->firstTop(); t >= 0; t = tree->node(t).NextSibling)
            tops.emplace_back(QByteArray(), tree, t);
        std::reverse(tops.begin() + qsizetype(first), tops.end());
    }
    for (auto &[name, tree, index] : tops)
        name = uniqueRootName(tree->node(index).Name, taken);
    std::sort(tops.begin(), tops.end(), [](const auto &a, const auto &b) {
        return std::strcmp(std::get<0>(a).constData(), std::get<0>(b).constData()) > 0;
    });
    for (const auto &[name, tree, index] : tops)
        if (!addNode(root, *tree, index, name))
            return -1;
    return sectorsOf(image.get());
}
