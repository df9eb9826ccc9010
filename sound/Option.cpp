#include "sound/Option.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Panel.h"
#include "platform/resources/Resources.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Template.h"
#include "sound/Sound.h"

using namespace platform;

Ref<Option> Option::m_This;

namespace {
constexpr Vec3 kKnobOn{20, 0, 0};
constexpr Vec3 kKnobOff{-20, 0, 0};

struct Channel {
    bool (*getSwitch)();
    void (*setSwitch)(bool);
    float (*getVolume)();
    void (*setVolume)(float);
};
const Channel kChannels[] = {
    {Sound::Switch_Master, Sound::Switch_Master, Sound::Volume_Master, Sound::Volume_Master},
    {Sound::Switch_Voice, Sound::Switch_Voice, Sound::Volume_Voice, Sound::Volume_Voice},
    {Sound::Switch_Effect, Sound::Switch_Effect, Sound::Volume_Effect, Sound::Volume_Effect},
    {Sound::Switch_BGM, Sound::Switch_BGM, Sound::Volume_BGM, Sound::Volume_BGM},
};

}  // namespace

void Option::Fields(FieldBinder& f) {
    f.Node("goUIForm", goUIForm);
    f.Ref("master_slider", master_slider);
    f.Ref("master_text", master_text);
    f.Ref("master_switch", master_switch);
    f.Ref("master_switch_bg", master_switch_bg);
    f.Ref("voice_slider", voice_slider);
    f.Ref("voice_text", voice_text);
    f.Ref("voice_switch", voice_switch);
    f.Ref("voice_switch_bg", voice_switch_bg);
    f.Ref("effect_slider", effect_slider);
    f.Ref("effect_text", effect_text);
    f.Ref("effect_switch", effect_switch);
    f.Ref("effect_switch_bg", effect_switch_bg);
    f.Ref("bgm_slider", bgm_slider);
    f.Ref("bgm_text", bgm_text);
    f.Ref("bgm_switch", bgm_switch);
    f.Ref("bgm_switch_bg", bgm_switch_bg);
}

Option::Row Option::RowOf(int channel) {
    switch (channel) {
        case 0:
            return {&master_slider, &master_switch, &master_switch_bg};
        case 1:
            return {&voice_slider, &voice_switch, &voice_switch_bg};
        case 2:
            return {&effect_slider, &effect_switch, &effect_switch_bg};
        default:
            return {&bgm_slider, &bgm_switch, &bgm_switch_bg};
    }
}

void Option::Show(bool bShow) {
    if (!bShow) {
        if (m_This) RunSequence(CoClose());
        return;
    }
    if (!m_This) {
        m_This = OpenPanel(Resources::Load<Template>("00_Prefab/UI/pf_Option"), &Option::goUIForm);
        if (!m_This) return;
    }
    m_This->UpdateUI();
}

Task Option::CoClose() {
    if (m_This) Save();
    return ClosePanel(m_This, &Option::goUIForm);
}

void Option::UpdateUI() {
    for (int i = 0; i < 4; ++i) {
        Row row = RowOf(i);
        bool on = kChannels[i].getSwitch();
        if (*row.slider) (*row.slider)->SetValue(kChannels[i].getVolume());
        if (*row.background) (*row.background)->color = on ? COLOR_SWITCH_ON : COLOR_SWITCH_OFF;
        if (*row.knob) (*row.knob)->GetNode().localPosition = on ? kKnobOn : kKnobOff;
    }
}

void Option::Save() {
    Sound::SaveSettings();
}

void Option::OnDrage_Master() {
    if (master_slider) Sound::Volume_Master(master_slider->Value());
}
void Option::OnDrage_Voice() {
    if (voice_slider) Sound::Volume_Voice(voice_slider->Value());
}
void Option::OnDrage_Effect() {
    if (effect_slider) Sound::Volume_Effect(effect_slider->Value());
}
void Option::OnDrage_BGM() {
    if (bgm_slider) Sound::Volume_BGM(bgm_slider->Value());
}

void Option::Toggle(int channel, bool (*get)(), void (*set)(bool)) {
    set(!get());
    Option* panel = m_This.Get();
    if (!panel) return;
    bool on = get();
    Row row = panel->RowOf(channel);
    if (*row.knob) tween::LocalPosition(&(*row.knob)->GetNode(), on ? kKnobOn : kKnobOff, 0.2f);
    if (Ref<ImageView> bg = *row.background) {
        tween::ColorValue(&bg->GetNode(), bg->color, on ? COLOR_SWITCH_ON : COLOR_SWITCH_OFF, 0.2f,
                          [bg](Color c) {
                              if (bg) bg->color = c;
                          });
    }
}

void Option::cmdOpenOption(int, int, const std::string&, Node*) {
    Show(true);
}
void Option::cmdCloseOption(int, int, const std::string&, Node*) {
    Show(false);
}
void Option::cmdToggleMasterSound(int, int, const std::string&, Node*) {
    Toggle(0, Sound::Switch_Master, Sound::Switch_Master);
}
void Option::cmdToggleVoiceSound(int, int, const std::string&, Node*) {
    Toggle(1, Sound::Switch_Voice, Sound::Switch_Voice);
}
void Option::cmdToggleEffectSound(int, int, const std::string&, Node*) {
    Toggle(2, Sound::Switch_Effect, Sound::Switch_Effect);
}
void Option::cmdToggleBGMSound(int, int, const std::string&, Node*) {
    Toggle(3, Sound::Switch_BGM, Sound::Switch_BGM);
}
