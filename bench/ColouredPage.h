#pragma once

#include <memory>

#include "platform/render/Texture.h"

// A picture's page coloured the way a child would: its regions filled one after another with a few palette
// colours, scanning from the top-left, up to `regions` of them (every region when negative). The canvas is
// white where nothing was filled; a missing line page gives a white canvas.
std::shared_ptr<platform::Texture> ColouredPage(int picture, int regions);
