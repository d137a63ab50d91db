#include "ExchangeOrder.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// Counts of marked positions; prefix sums and k-th marked or unmarked position.
class Fenwick {
public:
    explicit Fenwick(int n)
        : m_tree(size_t(n) + 1, 0), m_n(n)
    {
        m_top = 1;
        while (m_top * 2 <= m_n)
            m_top *= 2;
    }
    void mark(int pos)
    {
        for (int i = pos + 1; i <= m_n; i += i & -i)
            ++m_tree[size_t(i)];
    }
    // Marked positions in [0, end).
    int prefix(int end) const
    {
        int sum = 0;
        for (int i = end; i > 0; i -= i & -i)
            sum += m_tree[size_t(i)];
        return sum;
    }
    // The position of the k-th marked (unmarked when zeros) position, k from 0.
    int find(int k, bool zeros) const
    {
        int pos = 0;
        for (int step = m_top; step > 0; step /= 2) {
            const int next = pos + step;
            if (next > m_n)
                continue;
            const int count = zeros ? step - m_tree[size_t(next)] : m_tree[size_t(next)];
            if (count <= k) {
                pos = next;
                k -= count;
            }
        }
        return pos;
    }

private:
    std::vector<int> m_tree;
    int m_n;
    int m_top;
};

// One class of equal rank: B holds its starting positions in ascending order.
// L = entries of smaller rank (a of them, marked in below), G = entries of
// greater rank; atMost marks L and the class. Positions [a, a+b) are where
// the class ends up.
class ClassPlacer {
public:
    ClassPlacer(const std::vector<int> &B, int n, const Fenwick &below, const Fenwick &atMost)
        : m_B(B), m_n(n), m_below(below), m_atMost(atMost)
    {
        m_a = below.prefix(n);
        m_b = int(B.size());
        m_lastHoleBelowA = m_a - atMost.prefix(m_a);
        m_topBelowCount = m_a - below.prefix(std::min(n, m_a + m_b));
        for (int pos : B) {
            m_g.push_back(pos - atMost.prefix(pos));
            m_alpha.push_back(m_a - below.prefix(pos + 1));
        }
        std::reverse(m_alpha.begin(), m_alpha.end()); // ascending
    }

    // The final position of the class entry that starts at pos.
    int finalPosition(int pos) const
    {
        if (pos >= m_a && pos < m_a + m_b)
            return pos;
        if (pos < m_a) {
            // Moved at pass pos to the highest position still holding an L entry.
            const int j = pos + 1 - m_below.prefix(pos + 1);
            if (j > m_topBelowCount)
                return topBelow(j);
            return chain(j + countLess(m_alpha, j));
        }
        return chain(m_atMost.prefix(m_n) - m_atMost.prefix(pos));
    }

private:
    // i indexes the positions holding L or class entries at or above a+b from
    // the top (1-based); the i-th G position in [0, a+b) takes them in turn.
    int chain(int i) const
    {
        for (;;) {
            const int beta = countLess(m_g, i);
            const int j = i + beta;
            if (i > m_lastHoleBelowA)
                return gapPosition(i);
            if (j > m_topBelowCount)
                return topBelow(j);
            const int step = beta + countLess(m_alpha, j);
            if (step <= 0)
                return gapPosition(i); // cannot happen for a valid chain; keeps the loop finite
            const int limitI = std::min(nextAtLeast(m_g, i), m_lastHoleBelowA);
            const int limitJ = std::min(nextAtLeast(m_alpha, j), m_topBelowCount);
            const int runs = std::min((limitI - i) / step, (limitJ - j) / step);
            i += runs > 0 ? runs * step : step;
        }
    }
    static int countLess(const std::vector<int> &sorted, int v)
    {
        return int(std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin());
    }
    static int nextAtLeast(const std::vector<int> &sorted, int v)
    {
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), v);
        return it == sorted.end() ? std::numeric_limits<int>::max() : *it;
    }
    // The j-th highest position of an L entry at the start.
    int topBelow(int j) const { return m_below.find(m_a - j, false); }
    // The i-th position (1-based) that holds a G entry at the start.
    int gapPosition(int i) const { return m_atMost.find(i - 1, true); }

    const std::vector<int> &m_B;
    int m_n;
    const Fenwick &m_below;
    const Fenwick &m_atMost;
    int m_a = 0;
    int m_b = 0;
    int m_lastHoleBelowA = 0;  // G positions in [0, a)
    int m_topBelowCount = 0;   // L positions at or above a+b
    std::vector<int> m_g;      // per class entry: G positions before it
    std::vector<int> m_alpha;  // per class entry: L positions after it (ascending)
};

} // namespace

std::vector<int> exchangeSortOrder(const std::vector<int> &rank)
{
    const int n = int(rank.size());
    std::vector<int> byRank(static_cast<size_t>(n));
    std::iota(byRank.begin(), byRank.end(), 0);
    std::stable_sort(byRank.begin(), byRank.end(),
                     [&](int x, int y) { return rank[size_t(x)] < rank[size_t(y)]; });

    Fenwick below(n);
    Fenwick atMost(n);
    std::vector<int> order;
    order.reserve(size_t(n));
    std::vector<int> members;
    std::vector<std::pair<int, int>> placed;
    for (int k = 0; k < n;) {
        int m = k;
        while (m < n && rank[size_t(byRank[size_t(m)])] == rank[size_t(byRank[size_t(k)])])
            ++m;
        members.assign(byRank.begin() + k, byRank.begin() + m);
        for (int pos : members)
            atMost.mark(pos);
        if (members.size() == 1) {
            order.push_back(members.front());
        } else {
            const ClassPlacer placer(members, n, below, atMost);
            placed.clear();
            for (int pos : members)
                placed.emplace_back(placer.finalPosition(pos), pos);
            std::sort(placed.begin(), placed.end());
            for (const auto &p : placed)
                order.push_back(p.second);
        }
        for (int pos : members)
            below.mark(pos);
        k = m;
    }
    return order;
}
