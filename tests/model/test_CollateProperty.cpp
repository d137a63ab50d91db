// Both collating methods against plain step-by-step transcriptions of their
// walks (CollateReference.h) on many random lists: every element must end on
// the same disk, and the run must leave the same list state and disk table.
#include "CandidateIndex.h"
#include "CollateReference.h"
#include "CompletionSearch.h"
#include "Elements.h"
#include "ListBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

struct Given {
    QString name;
    qint64 bytes;
    bool checked;
    int disk;
};

struct Profile {
    const char *name;
    int lists;
    int minCount;
    int maxCount;
    std::function<qint64(std::mt19937_64 &)> capacity;
    // A size for a list of the given capacity.
    std::function<qint64(std::mt19937_64 &, qint64)> size;
};

int uniform(std::mt19937_64 &rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

qint64 uniform64(std::mt19937_64 &rng, qint64 lo, qint64 hi)
{
    return std::uniform_int_distribution<qint64>(lo, hi)(rng);
}

// Sizes are mostly ordinary, sometimes empty, unmeasured or larger than a disk.
qint64 withEdges(std::mt19937_64 &rng, qint64 capacity, qint64 ordinary)
{
    const int roll = uniform(rng, 0, 99);
    if (roll < 5)
        return 0;
    if (roll < 7)
        return -1;
    if (roll < 12)
        return capacity + uniform64(rng, 0, 3); // exactly a disk, or a little more
    return ordinary;
}

std::vector<Given> randomList(std::mt19937_64 &rng, const Profile &p, qint64 capacity)
{
    // Few distinct names, differing in case only, so that equal sizes often
    // meet equal names and the exchange sort's own order decides.
    static const char *const names[] = {"a", "A", "b", "B", "c", "ab", "AB", "a"};
    const int count = uniform(rng, p.minCount, p.maxCount);
    std::vector<Given> out;
    for (int i = 0; i < count; ++i) {
        Given s;
        s.name = QString::fromLatin1(names[uniform(rng, 0, 7)]);
        s.bytes = withEdges(rng, capacity, p.size(rng, capacity));
        s.checked = uniform(rng, 0, 99) < 80;
        // Unchecked elements with a number are fixed disks; checked ones
        // carry an old number that the run clears.
        s.disk = uniform(rng, 0, 99) < 40 ? uniform(rng, -3, 6) : 0;
        if (s.disk == -1)
            s.disk = 0;
        out.push_back(s);
    }
    return out;
}

std::vector<TElement *> build(TElements &list, qint64 capacity, const std::vector<Given> &given)
{
    std::vector<testsupport::GivenElement> elements;
    QStringList names;
    for (const Given &g : given) {
        elements.push_back({g.bytes, g.disk, g.checked, false});
        names << g.name;
    }
    const std::vector<TElement *> out = testsupport::fillList(list, elements, names);
    list.DiskCapacity = capacity;
    return out;
}

// Positions of the elements in the list, to compare orders across two lists.
std::vector<int> order(const TElements &list, const std::vector<TElement *> &byIndex)
{
    std::vector<int> out;
    for (int i = 0; i < list.Count(); ++i) {
        const TElement *e = list.GetElement(i);
        for (int k = 0; k < int(byIndex.size()); ++k) {
            if (byIndex[k] == e)
                out.push_back(k);
        }
    }
    return out;
}

std::vector<std::vector<int>> table(TElements &list, const std::vector<TElement *> &byIndex)
{
    std::vector<std::vector<int>> out;
    for (const TDisk &d : list.Disks) {
        std::vector<int> row{d.Number, int(d.UsedBytes % 1000003)};
        for (const TElement *m : d.Members) {
            for (int k = 0; k < int(byIndex.size()); ++k) {
                if (byIndex[k] == m)
                    row.push_back(k);
            }
        }
        out.push_back(row);
    }
    return out;
}

using Run = void (*)(TElements &, int);

void compareOnRandomLists(const Profile &p, Run engine, Run plain)
{
    std::mt19937_64 rng(20240611);
    for (int n = 0; n < p.lists; ++n) {
        const qint64 capacity = p.capacity(rng);
        const std::vector<Given> given = randomList(rng, p, capacity);
        const int roll = uniform(rng, 0, 9);
        const int maxDisks = roll < 5 ? 0 : roll == 5 ? -1 : uniform(rng, 1, 8);

        TElements mine;
        TElements theirs;
        const auto a = build(mine, capacity, given);
        const auto b = build(theirs, capacity, given);
        mine.Stale = theirs.Stale = uniform(rng, 0, 1) == 1;
        engine(mine, maxDisks);
        plain(theirs, maxDisks);

        std::vector<int> disksMine;
        std::vector<int> disksTheirs;
        for (std::size_t i = 0; i < given.size(); ++i) {
            disksMine.push_back(a[i]->DiskNo);
            disksTheirs.push_back(b[i]->DiskNo);
        }
        const auto where = [&] {
            return ::testing::Message() << p.name << " list " << n << ", " << given.size()
                                        << " elements, capacity " << capacity << ", limit " << maxDisks;
        };
        ASSERT_EQ(disksMine, disksTheirs) << where();
        ASSERT_EQ(order(mine, a), order(theirs, b)) << where();
        ASSERT_EQ(table(mine, a), table(theirs, b)) << where();
        ASSERT_EQ(mine.UsedDiskCount, theirs.UsedDiskCount) << where();
        ASSERT_EQ(mine.TotalBytes, theirs.TotalBytes) << where();
        ASSERT_EQ(mine.Stale, theirs.Stale) << where();
        ASSERT_EQ(mine.Distributable, theirs.Distributable) << where();
        ASSERT_EQ(mine.SortMode, theirs.SortMode) << where();
    }
}

constexpr qint64 kCd700 = 734003200;

// Primes from 10,000,001 on, a pool for lists of distinct odd sizes.
const std::vector<qint64> &primesFrom10MB()
{
    static const std::vector<qint64> pool = [] {
        std::vector<qint64> out;
        for (qint64 v = 10000001; out.size() < 3000; v += 2) {
            bool prime = true;
            for (qint64 d = 3; d * d <= v && prime; d += 2)
                prime = v % d != 0;
            if (prime)
                out.push_back(v);
        }
        return out;
    }();
    return pool;
}

const std::vector<Profile> &profiles()
{
    static const std::vector<Profile> all = {
        {"small sizes, many equal", 6000, 0, 24,
         [](std::mt19937_64 &r) { return qint64(uniform(r, 3, 30)); },
         [](std::mt19937_64 &r, qint64 c) { return uniform64(r, 1, c); }},
        {"few distinct sizes", 3000, 5, 60,
         [](std::mt19937_64 &r) { return qint64(uniform(r, 10, 100)); },
         [](std::mt19937_64 &r, qint64 c) { return std::max<qint64>(1, c / uniform(r, 1, 7)); }},
        {"mostly tiny", 1500, 10, 80,
         [](std::mt19937_64 &r) { return qint64(uniform(r, 20, 200)); },
         [](std::mt19937_64 &r, qint64) { return uniform64(r, 1, 6); }},
        {"wide sizes", 800, 20, 120,
         [](std::mt19937_64 &r) { return uniform64(r, 1000, 100000); },
         [](std::mt19937_64 &r, qint64 c) { return uniform64(r, 1, c); }},
        {"over half a disk", 1500, 5, 60,
         [](std::mt19937_64 &r) { return qint64(uniform(r, 20, 60)); },
         [](std::mt19937_64 &r, qint64 c) { return uniform(r, 0, 3) == 0 ? uniform64(r, 1, c / 4) : c / 2 + uniform64(r, 0, c / 2); }},
        {"DVD bytes", 400, 20, 100,
         [](std::mt19937_64 &) { return qint64(4699500000); },
         [](std::mt19937_64 &r, qint64) {
             const double mb = std::exp(std::uniform_real_distribution<double>(0, std::log(3000.0))(r));
             return qint64(mb * 1048576);
         }},
        // Sizes as a medium makes them: whole sectors plus the same record
        // bytes, so that what a walk leaves depends on how many it takes.
        {"whole sectors plus the same record bytes", 300, 20, 150,
         [](std::mt19937_64 &r) { return 2048 * uniform64(r, 100, 600) - uniform64(r, 0, 2047); },
         [](std::mt19937_64 &r, qint64) { return 2048 * uniform64(r, 1, 40) + 311; }},
        {"few units each plus the same remainder", 600, 20, 150,
         [](std::mt19937_64 &r) { return 64 * uniform64(r, 20, 80) - uniform64(r, 0, 63); },
         [](std::mt19937_64 &r, qint64) { return 64 * uniform64(r, 1, 6) + 7; }},
        // The standard method's hard shapes, small.
        {"10 to 100 MB to the byte on CD", 150, 20, 150,
         [](std::mt19937_64 &) { return kCd700; },
         [](std::mt19937_64 &r, qint64) { return uniform64(r, 10000000, 100000000); }},
        {"primes from 10 MB on CD", 150, 20, 150,
         [](std::mt19937_64 &) { return kCd700; },
         [](std::mt19937_64 &r, qint64) { return primesFrom10MB()[size_t(uniform(r, 0, 2999))]; }},
        {"just over a third of a CD", 150, 10, 150,
         [](std::mt19937_64 &) { return kCd700; },
         [](std::mt19937_64 &r, qint64 c) { return c / 3 + uniform64(r, 1, 1000000); }},
    };
    return all;
}

} // namespace

TEST(CollateProperty, StandardMatchesThePlainWalk)
{
    for (const Profile &p : profiles())
        compareOnRandomLists(p, [](TElements &l, int m) { l.CollateStandard(m); }, reference::collateStandard);
}

TEST(CollateProperty, FastMatchesThePlainWalk)
{
    for (const Profile &p : profiles())
        compareOnRandomLists(p, [](TElements &l, int m) { l.CollateFast(m); }, reference::collateFast);
}

TEST(CollateProperty, KeepOrderMatchesThePlainWalk)
{
    for (const Profile &p : profiles())
        compareOnRandomLists(p, [](TElements &l, int m) { l.CollateOrdered(m); }, reference::collateOrdered);
}

// The search for one disk's best walk, shared over threads in chunks of a
// few positions, against a plain loop over every start, on indexes with
// elements already taken away.
TEST(CollateProperty, SharedSearchFindsWhatThePlainLoopFinds)
{
    std::mt19937_64 rng(99);
    for (int round = 0; round < 400; ++round) {
        const int n = uniform(rng, 1, 200);
        const qint64 capacity = uniform64(rng, 10, 1000);
        std::vector<qint64> bytes;
        for (int i = 0; i < n; ++i)
            bytes.push_back(uniform(rng, 0, 3) == 0 ? uniform64(rng, 1, 8) : uniform64(rng, 1, capacity));
        std::sort(bytes.begin(), bytes.end(), std::greater<>());
        std::vector<bool> alive(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            alive[size_t(i)] = uniform(rng, 0, 9) < 8;
        CandidateIndex index(bytes, alive);
        for (int i = 0; i < n; ++i) {
            if (alive[size_t(i)] && uniform(rng, 0, 9) == 0) {
                index.remove(i);
                alive[size_t(i)] = false;
            }
        }
        CompletionSearch shared(index, uniform(rng, 1, 16), uniform(rng, 1, 3));
        for (int probe = 0; probe < 5; ++probe) {
            const int from = uniform(rng, 0, n);
            const qint64 room = uniform64(rng, 0, capacity);
            int best = -1;
            qint64 bestLeft = room;
            // A start too large for the room walks like the next one that fits,
            // which the search names instead: the disk gets the same elements.
            for (int m = from; m < n; ++m) {
                if (!alive[size_t(m)] || bytes[size_t(m)] > room)
                    continue;
                qint64 left = room;
                for (int i = m; i < n; ++i) {
                    if (alive[size_t(i)] && bytes[size_t(i)] <= left)
                        left -= bytes[size_t(i)];
                }
                if (left < bestLeft) {
                    bestLeft = left;
                    best = m;
                }
            }
            const CompletionSearch::Best found = shared.find(from, room);
            ASSERT_EQ(found.start, best) << "round " << round << ", from " << from << ", room " << room;
            if (best >= 0) {
                ASSERT_EQ(found.left, bestLeft) << "round " << round;
            }
        }
    }
}

// One long list with many equal sizes, where the shortcuts of the standard
// method (identical trials skipped, trials stopped early) do most of the work.
TEST(CollateProperty, StandardMatchesOnALongListOfFewSizes)
{
    std::mt19937_64 rng(7);
    const qint64 sizes[] = {700, 350, 233, 175, 100, 64, 50, 7};
    std::vector<Given> given;
    for (int i = 0; i < 400; ++i)
        given.push_back({QStringLiteral("f%1").arg(i % 50), sizes[uniform(rng, 0, 7)] + uniform(rng, 0, 1), true, 0});
    TElements mine;
    TElements theirs;
    const auto a = build(mine, 1000, given);
    const auto b = build(theirs, 1000, given);
    mine.CollateStandard(0);
    reference::collateStandard(theirs, 0);
    for (std::size_t i = 0; i < given.size(); ++i)
        ASSERT_EQ(a[i]->DiskNo, b[i]->DiskNo) << i;
}

// Sizes as planning onto a medium makes them: whole sectors plus the same
// record bytes for every name, so that long runs of equal sizes meet disks
// that no walk fills exactly.
TEST(CollateProperty, StandardMatchesOnSectorSizes)
{
    std::mt19937_64 rng(11);
    std::vector<Given> given;
    for (int i = 0; i < 3000; ++i)
        given.push_back({QStringLiteral("f%1").arg(i), 2048 * uniform(rng, 1, 60) + 311, true, 0});
    TElements mine;
    TElements theirs;
    const auto a = build(mine, 2048 * 500 - 77, given);
    const auto b = build(theirs, 2048 * 500 - 77, given);
    mine.CollateStandard(0);
    reference::collateStandard(theirs, 0);
    for (std::size_t i = 0; i < given.size(); ++i)
        ASSERT_EQ(a[i]->DiskNo, b[i]->DiskNo) << i;
}
