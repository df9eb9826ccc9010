#include "common/CpDelete.h"

#include "platform/time/Clock.h"
#include "platform/ui/FieldBinder.h"

using namespace platform;

void CpDelete::Fields(FieldBinder& f) { f.Float("DelayTime", DelayTime); }

void CpDelete::Start() { DeleteTime = static_cast<float>(AppTime()) + DelayTime; }

void CpDelete::Update() {
    if (!(DeleteTime > static_cast<float>(AppTime()))) GetNode().Destroy();
}
