#pragma once

#include <SDL.h>

#include <vector>

#include "platform/render/Renderer.h"

namespace platform {

// Draws through an SDL renderer (accelerated in a window, software into a surface when headless).
class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);

    void DrawTexture(const Texture& texture, const Rect& src, const Rect& dst, Color tint) override;
    void FillRect(const Rect& dst, Color color) override;
    void ClearAll(Color color) override;
    void BeginCamera(const Rect& viewport, float pixelsPerUnit, Color clear) override;
    void PushClip(const Rect& world) override;
    void PopClip() override;
    float PixelsPerUnit() const override { return m_ppu; }

private:
    SDL_FRect ToPixels(const Rect& world) const;
    SDL_Texture* Upload(const Texture& texture);
    void ApplyClip();

    SDL_Renderer* m_renderer;
    bool m_software = false;
    Rect m_viewport{0, 0, 720, 1280};
    float m_ppu = 1;
    int m_outputHeight = 1280;
    std::vector<SDL_Rect> m_clips;
};

}  // namespace platform
