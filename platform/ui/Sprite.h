#pragma once

#include <memory>

#include "platform/render/Texture.h"
#include "platform/scene/Math.h"

namespace platform {

// A picture to draw: a texture and the rectangle of it in pixels (bottom-left origin).
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;

    static Sprite Whole(std::shared_ptr<Texture> texture) {
        Rect r{0, 0, texture ? float(texture->Width()) : 0, texture ? float(texture->Height()) : 0};
        return {std::move(texture), r};
    }
    explicit operator bool() const { return texture != nullptr; }
    Vec2 Size() const { return {rect.w, rect.h}; }
    bool operator==(const Sprite& o) const { return texture == o.texture && rect == o.rect; }
};

}  // namespace platform
