#include "platform/scene/InputGroup.h"

#include "platform/scene/Scene.h"

namespace platform {

namespace {
// Clock times are sums of doubles; forgive the last bits so a press exactly at the end of the wait counts.
constexpr double kSlack = 1e-9;

const Clock* ClockOf(const Node& node) {
    Scene* scene = node.GetScene();
    return scene ? &scene->GetClock() : nullptr;
}
}  // namespace

void InputGroup::Shown() {
    takesInput = true;
    const Clock* clock = ClockOf(GetNode());
    m_shown = clock != nullptr;
    if (!clock) return;
    m_shownFrame = clock->Frame();
    m_shownAt = clock->Now();
}

bool InputGroup::TakesPressNow() const {
    if (!takesInput) return false;
    const Clock* clock = ClockOf(GetNode());
    if (!m_shown || !clock) return true;
    return clock->Frame() > m_shownFrame && clock->Now() - m_shownAt >= ignorePressesFor - kSlack;
}

InputGroup& InputGroupOf(Node& node) {
    auto* group = node.GetComponent<InputGroup>();
    return group ? *group : *node.AddComponent<InputGroup>();
}

bool TakesInput(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        if (auto* group = n->GetComponent<InputGroup>(); group && !group->takesInput) return false;
    return true;
}

bool TakesPressNow(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        if (auto* group = n->GetComponent<InputGroup>(); group && !group->TakesPressNow()) return false;
    return true;
}

}  // namespace platform
