#include "coloring/fill/QueueGuard.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "coloring/fill/FillBits.h"

using namespace fillbits;

namespace {

// Byte 0x01 for each set bit of an 8-bit value.
std::array<uint64_t, 256> SpreadTable() {
    std::array<uint64_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        for (int bit = 0; bit < 8; ++bit) table[v] |= static_cast<uint64_t>((v >> bit) & 1) << (8 * bit);
    }
    return table;
}

// The start's side masks of word i: the bits with x >= sx (east) and with x <= sx (west).
struct Sides {
    int word;
    uint64_t eastInWord;
    uint64_t westInWord;

    explicit Sides(int sx)
        : word(sx >> 6), eastInWord(~0ull << (sx & 63)), westInWord(~eastInWord | (1ull << (sx & 63))) {}
    uint64_t East(int i) const { return i < word ? 0 : (i > word ? ~0ull : eastInWord); }
    uint64_t West(int i) const { return i < word ? ~0ull : (i > word ? 0 : westInWord); }
};

// Whether each region pixel of `row` has a region neighbour one step nearer to the start: beside it toward
// the start's column, or in `nearer`, the row toward the start's row (none in the start's row itself,
// where the start is reached by definition).
bool RowReached(const uint64_t* row, const uint64_t* nearer, int words, FillPoint start) {
    const Sides sides(start.x);
    uint64_t previousEast = 0;
    for (int i = 0; i < words; ++i) {
        const uint64_t east = row[i] & sides.East(i);
        const uint64_t west = row[i] & sides.West(i);
        const uint64_t nextWest = i + 1 < words ? row[i + 1] & sides.West(i + 1) : 0;
        uint64_t reached = nearer != nullptr ? nearer[i] : (i == sides.word ? 1ull << (start.x & 63) : 0);
        const uint64_t eastReached = reached | (east << 1) | (previousEast >> 63);
        const uint64_t westReached = reached | (west >> 1) | (nextWest << 63);
        if (((east & ~eastReached) | (west & ~westReached)) != 0) return false;
        previousEast = east;
    }
    return true;
}

// Bit x of out[i]: pixel x of `row` is in the region beside a region pixel whose neighbour in `other` (the
// row below or above) is not, so a column beside x resumes here after a gap.
void Corners(const uint64_t* row, const uint64_t* other, int words, uint64_t* out) {
    uint64_t previous = 0;
    uint64_t current = row[0] & ~other[0];
    for (int i = 0; i < words; ++i) {
        const uint64_t next = i + 1 < words ? row[i + 1] & ~other[i + 1] : 0;
        out[i] = row[i] & ((current << 1) | (previous >> 63) | (current >> 1) | (next << 63));
        previous = current;
        current = next;
    }
}

}  // namespace

std::optional<int64_t> QueueGuard::Check(const SpanFlood& region, const OpenMask& mask, FillPoint start) {
    const int64_t limit = static_cast<int64_t>(region.Width()) * region.Height();
    // No pixel pushes more than its four neighbours.
    if (4 * region.Count() <= limit) return std::nullopt;
    const int64_t twoLevels = 16 * static_cast<int64_t>(std::min(region.Width(), region.Height())) - 1;
    if (twoLevels <= limit && MonotoneFromStart(region, start)) return std::nullopt;
    // The queue holds the pushes of two consecutive levels at most, four per pixel, less the one taken out.
    if (4 * TwoLevelPixels(region) - 1 <= limit) return std::nullopt;
    if (PushCount(region, mask) <= limit) return std::nullopt;
    const int64_t peak = ExactPeak(region, mask, start, limit);
    if (peak > limit) return peak;
    return std::nullopt;
}

int64_t QueueGuard::PushCount(const SpanFlood& region, const OpenMask& mask) {
    const int words = region.WordsPerRow();
    int64_t pushes = 0;
    for (int y : region.Rows()) {
        const uint64_t* painted = region.RegionRow(y);
        const uint64_t* open = mask.Row(y);
        const uint64_t* above = y + 1 < region.Height() ? mask.Row(y + 1) : nullptr;
        const uint64_t* below = y > 0 ? mask.Row(y - 1) : nullptr;
        for (int i = 0; i < words; ++i) {
            const uint64_t p = painted[i];
            if (p == 0) continue;
            pushes += Count(p & FromEast(open, i, words)) + Count(p & FromWest(open, i));
            if (above != nullptr) pushes += Count(p & above[i]);
            if (below != nullptr) pushes += Count(p & below[i]);
        }
    }
    return pushes;
}

bool QueueGuard::MonotoneFromStart(const SpanFlood& region, FillPoint start) {
    const int words = region.WordsPerRow();
    for (int y : region.Rows()) {
        const uint64_t* nearer = y > start.y   ? region.RegionRow(y - 1)
                                 : y < start.y ? region.RegionRow(y + 1)
                                               : nullptr;
        if (!RowReached(region.RegionRow(y), nearer, words, start)) return false;
    }
    return true;
}

// Why the bound holds. Let f be a pixel's flood distance. The grid is bipartite, so region neighbours differ
// in f by exactly one, and along a row span f walks in unit steps: each stretch that only climbs or only
// falls holds one pixel of each distance at most. Stretches meet at turns, which alternate between valleys
// and peaks, so a span with m valleys has at most 2m + 2 stretches and at most 4m + 4 (and at most its
// length of) pixels at two given distances.
// A valley pixel c inside a span has both row neighbours at f(c) + 1, so it was reached from the pixel
// above or below it, say above. That pixel's row neighbours, where in the region, sit on c's neighbours and
// so are at its own f + 1: it too was reached from above, and so on up the column, until the start or a
// pixel whose row neighbour is in the region while the one under that neighbour is not (a corner, where
// the front can come in sideways). The column can't end before: every pixel but the start has a nearer
// neighbour. If the column reaches the start, f(c) is c's x plus y distance from it, so f along the whole
// span is the pixels' x plus y distance, which no path beats: one valley, two stretches, at most 4 pixels.
// Otherwise every valley of the span lies where the region's run of its column above or below it holds a
// corner, and counting those pixels per span bounds m.
int64_t QueueGuard::TwoLevelPixels(const SpanFlood& region) {
    m_rowPixels.assign(region.Height(), 0);
    if (region.Rows().empty()) return 0;
    const auto [lowest, highest] = std::minmax_element(region.Rows().begin(), region.Rows().end());
    const int lo = *lowest;
    const int hi = *highest;
    const int words = region.WordsPerRow();
    m_scratch.assign(4 * static_cast<size_t>(words), 0);
    const uint64_t* none = m_scratch.data();
    auto regionRow = [&](int y) { return y >= 0 && y < region.Height() ? region.RegionRow(y) : none; };

    // Top down: whether the column's run from each row upward reaches a corner seen from below.
    m_reachUp.assign(static_cast<size_t>(hi - lo + 2) * words, 0);
    for (int y = hi; y >= lo; --y) {
        const uint64_t* row = region.RegionRow(y);
        uint64_t* reach = m_reachUp.data() + static_cast<size_t>(y - lo) * words;
        const uint64_t* reachAbove = reach + words;
        Corners(row, regionRow(y - 1), words, reach);
        for (int i = 0; i < words; ++i) reach[i] |= row[i] & reachAbove[i];
    }

    // Bottom up, the same downward, and the valley candidates of each row counted per span.
    uint64_t* valleys = m_scratch.data() + words;
    uint64_t* reachBelow = valleys + words;
    uint64_t* reachDown = reachBelow + words;
    for (int y = lo; y <= hi; ++y) {
        const uint64_t* row = region.RegionRow(y);
        const uint64_t* reachAbove = m_reachUp.data() + static_cast<size_t>(y + 1 - lo) * words;
        Corners(row, regionRow(y + 1), words, reachDown);
        for (int i = 0; i < words; ++i) {
            const uint64_t inside = row[i] & FromEast(row, i, words) & FromWest(row, i);
            valleys[i] = inside & (reachAbove[i] | reachBelow[i]);
            reachDown[i] |= row[i] & reachBelow[i];
        }
        int32_t& pixels = m_rowPixels[y];
        ForEachRun(row, words,
                   [&](int l, int r) { pixels += std::min(r - l, 4 * CountRange(valleys, l, r) + 4); });
        std::swap(reachBelow, reachDown);
    }
    int64_t pixels = 0;
    for (int y = lo; y <= hi; ++y) pixels += m_rowPixels[y];
    return pixels;
}

int64_t QueueGuard::ExactPeak(const SpanFlood& region, const OpenMask& mask, FillPoint start, int64_t limit) {
    if (region.Count() == 0) return 0;
    BuildGrid(region, mask);
    const int stride = region.Width() + 2;
    const int offsets[4] = {1, -1, stride, -stride};
    const uint32_t first = static_cast<uint32_t>((start.y + 1) * stride + start.x + 1);
    if (m_grid[first] == kWaiting) m_grid[first] = kReached;
    if (m_order.size() < static_cast<size_t>(region.Count())) m_order.resize(region.Count());
    // Plain pointers, since the byte stores below could otherwise alias the vectors' own fields.
    uint8_t* grid = m_grid.data();
    Entry* order = m_order.data();
    order[0] = {first, 1};
    size_t end = 1;
    int64_t pushes = 0;
    int64_t peak = 0;
    for (size_t head = 0; head < end && peak <= limit; ++head) {
        const Entry entry = order[head];
        for (int offset : offsets) {
            uint8_t& cell = grid[entry.pixel + offset];
            if (cell == kClosed) continue;
            ++pushes;
            if (cell != kWaiting) continue;
            cell = kReached;
            // The start's copy is push 1, so this copy is push 1 + pushes.
            order[end++] = {entry.pixel + offset, static_cast<uint32_t>(1 + pushes)};
        }
        peak = std::max(peak, pushes - static_cast<int64_t>(entry.position));
    }
    return peak;
}

// One byte per pixel with a closed border, so that the replay tests neighbours without bounds checks.
void QueueGuard::BuildGrid(const SpanFlood& region, const OpenMask& mask) {
    static const std::array<uint64_t, 256> kSpread = SpreadTable();
    const int W = region.Width();
    const int stride = W + 2;
    m_grid.assign(static_cast<size_t>(stride) * (region.Height() + 2), kClosed);
    for (int y = 0; y < region.Height(); ++y) {
        uint8_t* cells = m_grid.data() + static_cast<size_t>(y + 1) * stride + 1;
        const uint64_t* open = mask.Row(y);
        const uint64_t* painted = region.RegionRow(y);
        for (int x = 0; x < W; x += 8) {
            const int shift = x & 63;
            const uint64_t o = kSpread[(open[x >> 6] >> shift) & 0xff];
            const uint64_t both = kSpread[((open[x >> 6] & painted[x >> 6]) >> shift) & 0xff];
            const uint64_t bytes = o * kOpenOnly + both * (kWaiting - kOpenOnly);
            for (int k = 0; k < std::min(8, W - x); ++k)
                cells[x + k] = static_cast<uint8_t>(bytes >> (8 * k));
        }
    }
}
