#include "RemainderCounts.h"

#include <algorithm>
#include <numeric>

namespace {

// x with a * x = 1 modulo m, for a and m without a common factor; 0 for m = 1.
qint64 inverseModulo(qint64 a, qint64 m)
{
    qint64 r0 = m, r1 = a % m;
    qint64 t0 = 0, t1 = 1;
    while (r1 != 0) {
        const qint64 q = r0 / r1;
        qint64 r = r0 - q * r1;
        r0 = r1;
        r1 = r;
        const qint64 t = t0 - q * t1;
        t0 = t1;
        t1 = t;
    }
    return m == 1 ? 0 : (t0 % m + m) % m;
}

} // namespace

RemainderCounts::RemainderCounts(qint64 modulus, qint64 remainder, qint64 room)
    : m_modulus(modulus), m_room(room % modulus)
{
    m_step = std::gcd(remainder, modulus);
    m_cycle = modulus / m_step;
    m_inverse = inverseModulo(remainder / m_step, m_cycle);
}

qint64 RemainderCounts::nextCountBelow(qint64 from, qint64 below) const
{
    // A count n leaves x (modulo the modulus) exactly when n * remainder is
    // room - x: x must be room modulo m_step, and then n is one residue modulo
    // m_cycle. The nearest count from `from` on, over every such x below `below`.
    qint64 best = -1;
    const qint64 end = std::min(below, m_modulus);
    for (qint64 x = m_room % m_step; x < end; x += m_step) {
        const qint64 target = ((m_room - x) % m_modulus + m_modulus) % m_modulus / m_step;
        const qint64 residue = target % m_cycle * m_inverse % m_cycle;
        const qint64 n = from + ((residue - from % m_cycle) % m_cycle + m_cycle) % m_cycle;
        if (best < 0 || n < best)
            best = n;
        if (best == from)
            break;
    }
    return best;
}
