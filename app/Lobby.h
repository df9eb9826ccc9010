#pragma once

#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/time/Task.h"
#include "platform/ui/ImageView.h"

// The main menu: an upper part on Canvas_Top (this component) and a lower part on Canvas_Bot.
class Lobby : public platform::Component {
public:
    static platform::Ref<Lobby> m_This;
    platform::NodeRef m_goBottom;
    platform::Ref<platform::ImageView> m_imgToggleSound;
    platform::Ref<platform::ParticleEffect> m_Effect;
    platform::NodeRef m_goAD;

    static void Show(bool bShow);
    static void UpdateUI();

    void Fields(platform::FieldBinder& f) override;
    void Awake() override;

private:
    // Both parts take input (shown now: presses from the next frame on) or take none (leaving).
    void SetTakesInput(bool takes);
    static platform::Task CoRemove(unsigned generation);
    // Bumped by every show, so a removal that was pending when the menu was shown again does nothing.
    static unsigned s_generation;
};
