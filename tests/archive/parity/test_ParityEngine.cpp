// The parity engine on real files: every loss pattern of small sets rebuilt
// bit for bit, damaged sectors and ranges found and repaired, too much
// damage at one place refused and named.
#include "ParityEncoder.h"
#include "ParityRepair.h"
#include "ParitySetFixture.h"
#include "ReedSolomonCode.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr qint64 kChunk = 64 << 10; // several chunks per image

std::vector<ShardFile> openShards(const ParitySetFixture &f)
{
    std::vector<ShardFile> shards;
    for (int i = 0; i < f.set.shardCount(); ++i) {
        QString error;
        shards.push_back(ShardFile::open(f.shardPath(i), &error)); // invalid when removed
    }
    return shards;
}

// Rebuilds targets into fresh files and returns their bytes.
std::vector<QByteArray> rebuild(const ParitySetFixture &f, const std::vector<ShardFile> &shards,
                                const std::vector<int> &targets, ParityRepair::Outcome *outcome)
{
    std::vector<int> fds;
    std::vector<QString> paths;
    for (int t : targets) {
        paths.push_back(f.dir.filePath(QStringLiteral("rebuilt%1").arg(t)));
        fds.push_back(::open(QFile::encodeName(paths.back()).constData(), O_RDWR | O_CREAT | O_TRUNC, 0644));
    }
    QString error;
    const ParityRepair repair(f.set, shards, f.chunk);
    EXPECT_TRUE(repair.rebuild(targets, fds, outcome, &error)) << error.toStdString();
    std::vector<QByteArray> out;
    for (size_t t = 0; t < targets.size(); ++t) {
        ::close(fds[t]);
        QFile file(paths[t]);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        out.push_back(file.readAll());
        file.remove();
    }
    return out;
}

// Every way of choosing `lost` of `count` shards.
std::vector<std::vector<int>> patterns(int count, int lost)
{
    std::vector<std::vector<int>> all;
    std::vector<bool> pick(size_t(count), false);
    std::fill(pick.begin(), pick.begin() + lost, true);
    do {
        std::vector<int> p;
        for (int i = 0; i < count; ++i)
            if (pick[size_t(i)])
                p.push_back(i);
        all.push_back(p);
    } while (std::prev_permutation(pick.begin(), pick.end()));
    return all;
}

void everyLossPattern(const std::vector<qint64> &sizes, int k, size_t expected)
{
    ParitySetFixture f(sizes, k, 7, kChunk);
    const std::vector<ShardFile> all = openShards(f);
    const auto lossPatterns = patterns(f.set.shardCount(), k);
    ASSERT_EQ(lossPatterns.size(), expected);
    for (const auto &lost : lossPatterns) {
        // A lost shard is one whose file is gone: an invalid ShardFile.
        std::vector<ShardFile> shards;
        for (int i = 0; i < f.set.shardCount(); ++i) {
            QString error;
            shards.push_back(std::count(lost.begin(), lost.end(), i) ? ShardFile() : ShardFile::open(f.shardPath(i), &error));
        }
        ParityRepair::Outcome outcome;
        const auto rebuilt = rebuild(f, shards, lost, &outcome);
        for (size_t t = 0; t < lost.size(); ++t) {
            ASSERT_EQ(rebuilt[t], f.original(lost[t])) << "shard " << lost[t];
            ASSERT_EQ(outcome.md5s[t], f.set.shards[lost[t]].md5);
            ASSERT_EQ(outcome.lostSectors[t], 0);
        }
        ASSERT_EQ(outcome.lossCount, 0);
    }
}

} // namespace

TEST(ParityEngine, SixPlusTwoEveryPairLost)
{
    // Different sizes, odd byte counts, the last image small.
    everyLossPattern({900'000, 1'048'576, 1'000'001, 777'777, 1'040'000, 120'003}, 2, 28);
}

TEST(ParityEngine, TenPlusThreeEveryTripleLost)
{
    everyLossPattern({300'000, 280'000, 299'999, 301'056, 250'001, 300'000, 301'000, 200'000, 150'000, 33'333}, 3, 286);
}

TEST(ParityEngine, CauchyMatrixInvertsEveryPatternOfTwelvePlusSix)
{
    // Where a Vandermonde matrix fails (88 of these 18,564 patterns), the
    // Cauchy matrix rebuilds: each checked on a few bytes.
    const int n = 12, k = 6, len = 64;
    const ReedSolomonCode code(n, k);
    std::vector<std::vector<uint8_t>> shards(size_t(n + k), std::vector<uint8_t>(len));
    QRandomGenerator random(3);
    std::vector<uint8_t *> ptrs;
    for (auto &s : shards) {
        for (auto &b : s)
            b = uint8_t(random.generate());
        ptrs.push_back(s.data());
    }
    code.encode(len, ptrs.data(), ptrs.data() + n);
    int patternsChecked = 0;
    for (const auto &lost : patterns(n + k, k)) {
        std::vector<int> from;
        std::vector<const uint8_t *> sources;
        for (int i = 0; i < n + k; ++i)
            if (!std::count(lost.begin(), lost.end(), i)) {
                from.push_back(i);
                sources.push_back(shards[size_t(i)].data());
            }
        const auto recovery = code.recover(from, lost);
        ASSERT_TRUE(recovery.isValid());
        std::vector<std::vector<uint8_t>> out(lost.size(), std::vector<uint8_t>(len));
        std::vector<uint8_t *> outPtrs;
        for (auto &o : out)
            outPtrs.push_back(o.data());
        recovery.apply(len, sources.data(), outPtrs.data());
        for (size_t t = 0; t < lost.size(); ++t)
            ASSERT_EQ(out[t], shards[size_t(lost[t])]);
        ++patternsChecked;
    }
    EXPECT_EQ(patternsChecked, 18564);
    EXPECT_FALSE(code.recover({0, 1, 2}, {5}).isValid()); // fewer than n sources
}

struct DamageCase {
    const char *name;
    // (shard, offset, bytes) zeroed
    std::vector<std::tuple<int, qint64, qint64>> damage;
};

class ParityDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ParityDamage, FoundLocatedAndRepaired)
{
    const std::vector<qint64> sizes{400'000, 409'600, 380'001, 200'000, 409'000, 90'000};
    ParitySetFixture f(sizes, 2, 11, kChunk);
    std::map<int, qint64> zeroedSectors;
    for (const auto &[shard, offset, bytes] : GetParam().damage) {
        f.zero(shard, offset, bytes);
        zeroedSectors[shard] += ParitySet::sectorsIn(bytes);
    }
    const std::vector<ShardFile> shards = openShards(f);
    const ParityRepair repair(f.set, shards, f.chunk);
    const auto states = repair.scan();
    std::vector<int> targets;
    for (int i = 0; i < f.set.shardCount(); ++i) {
        const auto zeroed = zeroedSectors.find(i);
        EXPECT_EQ(states[size_t(i)].badSectors, zeroed == zeroedSectors.end() ? 0 : zeroed->second) << "shard " << i;
        EXPECT_FALSE(states[size_t(i)].missing || states[size_t(i)].wrongSize);
        if (states[size_t(i)].damaged())
            targets.push_back(i);
    }
    ASSERT_EQ(targets.size(), zeroedSectors.size());
    ParityRepair::Outcome outcome;
    const auto rebuilt = rebuild(f, shards, targets, &outcome);
    EXPECT_EQ(outcome.lossCount, 0);
    for (size_t t = 0; t < targets.size(); ++t)
        EXPECT_EQ(rebuilt[t], f.original(targets[t])) << "shard " << targets[t];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParityDamage,
    ::testing::Values(
        // Sectors at the same place on K images (a data and a parity image).
        DamageCase{"SectorsSamePlaceOnTwo", {{1, 4096, 2048}, {7, 4096, 2048}, {1, 200'704, 2048}, {2, 200'704, 2048}}},
        // 64 KiB at the same place on two images, across a chunk boundary.
        DamageCase{"RangeSamePlaceOnTwo", {{0, 32768, 65536}, {4, 32768, 65536}}},
        // Every image, parity ones too, at different places: sectors (one the
        // last, partial sector of its image) and ranges.
        DamageCase{"EveryImageDifferentPlaces",
                   {{0, 0, 2048}, {1, 65536, 65536}, {2, 378'880, 1121}, {3, 131072, 2048},
                    {4, 196608, 65536}, {5, 86'016, 2048}, {6, 266'240, 2048}, {7, 333'824, 65536}}}),
    [](const ::testing::TestParamInfo<DamageCase> &info) { return std::string(info.param.name); });

TEST(ParityEngine, MoreThanKAtOnePlaceIsNamedAndTheRestRebuilt)
{
    const std::vector<qint64> sizes{300'000, 300'000, 300'000, 300'000};
    ParitySetFixture f(sizes, 2, 5, kChunk);
    // Three images damaged at one place (sectors 10..12), one of them also
    // elsewhere, where it is the only one.
    f.zero(0, 10 * 2048, 3 * 2048);
    f.zero(2, 10 * 2048, 3 * 2048);
    f.zero(3, 10 * 2048, 3 * 2048);
    f.zero(3, 100 * 2048, 2048);
    const std::vector<ShardFile> shards = openShards(f);
    ParityRepair::Outcome outcome;
    const auto rebuilt = rebuild(f, shards, {0, 2, 3}, &outcome);
    ASSERT_EQ(outcome.lossCount, 1);
    EXPECT_EQ(outcome.losses[0].firstSector, 10);
    EXPECT_EQ(outcome.losses[0].sectors, 3);
    EXPECT_EQ(outcome.losses[0].shards, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(outcome.lostSectors, (std::vector<qint64>{3, 3, 3}));
    // Everything but the lost place is as it was; the lost place keeps what
    // the damaged files held there (zeros).
    for (size_t t = 0; t < 3; ++t) {
        QByteArray expected = f.original(std::vector<int>{0, 2, 3}[t]);
        expected.replace(10 * 2048, 3 * 2048, QByteArray(3 * 2048, '\0'));
        EXPECT_EQ(rebuilt[t], expected);
    }
}

TEST(ParityEngine, WrongSizeAndShortFilesAreDamage)
{
    ParitySetFixture f({200'000, 150'000, 100'000}, 1, 9, kChunk);
    ASSERT_TRUE(QFile::resize(f.dataPath(0), 190'000)); // cut short
    ASSERT_TRUE(QFile::resize(f.dataPath(2), 104'096)); // grown
    const std::vector<ShardFile> shards = openShards(f);
    const ParityRepair repair(f.set, shards, f.chunk);
    const auto states = repair.scan();
    EXPECT_TRUE(states[0].wrongSize);
    EXPECT_EQ(states[0].badSectors, ParitySet::sectorsIn(200'000) - 190'000 / 2048);
    EXPECT_TRUE(states[2].wrongSize);
    EXPECT_EQ(states[2].badSectors, 0);
    EXPECT_FALSE(states[1].damaged());
    ParityRepair::Outcome outcome;
    const auto rebuilt = rebuild(f, shards, {0, 2}, &outcome);
    EXPECT_EQ(rebuilt[0], f.original(0));
    EXPECT_EQ(rebuilt[1], f.original(2));
}

// An image's MD5 known from writing it is recorded as given, not hashed
// again; the others' are hashed; the parity is the same either way.
TEST(ParityEngine, KnownImageMd5IsRecordedAndTheRestHashed)
{
    ParitySetFixture f({200'000, 150'000}, 1, 11, kChunk);
    QList<ParityEncoder::DataImage> images;
    for (int i = 0; i < 2; ++i)
        images.append({f.dataPath(i), f.set.shards[i].name, f.set.shards[i].volumeId, {}});
    const QByteArray given(32, 'a'); // not the image's: shows it was taken as given
    images[0].md5 = given;
    const QString parityPath = f.dir.filePath(QStringLiteral("again"));
    const int fd = ::open(QFile::encodeName(parityPath).constData(), O_RDWR | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ParitySet set;
    QString error;
    ASSERT_TRUE(ParityEncoder::encode(images, {fd}, &set, &error, {}, f.chunk)) << error.toStdString();
    ::close(fd);
    EXPECT_EQ(set.shards[0].md5, given);
    EXPECT_EQ(set.shards[1].md5, f.set.shards[1].md5);
    EXPECT_EQ(set.shards[2].md5, f.set.shards[2].md5);
    EXPECT_EQ(set.checksums, f.set.checksums);
    QFile again(parityPath);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), f.original(2));
}

TEST(ParitySet, DescriptionAndChecksumsReadBack)
{
    ParitySetFixture f({5000, 7000}, 2, 1, kChunk);
    f.set.label = QStringLiteral("SET");
    f.set.created = 1'700'000'000;
    f.set.shards[2].volumeId = QStringLiteral("SET_P1");
    QString error;
    auto back = ParitySet::fromJson(f.set.toJson(), &error);
    ASSERT_TRUE(back) << error.toStdString();
    ASSERT_TRUE(back->takeChecksums(f.set.checksumBytes()));
    EXPECT_EQ(back->toJson(), f.set.toJson());
    EXPECT_EQ(back->checksums, f.set.checksums);
    EXPECT_FALSE(back->takeChecksums(f.set.checksumBytes().chopped(4)));
    // A name that would lead out of the set's folder is refused.
    QByteArray evil = f.set.toJson();
    evil.replace("\"SET_01.iso\"", "\"../SET_01.iso\"");
    EXPECT_FALSE(ParitySet::fromJson(evil, &error));
    EXPECT_FALSE(ParitySet::fromJson("{}", &error));
}
