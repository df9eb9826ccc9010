#include "platform/os/Base64.h"

#include <array>

namespace platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// All bits set, so that a shifted invalid value still shows above the 24 bits of a group.
constexpr uint32_t kInvalid = ~0u;
constexpr uint32_t kOverflowBits = ~0xFFFFFFu;

// Six-bit value of each byte, kInvalid outside the alphabet ('=' included: padding is handled apart).
constexpr std::array<uint32_t, 256> MakeDecodeTable() {
    std::array<uint32_t, 256> table{};
    table.fill(kInvalid);
    for (uint32_t i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = i;
    return table;
}

constexpr std::array<uint32_t, 256> kDecode = MakeDecodeTable();

// Decodes four characters into a 24-bit group; bits above bit 23 are set when one is outside the alphabet.
uint32_t DecodeQuad(const char* p) {
    const auto at = [p](int i) { return kDecode[static_cast<uint8_t>(p[i])]; };
    return (at(0) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
}

// The last group, which may end in one or two '='. Writes its bytes at `dst` and returns how many, or -1.
int DecodeLastQuad(const char* p, uint8_t* dst) {
    const int pad = p[3] != '=' ? 0 : (p[2] == '=' ? 2 : 1);
    const char quad[4] = {p[0], p[1], pad == 2 ? 'A' : p[2], pad >= 1 ? 'A' : p[3]};
    const uint32_t group = DecodeQuad(quad);
    if (group & kOverflowBits) return -1;
    // The bits under the padding must be zero, or two texts would decode to the same bytes.
    const uint32_t padBits = pad == 0 ? 0 : (pad == 1 ? 0xFFu : 0xFFFFu);
    if (group & padBits) return -1;
    dst[0] = static_cast<uint8_t>(group >> 16);
    dst[1] = static_cast<uint8_t>(group >> 8);
    dst[2] = static_cast<uint8_t>(group);
    return 3 - pad;
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.resize((bytes.size() + 2) / 3 * 4);
    char* dst = out.data();
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        *dst++ = kAlphabet[(group >> 18) & 63];
        *dst++ = kAlphabet[(group >> 12) & 63];
        *dst++ = kAlphabet[(group >> 6) & 63];
        *dst++ = kAlphabet[group & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
        *dst++ = kAlphabet[(group >> 18) & 63];
        *dst++ = kAlphabet[(group >> 12) & 63];
        *dst++ = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        *dst++ = '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    if (text.empty()) return out;
    out.resize(text.size() / 4 * 3);
    uint8_t* dst = out.data();
    const char* p = text.data();
    const char* last = p + text.size() - 4;
    for (; p < last; p += 4, dst += 3) {
        const uint32_t group = DecodeQuad(p);
        if (group & kOverflowBits) return std::nullopt;
        dst[0] = static_cast<uint8_t>(group >> 16);
        dst[1] = static_cast<uint8_t>(group >> 8);
        dst[2] = static_cast<uint8_t>(group);
    }
    const int tail = DecodeLastQuad(p, dst);
    if (tail < 0) return std::nullopt;
    out.resize(out.size() - 3 + static_cast<size_t>(tail));
    return out;
}

}  // namespace platform
