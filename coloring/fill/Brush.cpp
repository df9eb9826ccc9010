/*
 * Keeps a palette index and a free colour side by side; DrawColor picks between them at each call.
 */
#include "coloring/fill/Brush.h"

using platform::Color;

Color Brush::m_Color{0, 0, 0, 0};
int Brush::nDrawColorIdx = 0;

Color Brush::DrawColor() {
    switch (nDrawColorIdx) {
        case 0:
            return m_Color_0;
        case 1:
            return m_Color_1;
        case 2:
            return m_Color_2;
        case 3:
            return m_Color_3;
        case 4:
            return m_Color_4;
        case 5:
            return m_Color_5;
        case 6:
            return m_Color_6;
        default:
            return m_Color;
    }
}

void Brush::ResetClassState() {
    m_Color = {0, 0, 0, 0};
    nDrawColorIdx = 0;
}

void Brush::SetColor(Color a) {
    // -1 matches no case in DrawColor, so m_Color is used until the index is 0..6 again.
    nDrawColorIdx = -1;
    m_Color = a;
}
