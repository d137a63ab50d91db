/*
 * Shards are coded with one matrix over GF(2^8), built in the constructor and left unchanged
 * afterwards. The constructor expands its parity rows into ISA-L tables for encode. For a loss,
 * recover works out one row of coefficients per wanted shard and expands those into the tables of
 * a Recovery. Both encode and Recovery::apply then run the same ISA-L kernel over the caller's
 * buffers, so recover itself touches no shard bytes.
 */
#include "ReedSolomonCode.h"

#include <isa-l/erasure_code.h>

#include <algorithm>

ReedSolomonCode::ReedSolomonCode(int dataShards, int parityShards)
    : m_n(dataShards), m_k(parityShards)
{
    // The shape is the caller's to check with validShape: the assert is gone in a release build.
    Q_ASSERT(validShape(dataShards, parityShards));
    m_matrix.resize(size_t(m_n + m_k) * size_t(m_n));
    gf_gen_cauchy1_matrix(m_matrix.data(), m_n + m_k, m_n);
    // ISA-L needs 32 bytes of table per coefficient. Only the parity rows are expanded, since the
    // identity rows above them would just copy the data: for n = 10 and k = 2 that is 640 bytes,
    // made from the matrix from byte 100 on.
    m_encodeTables.resize(size_t(32) * m_n * m_k);
    ec_init_tables(m_n, m_k, m_matrix.data() + size_t(m_n) * m_n, m_encodeTables.data());
}

void ReedSolomonCode::encode(int len, const uint8_t *const *data, uint8_t *const *parity) const
{
    // ISA-L takes non-const pointers; it only reads the sources and tables.
    ec_encode_data(len, m_n, m_k, const_cast<uint8_t *>(m_encodeTables.data()), const_cast<uint8_t **>(data),
                   const_cast<uint8_t **>(parity));
}

ReedSolomonCode::Recovery ReedSolomonCode::recover(const std::vector<int> &from, const std::vector<int> &to) const
{
    Recovery recovery;
    const int total = m_n + m_k;
    if (int(from.size()) != m_n || to.empty())
        return recovery;
    std::vector<bool> used(size_t(total), false);
    for (int index : from) {
        // An index out of range would read outside the matrix, and a repeated one would give two
        // equal rows, which have no inverse.
        if (index < 0 || index >= total || used[size_t(index)])
            return recovery;
        used[size_t(index)] = true;
    }
    // Rows of the sources, inverted: data shard d = inverse row d x sources.
    std::vector<uint8_t> rows(size_t(m_n) * m_n), inverse(size_t(m_n) * m_n);
    for (int r = 0; r < m_n; ++r)
        for (int c = 0; c < m_n; ++c)
            rows[size_t(r) * m_n + c] = m_matrix[size_t(from[size_t(r)]) * m_n + c];
    // ISA-L uses the input matrix as its work space, so rows holds garbage after this call.
    if (gf_invert_matrix(rows.data(), inverse.data(), m_n) != 0)
        return recovery;
    std::vector<uint8_t> coefficients(to.size() * size_t(m_n));
    for (size_t t = 0; t < to.size(); ++t) {
        const int target = to[t];
        if (target < 0 || target >= total)
            return recovery;
        uint8_t *out = coefficients.data() + t * m_n;
        if (target < m_n) {
            std::copy_n(inverse.data() + size_t(target) * m_n, m_n, out);
            continue;
        }
        // A parity shard: its encoding row times the inverse.
        const uint8_t *row = m_matrix.data() + size_t(target) * m_n;
        // With data = inverse x sources and parity = row x data, the coefficients are row x
        // inverse. Addition in GF(2^8) is XOR.
        for (int c = 0; c < m_n; ++c) {
            uint8_t sum = 0;
            for (int j = 0; j < m_n; ++j)
                sum ^= gf_mul(row[j], inverse[size_t(j) * m_n + c]);
            out[c] = sum;
        }
    }
    // The result is filled in only here, so each early return above leaves the tables empty and
    // isValid() false.
    recovery.m_sources = m_n;
    recovery.m_targets = int(to.size());
    recovery.m_tables.resize(size_t(32) * m_n * to.size());
    ec_init_tables(m_n, int(to.size()), coefficients.data(), recovery.m_tables.data());
    return recovery;
}

void ReedSolomonCode::Recovery::apply(int len, const uint8_t *const *sources, uint8_t *const *targets) const
{
    ec_encode_data(len, m_sources, m_targets, const_cast<uint8_t *>(m_tables.data()), const_cast<uint8_t **>(sources),
                   const_cast<uint8_t **>(targets));
}
