#pragma once

#include <string>

#include "platform/scene/Node.h"

namespace platform {

// A new child of `parent`, which owns it.
inline Node& AddNode(Node& parent, const std::string& name) {
    auto node = Node::Create(name);
    Node& raw = *node;
    parent.AddChild(std::move(node));
    return raw;
}

// A child of `size` centred on design point (x, y), carrying a component T.
template <class T>
Node& AddBox(Node& parent, const std::string& name, float x, float y, Vec2 size = {100, 100}) {
    Node& node = AddNode(parent, name);
    node.localPosition = {x, y, 0};
    node.size = size;
    node.AddComponent<T>();
    return node;
}

}  // namespace platform
