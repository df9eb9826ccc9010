#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Texture.h"

// One bit per pixel of a line image: set where the fill may spread (alpha below 0.85, 8-bit 0..216).
// Rows run bottom-up like the texture's, in whole 64-bit words with at least one closed bit past the
// last pixel, so that every run of open bits ends inside its row. Built once per line image so that fills
// never read its pixels.
class OpenMask {
public:
    OpenMask() = default;
    explicit OpenMask(const platform::Texture& line) { Build(line); }

    void Build(const platform::Texture& line);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int WordsPerRow() const { return m_words; }
    bool Empty() const { return m_bits.empty(); }
    const uint64_t* Row(int y) const { return m_bits.data() + static_cast<size_t>(y) * m_words; }
    bool IsOpen(int x, int y) const { return (Row(y)[x >> 6] >> (x & 63)) & 1; }

    static bool IsOpenAlpha(uint8_t alpha) { return platform::Texture::ToFloat(alpha) < 0.85f; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_words = 0;
    std::vector<uint64_t> m_bits;
};
