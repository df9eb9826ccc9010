#pragma once

#include "platform/render/Color.h"

// The drawing colour that the bucket fill uses: one of seven palette colours, or a free colour once
// SetColor has been called. Only class-wide state; never instantiated.
class Brush {
public:
    static platform::Color m_Color;
    static int nDrawColorIdx;
    static constexpr platform::Color m_Color_0{255 / 255.0f, 70 / 255.0f, 70 / 255.0f, 1};
    static constexpr platform::Color m_Color_1{255 / 255.0f, 160 / 255.0f, 40 / 255.0f, 1};
    static constexpr platform::Color m_Color_2{255 / 255.0f, 230 / 255.0f, 30 / 255.0f, 1};
    static constexpr platform::Color m_Color_3{50 / 255.0f, 210 / 255.0f, 100 / 255.0f, 1};
    static constexpr platform::Color m_Color_4{40 / 255.0f, 150 / 255.0f, 255 / 255.0f, 1};
    static constexpr platform::Color m_Color_5{90 / 255.0f, 100 / 255.0f, 255 / 255.0f, 1};
    static constexpr platform::Color m_Color_6{230 / 255.0f, 80 / 255.0f, 230 / 255.0f, 1};

    // The palette colour nDrawColorIdx selects (0..6), otherwise the free colour.
    static platform::Color DrawColor();
    static void SetColor(platform::Color a);
    // Back to the first palette colour, as at the start of a run.
    static void ResetClassState();

    Brush() = delete;
};
