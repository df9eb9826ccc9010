#pragma once

#include <memory>

#include "platform/render/Texture.h"

namespace platform {

// The image at another size by area averaging: each output pixel is the mean of the source area it covers,
// weighted by coverage, with colours weighted by their alpha so that transparent pixels lend no colour to
// the lines beside them. Thin lines stay smooth at a fraction of the size. Sampling state is copied; a
// side below 1 is taken as 1.
std::shared_ptr<Texture> Downscale(const Texture& source, int width, int height);

}  // namespace platform
