#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Number text that reads the same on every device, whatever its language settings.

std::string FormatInt(int64_t value);

// General format with at most seven significant digits and no trailing zeros: "-120.5", "44",
// "0.0001", "1E-05", "1.234568E+07". Exponent form only below 1E-04 or from 1E+07 in magnitude (after
// rounding to seven digits), with a sign and at least two digits. Negative zero is written "0";
// non-finite values are "NaN", "Infinity" and "-Infinity".
std::string FormatFloat(float value);

// Decimal digits with an optional leading '-' and nothing else; nullopt when out of range.
std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);

// A plain decimal number ("10", "-200.25", ".5") with an optional exponent ("1E-05", "1.5e3"), or one of
// the non-finite words FormatFloat writes. No blanks, no '+' sign, no ',' and nothing after the number.
std::optional<double> ParseDouble(std::string_view text);

}  // namespace platform
