#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace platform {

// The global audio output: its volume and whether it is paused (then no player is heard).
class AudioOutput {
public:
    static float Volume();
    static void SetVolume(float volume);
    static bool Paused();
    static void SetPaused(bool paused);
    static void Reset();
};

// An audio player: a clip, a volume, a mute switch; Play starts the clip (looping if `loop`),
// PlayOnce plays a clip over whatever is playing. It remembers what it was asked, for tests.
class AudioPlayer : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;

    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    bool Mute() const { return m_mute; }
    void SetMute(bool mute);

    void Play();
    void Stop();
    void PlayOnce(const std::shared_ptr<AudioClip>& oneShot);
    bool Playing() const { return m_playing; }

    // What was asked of the player, for tests.
    int PlayCount() const { return m_playCount; }
    const std::vector<std::string>& OneShots() const { return m_oneShots; }

    void Fields(FieldBinder& f) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Push();
    int m_voice = -1;
    float m_volume = 1;
    bool m_mute = false;
    bool m_playing = false;
    int m_playCount = 0;
    std::vector<std::string> m_oneShots;
};

}  // namespace platform
