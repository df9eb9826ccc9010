// libFuzzer target: strict decoding accepts only the canonical text of some bytes, and encoding any bytes
// gives a text that decodes back to them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/os/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto bytes = platform::Base64Decode(text)) {
        if (platform::Base64Encode(*bytes) != text) std::abort();
    }
    const std::span<const uint8_t> input(data, size);
    const auto back = platform::Base64Decode(platform::Base64Encode(input));
    if (!back || !std::equal(back->begin(), back->end(), input.begin(), input.end())) std::abort();
    return 0;
}
