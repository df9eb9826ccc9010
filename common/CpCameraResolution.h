#pragma once

#include "platform/scene/Component.h"

// Fits its camera to a 9:16 portrait area centred on the screen; black bars fill the rest.
class CpCameraResolution : public platform::Component {
public:
    static constexpr float kTargetAspect = 0.5625f;  // 9 / 16

    void Start() override;
    void OnPreRender(platform::Renderer& renderer) override;
};
