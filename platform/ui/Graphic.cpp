#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/scene/InputGroup.h"
#include "platform/ui/FieldBinder.h"

namespace platform {

void OpacityGroup::Fields(FieldBinder& f) {
    f.Float("alpha", alpha);
}

OpacityGroup& OpacityOf(Node& node) {
    auto* group = node.GetComponent<OpacityGroup>();
    return group ? *group : *node.AddComponent<OpacityGroup>();
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

namespace {

Rect Intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Draw(Node& node, Renderer& renderer, DrawState state) {
    if (!node.ActiveSelf() || node.Destroyed()) return;
    if (auto* group = node.GetComponent<OpacityGroup>()) state.opacity *= group->alpha;
    if (state.opacity <= 0) return;
    for (auto& c : node.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->Draw(renderer, state);
    if (node.Children().empty()) return;
    if (node.clipChildren) {
        Rect clip = node.WorldRect();
        renderer.PushClip(clip);
        state.visible = Intersection(state.visible, clip);
    }
    auto children = node.Children();
    for (auto& child : children) Draw(*child, renderer, state);
    if (node.clipChildren) renderer.PopClip();
}

Node* Hit(Node& node, Vec2 world) {
    if (!node.ActiveSelf() || node.Destroyed()) return nullptr;
    // A subtree that takes no input (a screen that is leaving) lets the pointer through to what lies below.
    if (auto* group = node.GetComponent<InputGroup>(); group && !group->takesInput) return nullptr;
    if (node.clipChildren && !node.WorldRect().Contains(world)) {
        // Outside a clipping rectangle only the node itself can be hit.
        for (auto& c : node.Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget && g->Hit(world))
                return &node;
        return nullptr;
    }
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Node* hit = Hit(**it, world)) return hit;
    for (auto& c : node.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget && g->Hit(world)) return &node;
    return nullptr;
}

}  // namespace

void DrawTree(Node& root, Renderer& renderer) {
    Draw(root, renderer, {});
}

Node* Raycast(Node& root, Vec2 world) {
    return Hit(root, world);
}

}  // namespace platform
