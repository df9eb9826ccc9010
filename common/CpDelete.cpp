#include "common/CpDelete.h"

#include "platform/engine/Engine.h"
#include "platform/ui/FieldBinder.h"

using namespace platform;

void CpDelete::Fields(FieldBinder& f) {
    f.Float("DelayTime", DelayTime);
}

namespace {
// A delay read as a float is a little off its decimal value (0.3f is 0.3000000119 s): forgive that.
constexpr double kSlack = 1e-5;
}  // namespace

void CpDelete::Start() {
    DeleteTime = AppTime() + DelayTime;
}

void CpDelete::Update() {
    if (DeleteTime <= AppTime() + kSlack) GetNode().Destroy();
}
