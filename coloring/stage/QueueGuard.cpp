#include "coloring/stage/QueueGuard.h"

#include <algorithm>
#include <bit>

#include "coloring/stage/FillBits.h"

using namespace fillbits;

namespace {

// Whether each region pixel of row y on one side of the start's column (east: x >= sx, else x <= sx) has
// a region neighbour one step nearer to the start: beside it toward that column, or in row `nearer`, the
// row toward the start's row (-1 for the start's row itself).
bool RowReached(const SpanFlood& region, int y, int nearer, FillPoint start, bool east) {
    const int words = region.WordsPerRow();
    const uint64_t* row = region.RegionRow(y);
    const uint64_t* next = nearer >= 0 ? region.RegionRow(nearer) : nullptr;
    auto side = [&](int i) {
        return east ? RangeMask(i, start.x, words * 64) : RangeMask(i, 0, start.x + 1);
    };
    for (int i = 0; i < words; ++i) {
        const uint64_t mine = row[i] & side(i);
        if (mine == 0) continue;
        uint64_t reached = east ? (mine << 1) | (i > 0 ? (row[i - 1] & side(i - 1)) >> 63 : 0)
                                : (mine >> 1) | (i + 1 < words ? (row[i + 1] & side(i + 1)) << 63 : 0);
        if (next != nullptr) reached |= next[i];
        if (y == start.y) reached |= RangeMask(i, start.x, start.x + 1);
        if ((mine & ~reached) != 0) return false;
    }
    return true;
}

}  // namespace

std::optional<int64_t> QueueGuard::Check(const SpanFlood& region, const OpenMask& mask, FillPoint start) {
    const int64_t limit = static_cast<int64_t>(region.Width()) * region.Height();
    if (region.Count() == 0 || PushCount(region, mask) <= limit) return std::nullopt;
    const int64_t twoLevels = 16 * static_cast<int64_t>(std::min(region.Width(), region.Height())) - 1;
    if (twoLevels <= limit && MonotoneFromStart(region, start)) return std::nullopt;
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
            pushes += std::popcount(p & FromEast(open, i, words)) + std::popcount(p & FromWest(open, i));
            if (above != nullptr) pushes += std::popcount(p & above[i]);
            if (below != nullptr) pushes += std::popcount(p & below[i]);
        }
    }
    return pushes;
}

bool QueueGuard::MonotoneFromStart(const SpanFlood& region, FillPoint start) {
    for (int y : region.Rows()) {
        if (y >= start.y) {
            const int nearer = y > start.y ? y - 1 : -1;
            if (!RowReached(region, y, nearer, start, true) || !RowReached(region, y, nearer, start, false))
                return false;
        }
        if (y <= start.y) {
            const int nearer = y < start.y ? y + 1 : -1;
            if (!RowReached(region, y, nearer, start, true) || !RowReached(region, y, nearer, start, false))
                return false;
        }
    }
    return true;
}

int64_t QueueGuard::ExactPeak(const SpanFlood& region, const OpenMask& mask, FillPoint start, int64_t limit) {
    if (region.Count() == 0) return 0;
    const int W = region.Width();
    const int H = region.Height();
    const int words = region.WordsPerRow();
    m_seen.resize(static_cast<size_t>(words) * H);
    std::fill(m_seen.begin(), m_seen.end(), 0);
    m_order.clear();
    m_order.reserve(region.Count());
    auto seen = [&](int y) { return m_seen.data() + static_cast<size_t>(y) * words; };

    SetRange(seen(start.y), start.x, start.x + 1);
    m_order.push_back({static_cast<uint32_t>(start.x + start.y * W), 1});
    int64_t pushes = 0;
    int64_t peak = 0;
    for (size_t head = 0; head < m_order.size() && peak <= limit; ++head) {
        const Entry entry = m_order[head];
        const int x = entry.pixel % W;
        const int y = entry.pixel / W;
        const FillPoint neighbours[4] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const FillPoint& n : neighbours) {
            if (n.x < 0 || n.y < 0 || n.x >= W || n.y >= H || !mask.IsOpen(n.x, n.y)) continue;
            ++pushes;
            if (!Test(region.RegionRow(n.y), n.x) || Test(seen(n.y), n.x)) continue;
            SetRange(seen(n.y), n.x, n.x + 1);
            // The start's copy is push 1, so this copy is push 1 + pushes.
            m_order.push_back({static_cast<uint32_t>(n.x + n.y * W), static_cast<uint32_t>(1 + pushes)});
        }
        peak = std::max(peak, pushes - static_cast<int64_t>(entry.position));
    }
    return peak;
}
