// The index a disc carries: its table reads back to the same rows whatever
// bytes the names hold, a damaged table is refused, and the room planned for
// a file's lines is never less than they take.
#include "DiscIndex.h"
#include "FileNameCodec.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

DiscIndexDisc oddDisc()
{
    DiscIndexDisc disc;
    disc.volumeId = QStringLiteral("PHOTOS_07");
    disc.number = 7;
    disc.written = 1700000000;
    disc.imageBytes = 4096000;
    disc.sessionMd5 = QByteArray(16, '\x5a');
    const QList<QByteArray> names = {"IMG_0001.JPG", "tab\there", "line\nbreak", "back\\slash\\t", "bad\xff\xfe name",
                                     "cr\rname", QByteArray(255, 'n')};
    qint64 size = 0;
    for (const QByteArray &name : names) {
        const QString path = DecodeFileName(QByteArray("2023-01/") + name);
        disc.files.append({path, DecodeFileName(QByteArray("/home/ann/Pictures/2023-01/") + name), size,
                           -size * 1000, QByteArray(16, char(size))});
        size = size * 10 + 7;
    }
    return disc;
}

} // namespace

TEST(DiscIndex, TableReadsBackEveryRowAndRefusesDamage)
{
    const DiscIndexDisc disc = oddDisc();
    const QByteArray table = DiscIndex::table(disc);
    DiscIndexDisc read;
    ASSERT_TRUE(DiscIndex::parseTable(table, &read));
    EXPECT_EQ(read.volumeId, disc.volumeId);
    EXPECT_EQ(read.number, 7);
    EXPECT_EQ(read.written, disc.written);
    EXPECT_EQ(read.imageBytes, disc.imageBytes);
    EXPECT_EQ(read.sessionMd5, disc.sessionMd5);
    ASSERT_EQ(read.files.size(), disc.files.size());
    for (qsizetype i = 0; i < disc.files.size(); ++i) {
        EXPECT_EQ(EncodeFileName(read.files[i].discPath), EncodeFileName(disc.files[i].discPath));
        EXPECT_EQ(EncodeFileName(read.files[i].sourcePath), EncodeFileName(disc.files[i].sourcePath));
        EXPECT_EQ(read.files[i].size, disc.files[i].size);
        EXPECT_EQ(read.files[i].mtime, disc.files[i].mtime);
        EXPECT_EQ(read.files[i].md5, disc.files[i].md5);
    }
    // One line per file: no name breaks a line.
    EXPECT_EQ(table.count('\n'), disc.files.size() + 1);
    EXPECT_EQ(DiscIndex::text(disc).count('\n'), disc.files.size() + 1);

    for (const QByteArray &damaged : {table.left(table.size() - 1), table.left(table.size() / 2),
                                      QByteArray(table).replace("tessapart disc index 1", "some other list"),
                                      QByteArray(table).replace("\\t", "\\q"), QByteArray()}) {
        DiscIndexDisc none;
        EXPECT_FALSE(DiscIndex::parseTable(damaged, &none)) << damaged.left(80).toStdString();
    }
}

TEST(DiscIndex, PlannedRoomHoldsTheLines)
{
    DiscIndexDisc disc = oddDisc();
    disc.written = -1; // the longest numbers a line can hold
    for (WrittenFile &file : disc.files) {
        file.size = 999999999999999999; // 18 digits; the head line sums them
        file.mtime = std::numeric_limits<qint64>::min();
        // A clashing name, as the layout makes it distinct.
        file.discPath += QStringLiteral(" (12345)");
    }
    qint64 bound = DiscIndex::boundPerDisc(false);
    for (const WrittenFile &file : disc.files)
        bound += DiscIndex::boundPerFile(EncodeFileName(file.sourcePath));
    EXPECT_GE(bound, DiscIndex::table(disc).size() + DiscIndex::text(disc).size());
}
