// Sticker texts come from the store: any bytes must parse without harm, and what was read writes back to a
// text that reads the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "coloring/fill/StickerText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto stickers = ParseStickerText(text);
    auto again = ParseStickerText(FormatStickerText(stickers));
    if (again.size() != stickers.size()) std::abort();
    for (size_t i = 0; i < stickers.size(); ++i) {
        if (again[i].nIdx != stickers[i].nIdx) std::abort();
        // Seven significant digits keep a float to within a few units in its last place.
        float dx = again[i].fX - stickers[i].fX, dy = again[i].fY - stickers[i].fY;
        float tol = 1e-6f * (1 + std::abs(stickers[i].fX) + std::abs(stickers[i].fY));
        if (std::abs(dx) > tol || std::abs(dy) > tol) std::abort();
    }
    return 0;
}
