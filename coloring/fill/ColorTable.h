#pragma once

#include "platform/render/Color.h"

// The 108 colours of the palette: 9 families (greys, reds, oranges, yellows, greens, blues, cyans, violets,
// pinks) of 12 shades from nearly white through the full hue (shade 5) to nearly black.
namespace ColorTable {
constexpr int kFamilies = 9;
constexpr int kShades = 12;
// The colour of family nIdx, shade nSubIdx with alpha 1; (0, 0, 0, 0) outside the table.
platform::Color Get(int nIdx, int nSubIdx);
}  // namespace ColorTable
