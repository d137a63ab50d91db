// The order in which the list's exchange sort leaves a sequence, computed in
// O(n log n) for typical inputs instead of the sort's n^2/2 comparisons.
//
// The exchange sort: for each position p from the first to the second-to-last,
// and for each q from the last down to p+1, the entries at p and q are swapped
// when the entry at q has a smaller rank than the one at p. It is not stable:
// entries of equal rank end up in an order that depends on everything around
// them, and that order is reproduced here exactly.
//
// How: entries of distinct rank end up sorted by rank; only the order inside
// each class of equal rank needs working out. Seen from one class with rank v,
// every pass moves the class's entries by a rule that depends only on which
// entries rank below, at or above v, and on which positions hold which of the
// three kinds. The positions of "below v" and of "at most v" entries at every
// pass follow in closed form from the starting positions (the k-th position
// that lacks such an entry is filled at pass k from the k-th highest position
// that has one). Each entry of the class then walks a chain of positions whose
// step is constant between O(class size) break points, so whole runs of steps
// are taken at once; two Fenwick trees answer the order-statistics queries.
#pragma once

#include <vector>

// rank[i] is the sort key of the entry at position i (smaller comes first).
// Returns the positions of the entries in the order the exchange sort leaves them.
std::vector<int> exchangeSortOrder(const std::vector<int> &rank);
