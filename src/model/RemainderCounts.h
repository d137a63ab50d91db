// What walks of the completion search can leave when every candidate's size
// leaves the same remainder a divided by a modulus g (sizes on a disc are
// whole sectors plus the same record bytes): a walk that takes n candidates
// from room leaves (room - n * a) modulo g, or that plus a multiple of g,
// never less. So only walks of some counts can leave less than a given amount.
#pragma once

#include <QtGlobal>

class RemainderCounts {
public:
    // modulus above 1 and below 2^31; 0 <= remainder < modulus; room >= 0.
    RemainderCounts(qint64 modulus, qint64 remainder, qint64 room);

    // The smallest count n >= from whose walks may leave less than below;
    // -1 when no count may. Costs about below / gcd(remainder, modulus) steps.
    qint64 nextCountBelow(qint64 from, qint64 below) const;

private:
    qint64 m_modulus;
    qint64 m_room;        // room modulo the modulus
    qint64 m_step;        // gcd(remainder, modulus): every reachable left is room modulo it
    qint64 m_cycle;       // modulus / m_step: counts repeat their lefts with this period
    qint64 m_inverse = 0; // of remainder / m_step modulo m_cycle
};
