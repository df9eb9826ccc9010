/*
 * Checks when a picture counts as locked and how the stored unlock values are read. The lock rule
 * is a plain comparison against a moment passed in, so its cases do not depend on the clock.
 * Loading goes from comma-separated text under one preference key into the static array Unlocks,
 * which each case presets first.
 */
#include "coloring/drawings/PictureLocks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/PrefStore.h"

using namespace platform;

namespace {

constexpr int64_t kNow = 638000000000000000;  // a moment in 2022, in ticks

struct LockCase {
    const char* name;
    int64_t value;
    bool locked;
};

class LockRuleTest : public ::testing::TestWithParam<LockCase> {};

// A value below now is locked and one equal to or above it is open. The exception is -1, which is
// open although it is below now; its neighbours 0 and -2 are locked.
TEST_P(LockRuleTest, ComparesWithNowInTicks) {
    EXPECT_EQ(PictureLocks::IsLocked(GetParam().value, kNow), GetParam().locked);
}

INSTANTIATE_TEST_SUITE_P(Values, LockRuleTest,
                         ::testing::Values(LockCase{"Now", kNow, false},
                                           LockCase{"OneTickBefore", kNow - 1, true},
                                           LockCase{"OpenForGood", -1, false}, LockCase{"Zero", 0, true},
                                           LockCase{"MinusTwo", -2, true},
                                           LockCase{"Lowest", std::numeric_limits<int64_t>::min(), true},
                                           LockCase{"OneTickAfter", kNow + 1, false},
                                           LockCase{"Highest", std::numeric_limits<int64_t>::max(), false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnlockTextCase {
    const char* name;
    std::string text;
    std::vector<std::pair<int, int64_t>> expected;  // picture, value; the others keep 7
};

class UnlockTextTest : public ::testing::TestWithParam<UnlockTextCase> {};

TEST_P(UnlockTextTest, LoadsPiecesInPictureOrder) {
    PrefStore::SetCurrent(PrefStore::InMemory());
    PrefStore::Current().SetString("STAGE_UNLOCK", GetParam().text);
    // Presets 7 everywhere, so an entry that Load leaves alone can be told from one it sets to 0
    // or -1. The array is static and would otherwise keep the previous case's values.
    PictureLocks::Unlocks.fill(7);
    PictureLocks::Load();
    std::array<int64_t, 80> want;
    want.fill(7);
    for (auto [i, v] : GetParam().expected) want[i] = v;
    EXPECT_EQ(PictureLocks::Unlocks, want);
}

// Repeats a piece with commas between, none at the end: three times "x" gives "x,x,x".
std::string Pieces(int count, const std::string& piece) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i ? "," : "") + piece;
    return s;
}
std::vector<std::pair<int, int64_t>> All(int64_t v) {
    std::vector<std::pair<int, int64_t>> out;
    for (int i = 0; i < 80; ++i) out.push_back({i, v});
    return out;
}

// A piece that is not a plain whole 64-bit number leaves its entry alone but still uses up its
// place. In the damaged text pieces 1 to 7 are rejected, among them a plus sign, a leading blank,
// an overflow by one and an empty piece, and the final 8 still lands at index 8.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnlockTextTest,
    ::testing::Values(UnlockTextCase{"Fewer", "-1,5,-9223372036854775808", {{0, -1}, {1, 5}, {2, INT64_MIN}}},
                      UnlockTextCase{"MoreIgnoresTheRest", Pieces(80, "-1") + ",3,4", All(-1)},
                      UnlockTextCase{"Empty", "", {}},
                      UnlockTextCase{"DamagedPiecesKeepTheirValue",
                                     "1,x,+3, 4,5.0,9223372036854775808,,0x1,8",
                                     {{0, 1}, {8, 8}}},
                      UnlockTextCase{"Maximum", "9223372036854775807", {{0, INT64_MAX}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
