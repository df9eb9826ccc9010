/*
 * Keeps the sound settings in the live audio objects instead of in copies of its own: the global
 * AudioOutput for the master channel, one AudioPlayer for each of the others. Awake loads the
 * stored switches and volumes into them, the static getters and setters then read and change them
 * directly, and SaveSettings writes them back. The setters leave the store alone, so a change
 * outlasts the run only if SaveSettings follows it.
 */
#include "sound/Sound.h"

#include "platform/resources/Resources.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/FieldBinder.h"

using namespace platform;

Ref<Sound> Sound::m_This;

void Sound::Fields(FieldBinder& f) {
    f.Node("m_AudioListener", m_AudioListener);
    f.Ref("Voice", Voice);
    f.Ref("Effect", Effect);
    f.Ref("BGM", BGM);
}

void Sound::Awake() {
    // The first instance keeps the role; a later one returns before it can put stored values over
    // the live ones.
    if (m_This) return;
    m_This = this;
    PrefStore& prefs = PrefStore::Current();
    if (!prefs.HasKey("SOUND_MASTER_SWITCH")) prefs.SetInt("SOUND_MASTER_SWITCH", 1);
    // The store holds 1 for on while the output wants to know whether it is paused, so the test is
    // inverted: a stored 0 pauses.
    AudioOutput::SetPaused(prefs.GetInt("SOUND_MASTER_SWITCH", 1) != 1);
    if (!prefs.HasKey("SOUND_MASTER_VOLUME")) prefs.SetFloat("SOUND_MASTER_VOLUME", 1.0f);
    AudioOutput::SetVolume(prefs.GetFloat("SOUND_MASTER_VOLUME", 1.0f));
    RestorePlayer(Voice.Get(), "SOUND_VOICE_SWITCH", "SOUND_VOICE_VOLUME");
    RestorePlayer(Effect.Get(), "SOUND_EFFECT_SWITCH", "SOUND_EFFECT_VOLUME");
    RestorePlayer(BGM.Get(), "SOUND_BGM_SWITCH", "SOUND_BGM_VOLUME");
}

// An unbound player is skipped, and then its two keys are not created either.
void Sound::RestorePlayer(AudioPlayer* player, const char* switchKey, const char* volumeKey) {
    if (!player) return;
    PrefStore& prefs = PrefStore::Current();
    if (!prefs.HasKey(switchKey)) prefs.SetInt(switchKey, 1);
    player->SetMute(prefs.GetInt(switchKey, 1) != 1);
    // The player's volume as the scene set it up is the default.
    float sceneVolume = player->Volume();
    // Written on the first start only. A scene volume of 0.6 is stored as 0.6; if 0.3 is saved
    // later, the next start finds the key and 0.3 wins.
    if (!prefs.HasKey(volumeKey)) prefs.SetFloat(volumeKey, sceneVolume);
    player->SetVolume(prefs.GetFloat(volumeKey, sceneVolume));
}

AudioPlayer* Sound::Player(eType type) {
    Sound* s = m_This.Get();
    if (!s) return nullptr;
    switch (type) {
        case eType::Voice:
            return s->Voice.Get();
        case eType::Effect:
            return s->Effect.Get();
        case eType::BGM:
            return s->BGM.Get();
        // Master lands here: it has no player of its own.
        default:
            return nullptr;
    }
}

bool Sound::Switch_Master() {
    return !AudioOutput::Paused();
}
void Sound::Switch_Master(bool on) {
    AudioOutput::SetPaused(!on);
}
float Sound::Volume_Master() {
    return AudioOutput::Volume();
}
void Sound::Volume_Master(float volume) {
    AudioOutput::SetVolume(volume);
}

// Name is pasted into the method names and also used as the eType value, so it must match both the
// enumerator and the declarations in the header. Without a player the getters answer false and 0
// and the setters do nothing. Switching only mutes, which leaves the volume to come back to.
#define CZ_PLAYER_PROPERTIES(Name)                                      \
    bool Sound::Switch_##Name() {                                       \
        AudioPlayer* p = Player(eType::Name);                           \
        return p && !p->Mute();                                         \
    }                                                                   \
    void Sound::Switch_##Name(bool on) {                                \
        if (AudioPlayer* p = Player(eType::Name)) p->SetMute(!on);      \
    }                                                                   \
    float Sound::Volume_##Name() {                                      \
        AudioPlayer* p = Player(eType::Name);                           \
        return p ? p->Volume() : 0.0f;                                  \
    }                                                                   \
    void Sound::Volume_##Name(float volume) {                           \
        if (AudioPlayer* p = Player(eType::Name)) p->SetVolume(volume); \
    }

CZ_PLAYER_PROPERTIES(Voice)
CZ_PLAYER_PROPERTIES(Effect)
CZ_PLAYER_PROPERTIES(BGM)
#undef CZ_PLAYER_PROPERTIES

void Sound::SaveSettings() {
    if (!m_This) return;  // without the manager there are no settings but the stored ones
    PrefStore& prefs = PrefStore::Current();
    // The keys must stay the same as those in Awake, or the next start would not find what was
    // saved.
    prefs.SetInt("SOUND_MASTER_SWITCH", Switch_Master() ? 1 : 0);
    prefs.SetFloat("SOUND_MASTER_VOLUME", Volume_Master());
    prefs.SetInt("SOUND_VOICE_SWITCH", Switch_Voice() ? 1 : 0);
    prefs.SetFloat("SOUND_VOICE_VOLUME", Volume_Voice());
    prefs.SetInt("SOUND_EFFECT_SWITCH", Switch_Effect() ? 1 : 0);
    prefs.SetFloat("SOUND_EFFECT_VOLUME", Volume_Effect());
    prefs.SetInt("SOUND_BGM_SWITCH", Switch_BGM() ? 1 : 0);
    prefs.SetFloat("SOUND_BGM_VOLUME", Volume_BGM());
}

void Sound::PlayEffect(const std::string& name) {
    AudioPlayer* player = Player(eType::Effect);
    if (!player) return;
    auto clip = Resources::Load<AudioClip>("Sound/" + name);
    if (!clip) return;
    player->PlayOnce(clip);
}

void Sound::PlayBGM(const std::string& name) {
    AudioPlayer* player = Player(eType::BGM);
    if (!player) return;
    auto clip = Resources::Load<AudioClip>("Sound/" + name);
    if (!clip) return;
    // Play takes no clip, so the clip has to be in place first. A name that fails to load has
    // returned by now and leaves the current clip as it was.
    player->clip = clip;
    player->Play();
}
