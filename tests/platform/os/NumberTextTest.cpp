#include "platform/os/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace platform {
namespace {

TEST(NumberTextTest, FormatsIntegers) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-17), "-17");
    EXPECT_EQ(FormatInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(FormatInt(std::numeric_limits<int64_t>::max()), "9223372036854775807");
}

TEST(NumberTextTest, FormatsFloatsInTheGeneralFormat) {
    const std::pair<float, const char*> cases[] = {
        {-120.5f, "-120.5"},
        {44.0f, "44"},
        {10.0f, "10"},
        {-200.25f, "-200.25"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {2.0f / 3.0f, "0.6666667"},
        {0.0001f, "0.0001"},
        {0.00012345678f, "0.0001234568"},
        {1e-05f, "1E-05"},
        {-2.5e-07f, "-2.5E-07"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {12345678.0f, "1.234568E+07"},
        {99999999.0f, "1E+08"},
        {1e7f, "1E+07"},
        {3.4028235e38f, "3.402823E+38"},
        {1.4e-45f, "1.401298E-45"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatFloat(value), text) << value;
}

TEST(NumberTextTest, ParsesIntegersStrictly) {
    EXPECT_EQ(ParseInt32("0"), 0);
    EXPECT_EQ(ParseInt32("-42"), -42);
    EXPECT_EQ(ParseInt32("007"), 7);
    EXPECT_EQ(ParseInt32("2147483647"), 2147483647);
    EXPECT_EQ(ParseInt32("-2147483648"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ParseInt64("637000000000000000"), 637000000000000000);
    const char* bad[] = {"", "-", "+1", " 1", "1 ", "1a", "1.0", "0x10", "1,000", "--1"};
    for (const char* text : bad) {
        EXPECT_FALSE(ParseInt32(text).has_value()) << text;
        EXPECT_FALSE(ParseInt64(text).has_value()) << text;
    }
    EXPECT_FALSE(ParseInt32("2147483648").has_value());
    EXPECT_FALSE(ParseInt32("-2147483649").has_value());
    EXPECT_FALSE(ParseInt64("9223372036854775808").has_value());
}

TEST(NumberTextTest, ParsesDecimalNumbers) {
    const std::pair<const char*, double> cases[] = {
        {"10", 10.0},     {"-200.25", -200.25}, {"1E-05", 1e-05},  {"1.5e3", 1500.0},
        {"0.0001", 1e-4}, {".5", 0.5},          {"-0", 0.0},       {"1.234568E+07", 12345680.0},
        {"3", 3.0},       {"44", 44.0},         {"1E+308", 1e308},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseDouble(text), value) << text;
    EXPECT_TRUE(std::isnan(*ParseDouble("NaN")));
    EXPECT_EQ(ParseDouble("Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDouble("-Infinity"), -std::numeric_limits<double>::infinity());
}

TEST(NumberTextTest, RejectsTextThatIsNotOneNumber) {
    const char* cases[] = {"",    " 1",  "1 ",  "+1",  "1,5",      "1.5.",  "1e",   "1e+", "-",    ".",
                           "abc", "inf", "nan", "NAN", "infinity", "0x1p3", "1.5f", "--1", "1E999"};
    for (const char* text : cases) EXPECT_FALSE(ParseDouble(text).has_value()) << text;
}

// Writing then reading back, narrowed to float, gives the value again up to the seven written digits.
TEST(NumberTextTest, FloatsRoundTripAtSevenDigits) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> mantissa(-10.0f, 10.0f);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 5000; ++i) {
        const float value = mantissa(random) * std::pow(10.0f, static_cast<float>(exponent(random)));
        const std::string text = FormatFloat(value);
        const std::optional<double> read = ParseDouble(text);
        ASSERT_TRUE(read.has_value()) << text;
        const float back = static_cast<float>(*read);
        EXPECT_EQ(FormatFloat(back), text) << value;
        EXPECT_LE(std::abs(back - value), std::abs(value) * 1e-6f) << text;
    }
}

}  // namespace
}  // namespace platform
