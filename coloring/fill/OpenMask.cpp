/*
 * Packs a line image's alpha channel into one bit per pixel, 64 pixels to a word, through a
 * 256-entry lookup, so that no float comparison runs per pixel.
 */
#include "coloring/fill/OpenMask.h"

#include <algorithm>
#include <array>

namespace {

std::array<uint64_t, 256> OpenTable() {
    std::array<uint64_t, 256> table{};
    for (int a = 0; a < 256; ++a) table[a] = OpenMask::IsOpenAlpha(static_cast<uint8_t>(a)) ? 1 : 0;
    return table;
}

}  // namespace

void OpenMask::Build(const platform::Texture& line) {
    static const std::array<uint64_t, 256> kOpen = OpenTable();
    m_width = line.Width();
    m_height = line.Height();
    // Width 63 gives one word and width 64 gives two, so a zero bit always follows the row's last
    // pixel.
    m_words = m_width / 64 + 1;
    m_bits.assign(static_cast<size_t>(m_words) * m_height, 0);
    const uint8_t* pixel = line.Bytes().data();
    for (int y = 0; y < m_height; ++y) {
        uint64_t* row = m_bits.data() + static_cast<size_t>(y) * m_words;
        for (int x = 0; x < m_width; x += 64) {
            const int count = std::min(64, m_width - x);
            uint64_t bits = 0;
            for (int k = 0; k < count; ++k, pixel += 4) bits |= kOpen[pixel[3]] << k;
            row[x >> 6] = bits;
        }
    }
}
