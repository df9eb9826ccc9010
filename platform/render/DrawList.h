#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Renderer.h"

namespace platform {

// A renderer that keeps what it is asked to draw instead of drawing it, so a window can tell whether a
// frame would look like the one already on screen and skip drawing it. Two lists are equal when they draw
// the same pixels: the same commands with the same rectangles and colours, naming the same textures with
// the same contents (identity and version, size and filter).
class DrawList : public Renderer {
public:
    struct Command {
        enum class Kind : uint8_t { Texture, Fill, ClearAll, Camera, PushClip, PopClip };
        Kind kind = Kind::Fill;
        // For replay in the frame the command was recorded in; never compared or read afterwards, since
        // the texture may be gone by then.
        const Texture* texture = nullptr;
        uint64_t textureId = 0, textureVersion = 0;
        int textureWidth = 0, textureHeight = 0;
        Texture::Filter filter = Texture::Filter::Bilinear;
        Rect src, dst;  // dst is also the clip rectangle and the camera's viewport
        Color color;    // tint, fill or clear colour
        float pixelsPerUnit = 0;

        bool operator==(const Command& other) const;
    };

    void DrawTexture(const Texture& texture, const Rect& src, const Rect& dst, Color tint) override;
    void FillRect(const Rect& dst, Color color) override;
    void ClearAll(Color color) override;
    void BeginCamera(const Rect& viewport, float pixelsPerUnit, Color clear) override;
    void PushClip(const Rect& world) override;
    void PopClip() override;
    // The scale of the last camera begun, as the renderer that replays the list will have it.
    float PixelsPerUnit() const override { return m_pixelsPerUnit; }

    // Draws the recorded commands through `target`; only while every texture named is still alive.
    void Replay(Renderer& target) const;
    void Clear();
    bool Empty() const { return m_commands.empty(); }
    const std::vector<Command>& Commands() const { return m_commands; }

    bool operator==(const DrawList& other) const { return m_commands == other.m_commands; }

private:
    std::vector<Command> m_commands;
    float m_pixelsPerUnit = 1;
};

}  // namespace platform
