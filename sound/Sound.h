#pragma once

#include <string>

#include "platform/audio/AudioPlayer.h"
#include "platform/scene/Component.h"

// The sound manager: four channels (Master on the global output; Voice, Effect and BGM on their players),
// restored from the preference store when the manager is created.
class Sound : public platform::Component {
public:
    enum class eType { Master = 0, Voice = 1, Effect = 2, BGM = 3 };

    static platform::Ref<Sound> m_This;
    platform::NodeRef m_AudioListener;
    platform::Ref<platform::AudioPlayer> Voice;
    platform::Ref<platform::AudioPlayer> Effect;
    platform::Ref<platform::AudioPlayer> BGM;

    static Sound* Instance() { return m_This.Get(); }

    static bool Switch_Master();
    static void Switch_Master(bool on);
    static float Volume_Master();
    static void Volume_Master(float volume);
    static bool Switch_Voice();
    static void Switch_Voice(bool on);
    static float Volume_Voice();
    static void Volume_Voice(float volume);
    static bool Switch_Effect();
    static void Switch_Effect(bool on);
    static float Volume_Effect();
    static void Volume_Effect(float volume);
    static bool Switch_BGM();
    static void Switch_BGM(bool on);
    static float Volume_BGM();
    static void Volume_BGM(float volume);

    // Stores the eight settings as they are now; without a manager, nothing.
    static void SaveSettings();

    static void PlayEffect(const std::string& name);
    static void PlayBGM(const std::string& name);

    void Fields(platform::FieldBinder& f) override;
    void Awake() override;

private:
    static platform::AudioPlayer* Player(eType type);
    static void RestorePlayer(platform::AudioPlayer* player, const char* switchKey, const char* volumeKey);
};
