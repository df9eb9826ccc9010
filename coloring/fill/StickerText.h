#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One placed sticker as the store keeps it: its number in the sticker list and its position on the canvas.
struct StickerRecord {
    int32_t nIdx = 0;
    float fX = 0, fY = 0;
    bool operator==(const StickerRecord&) const = default;
};

// The sticker text: "index,x,y" for each sticker, all joined by commas ("3,-120.5,44,12,10,-200.25").
// Reading stops at an incomplete last record, and at a field that is not a number (only a damaged store
// holds one); numbers are read as doubles and narrowed to floats.
std::vector<StickerRecord> ParseStickerText(std::string_view text);
std::string FormatStickerText(const std::vector<StickerRecord>& stickers);
