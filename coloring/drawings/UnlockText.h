#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The stored form of the unlock table: the 80 values in decimal, joined by single commas.
constexpr int kUnlockCount = 80;
using UnlockTable = std::array<int64_t, kUnlockCount>;

std::string WriteUnlockText(const UnlockTable& unlocks);
// Reads such a text into `unlocks`: a missing or damaged piece leaves its value as it was, pieces past the
// 80th are ignored.
void ReadUnlockText(std::string_view text, UnlockTable& unlocks);
