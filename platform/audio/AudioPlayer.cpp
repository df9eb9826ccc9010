#include "platform/audio/AudioPlayer.h"

#include <algorithm>

#include "platform/ui/FieldBinder.h"

namespace platform {

namespace {
AudioDevice* g_device = nullptr;
float g_volume = 1;
bool g_paused = false;
int g_nextVoice = 0;

void PushOutput() {
    if (g_device) g_device->SetOutput(g_volume, g_paused);
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    return std::make_shared<AudioClip>(file);
}

AudioDevice* AudioDevice::Current() {
    return g_device;
}
void AudioDevice::SetCurrent(AudioDevice* device) {
    g_device = device;
    PushOutput();
}

float AudioOutput::Volume() {
    return g_volume;
}
void AudioOutput::SetVolume(float volume) {
    g_volume = std::clamp(volume, 0.0f, 1.0f);
    PushOutput();
}
bool AudioOutput::Paused() {
    return g_paused;
}
void AudioOutput::SetPaused(bool paused) {
    g_paused = paused;
    PushOutput();
}
void AudioOutput::Reset() {
    g_volume = 1;
    g_paused = false;
    PushOutput();
}

void AudioPlayer::Fields(FieldBinder& f) {
    f.Float("volume", m_volume);
    f.Bool("mute", m_mute);
    f.Bool("loop", loop);
}

void AudioPlayer::Awake() {
    m_voice = g_nextVoice++;
    m_volume = std::clamp(m_volume, 0.0f, 1.0f);
    Push();
}

void AudioPlayer::OnDestroy() {
    if (g_device && m_playing) g_device->Stop(m_voice);
}

void AudioPlayer::Push() {
    if (g_device && m_voice >= 0) g_device->SetVoice(m_voice, m_volume, m_mute);
}

void AudioPlayer::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    Push();
}

void AudioPlayer::SetMute(bool mute) {
    m_mute = mute;
    Push();
}

void AudioPlayer::Play() {
    if (!clip) return;
    ++m_playCount;
    m_playing = true;
    if (g_device) g_device->Play(m_voice, *clip, loop);
}

void AudioPlayer::Stop() {
    m_playing = false;
    if (g_device) g_device->Stop(m_voice);
}

void AudioPlayer::PlayOnce(const std::shared_ptr<AudioClip>& oneShot) {
    if (!oneShot) return;
    m_oneShots.push_back(oneShot->Name());
    if (g_device) g_device->PlayOnce(m_voice, *oneShot);
}

}  // namespace platform
