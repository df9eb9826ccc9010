#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Standard alphabet with '=' padding (RFC 4648, section 4).
std::string Base64Encode(std::span<const uint8_t> bytes);

// Strict: no whitespace, length a multiple of four, at most two '=' and only at the end, pad bits zero.
// Any other text gives nullopt, so a damaged stored value is told apart from a valid one.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace platform
