#include "app/User.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/store/PrefStore.h"

using platform::PrefStore;

namespace {

struct ProfileCase {
    const char* name;
    std::function<void(PrefStore&)> seed;
    int32_t gold, level0, level1;
    // What the store holds afterwards under the older key: absent (-1) or this integer.
    int32_t olderKey;

    friend void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }
};

class UserLoadDataTest : public ::testing::TestWithParam<ProfileCase> {
protected:
    void SetUp() override { PrefStore::SetCurrent(PrefStore::InMemory()); }
    PrefStore& Prefs() { return PrefStore::Current(); }
};

TEST_P(UserLoadDataTest, FillsTheMissingEntriesAndReadsAllThree) {
    const ProfileCase& c = GetParam();
    c.seed(Prefs());
    User::LoadData();
    EXPECT_EQ(User::m_nGold, c.gold);
    EXPECT_EQ(User::m_nStageLevel_0, c.level0);
    EXPECT_EQ(User::m_nStageLevel_1, c.level1);
    for (const char* key : {"USER_GOLD", "USER_STAGE_LEVEL_0", "USER_STAGE_LEVEL_1"})
        EXPECT_EQ(Prefs().KindOf(key), "int") << key;
    EXPECT_EQ(Prefs().GetInt("USER_GOLD", -1), c.gold);
    EXPECT_EQ(Prefs().GetInt("USER_STAGE_LEVEL_0", -1), c.level0);
    EXPECT_EQ(Prefs().GetInt("USER_STAGE_LEVEL_1", -1), c.level1);
    if (c.olderKey < 0)
        EXPECT_FALSE(Prefs().HasKey("USER_STAGE_LEVEL"));
    else
        EXPECT_EQ(Prefs().GetInt("USER_STAGE_LEVEL", -1), c.olderKey)
            << "the older key is never written or deleted";

    // A second load changes nothing.
    User::LoadData();
    EXPECT_EQ(User::m_nStageLevel_1, c.level1);
    EXPECT_EQ(Prefs().GetInt("USER_STAGE_LEVEL_1", -1), c.level1);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, UserLoadDataTest,
    ::testing::Values(ProfileCase{"FirstRun", [](PrefStore&) {}, 30, 0, 0, -1},
                      ProfileCase{"OlderStageLevelCarriedOver",
                                  [](PrefStore& p) { p.SetInt("USER_STAGE_LEVEL", 7); }, 30, 0, 7, 7},
                      ProfileCase{"NewStageLevelWinsOverTheOlderKey",
                                  [](PrefStore& p) {
                                      p.SetInt("USER_STAGE_LEVEL", 7);
                                      p.SetInt("USER_STAGE_LEVEL_1", 3);
                                  },
                                  30, 0, 3, 7},
                      ProfileCase{"ZeroGoldStaysZero", [](PrefStore& p) { p.SetInt("USER_GOLD", 0); }, 0, 0,
                                  0, -1},
                      ProfileCase{"StoredValuesAreKept",
                                  [](PrefStore& p) {
                                      p.SetInt("USER_GOLD", 1234);
                                      p.SetInt("USER_STAGE_LEVEL_0", -2);
                                      p.SetInt("USER_STAGE_LEVEL_1", 9);
                                  },
                                  1234, -2, 9, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserTextEntryTest, TextWhereAnIntegerBelongsReadsAsTheDefaultAndStays) {
    PrefStore::SetCurrent(PrefStore::InMemory());
    PrefStore& prefs = PrefStore::Current();
    prefs.SetString("USER_GOLD", "lots");
    prefs.SetString("USER_STAGE_LEVEL_0", "2");
    User::LoadData();
    EXPECT_EQ(User::m_nGold, 30);
    EXPECT_EQ(User::m_nStageLevel_0, 0);
    EXPECT_EQ(prefs.KindOf("USER_GOLD"), "string");
    EXPECT_EQ(prefs.GetString("USER_GOLD"), "lots");
    EXPECT_EQ(prefs.GetString("USER_STAGE_LEVEL_0"), "2");
}

}  // namespace
