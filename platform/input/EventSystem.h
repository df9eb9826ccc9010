#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/scene/Node.h"
#include "platform/scene/PointerEventData.h"

namespace platform {

// A pointer change as the OS (or a script) reports it. Pointer 0 is the mouse; touches have ids from 1.
struct PointerInput {
    enum class Kind { Down, Move, Up, Wheel };
    Kind kind = Kind::Move;
    int pointerId = 0;
    Vec2 screen;
    float wheel = 0;
};

// How pointer positions meet the scene: the world point of a screen point, and the top-most node under a
// world point that catches pointer events. Without them, screen and world are the same and nothing is hit.
struct PointerHitTest {
    std::function<Vec2(Vec2 screen)> screenToWorld;
    std::function<Node*(Node& root, Vec2 world)> raycast;
};

// Routes pointer input to nodes: press, release and click go to the nearest node at or above the top-most
// raycast target that binds them; drags bubble separately, so a tile in a scrolling list clicks on a tap and
// scrolls the list on a drag. A drag begins once the pointer has moved more than 10 pixels from its press.
// InputGroups say which subtrees take input: no event reaches a node of one that takes none (a screen that
// is leaving), and a press on one that takes no press now (a screen just shown) is caught and goes nowhere.
class EventSystem {
public:
    static constexpr float kDragThreshold = 10;

    explicit EventSystem(PointerHitTest hitTest = {}) : m_hitTest(std::move(hitTest)) {}

    void Queue(const PointerInput& input) { m_queue.push_back(input); }
    // Applies this frame's queued input to the input state (touch positions, deltas, mouse, wheel).
    void UpdateInputState();
    // Delivers this frame's queued input as events to the scene under `root`.
    void Dispatch(Node& root);

    InputState& Input() { return m_input; }
    // The event being delivered, for handlers that read it; nullptr outside dispatch.
    const PointerEventData* CurrentEvent() const { return m_current; }
    bool IsPointerDown(int pointerId) const;

private:
    struct Pointer {
        bool down = false;
        bool dragging = false;
        Vec2 pressScreen;
        NodeRef upTarget, clickTarget, dragTarget;
    };
    void OnDown(Node& root, const PointerInput& in);
    void OnMove(const PointerInput& in);
    void OnUp(Node& root, const PointerInput& in);
    void OnWheel(Node& root, const PointerInput& in);
    PointerEventData MakeData(const PointerInput& in, Vec2 pressScreen) const;
    Node* Hit(Node& root, Vec2 world) const;
    // Raises `type` on `target`: its binding and every component handling it; exceptions are logged.
    void Raise(Node* target, PointerEventType type, const PointerEventData& data);

    PointerHitTest m_hitTest;
    InputState m_input;
    const PointerEventData* m_current = nullptr;
    std::vector<PointerInput> m_queue;
    std::vector<PointerInput> m_frame;
    std::map<int, Pointer> m_pointers;
};

// Finds the nearest node at or above `from` that binds `type`.
Node* FindHandler(Node* from, PointerEventType type);

}  // namespace platform
