// Parity images as written and read back by the library: the room data
// disks leave is enough for the parity image on the same medium, and
// damage anywhere in a parity image is seen.
#include "DiscMedium.h"
#include "DiskWriteControl.h"
#include "ParityImage.h"
#include "ParitySetFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(ParityImage, FitsTheMediumBesideDataDisksThatLeaveTheReserve)
{
    for (const char *key : {"MediumCdr74", "MediumDvdMinusR", "MediumBdr25", "MediumBdrXL128"}) {
        const TDiscMedium *medium = FindDiscMedium(QString::fromLatin1(key));
        ASSERT_TRUE(medium) << key;
        for (const auto &[n, k] : {std::pair{1, 1}, std::pair{10, 2}, std::pair{40, 8}, std::pair{247, 8}}) {
            const qint64 reserve = ParityImage::reserveBytes(medium->bytes(), n + k);
            // The largest data image the planner allows, with the pad of a burn.
            const qint64 largest = (medium->bytes() - reserve) / 2048 * 2048 - 150 * 2048;
            ParitySet set;
            set.id = QStringLiteral("fit");
            set.label = QStringLiteral("A_LONG_LABEL_OF_THIRTY_TWO_CHARS");
            set.dataCount = n;
            set.parityCount = k;
            set.shardBytes = largest;
            for (int i = 0; i < n + k; ++i)
                set.shards.append({i >= n, QStringLiteral("A_LONG_LABEL_OF_THIRTY_TWO_CHARS_%1.iso").arg(i),
                                   QStringLiteral("A_LONG_LABEL_OF_THIRTY_TWO_CHA%1").arg(i), largest,
                                   QByteArray(32, 'f')});
            set.checksumsMd5 = QByteArray(32, 'f');
            QString error;
            const qint64 size = ParityImage::measure(set, n, &error);
            ASSERT_GT(size, 0) << error.toStdString();
            EXPECT_LE(size + 150 * 2048, medium->bytes()) << key << " " << n << "+" << k;
            // And not much more is left unused than needed.
            EXPECT_LT(medium->bytes() - (size + 150 * 2048), 256 * 1024) << key << " " << n << "+" << k;
        }
    }
}

TEST(ParityImage, ReadBackAndDamageSeen)
{
    ParitySetFixture f({300'000, 200'000, 123'457}, 2, 4, 65536);
    f.set.label = QStringLiteral("SET");
    f.set.created = 1'700'000'000;
    f.set.shards[4].volumeId = QStringLiteral("SET_P2");
    DiskWriteControl control;
    QString error;
    const QString image = f.dir.filePath(QStringLiteral("SET_P2.iso"));
    ASSERT_TRUE(ParityImage::write(f.set, 4, f.parityPath(1), image, false, control, &error)) << error.toStdString();
    // Never over an existing file unless asked.
    EXPECT_FALSE(ParityImage::write(f.set, 4, f.parityPath(1), image, false, control, &error));
    EXPECT_TRUE(error.contains(QLatin1String("exists"))) << error.toStdString();
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 6); // no leftovers

    const auto back = ParityImage::read(image, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->self, 4);
    EXPECT_TRUE(back->checksumsIntact);
    EXPECT_EQ(back->set.checksums, f.set.checksums);
    EXPECT_EQ(back->set.toJson(4), f.set.toJson(4));
    const ShardFile shard = ShardFile::open(image, back->shardPieces, &error);
    QByteArray bytes(shard.size(), Qt::Uninitialized);
    ASSERT_EQ(shard.read(0, reinterpret_cast<uint8_t *>(bytes.data()), bytes.size()), bytes.size());
    EXPECT_EQ(bytes, f.original(4));
    EXPECT_TRUE(ParityImage::sessionIntact(image, &error)) << error.toStdString();

    // One byte of the checksums changed: they are no longer taken, and the
    // session MD5 says the image is damaged.
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray all = file.readAll();
    const qsizetype at = all.indexOf(f.set.checksumBytes().left(64));
    ASSERT_GT(at, 0);
    file.seek(at + 10);
    file.write(QByteArray(1, char(all.at(at + 10) ^ 1)));
    file.close();
    const auto damaged = ParityImage::read(image, &error);
    ASSERT_TRUE(damaged);
    EXPECT_FALSE(damaged->checksumsIntact);
    EXPECT_FALSE(ParityImage::sessionIntact(image, &error));
}
