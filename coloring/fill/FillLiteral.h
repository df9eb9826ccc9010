#pragma once

#include <span>

#include "coloring/fill/FillTypes.h"
#include "coloring/fill/PointQueue.h"
#include "platform/render/Color.h"
#include "platform/render/Texture.h"

// True when `p` lies on the width x height canvas and element p.x + p.y * width of `colors` has an alpha
// below 0.85, so the flood may spread onto it.
bool CheckValidity(FillPoint p, std::span<const platform::Color> colors, int width, int height);

// The bucket fill step by step on float copies of the pixels: a first-in first-out flood that queues every
// valid neighbour, duplicates included, and gives up once more points wait than the canvas has pixels. It
// is the reference that BucketFill must match byte for byte, and its speed baseline. A fill colour with a
// NaN or infinite channel is refused, since it never equals itself and the flood would not end.
FillResult LiteralFill(platform::Texture& canvas, const platform::Texture& line, FillPoint start,
                       const FillRequest& request, PointQueue& queue);
