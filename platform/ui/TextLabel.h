#pragma once

#include <memory>
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

enum class TextVAlign { Top, Middle, Bottom };

// UTF-8 text in its node's rectangle, rasterised at the pixel size it is shown at.
class TextLabel : public Graphic {
public:
    TextLabel() { raycastTarget = false; }

    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    void Fields(FieldBinder& f) override;
    void Draw(Renderer& renderer, const DrawState& state) override;

    std::string text;
    std::string font = "fonts/NanumSquareRoundB";
    int fontSize = 32;
    bool wrap = false;
    std::string align = "center";   // left, center, right
    std::string valign = "middle";  // top, middle, bottom

private:
    std::shared_ptr<Texture> m_cache;
    TextStyle m_cacheStyle;
    std::string m_cacheText;
};

}  // namespace platform
