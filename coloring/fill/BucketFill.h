#pragma once

#include <cstdint>

#include "coloring/fill/FillTypes.h"
#include "coloring/fill/OpenMask.h"
#include "coloring/fill/QueueGuard.h"
#include "coloring/fill/SpanFlood.h"
#include "platform/render/Texture.h"

// The stage's bucket fill. It leaves exactly the canvas bytes and outcome of LiteralFill, the step-by-step
// flood on float copies of the pixels, but finds the region span by span on the line image's open mask
// and writes only the pixels that change, plus any stray marker pixel. Its buffers are kept from one fill
// to the next, so a fill of a size seen before allocates nothing.
class BucketFill {
public:
    // Fills the region that holds `start` and uploads the canvas once. Changes nothing when the start is
    // off the canvas, the mask is empty or of another size than the canvas, or a pattern has no pixels.
    FillResult Fill(platform::Texture& canvas, const OpenMask& mask, FillPoint start,
                    const FillRequest& request);

private:
    void PaintColor(uint8_t* canvas, uint32_t pixel) const;
    void PaintPattern(uint8_t* canvas, const platform::Texture& pattern) const;

    SpanFlood m_flood;
    QueueGuard m_guard;
};
