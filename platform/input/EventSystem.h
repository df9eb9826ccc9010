#pragma once

#include <map>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/input/PointerEventData.h"
#include "platform/scene/Node.h"

namespace platform {


// A pointer change as the OS (or a script) reports it. Pointer 0 is the mouse; touches have ids from 1.
struct PointerInput {
    enum class Kind { Down, Move, Up, Wheel };
    Kind kind = Kind::Move;
    int pointerId = 0;
    Vec2 screen;
    float wheel = 0;
};

// Routes pointer input to nodes: press, release and click go to the nearest node at or above the top-most
// raycast target that binds them; drags bubble separately, so a tile in a scrolling list clicks on a tap and
// scrolls the list on a drag. A drag begins once the pointer has moved more than 10 pixels from its press.
class EventSystem {
public:
    static constexpr float kDragThreshold = 10;

    void Queue(const PointerInput& input) { m_queue.push_back(input); }
    // Applies this frame's queued input to the input state (touch positions, deltas, mouse, wheel).
    void UpdateInputState(InputState& state);
    // Delivers this frame's queued input as events to the scene under `root`.
    void Dispatch(Node& root);

    // The event being delivered, for handlers that read it; nullptr outside dispatch.
    static const PointerEventData* Current();
    static EventSystem* Instance();
    static void SetInstance(EventSystem* events);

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

    std::vector<PointerInput> m_queue;
    std::vector<PointerInput> m_frame;
    std::map<int, Pointer> m_pointers;
};

// Finds the nearest node at or above `from` that binds `type`.
Node* FindHandler(Node* from, PointerEventType type);
// Raises `type` on `target`: its binding and every component handling it; exceptions are logged.
void Raise(Node* target, PointerEventType type, const PointerEventData& data);

}  // namespace platform
