/*
 * Adds up DiscIndex::boundPerFile over a list's files, those named directly and those found by
 * walking its folders, and turns such a sum into a function from the number of disks to the bytes
 * to leave free. The folders are gathered first and walked in one call, during which LineBound
 * rebuilds each path from the walk's begin and end calls.
 */
#include "DiscIndexBound.h"

#include "DiscIndex.h"
#include "Elements.h"
#include "FileAttributes.h"
#include "FileNameCodec.h"
#include "FolderWalk.h"
#include "FolderWalkVisitor.h"

#include <vector>

namespace {

// Sums the bound of every file below the folders walked.
class LineBound : public FolderWalkVisitor {
public:
    explicit LineBound(const std::vector<QString> &roots) : m_roots(roots) {}
    void beginPath(size_t index) override { m_path = EncodeFileName(m_roots[index]); m_ends.clear(); }
    void beginFolder(const QByteArray &name) override
    {
        // The length before the name is added is what endFolder cuts back to: entering b below /a
        // stores 2.
        m_ends.push_back(m_path.size());
        m_path += '/' + name;
    }
    void endFolder() override
    {
        if (!m_ends.empty()) {
            m_path.truncate(m_ends.back());
            m_ends.pop_back();
        }
    }
    void file(const QByteArray &name, qint64) override { bytes += DiscIndex::boundPerFile(m_path + '/' + name); }

    qint64 bytes = 0;

private:
    const std::vector<QString> &m_roots;
    QByteArray m_path;
    std::vector<qsizetype> m_ends;
};

} // namespace

qint64 DiscIndexBound::linesOf(const TElements &list)
{
    qint64 bytes = 0;
    std::vector<QString> folders;
    for (const auto &e : list.Items) {
        if (e->Bytes <= 0)
            continue;
        for (const TItem &item : e->Items) {
            if (item.Attributes & faDirectory)
                folders.push_back(item.Path);
            else if (item.Attributes != 0)
                bytes += DiscIndex::boundPerFile(EncodeFileName(item.Path));
        }
    }
    if (!folders.empty()) {
        LineBound visitor(folders);
        FolderWalk(nullptr, 1).measure(folders, visitor);
        bytes += visitor.bytes;
    }
    return bytes;
}

std::function<qint64(int disks)> DiscIndexBound::reserveFor(qint64 lines, bool medium)
{
    const qint64 perDisc = DiscIndex::boundPerDisc(medium);
    // On a medium: the index folder's own records and sectors too.
    const qint64 folder = medium ? 4 * 2048 : 0;
    // Fewer than one disk counts as one. With 1000 bytes of lines and 3 disks on a medium: 1000 +
    // 3 * 6544 + 8192 = 28824.
    return [lines, perDisc, folder](int disks) { return lines + qint64(qMax(disks, 1)) * perDisc + folder; };
}
