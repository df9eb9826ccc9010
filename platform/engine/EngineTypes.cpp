#include "platform/engine/EngineTypes.h"

#include "platform/audio/AudioPlayer.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Registry.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace platform {

void RegisterEngineTypes() {
    Registry::Register<ImageView>("ImageView");
    Registry::Register<TextLabel>("TextLabel");
    Registry::Register<Slider>("Slider");
    Registry::Register<ScrollList>("ScrollList");
    Registry::Register<OpacityGroup>("OpacityGroup");
    Registry::Register<Camera>("Camera");
    Registry::Register<ParticleEffect>("ParticleEffect");
    Registry::Register<AudioPlayer>("AudioPlayer");
}

}  // namespace platform
