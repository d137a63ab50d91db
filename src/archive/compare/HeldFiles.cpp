/*
 * Copies the catalog's rows into records and builds hash indexes over them, so that a lookup needs
 * no further query. The path index is filled while the rows arrive; the content index waits until
 * the record vector has stopped growing. Index keys are views: paths point into blocks the object
 * owns, MD5s into the records themselves, so neither may move or change while the indexes are in
 * use.
 */
#include "HeldFiles.h"

#include "Catalog.h"

#include <cstring>

namespace {

constexpr size_t kBlockBytes = 1 << 20;

std::string_view viewOf(QByteArrayView bytes)
{
    return std::string_view(bytes.data(), size_t(bytes.size()));
}

} // namespace

std::string_view HeldFiles::keep(QByteArrayView bytes)
{
    const size_t size = size_t(bytes.size());
    // A full block is left as it is and a new one begun, since growing it would move bytes that
    // views point to. A path longer than kBlockBytes gets a block of its own size.
    if (m_blocks.empty() || m_blockUsed + size > m_blockSize) {
        m_blockSize = qMax(kBlockBytes, size);
        m_blocks.push_back(std::make_unique<char[]>(m_blockSize));
        m_blockUsed = 0;
    }
    char *at = m_blocks.back().get() + m_blockUsed;
    if (size > 0)
        std::memcpy(at, bytes.data(), size);
    m_blockUsed += size;
    return std::string_view(at, size);
}

void HeldFiles::load(const Catalog &catalog, const QString &folder)
{
    QByteArray lastDisc;
    catalog.holdings(folder, [&](const CatalogHolding &row) {
        // Needs the rows of a disc to come together: a volumeId that returns after another one is
        // entered again.
        if (m_discs.empty() || row.volumeId != QByteArrayView(lastDisc)) {
            lastDisc = row.volumeId.toByteArray();
            m_discs.push_back(QString::fromUtf8(lastDisc));
        }
        Record record;
        record.original = keep(row.original);
        record.size = row.size;
        record.mtime = row.mtime;
        record.disc = int(m_discs.size()) - 1;
        if (row.md5.size() == 16) {
            std::memcpy(record.md5.data(), row.md5.data(), 16);
            record.hasMd5 = true;
        }
        const int index = int(m_records.size());
        const auto [at, fresh] = m_byPath.try_emplace(record.original, index);
        if (!fresh) { // after the first record of the path
            // Three records 0, 1, 2 of one path chain as 0, 2, 1, and the map keeps pointing at 0.
            record.next = m_records[size_t(at->second)].next;
            m_records[size_t(at->second)].next = index;
        }
        m_records.push_back(record);
    });
    // Built once the records stay where they are: the keys point into them.
    m_byContent.reserve(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record &r = m_records[i];
        if (!r.hasMd5)
            continue;
        m_byContent.try_emplace(std::string_view(r.md5.data(), 16), int(i));
        ++m_contentSizes[r.size];
    }
}

int HeldFiles::find(QByteArrayView path) const
{
    const auto at = m_byPath.find(viewOf(path));
    return at == m_byPath.end() ? -1 : at->second;
}

int HeldFiles::findContent(QByteArrayView md5) const
{
    const auto at = m_byContent.find(viewOf(md5));
    return at == m_byContent.end() ? -1 : at->second;
}

bool HeldFiles::hasContentOfSize(qint64 size) const
{
    return m_contentSizes.count(size) > 0;
}
