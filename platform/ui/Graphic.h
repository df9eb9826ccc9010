#pragma once

#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"

namespace platform {

// What is handed down while drawing a subtree.
struct DrawState {
    float opacity = 1;
    // The part of the world that can show: the design space within the clipping rectangles above. A
    // graphic that draws only inside its rectangle skips itself when the two do not meet.
    Rect visible{-360, -640, 720, 1280};
};

// Whether two rectangles share more than an edge.
bool Overlaps(const Rect& a, const Rect& b);

// A component that draws on its node's rectangle and may catch pointer events there.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    virtual void Draw(Renderer& renderer, const DrawState& state) = 0;
    // Whether a world point is on this graphic for pointer events.
    virtual bool Hit(Vec2 world) const { return GetNode().WorldRect().Contains(world); }
};

// Multiplies the alpha of everything drawn in its node's subtree.
class OpacityGroup : public Component {
public:
    float alpha = 1;
    void Fields(FieldBinder& f) override;
};

// The opacity group of a node, added when it has none.
OpacityGroup& OpacityOf(Node& node);

// Draws the scene depth-first in child order, layers bottom to top.
void DrawTree(Node& root, Renderer& renderer);
// The top-most graphic under a world point that catches pointer events, or nullptr; subtrees whose
// InputGroup takes no input are passed over.
Node* Raycast(Node& root, Vec2 world);

}  // namespace platform
