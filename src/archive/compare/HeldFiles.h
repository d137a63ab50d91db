// What the catalog's discs hold safely, in memory, for comparing many files
// at once: loaded in one query, looked up by original path (the bytes the
// file system has) and by MD5. A path a disc holds in several states (archived
// again after a change) has one record per state.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class Catalog;

class HeldFiles {
public:
    struct Record {
        std::string_view original;
        qint64 size = 0;
        qint64 mtime = 0;
        std::array<char, 16> md5{};
        bool hasMd5 = false;
        bool seen = false;   // a file found now at this path
        bool movedAway = false; // its content found now under another path
        int disc = 0;        // index into discs()
        int next = -1;       // the next record of the same path; -1 none
    };

    // The files below folder (empty: every file of the catalog).
    void load(const Catalog &catalog, const QString &folder);

    // The first record of path, or -1.
    int find(QByteArrayView path) const;
    // A record holding this content (16 bytes) under any path, or -1.
    int findContent(QByteArrayView md5) const;
    // Whether some record with an MD5 has this size: only then may a file of
    // that size be held under another path.
    bool hasContentOfSize(qint64 size) const;

    Record &record(int i) { return m_records[size_t(i)]; }
    const std::vector<Record> &records() const { return m_records; }
    const std::vector<QString> &discs() const { return m_discs; }
    // The first record of every path.
    const std::unordered_map<std::string_view, int> &paths() const { return m_byPath; }

private:
    std::string_view keep(QByteArrayView bytes);

    std::vector<std::unique_ptr<char[]>> m_blocks; // the paths' bytes
    size_t m_blockUsed = 0;
    size_t m_blockSize = 0;
    std::vector<Record> m_records;
    std::vector<QString> m_discs;
    std::unordered_map<std::string_view, int> m_byPath;
    std::unordered_map<std::string_view, int> m_byContent;
    std::unordered_map<qint64, int> m_contentSizes;
};
