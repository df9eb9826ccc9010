#pragma once

#include <bit>
#include <cstdint>

// Helpers for rows of pixel bits, bit x of a row at word x / 64, bit x % 64. Every row has at least one
// zero bit past its last pixel, so a run of ones always ends inside the row's words.
namespace fillbits {

// The number of set bits, without a library call where the target lacks a popcount instruction.
inline int Count(uint64_t v) {
#if defined(__POPCNT__) || defined(__ARM_NEON)
    return std::popcount(v);
#else
    v = v - ((v >> 1) & 0x5555555555555555ull);
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((v * 0x0101010101010101ull) >> 56);
#endif
}

inline bool Test(const uint64_t* row, int x) {
    return (row[x >> 6] >> (x & 63)) & 1;
}

// The bits at or above x % 64 of x's word, and those at or below it.
inline uint64_t FromBit(int x) {
    return ~0ull << (x & 63);
}
inline uint64_t UpToBit(int x) {
    return ~0ull >> (63 - (x & 63));
}

// Sets the bits [l, r), r > l.
inline void SetRange(uint64_t* row, int l, int r) {
    const int first = l >> 6;
    const int last = (r - 1) >> 6;
    if (first == last) {
        row[first] |= FromBit(l) & UpToBit(r - 1);
        return;
    }
    row[first] |= FromBit(l);
    for (int i = first + 1; i < last; ++i) row[i] = ~0ull;
    row[last] |= UpToBit(r - 1);
}

// Clears the bits [l, r), r > l.
inline void ClearRange(uint64_t* row, int l, int r) {
    const int first = l >> 6;
    const int last = (r - 1) >> 6;
    if (first == last) {
        row[first] &= ~(FromBit(l) & UpToBit(r - 1));
        return;
    }
    row[first] &= ~FromBit(l);
    for (int i = first + 1; i < last; ++i) row[i] = 0;
    row[last] &= ~UpToBit(r - 1);
}

// The number of set bits in [l, r), r > l; quick where the bits are sparse.
inline int CountRange(const uint64_t* row, int l, int r) {
    const int first = l >> 6;
    const int last = (r - 1) >> 6;
    if (first == last) return Count(row[first] & FromBit(l) & UpToBit(r - 1));
    int count = Count(row[first] & FromBit(l));
    for (int i = first + 1; i < last; ++i) {
        if (row[i] != 0) count += Count(row[i]);
    }
    return count + Count(row[last] & UpToBit(r - 1));
}

// The first position at or after x whose bit is clear.
inline int RunEnd(const uint64_t* row, int x) {
    int i = x >> 6;
    uint64_t zeros = ~row[i] & FromBit(x);
    while (zeros == 0) zeros = ~row[++i];
    return i * 64 + std::countr_zero(zeros);
}

// The first position of the run of set bits that holds x, whose bit must be set.
inline int RunStart(const uint64_t* row, int x) {
    int i = x >> 6;
    uint64_t zeros = ~row[i] & UpToBit(x);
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
        const uint64_t ones = row[i] & FromBit(x);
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
