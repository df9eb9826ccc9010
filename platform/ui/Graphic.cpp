#include "platform/ui/Graphic.h"

#include "platform/ui/FieldBinder.h"

namespace platform {

void OpacityGroup::Fields(FieldBinder& f) {
    f.Float("alpha", alpha);
}

OpacityGroup& OpacityOf(Node& node) {
    auto* group = node.GetComponent<OpacityGroup>();
    return group ? *group : *node.AddComponent<OpacityGroup>();
}

namespace {

void Draw(Node& node, Renderer& renderer, DrawState state) {
    if (!node.ActiveSelf() || node.Destroyed()) return;
    if (auto* group = node.GetComponent<OpacityGroup>()) state.opacity *= group->alpha;
    if (state.opacity <= 0) return;
    for (auto& c : node.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->Draw(renderer, state);
    if (node.Children().empty()) return;
    if (node.clipChildren) renderer.PushClip(node.WorldRect());
    auto children = node.Children();
    for (auto& child : children) Draw(*child, renderer, state);
    if (node.clipChildren) renderer.PopClip();
}

Node* Hit(Node& node, Vec2 world) {
    if (!node.ActiveSelf() || node.Destroyed()) return nullptr;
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
