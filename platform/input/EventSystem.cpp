#include "platform/input/EventSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/os/Log.h"
#include "platform/scene/InputGroup.h"

namespace platform {

PointerEventData EventSystem::MakeData(const PointerInput& in, Vec2 pressScreen) const {
    PointerEventData d;
    d.pointerId = in.pointerId;
    d.screenPosition = in.screen;
    d.worldPosition = m_hitTest.screenToWorld ? m_hitTest.screenToWorld(in.screen) : in.screen;
    d.pressScreenPosition = pressScreen;
    d.wheel = in.wheel;
    return d;
}

Node* EventSystem::Hit(Node& root, Vec2 world) const {
    return m_hitTest.raycast ? m_hitTest.raycast(root, world) : nullptr;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it != m_pointers.end() && it->second.down;
}

Node* FindHandler(Node* from, PointerEventType type) {
    for (Node* n = from; n; n = n->Parent())
        if (n->Binds(type)) return n;
    return nullptr;
}

void EventSystem::Raise(Node* target, PointerEventType type, const PointerEventData& data) {
    if (!target || target->Destroyed() || !TakesInput(*target)) return;
    NodeRef keep(target);
    const PointerEventData* outer = m_current;
    m_current = &data;
    auto binding = target->bindings[static_cast<size_t>(type)];
    auto components = target->Components();
    try {
        if (binding) binding();
    } catch (const std::exception& e) {
        LogError(std::string("event handler: ") + e.what());
    }
    for (auto& c : components) {
        if (!keep || !c->Alive() || !c->HandlesPointer(type)) continue;
        try {
            c->EnsureStarted();
            c->OnPointer(type, data);
        } catch (const std::exception& e) {
            LogError(std::string("event handler: ") + e.what());
        }
    }
    m_current = outer;
}

void EventSystem::UpdateInputState() {
    InputState& state = m_input;
    m_frame = std::move(m_queue);
    m_queue.clear();
    state.wheel = 0;
    for (auto& t : state.touches) t.delta = {};
    for (const auto& in : m_frame) {
        if (in.kind == PointerInput::Kind::Wheel) {
            state.wheel += in.wheel;
            state.mousePosition = in.screen;
            continue;
        }
        if (in.pointerId == 0) {
            state.mousePosition = in.screen;
            if (in.kind == PointerInput::Kind::Down) state.mouseButton = true;
            if (in.kind == PointerInput::Kind::Up) state.mouseButton = false;
            continue;
        }
        auto it = std::find_if(state.touches.begin(), state.touches.end(),
                               [&](const Touch& t) { return t.id == in.pointerId; });
        if (in.kind == PointerInput::Kind::Down && it == state.touches.end()) {
            state.touches.push_back({in.pointerId, in.screen, {}});
        } else if (it != state.touches.end()) {
            it->delta = it->delta + (in.screen - it->position);
            it->position = in.screen;
        }
    }
    // Lifted touches leave the list after this frame's events have seen their last position.
    for (const auto& in : m_frame)
        if (in.kind == PointerInput::Kind::Up && in.pointerId != 0)
            std::erase_if(state.touches, [&](const Touch& t) { return t.id == in.pointerId; });
}

void EventSystem::Dispatch(Node& root) {
    auto frame = std::move(m_frame);
    m_frame.clear();
    for (const auto& in : frame) {
        switch (in.kind) {
            case PointerInput::Kind::Down:
                OnDown(root, in);
                break;
            case PointerInput::Kind::Move:
                OnMove(in);
                break;
            case PointerInput::Kind::Up:
                OnUp(root, in);
                break;
            case PointerInput::Kind::Wheel:
                OnWheel(root, in);
                break;
        }
    }
}

void EventSystem::OnDown(Node& root, const PointerInput& in) {
    Pointer& p = m_pointers[in.pointerId];
    p = Pointer{};
    p.down = true;
    p.pressScreen = in.screen;
    PointerEventData data = MakeData(in, in.screen);
    Node* hit = Hit(root, data.worldPosition);
    // A press on a screen that does not take it (shown after the press began, or ignoring presses for now)
    // is caught there and goes nowhere: its release and its drag reach nothing either.
    if (hit && !TakesPressNow(*hit)) return;
    Node* downTarget = FindHandler(hit, PointerEventType::Down);
    p.upTarget = FindHandler(hit, PointerEventType::Up);
    p.clickTarget = FindHandler(hit, PointerEventType::Click);
    Node* drag = FindHandler(hit, PointerEventType::BeginDrag);
    p.dragTarget = drag ? drag : FindHandler(hit, PointerEventType::Drag);
    if (Node* target = p.dragTarget.Get())
        for (auto& c : target->Components())
            if (c->Alive() && c->OnPotentialDrag(data)) p.clickTarget.Reset();
    Raise(downTarget, PointerEventType::Down, data);
}

void EventSystem::OnMove(const PointerInput& in) {
    auto it = m_pointers.find(in.pointerId);
    if (it == m_pointers.end() || !it->second.down) return;
    Pointer& p = it->second;
    PointerEventData data = MakeData(in, p.pressScreen);
    if (!p.dragging) {
        if ((in.screen - p.pressScreen).Length() <= kDragThreshold || !p.dragTarget) return;
        p.dragging = true;
        Raise(p.dragTarget.Get(), PointerEventType::BeginDrag, data);
    }
    Raise(p.dragTarget.Get(), PointerEventType::Drag, data);
}

void EventSystem::OnUp(Node& root, const PointerInput& in) {
    auto it = m_pointers.find(in.pointerId);
    if (it == m_pointers.end() || !it->second.down) return;
    Pointer p = it->second;
    it->second = Pointer{};
    PointerEventData data = MakeData(in, p.pressScreen);
    Raise(p.upTarget.Get(), PointerEventType::Up, data);
    if (!p.dragging) {
        Node* hit = Hit(root, data.worldPosition);
        Node* click = FindHandler(hit, PointerEventType::Click);
        if (click && click == p.clickTarget.Get()) Raise(click, PointerEventType::Click, data);
    } else {
        Raise(p.dragTarget.Get(), PointerEventType::EndDrag, data);
    }
}

void EventSystem::OnWheel(Node& root, const PointerInput& in) {
    PointerEventData data = MakeData(in, in.screen);
    Raise(FindHandler(Hit(root, data.worldPosition), PointerEventType::Scroll), PointerEventType::Scroll,
          data);
}

}  // namespace platform
