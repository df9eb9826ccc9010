#pragma once

#include <cstdint>

// Loops over rows of RGBA8 pixels, each pixel compared or written as one 32-bit word. They use SSE2 where
// the target has it.
namespace fillpixels {

// Bit k is set where pixel k of the `count` pixels (at most 64) equals `value`.
uint64_t MatchBits(const uint8_t* pixels, int count, uint32_t value);

// Writes `value` into `count` pixels.
void Fill(uint8_t* pixels, int count, uint32_t value);

// The index of the first of pixels [from, count) that equals `value`, or `count` when none does.
int Find(const uint8_t* pixels, int from, int count, uint32_t value);

}  // namespace fillpixels
