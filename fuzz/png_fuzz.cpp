// Decodes arbitrary bytes as a stored drawing; whatever decodes must survive an encode and decode unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/os/Log.h"
#include "platform/render/Png.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::shared_ptr<platform::Texture> texture = platform::DecodePng(std::span(data, size));
    if (!texture) return 0;
    const std::vector<uint8_t> png = platform::EncodePng(*texture);
    // A re-encoded noisy image may outgrow the stored-input limit, so read it back with the larger one.
    const std::shared_ptr<platform::Texture> again =
        platform::DecodePng(png, platform::PngLimits::Resource());
    if (!again || again->Width() != texture->Width() || again->Height() != texture->Height()) std::abort();
    const auto a = texture->Bytes();
    const auto b = again->Bytes();
    if (!std::equal(a.begin(), a.end(), b.begin(), b.end())) std::abort();
    return 0;
}
