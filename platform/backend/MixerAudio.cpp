#include "platform/backend/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/os/Log.h"

namespace platform {

namespace {
struct MixerClip : AudioClip::Decoded {
    Mix_Chunk* chunk = nullptr;
    ~MixerClip() override {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

Mix_Chunk* ChunkOf(const AudioClip& clip) {
    if (auto* d = dynamic_cast<MixerClip*>(clip.Data())) return d->chunk;
    auto decoded = std::make_unique<MixerClip>();
    decoded->chunk = Mix_LoadWAV(clip.File().c_str());
    if (!decoded->chunk) LogError("audio: cannot decode '" + clip.File().string() + "': " + Mix_GetError());
    Mix_Chunk* chunk = decoded->chunk;
    clip.SetData(std::move(decoded));
    return chunk;
}

int ToMixer(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        LogError(std::string("audio: no audio device, running silent: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    m_ready = true;
}

MixerAudio::~MixerAudio() {
    if (!m_ready) return;
    StopMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
}

int MixerAudio::Base(int voice) {
    int needed = (voice + 1) * kChannelsPerVoice;
    if (needed > m_allocated) m_allocated = Mix_AllocateChannels(needed);
    m_voices.try_emplace(voice);
    return voice * kChannelsPerVoice;
}

void MixerAudio::SetOutput(float volume, bool paused) {
    if (!m_ready) return;
    m_master = ToMixer(volume);
    Mix_MasterVolume(m_master);
    UpdateMusicVolume();
    m_paused = paused;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void MixerAudio::SetVoice(int voice, float volume, bool muted) {
    if (!m_ready || voice < 0) return;
    int base = Base(voice);
    int v = muted ? 0 : ToMixer(volume);
    m_voices[voice].volume = v;
    for (int c = base; c < base + kChannelsPerVoice; ++c) Mix_Volume(c, v);
    if (voice == m_musicVoice) UpdateMusicVolume();
}

void MixerAudio::UpdateMusicVolume() {
    // Mix_MasterVolume reaches the channels only, never the music.
    if (m_musicVoice >= 0) Mix_VolumeMusic(m_voices[m_musicVoice].volume * m_master / MIX_MAX_VOLUME);
}

void MixerAudio::StartMusic(int voice, const AudioClip& clip) {
    StopMusic();
    m_music = Mix_LoadMUS(clip.File().c_str());
    if (!m_music || Mix_PlayMusic(m_music, -1) != 0) {
        LogError("audio: cannot play '" + clip.File().string() + "': " + Mix_GetError());
        StopMusic();
        return;
    }
    m_musicVoice = voice;
    UpdateMusicVolume();
    if (m_paused) Mix_PauseMusic();
}

void MixerAudio::StopMusic() {
    if (!m_music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
    m_music = nullptr;
    m_musicVoice = -1;
}

void MixerAudio::StartOn(int channel, const AudioClip& clip, int loops, int volume) {
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return;
    if (Mix_PlayChannel(channel, chunk, loops) < 0) return;
    Mix_Volume(channel, volume);
    if (m_paused) Mix_Pause(channel);
}

void MixerAudio::Play(int voice, const AudioClip& clip, bool loop) {
    if (!m_ready || voice < 0) return;
    int base = Base(voice);
    if (voice == m_musicVoice) StopMusic();
    if (loop) {
        Mix_HaltChannel(base);
        StartMusic(voice, clip);
    } else {
        StartOn(base, clip, 0, m_voices[voice].volume);
    }
}

void MixerAudio::Stop(int voice) {
    if (!m_ready || voice < 0) return;
    Mix_HaltChannel(Base(voice));
    if (voice == m_musicVoice) StopMusic();
}

void MixerAudio::PlayOnce(int voice, const AudioClip& clip) {
    // A sound made while the output is paused is not heard later: started paused, it would sound with every
    // other one kept so when the output resumes.
    if (!m_ready || voice < 0 || m_paused) return;
    int base = Base(voice);
    int channel = -1;
    for (int c = base + 1; c < base + kChannelsPerVoice; ++c)
        if (!Mix_Playing(c)) {
            channel = c;
            break;
        }
    if (channel < 0) {
        // All spare channels busy: the oldest sound makes room.
        channel = base + 1 + (m_roundRobin++ % (kChannelsPerVoice - 1));
    }
    StartOn(channel, clip, 0, m_voices[voice].volume);
}

}  // namespace platform
