#include "platform/backend/SdlText.h"

#include <cstring>
#include <string>

#include "platform/os/Log.h"
#include "platform/resources/Resources.h"

namespace platform {

SdlText::SdlText() {
    m_ready = TTF_WasInit() || TTF_Init() == 0;
    if (!m_ready) LogError(std::string("text: ") + TTF_GetError());
}

SdlText::~SdlText() {
    for (auto& [key, font] : m_fonts)
        if (font) TTF_CloseFont(font);
}

TTF_Font* SdlText::Font(const std::string& path, int size) {
    auto key = std::make_pair(path, size);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    static constexpr const char* exts[] = {".ttf", ".otf"};
    TTF_Font* font = nullptr;
    if (auto file = Resources::Resolve(path, exts)) font = TTF_OpenFont(file->c_str(), size);
    if (!font) LogError("text: cannot open font '" + path + "'");
    m_fonts[key] = font;
    return font;
}

std::shared_ptr<Texture> SdlText::Render(const TextStyle& style, std::string_view text) {
    if (!m_ready || text.empty()) return nullptr;
    TTF_Font* font = Font(style.font, style.pixelSize);
    if (!font) return nullptr;
    int align = style.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_CENTER;
    TTF_SetFontWrappedAlign(font, align);
    std::string s(text);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(style.wrapWidth));
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    auto bytes = texture->Bytes();
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::memcpy(bytes.data() + static_cast<size_t>(rgba->h - 1 - y) * rgba->w * 4, row,
                    size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return texture;
}

}  // namespace platform
