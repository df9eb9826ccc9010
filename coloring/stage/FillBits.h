#pragma once

#include <bit>
#include <cstdint>

// Helpers for rows of pixel bits, bit x of a row at word x / 64, bit x % 64. Every row has at least one
// zero bit past its last pixel, so a run of ones always ends inside the row's words.
namespace fillbits {

inline bool Test(const uint64_t* row, int x) {
    return (row[x >> 6] >> (x & 63)) & 1;
}

// The bits of word `i` that lie in [l, r).
inline uint64_t RangeMask(int i, int l, int r) {
    const int lo = l - i * 64;
    const int hi = r - i * 64;
    const uint64_t from = lo <= 0 ? ~0ull : (lo >= 64 ? 0 : ~0ull << lo);
    const uint64_t below = hi >= 64 ? ~0ull : (hi <= 0 ? 0 : ~0ull >> (64 - hi));
    return from & below;
}

inline void SetRange(uint64_t* row, int l, int r) {
    for (int i = l >> 6; i * 64 < r; ++i) row[i] |= RangeMask(i, l, r);
}

inline void ClearRange(uint64_t* row, int l, int r) {
    for (int i = l >> 6; i * 64 < r; ++i) row[i] &= ~RangeMask(i, l, r);
}

// The first position at or after x whose bit is clear.
inline int RunEnd(const uint64_t* row, int x) {
    int i = x >> 6;
    uint64_t zeros = ~row[i] & (~0ull << (x & 63));
    while (zeros == 0) zeros = ~row[++i];
    return i * 64 + std::countr_zero(zeros);
}

// The first position of the run of set bits that holds x, whose bit must be set.
inline int RunStart(const uint64_t* row, int x) {
    int i = x >> 6;
    uint64_t zeros = ~row[i] & (~0ull >> (63 - (x & 63)));
    while (zeros == 0) {
        if (i == 0) return 0;
        zeros = ~row[--i];
    }
    return i * 64 + 64 - std::countl_zero(zeros);
}

// Word i of the row moved one pixel east: bit x tells whether pixel x - 1 is set.
inline uint64_t FromWest(const uint64_t* row, int i) {
    return (row[i] << 1) | (i > 0 ? row[i - 1] >> 63 : 0);
}

// Word i of the row moved one pixel west: bit x tells whether pixel x + 1 is set.
inline uint64_t FromEast(const uint64_t* row, int i, int words) {
    return (row[i] >> 1) | (i + 1 < words ? row[i + 1] << 63 : 0);
}

// Calls f(l, r) for every run [l, r) of set bits, left to right.
template <typename F>
void ForEachRun(const uint64_t* row, int words, F&& f) {
    int x = 0;
    for (int i = 0; i < words; i = x >> 6) {
        const uint64_t ones = row[i] & (~0ull << (x & 63));
        if (ones == 0) {
            x = (i + 1) * 64;
            continue;
        }
        const int l = i * 64 + std::countr_zero(ones);
        x = RunEnd(row, l);
        f(l, x);
    }
}

}  // namespace fillbits
