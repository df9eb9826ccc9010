#include "platform/backend/MixerAudio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

constexpr int kEffects = 1, kMusic = 2, kOther = 3;

// On SDL's dummy driver, which mixes as a real device would but plays nothing.
class MixerAudioTest : public testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void SetUp() override { ASSERT_TRUE(audio.Ready()); }

    // Whether any channel of the voice plays a chunk.
    static bool VoicePlays(int voice) {
        for (int c = 0; c < MixerAudio::kChannelsPerVoice; ++c)
            if (Mix_Playing(voice * MixerAudio::kChannelsPerVoice + c)) return true;
        return false;
    }

    MixerAudio audio;
    AudioClip music{std::filesystem::path(CZ_RESOURCES_DIR) / "Sound/bgm_mr_clown.ogg"};
    AudioClip effect{std::filesystem::path(CZ_RESOURCES_DIR) / "Sound/snd_click.ogg"};
};

TEST_F(MixerAudioTest, ALoopingClipStreamsAsMusicAndEffectsStayChunks) {
    audio.Play(kMusic, music, true);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_FALSE(VoicePlays(kMusic));
    EXPECT_EQ(music.Data(), nullptr);  // never decoded whole

    audio.PlayOnce(kEffects, effect);
    audio.Play(kOther, effect, false);
    EXPECT_TRUE(VoicePlays(kEffects));
    EXPECT_TRUE(Mix_Playing(kOther * MixerAudio::kChannelsPerVoice));
    EXPECT_NE(effect.Data(), nullptr);
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(MixerAudioTest, TheMusicStopsWithItsVoiceAlone) {
    audio.Play(kMusic, music, true);
    audio.Stop(kOther);
    EXPECT_TRUE(Mix_PlayingMusic());
    audio.Stop(kMusic);
    EXPECT_FALSE(Mix_PlayingMusic());

    audio.Play(kMusic, music, true);
    audio.Play(kMusic, effect, false);  // a clip played once replaces the music on its voice
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(Mix_Playing(kMusic * MixerAudio::kChannelsPerVoice));
}

TEST_F(MixerAudioTest, MusicIsHeardAtItsVoicesVolumeTimesTheOutputs) {
    struct Case {
        float voice;
        bool muted;
        float output;
        int heard;  // of 128
    };
    const Case cases[] = {
        {1, false, 1, 128},   {0.5f, false, 1, 64},    {1, true, 1, 0},
        {1, false, 0.5f, 64}, {0.5f, false, 0.5f, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "voice " << c.voice << (c.muted ? " muted" : "") << ", output " << c.output);
        audio.SetOutput(1, false);
        audio.SetVoice(kMusic, 1, false);
        audio.Play(kMusic, music, true);
        audio.SetOutput(c.output, false);
        audio.SetVoice(kMusic, c.voice, c.muted);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.heard);

        // The volumes set before the music starts hold for it as well.
        audio.Stop(kMusic);
        Mix_VolumeMusic(MIX_MAX_VOLUME);
        audio.Play(kMusic, music, true);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.heard);
    }
}

TEST_F(MixerAudioTest, OnlyTheVoiceThatHasTheStreamSetsItsVolume) {
    audio.Play(kOther, music, true);
    audio.Play(kMusic, music, true);  // takes the stream
    audio.SetVoice(kMusic, 0.5f, false);
    audio.SetVoice(kOther, 0.25f, false);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    audio.Stop(kOther);
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(MixerAudioTest, PausingTheOutputPausesTheMusic) {
    audio.SetOutput(1, true);
    audio.Play(kMusic, music, true);
    EXPECT_TRUE(Mix_PausedMusic());
    audio.SetOutput(1, false);
    EXPECT_FALSE(Mix_PausedMusic());
    EXPECT_TRUE(Mix_PlayingMusic());
    audio.SetOutput(1, true);
    EXPECT_TRUE(Mix_PausedMusic());
}

TEST_F(MixerAudioTest, EffectsMadeWhileTheOutputIsPausedAreDroppedNotKeptForLater) {
    audio.SetOutput(1, true);
    for (int i = 0; i < MixerAudio::kChannelsPerVoice; ++i) audio.PlayOnce(kEffects, effect);
    EXPECT_FALSE(VoicePlays(kEffects));
    audio.SetOutput(1, false);
    EXPECT_FALSE(VoicePlays(kEffects)) << "sounds made while paused resumed at once";

    // Once the output plays again, so do new effects.
    audio.PlayOnce(kEffects, effect);
    EXPECT_TRUE(VoicePlays(kEffects));
    EXPECT_FALSE(Mix_Paused(-1));
}

}  // namespace
}  // namespace platform
