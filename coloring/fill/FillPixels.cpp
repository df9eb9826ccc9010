/*
 * Compares and writes pixels as 32-bit words, in SSE2 blocks first and then one by one for what is
 * left. Both loops share the counter k, so without SSE2 the second one does the whole row.
 */
#include "coloring/fill/FillPixels.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fillpixels {

namespace {

uint32_t Load(const uint8_t* pixel) {
    uint32_t word;
    std::memcpy(&word, pixel, 4);
    return word;
}

}  // namespace

uint64_t MatchBits(const uint8_t* pixels, int count, uint32_t value) {
    uint64_t bits = 0;
    int k = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi32(static_cast<int>(value));
    auto equal = [&](int at) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + at * 4));
        return _mm_cmpeq_epi32(four, wanted);
    };
    // Sixteen comparisons narrowed to one byte each keep the pixel order for a single movemask.
    for (; k + 16 <= count; k += 16) {
        // A match is all ones, -1 as a signed number, so signed packing keeps -1 and 0 unchanged.
        const __m128i low = _mm_packs_epi32(equal(k), equal(k + 4));
        const __m128i high = _mm_packs_epi32(equal(k + 8), equal(k + 12));
        const int hits = _mm_movemask_epi8(_mm_packs_epi16(low, high));
        bits |= static_cast<uint64_t>(static_cast<uint16_t>(hits)) << k;
    }
#endif
    // Widened before the shift because k can reach 63. For 20 pixels with SSE2, bits 0 to 15 come
    // from one block and 16 to 19 from here.
    for (; k < count; ++k) bits |= static_cast<uint64_t>(Load(pixels + k * 4) == value) << k;
    return bits;
}

void Fill(uint8_t* pixels, int count, uint32_t value) {
    int k = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    for (; k + 4 <= count; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + k * 4), four);
#endif
    for (; k < count; ++k) std::memcpy(pixels + k * 4, &value, 4);
}

int Find(const uint8_t* pixels, int from, int count, uint32_t value) {
    int k = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi32(static_cast<int>(value));
    for (; k + 4 <= count; k += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + k * 4));
        const int hits = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, wanted)));
        // The lowest set bit is the leftmost pixel: k = 8 with hits 0b0100 gives 10.
        if (hits != 0) return k + std::countr_zero(static_cast<unsigned>(hits));
    }
#endif
    for (; k < count; ++k) {
        if (Load(pixels + k * 4) == value) return k;
    }
    return count;
}

}  // namespace fillpixels
