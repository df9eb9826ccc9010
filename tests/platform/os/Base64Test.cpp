#include "platform/os/Base64.h"

#include <gtest/gtest.h>

#include <random>

namespace platform {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64Test, EncodesAndDecodesKnownVectors) {
    // RFC 4648, section 10, plus bytes that use the last two letters of the alphabet.
    const std::pair<std::vector<uint8_t>, std::string> cases[] = {
        {Bytes(""), ""},
        {Bytes("f"), "Zg=="},
        {Bytes("fo"), "Zm8="},
        {Bytes("foo"), "Zm9v"},
        {Bytes("foob"), "Zm9vYg=="},
        {Bytes("fooba"), "Zm9vYmE="},
        {Bytes("foobar"), "Zm9vYmFy"},
        {{0xFB, 0xFF, 0xBF}, "+/+/"},
        {{0x00, 0x00, 0x00, 0xFF}, "AAAA/w=="},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64Encode(bytes), text);
        EXPECT_EQ(Base64Decode(text), bytes) << text;
    }
}

TEST(Base64Test, RejectsTextOutsideTheStrictForm) {
    const char* cases[] = {
        "Zg",         // length not a multiple of four
        "Zm9vY",      //
        "Zg=",        //
        "Zm 9v",      // blank
        "Zm9v\n",     // line break
        "Zm9v YmFy",  //
        "Zm-v",       // URL-safe alphabet
        "Zm_v",       //
        "Zm9\xC3",    // byte outside ASCII
        "====",       // padding only
        "Z===",       // three pad characters
        "Zg==Zm9v",   // padding in the middle
        "Z=g=",       // padding followed by data
        "Zh==",       // non-zero pad bits (one byte)
        "Zm9=",       // non-zero pad bits (two bytes)
    };
    for (const char* text : cases) EXPECT_FALSE(Base64Decode(text).has_value()) << text;
    EXPECT_FALSE(Base64Decode(std::string_view("Zm9v\0AAA", 8)).has_value());
}

TEST(Base64Test, RandomBytesRoundTrip) {
    std::mt19937 random(7);
    for (size_t size = 0; size < 64; ++size) {
        std::vector<uint8_t> bytes(size);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        const std::string text = Base64Encode(bytes);
        EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
        EXPECT_EQ(Base64Decode(text), bytes) << "size " << size;
    }
}

}  // namespace
}  // namespace platform
