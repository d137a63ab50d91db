// A systematic Reed-Solomon code over GF(2^8) for n data shards and k parity
// shards (n + k <= 255), with ISA-L's Cauchy matrix: every n x n matrix made
// of n of its rows is invertible, so any k lost shards come back from any n
// others. Shards are numbered 0..n-1 (data) and n..n+k-1 (parity).
#pragma once

#include <QtGlobal>

#include <cstdint>
#include <vector>

class ReedSolomonCode {
public:
    // Shards from `from` (exactly n distinct indices, in any order) give the
    // shards `to` (any indices not in `from`). Made by ReedSolomonCode::recover.
    class Recovery {
    public:
        bool isValid() const { return !m_tables.empty(); }
        // sources[i] holds shard from[i], len bytes each; targets[j] receives
        // shard to[j].
        void apply(int len, const uint8_t *const *sources, uint8_t *const *targets) const;

    private:
        friend class ReedSolomonCode;
        int m_sources = 0;
        int m_targets = 0;
        std::vector<uint8_t> m_tables;
    };

    ReedSolomonCode(int dataShards, int parityShards);

    int dataShards() const { return m_n; }
    int parityShards() const { return m_k; }
    static bool validShape(int dataShards, int parityShards)
    {
        return dataShards >= 1 && parityShards >= 1 && parityShards <= 8 && dataShards + parityShards <= 255;
    }

    // parity[j] receives parity shard j of the n data buffers, len bytes each.
    void encode(int len, const uint8_t *const *data, uint8_t *const *parity) const;

    // The recovery of `to` from `from`; invalid when from does not hold n
    // distinct valid indices (the matrix is then singular) or to is empty.
    Recovery recover(const std::vector<int> &from, const std::vector<int> &to) const;

private:
    int m_n;
    int m_k;
    std::vector<uint8_t> m_matrix; // (n + k) x n, the identity on top
    std::vector<uint8_t> m_encodeTables;
};
