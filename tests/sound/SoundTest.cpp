#include "sound/Sound.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/AppFixture.h"

using namespace platform;

namespace {

using SoundTest = AppFixture;

TEST_F(SoundTest, FirstRunStoresSwitchesOnAndTheScenesVolumes) {
    StartApp();
    for (const char* key :
         {"SOUND_MASTER_SWITCH", "SOUND_VOICE_SWITCH", "SOUND_EFFECT_SWITCH", "SOUND_BGM_SWITCH"}) {
        EXPECT_EQ(Prefs().KindOf(key), "int") << key;
        EXPECT_EQ(Prefs().GetInt(key), 1) << key;
    }
    struct Volume {
        const char* key;
        float value;
    };
    for (Volume v : {Volume{"SOUND_MASTER_VOLUME", 1.0f}, Volume{"SOUND_VOICE_VOLUME", 1.0f},
                     Volume{"SOUND_EFFECT_VOLUME", 1.0f}, Volume{"SOUND_BGM_VOLUME", 0.6f}}) {
        EXPECT_EQ(Prefs().KindOf(v.key), "float") << v.key;
        EXPECT_FLOAT_EQ(Prefs().GetFloat(v.key), v.value) << v.key;
    }
    EXPECT_TRUE(Sound::Switch_Master());
    EXPECT_TRUE(Sound::Switch_Voice());
    EXPECT_TRUE(Sound::Switch_Effect());
    EXPECT_TRUE(Sound::Switch_BGM());
    EXPECT_FLOAT_EQ(Sound::Volume_BGM(), 0.6f);
}

TEST_F(SoundTest, StoredSettingsAreRestoredBeforeTheFirstMusicPlays) {
    Prefs().SetInt("SOUND_BGM_SWITCH", 0);
    Prefs().SetFloat("SOUND_BGM_VOLUME", 0.25f);
    Prefs().SetFloat("SOUND_MASTER_VOLUME", 0.5f);
    Prefs().SetFloat("SOUND_EFFECT_VOLUME", 0.75f);
    StartApp();
    EXPECT_TRUE(BGM().Mute());
    EXPECT_FLOAT_EQ(BGM().Volume(), 0.25f);
    EXPECT_EQ(BGM().PlayCount(), 1) << "the music starts muted, at its stored volume";
    EXPECT_FLOAT_EQ(AudioOutput::Volume(), 0.5f);
    EXPECT_FLOAT_EQ(Effect().Volume(), 0.75f);
    EXPECT_EQ(Prefs().GetInt("SOUND_BGM_SWITCH", -1), 0) << "an existing entry is not overwritten";
}

// Only a stored 1 means on.
struct SwitchCase {
    const char* key;
    int stored;
    bool on;
    std::function<bool()> read;
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.key << "=" << c.stored; }
};

class SoundSwitchTest : public AppFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitchTest, StoredSwitchValue) {
    const SwitchCase& c = GetParam();
    Prefs().SetInt(c.key, c.stored);
    StartApp();
    EXPECT_EQ(c.read(), c.on);
    EXPECT_EQ(Prefs().GetInt(c.key, -100), c.stored);
}

bool BgmOn() {
    return !Sound::m_This->BGM->Mute();
}
bool OutputOn() {
    return !AudioOutput::Paused();
}
bool VoiceOn() {
    return Sound::Switch_Voice();
}
bool EffectOn() {
    return Sound::Switch_Effect();
}

INSTANTIATE_TEST_SUITE_P(Values, SoundSwitchTest,
                         ::testing::Values(SwitchCase{"SOUND_BGM_SWITCH", 2, false, BgmOn},
                                           SwitchCase{"SOUND_BGM_SWITCH", 0, false, BgmOn},
                                           SwitchCase{"SOUND_BGM_SWITCH", -1, false, BgmOn},
                                           SwitchCase{"SOUND_BGM_SWITCH", 1, true, BgmOn},
                                           SwitchCase{"SOUND_VOICE_SWITCH", 2, false, VoiceOn},
                                           SwitchCase{"SOUND_EFFECT_SWITCH", 2, false, EffectOn},
                                           SwitchCase{"SOUND_MASTER_SWITCH", 2, false, OutputOn},
                                           SwitchCase{"SOUND_MASTER_SWITCH", 1, true, OutputOn}));

TEST_F(SoundTest, MasterOffPausesTheOutputAndLeavesTheOtherChannelsAsTheyAre) {
    Prefs().SetInt("SOUND_MASTER_SWITCH", 0);
    Prefs().SetInt("SOUND_EFFECT_SWITCH", 0);
    Prefs().SetFloat("SOUND_VOICE_VOLUME", 0.4f);
    StartApp();
    EXPECT_TRUE(AudioOutput::Paused());
    EXPECT_FALSE(Sound::Switch_Master());
    EXPECT_TRUE(Sound::Switch_Voice());
    EXPECT_FALSE(Sound::Switch_Effect());
    EXPECT_TRUE(Sound::Switch_BGM());
    EXPECT_FLOAT_EQ(Sound::Volume_Voice(), 0.4f);
    EXPECT_FLOAT_EQ(Sound::Volume_BGM(), 0.6f);

    Sound::Switch_Master(true);
    EXPECT_FALSE(AudioOutput::Paused());
    EXPECT_FALSE(Sound::Switch_Effect());
    Sound::Switch_Master(false);
    EXPECT_TRUE(AudioOutput::Paused());
    EXPECT_FLOAT_EQ(Sound::Volume_Master(), 1.0f);
    EXPECT_TRUE(Sound::Switch_BGM());
}

TEST_F(SoundTest, EffectsOverlapAndTheMusicRestartsFromTheBeginning) {
    StartApp();
    size_t shots = Effect().OneShots().size();
    Sound::PlayEffect("snd_col_001");
    Sound::PlayEffect("snd_col_001");
    ASSERT_EQ(Effect().OneShots().size(), shots + 2);
    EXPECT_EQ(Effect().OneShots()[shots], "snd_col_001");
    EXPECT_EQ(Effect().OneShots()[shots + 1], "snd_col_001");
    EXPECT_EQ(Effect().PlayCount(), 0) << "one-shots do not replace the player's clip";
    EXPECT_EQ(BGM().OneShots().size(), 0u);

    auto clip = BGM().clip;
    Sound::PlayBGM("bgm_mr_clown");
    EXPECT_EQ(BGM().PlayCount(), 2);
    EXPECT_EQ(BGM().clip, clip);
    EXPECT_TRUE(BGM().Playing());
}

TEST_F(SoundTest, MissingSoundsPlayNothingAndTheMusicGoesOn) {
    StartApp();
    size_t shots = Effect().OneShots().size();
    Sound::PlayEffect("snd_no_such_sound");
    Sound::PlayEffect("");
    EXPECT_EQ(Effect().OneShots().size(), shots);
    auto clip = BGM().clip;
    Sound::PlayBGM("bgm_no_such_track");
    Sound::PlayBGM("../00_Prefab/UI/pf_Option");
    EXPECT_EQ(BGM().clip, clip);
    EXPECT_EQ(BGM().PlayCount(), 1);
    EXPECT_TRUE(BGM().Playing());
}

TEST_F(SoundTest, PropertyWritesChangeTheSoundAndStoreNothing) {
    StartApp();
    Sound::Switch_Master(false);
    Sound::Volume_Master(0.3f);
    Sound::Switch_Voice(false);
    Sound::Volume_Effect(0.2f);
    Sound::Switch_BGM(false);
    Sound::Volume_BGM(0.9f);
    EXPECT_TRUE(AudioOutput::Paused());
    EXPECT_FLOAT_EQ(AudioOutput::Volume(), 0.3f);
    EXPECT_TRUE(Sound::m_This->Voice->Mute());
    EXPECT_FLOAT_EQ(Effect().Volume(), 0.2f);
    EXPECT_TRUE(BGM().Mute());
    EXPECT_FLOAT_EQ(BGM().Volume(), 0.9f);
    for (const char* key : {"SOUND_MASTER_SWITCH", "SOUND_VOICE_SWITCH", "SOUND_BGM_SWITCH"})
        EXPECT_EQ(Prefs().GetInt(key), 1) << key;
    EXPECT_FLOAT_EQ(Prefs().GetFloat("SOUND_MASTER_VOLUME"), 1.0f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("SOUND_EFFECT_VOLUME"), 1.0f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("SOUND_BGM_VOLUME"), 0.6f);
}

TEST_F(SoundTest, TextWhereAVolumeBelongsReadsAsTheSceneDefaultAndStays) {
    Prefs().SetString("SOUND_BGM_VOLUME", "loud");
    Prefs().SetString("SOUND_MASTER_VOLUME", "0.2");
    Prefs().SetString("SOUND_EFFECT_SWITCH", "0");
    StartApp();
    EXPECT_FLOAT_EQ(BGM().Volume(), 0.6f);
    EXPECT_FLOAT_EQ(AudioOutput::Volume(), 1.0f);
    EXPECT_TRUE(Sound::Switch_Effect()) << "a text switch reads as the default, on";
    EXPECT_EQ(Prefs().KindOf("SOUND_BGM_VOLUME"), "string");
    EXPECT_EQ(Prefs().GetString("SOUND_BGM_VOLUME"), "loud");
    EXPECT_EQ(Prefs().GetString("SOUND_MASTER_VOLUME"), "0.2");
    EXPECT_EQ(Prefs().GetString("SOUND_EFFECT_SWITCH"), "0");
}

TEST(SoundWithoutManagerTest, ChannelsReadOffAndZeroAndPlayNothing) {
    ASSERT_EQ(Sound::Instance(), nullptr);
    EXPECT_FALSE(Sound::Switch_Voice());
    EXPECT_FALSE(Sound::Switch_Effect());
    EXPECT_FALSE(Sound::Switch_BGM());
    EXPECT_EQ(Sound::Volume_Voice(), 0.0f);
    EXPECT_EQ(Sound::Volume_Effect(), 0.0f);
    EXPECT_EQ(Sound::Volume_BGM(), 0.0f);
    Sound::Switch_BGM(true);
    Sound::Volume_BGM(1);
    Sound::PlayEffect("snd_click");
    Sound::PlayBGM("bgm_mr_clown");
    EXPECT_EQ(Sound::Volume_BGM(), 0.0f);
}

}  // namespace
