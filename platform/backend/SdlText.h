#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "platform/render/Renderer.h"

namespace platform {

// Text through SDL_ttf: fonts are resource paths ("fonts/NanumSquareRoundB"), opened once per pixel size.
class SdlText : public TextRasterizer {
public:
    SdlText();
    ~SdlText() override;
    std::shared_ptr<Texture> Render(const TextStyle& style, std::string_view text) override;

private:
    TTF_Font* Font(const std::string& path, int size);
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
    bool m_ready = false;
};

}  // namespace platform
