// One shard as it lies in a file: the whole file (a data image) or the
// pieces of a file inside an image (PARITY.BIN in a parity image). Opened
// read-only, never through a symbolic link.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <vector>

class ShardFile {
public:
    struct Piece {
        qint64 fileOffset = 0;
        qint64 bytes = 0;
    };

    ShardFile() = default;
    ShardFile(const ShardFile &) = delete;
    ShardFile &operator=(const ShardFile &) = delete;
    ShardFile(ShardFile &&other) noexcept;
    ShardFile &operator=(ShardFile &&other) noexcept;
    ~ShardFile();

    // The whole file at path; invalid (with *error) when it cannot be opened
    // or is not a regular file.
    static ShardFile open(const QString &path, QString *error);
    // The pieces of the file at path, in order.
    static ShardFile open(const QString &path, std::vector<Piece> pieces, QString *error);

    bool isValid() const { return m_fd >= 0; }
    // The bytes the file holds for the shard.
    qint64 size() const { return m_size; }
    const QString &path() const { return m_path; }

    // Reads up to len bytes of the shard from offset into buffer. Returns
    // the bytes read from the start of buffer; a shorter count means the
    // file ends, or cannot be read, there.
    qint64 read(qint64 offset, uint8_t *buffer, qint64 len) const;

private:
    int m_fd = -1;
    qint64 m_size = 0;
    QString m_path;
    std::vector<Piece> m_pieces;
};
