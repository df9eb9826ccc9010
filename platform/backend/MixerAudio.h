#pragma once

#include <SDL_mixer.h>

#include <map>

#include "platform/audio/AudioClip.h"

namespace platform {

// Audio through SDL_mixer: every voice has eight channels, the first for its clip, the rest for one-shots.
// A looping clip plays as music instead: streamed from its file rather than decoded whole, on SDL_mixer's
// one music stream, at its voice's volume times the output's. A voice that starts looping takes the stream
// from whichever voice had it. One-shots asked for while the output is paused are dropped.
class MixerAudio : public AudioDevice {
public:
    static constexpr int kChannelsPerVoice = 8;

    // Opens the audio device; Ready() tells whether it worked.
    MixerAudio();
    ~MixerAudio() override;
    bool Ready() const { return m_ready; }

    void SetOutput(float volume, bool paused) override;
    void SetVoice(int voice, float volume, bool muted) override;
    void Play(int voice, const AudioClip& clip, bool loop) override;
    void Stop(int voice) override;
    void PlayOnce(int voice, const AudioClip& clip) override;

private:
    struct Voice {
        int volume = 128;
    };
    int Base(int voice);
    void StartOn(int channel, const AudioClip& clip, int loops, int volume);
    void StartMusic(int voice, const AudioClip& clip);
    void StopMusic();
    void UpdateMusicVolume();

    bool m_ready = false;
    bool m_paused = false;
    int m_master = 128;  // the output's volume, 0..128
    // The stream playing, owned here so that it goes before the device closes, and the voice it plays for.
    Mix_Music* m_music = nullptr;
    int m_musicVoice = -1;
    std::map<int, Voice> m_voices;
    int m_allocated = 0;
    unsigned m_roundRobin = 0;
};

}  // namespace platform
