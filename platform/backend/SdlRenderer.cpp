#include "platform/backend/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

struct SdlGpuCopy : Texture::GpuCopy {
    SDL_Texture* texture = nullptr;
    SDL_Renderer* owner = nullptr;
    int width = 0, height = 0;
    ~SdlGpuCopy() override {
        if (texture) SDL_DestroyTexture(texture);
    }
};

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// A texture's pixels in SDL's order: rows top-down (ours run bottom-up), each pixel ARGB in one word,
// the order the software renderer blits fastest and the others take as they are.
void Convert(const Texture& texture, uint8_t* pixels, int pitch) {
    const size_t row = static_cast<size_t>(texture.Width()) * 4;
    const uint8_t* src = texture.Bytes().data();
    const int w = texture.Width();
    for (int y = 0; y < texture.Height(); ++y) {
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * pitch);
        const uint8_t* in = src + static_cast<size_t>(texture.Height() - 1 - y) * row;
        for (int x = 0; x < w; ++x, in += 4)
            out[x] = uint32_t(in[3]) << 24 | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_renderer(renderer) {
    SDL_RendererInfo info;
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SDL_Texture* SdlRenderer::Upload(const Texture& texture) {
    auto* gpu = dynamic_cast<SdlGpuCopy*>(texture.Gpu());
    if (!gpu || gpu->owner != m_renderer || gpu->width != texture.Width() ||
        gpu->height != texture.Height()) {
        auto fresh = std::make_unique<SdlGpuCopy>();
        fresh->owner = m_renderer;
        fresh->width = texture.Width();
        fresh->height = texture.Height();
        // The software renderer's streaming texture is its pixels, written in place. Other renderers keep
        // a second copy in memory for streaming textures; a static one is only the copy the GPU holds.
        fresh->texture =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                              m_software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                              texture.Width(), texture.Height());
        if (!fresh->texture) return nullptr;
        SDL_SetTextureBlendMode(fresh->texture, SDL_BLENDMODE_BLEND);
        gpu = fresh.get();
        texture.SetGpu(std::move(fresh));
    }
    if (gpu->version != texture.Version() && texture.HasPixels()) {
        if (m_software) {
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(gpu->texture, nullptr, &pixels, &pitch) == 0) {
                Convert(texture, static_cast<uint8_t*>(pixels), pitch);
                SDL_UnlockTexture(gpu->texture);
            }
        } else {
            // Through a buffer that lives only for the upload.
            const int pitch = texture.Width() * 4;
            std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * texture.Height());
            Convert(texture, pixels.data(), pitch);
            SDL_UpdateTexture(gpu->texture, nullptr, pixels.data(), pitch);
        }
        gpu->version = texture.Version();
        texture.Uploaded();
    }
    SDL_SetTextureScaleMode(gpu->texture, texture.GetFilter() == Texture::Filter::Point
                                              ? SDL_ScaleModeNearest
                                              : SDL_ScaleModeLinear);
    return gpu->texture;
}

SDL_FRect SdlRenderer::ToPixels(const Rect& world) const {
    float x = m_viewport.x + (world.x + 360) * m_ppu;
    float yUp = m_viewport.y + (world.y + 640) * m_ppu;
    float w = world.w * m_ppu, h = world.h * m_ppu;
    return {x, m_outputHeight - (yUp + h), w, h};
}

void SdlRenderer::DrawTexture(const Texture& texture, const Rect& src, const Rect& dst, Color tint) {
    if (texture.Width() == 0 || texture.Height() == 0) return;
    SDL_Texture* t = Upload(texture);
    if (!t) return;
    SDL_SetTextureColorMod(t, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(t, Channel(tint.a));
    // The GPU copy runs top-down: a source rectangle measured from the bottom is mirrored.
    int h = static_cast<int>(std::lround(src.h));
    SDL_Rect s{static_cast<int>(src.x), texture.Height() - static_cast<int>(src.y) - h,
               static_cast<int>(std::lround(src.w)), h};
    SDL_FRect d = ToPixels(dst);
    SDL_RenderCopyF(m_renderer, t, &s, &d);
}

void SdlRenderer::FillRect(const Rect& dst, Color color) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, Channel(color.r), Channel(color.g), Channel(color.b),
                           Channel(color.a));
    SDL_FRect d = ToPixels(dst);
    SDL_RenderFillRectF(m_renderer, &d);
}

void SdlRenderer::ClearAll(Color color) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, Channel(color.r), Channel(color.g), Channel(color.b),
                           Channel(color.a));
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::BeginCamera(const Rect& viewport, float pixelsPerUnit, Color clear) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    m_outputHeight = h;
    // Whole pixels: a viewport edge a few millionths past a pixel would cost the drawing its last column.
    m_viewport = {std::round(viewport.x), std::round(viewport.y), std::round(viewport.w),
                  std::round(viewport.h)};
    m_ppu = pixelsPerUnit;
    m_clips.clear();
    SDL_Rect vp{static_cast<int>(std::lround(viewport.x)),
                static_cast<int>(std::lround(h - viewport.y - viewport.h)),
                static_cast<int>(std::lround(viewport.w)), static_cast<int>(std::lround(viewport.h))};
    m_clips.push_back(vp);
    ApplyClip();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b),
                           Channel(clear.a));
    SDL_RenderFillRect(m_renderer, &vp);
}

void SdlRenderer::PushClip(const Rect& world) {
    SDL_FRect f = ToPixels(world);
    SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
               static_cast<int>(std::ceil(f.w)), static_cast<int>(std::ceil(f.h))};
    SDL_Rect out = r;
    if (!m_clips.empty() && !SDL_IntersectRect(&m_clips.back(), &r, &out)) out = {0, 0, 0, 0};
    m_clips.push_back(out);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (m_clips.size() > 1) m_clips.pop_back();
    ApplyClip();
}

void SdlRenderer::ApplyClip() {
    if (m_clips.empty()) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    SDL_Rect r = m_clips.back();
    // SDL treats an empty clip rectangle as no clipping; clip to a pixel outside the target instead.
    if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(m_renderer, &r);
}

}  // namespace platform
