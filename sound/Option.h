#pragma once

#include <string>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/time/Task.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

// The options panel: a volume slider and an on/off switch for each of the four sound channels.
// It acts on the sound at once and stores the eight settings when it closes.
class Option : public platform::Component {
public:
    static constexpr platform::Color COLOR_SWITCH_ON{0.5f, 0.91f, 0.6f, 1};
    static constexpr platform::Color COLOR_SWITCH_OFF{0.8392158f, 0.8352942f, 0.7725491f, 1};
    static platform::Ref<Option> m_This;

    platform::NodeRef goUIForm;
    platform::Ref<platform::Slider> master_slider;
    platform::Ref<platform::TextLabel> master_text;
    platform::Ref<platform::ImageView> master_switch;
    platform::Ref<platform::ImageView> master_switch_bg;
    platform::Ref<platform::Slider> voice_slider;
    platform::Ref<platform::TextLabel> voice_text;
    platform::Ref<platform::ImageView> voice_switch;
    platform::Ref<platform::ImageView> voice_switch_bg;
    platform::Ref<platform::Slider> effect_slider;
    platform::Ref<platform::TextLabel> effect_text;
    platform::Ref<platform::ImageView> effect_switch;
    platform::Ref<platform::ImageView> effect_switch_bg;
    platform::Ref<platform::Slider> bgm_slider;
    platform::Ref<platform::TextLabel> bgm_text;
    platform::Ref<platform::ImageView> bgm_switch;
    platform::Ref<platform::ImageView> bgm_switch_bg;

    static void Show(bool bShow);
    static void Save();
    void UpdateUI();

    void OnDrage_Master();
    void OnDrage_Voice();
    void OnDrage_Effect();
    void OnDrage_BGM();

    static void cmdOpenOption(int a, int b, const std::string& str, platform::Node* go);
    static void cmdCloseOption(int a, int b, const std::string& str, platform::Node* go);
    static void cmdToggleMasterSound(int a, int b, const std::string& str, platform::Node* go);
    static void cmdToggleVoiceSound(int a, int b, const std::string& str, platform::Node* go);
    static void cmdToggleEffectSound(int a, int b, const std::string& str, platform::Node* go);
    static void cmdToggleBGMSound(int a, int b, const std::string& str, platform::Node* go);

    void Fields(platform::FieldBinder& f) override;

private:
    struct Row {
        platform::Ref<platform::Slider>* slider;
        platform::Ref<platform::ImageView>* knob;
        platform::Ref<platform::ImageView>* background;
    };
    Row RowOf(int channel);
    static void Toggle(int channel, bool (*get)(), void (*set)(bool));
    static platform::Task CoClose();
};
