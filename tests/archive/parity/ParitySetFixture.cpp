/*
 * Builds a complete parity set in a temporary folder: seeded random data images are written first,
 * then the encoder fills the parity files and the recorded set. A copy of each shard stays in
 * memory, data images first and parity shards after them, so shard numbers index it directly.
 * Tests damage the files afterwards and compare against these copies.
 */
#include "ParitySetFixture.h"

#include "ParityEncoder.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

ParitySetFixture::ParitySetFixture(const std::vector<qint64> &sizes, int parityCount, quint32 seed, qint64 chunkBytes)
    : chunk(chunkBytes)
{
    QRandomGenerator random(seed);
    QList<ParityEncoder::DataImage> images;
    for (size_t i = 0; i < sizes.size(); ++i) {
        QByteArray bytes(sizes[i], Qt::Uninitialized);
        // Fills whole 32-bit words; the loop below adds the 0 to 3 bytes left over. For 380,001
        // bytes that is 95,000 words and one single byte.
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        for (qsizetype b = bytes.size() / 4 * 4; b < bytes.size(); ++b)
            bytes[b] = char(random.generate());
        QFile file(dataPath(int(i)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        file.close();
        m_originals.push_back(bytes);
        images.append({dataPath(int(i)), QStringLiteral("SET_%1.iso").arg(i + 1, 2, 10, QLatin1Char('0')),
                       QStringLiteral("SET_%1").arg(i + 1, 2, 10, QLatin1Char('0')), {}});
    }
    std::vector<int> fds;
    for (int j = 0; j < parityCount; ++j)
        fds.push_back(::open(QFile::encodeName(parityPath(j)).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644));
    set.id = QStringLiteral("test-set");
    QString error;
    EXPECT_TRUE(ParityEncoder::encode(images, fds, &set, &error, {}, chunk)) << error.toStdString();
    for (int j = 0; j < parityCount; ++j) {
        ::close(fds[size_t(j)]);
        set.shards[int(sizes.size()) + j].name = QStringLiteral("SET_P%1.iso").arg(j + 1);
        QFile file(parityPath(j));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Read only after encoding, when the shard has its content; appended behind the data
        // images, it lands at index dataCount + j.
        m_originals.push_back(file.readAll());
    }
}

QString ParitySetFixture::dataPath(int i) const
{
    return dir.filePath(QStringLiteral("data%1").arg(i));
}

QString ParitySetFixture::parityPath(int j) const
{
    return dir.filePath(QStringLiteral("parity%1").arg(j));
}

QString ParitySetFixture::shardPath(int shard) const
{
    return shard < set.dataCount ? dataPath(shard) : parityPath(shard - set.dataCount);
}

void ParitySetFixture::zero(int shard, qint64 offset, qint64 len) const
{
    QFile file(shardPath(shard));
    // ReadWrite keeps the rest of the file, where WriteOnly alone would truncate it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(QByteArray(len, '\0')), len);
}
