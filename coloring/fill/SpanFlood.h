#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "coloring/fill/FillTypes.h"
#include "coloring/fill/OpenMask.h"

// Finds, span by span on bit rows, the pixels that the bucket fill paints: the start pixel, unless it
// already holds the fill colour, and every open pixel that is connected to it through open pixels not
// already holding the fill colour. A pixel with the fill colour is open but stops the flood, as in the
// step-by-step fill. Its buffers are kept from one fill to the next.
class SpanFlood {
public:
    // `canvas` holds the canvas bytes in the mask's size; `barrier`, when set, is the stored pixel that
    // equals the fill colour. The start must lie on the canvas.
    void Run(std::span<const uint8_t> canvas, const OpenMask& mask, std::optional<uint32_t> barrier,
             FillPoint start);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int WordsPerRow() const { return m_words; }
    const uint64_t* RegionRow(int y) const { return m_region.data() + static_cast<size_t>(y) * m_words; }
    // The rows the last run looked at, in no particular order; region pixels lie only in them.
    std::span<const int> Rows() const { return m_rows; }
    int64_t Count() const { return m_count; }

private:
    void Reset(const OpenMask& mask);
    void PrepareRow(int y);
    bool HoldsBarrier(FillPoint p) const;
    void PushIfOpen(int x, int y);
    void FillSpan(FillPoint seed);
    void SeedRow(int y, int l, int r);
    uint64_t* AvailRow(int y) { return m_avail.data() + static_cast<size_t>(y) * m_words; }
    uint64_t* RegionRowToWrite(int y) { return m_region.data() + static_cast<size_t>(y) * m_words; }

    const uint8_t* m_canvas = nullptr;
    const OpenMask* m_mask = nullptr;
    std::optional<uint32_t> m_barrier;
    int m_width = 0;
    int m_height = 0;
    int m_words = 0;
    int64_t m_count = 0;
    // Open pixels not yet painted and not holding the fill colour, for the rows already prepared.
    std::vector<uint64_t> m_avail;
    std::vector<uint64_t> m_region;
    std::vector<uint8_t> m_ready;
    std::vector<int> m_rows;
    std::vector<FillPoint> m_seeds;
};
