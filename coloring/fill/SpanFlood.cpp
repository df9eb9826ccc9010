/*
 * Floods a region by whole horizontal runs, driven by a stack of seeds. Run clears the last
 * result, then pops seeds until none are left. Each seed widens to its run of available pixels,
 * which moves from the available bits to the region bits and seeds the rows above and below. A row
 * is copied from the mask and has its barrier pixels removed when it is first touched, so rows out
 * of reach cost neither.
 */
#include "coloring/fill/SpanFlood.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "coloring/fill/FillBits.h"
#include "coloring/fill/FillPixels.h"

using namespace fillbits;

void SpanFlood::Run(std::span<const uint8_t> canvas, const OpenMask& mask, std::optional<uint32_t> barrier,
                    FillPoint start) {
    Reset(mask);
    m_canvas = canvas.data();
    m_barrier = barrier;
    PrepareRow(start.y);
    if (HoldsBarrier(start)) return;
    if (Test(AvailRow(start.y), start.x)) {
        m_seeds.push_back(start);
    } else {
        // A start on a line is painted, and each open neighbour floods its own side.
        SetRange(RegionRowToWrite(start.y), start.x, start.x + 1);
        m_count = 1;
        PushIfOpen(start.x + 1, start.y);
        PushIfOpen(start.x - 1, start.y);
        PushIfOpen(start.x, start.y + 1);
        PushIfOpen(start.x, start.y - 1);
    }
    while (!m_seeds.empty()) {
        const FillPoint seed = m_seeds.back();
        m_seeds.pop_back();
        FillSpan(seed);
    }
}

void SpanFlood::Reset(const OpenMask& mask) {
    // Only the rows prepared by the last run can hold region bits. They must be cleared before the
    // size changes, while m_words still matches the buffers.
    for (int y : m_rows) {
        std::fill_n(RegionRowToWrite(y), m_words, 0);
        m_ready[y] = 0;
    }
    m_rows.clear();
    m_count = 0;
    m_mask = &mask;
    if (mask.Width() == m_width && mask.Height() == m_height) return;
    m_width = mask.Width();
    m_height = mask.Height();
    m_words = mask.WordsPerRow();
    const size_t words = static_cast<size_t>(m_words) * m_height;
    m_avail.assign(words, 0);
    m_region.assign(words, 0);
    m_ready.assign(m_height, 0);
    m_rows.reserve(m_height);
    m_seeds.reserve(4 * static_cast<size_t>(m_width + m_height));
}

void SpanFlood::PrepareRow(int y) {
    if (m_ready[y]) return;
    m_ready[y] = 1;
    m_rows.push_back(y);
    uint64_t* avail = AvailRow(y);
    std::memcpy(avail, m_mask->Row(y), sizeof(uint64_t) * m_words);
    if (!m_barrier) return;
    const uint8_t* pixels = m_canvas + static_cast<size_t>(y) * m_width * 4;
    // One word covers 64 pixels of 4 bytes, hence the step of 256 bytes. At width 128 the third
    // word has no pixels, and the loop ends before it.
    for (int i = 0; i * 64 < m_width; ++i) {
        if (avail[i] == 0) continue;
        avail[i] &= ~fillpixels::MatchBits(pixels + i * 256, std::min(64, m_width - i * 64), *m_barrier);
    }
}

bool SpanFlood::HoldsBarrier(FillPoint p) const {
    const uint8_t* pixel = m_canvas + (p.x + static_cast<size_t>(p.y) * m_width) * 4;
    return m_barrier && fillpixels::MatchBits(pixel, 1, *m_barrier) != 0;
}

void SpanFlood::PushIfOpen(int x, int y) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    PrepareRow(y);
    if (Test(AvailRow(y), x)) m_seeds.push_back({x, y});
}

void SpanFlood::FillSpan(FillPoint seed) {
    uint64_t* avail = AvailRow(seed.y);
    // Several seeds can land in one run. The first one taken clears it, so the others stop here
    // and m_count counts no pixel twice.
    if (!Test(avail, seed.x)) return;
    const int l = RunStart(avail, seed.x);
    const int r = RunEnd(avail, seed.x);
    ClearRange(avail, l, r);
    SetRange(RegionRowToWrite(seed.y), l, r);
    m_count += r - l;
    if (seed.y + 1 < m_height) SeedRow(seed.y + 1, l, r);
    if (seed.y > 0) SeedRow(seed.y - 1, l, r);
}

// Queues one seed for each run of available pixels of row y that overlaps [l, r).
void SpanFlood::SeedRow(int y, int l, int r) {
    PrepareRow(y);
    const uint64_t* avail = AvailRow(y);
    const int first = l >> 6;
    const int last = (r - 1) >> 6;
    uint64_t previous = 0;
    for (int i = first; i <= last; ++i) {
        uint64_t inside = avail[i];
        if (i == first) inside &= FromBit(l);
        if (i == last) inside &= UpToBit(r - 1);
        // A run starts at a set bit whose lower neighbour is clear: 0b0110111 gives bits 0 and 4.
        // The carry from the previous word keeps a run that crosses a word edge from being seeded
        // twice.
        uint64_t starts = inside & ~((inside << 1) | (previous >> 63));
        previous = inside;
        for (; starts != 0; starts &= starts - 1) m_seeds.push_back({i * 64 + std::countr_zero(starts), y});
    }
}
