#pragma once

#include "platform/scene/Component.h"

// Destroys its object DelayTime seconds after the component starts.
class CpDelete : public platform::Component {
public:
    float DelayTime = 0;
    // A double like the app clock, so that the object goes on the frame its delay ends whenever it started.
    double DeleteTime = 0;

    void Fields(platform::FieldBinder& f) override;
    void Start() override;
    void Update() override;
};
