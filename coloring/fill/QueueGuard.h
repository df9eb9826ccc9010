#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "coloring/fill/FillTypes.h"
#include "coloring/fill/OpenMask.h"
#include "coloring/fill/SpanFlood.h"

// Tells whether, and at what size, the step-by-step fill's queue passes the canvas's pixel count, from the
// region that the span flood found. That queue is breadth-first: a painted pixel queues each open
// neighbour, so at any moment it holds the pushes of two consecutive distance levels. Cheap bounds settle
// nearly every fill; a replay of the breadth-first order without duplicates gives the exact answer for the
// rest.
class QueueGuard {
public:
    // The queue size at which the step-by-step fill gives up, or nothing when it finishes.
    std::optional<int64_t> Check(const SpanFlood& region, const OpenMask& mask, FillPoint start);

    // Every push the flood makes: one per open neighbour of each painted pixel. The queue never holds more.
    static int64_t PushCount(const SpanFlood& region, const OpenMask& mask);
    // True when each painted pixel is reached from the start by steps that never turn back, so its flood
    // distance is its x distance plus its y distance; then at most two pixels of a row or column share a
    // distance, and two levels push at most 16 * min(W, H) points.
    static bool MonotoneFromStart(const SpanFlood& region, FillPoint start);
    // At least the number of region pixels at any two consecutive flood distances, from the rows' spans and
    // the corners where a flood front can turn into a column (see the source for why it holds).
    int64_t TwoLevelPixels(const SpanFlood& region);
    // The last TwoLevelPixels row by row, from the canvas's bottom row: at least the number of the row's
    // region pixels at any two consecutive distances.
    std::span<const int32_t> TwoLevelPixelsPerRow() const { return m_rowPixels; }
    // The largest queue size seen right after taking a point out, up to the first one above `limit`.
    int64_t ExactPeak(const SpanFlood& region, const OpenMask& mask, FillPoint start, int64_t limit);

private:
    // Replay cells: a line, the canvas edge, an open pixel outside the region (one that holds the fill
    // colour), a region pixel not yet reached, one already reached.
    static constexpr uint8_t kClosed = 0;
    static constexpr uint8_t kOpenOnly = 1;
    static constexpr uint8_t kWaiting = 2;
    static constexpr uint8_t kReached = 3;

    struct Entry {
        uint32_t pixel;
        // Where the pixel's first copy stands in the order of all pushes, the start's being 1.
        uint32_t position;
    };

    void BuildGrid(const SpanFlood& region, const OpenMask& mask);

    std::vector<Entry> m_order;
    std::vector<uint8_t> m_grid;
    // Per row of the region, bit x: the region's run of column x from this row up holds a corner.
    std::vector<uint64_t> m_reachUp;
    std::vector<uint64_t> m_scratch;
    std::vector<int32_t> m_rowPixels;
};
