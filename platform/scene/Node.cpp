#include "platform/scene/Node.h"

#include <algorithm>
#include <exception>

#include "platform/os/Log.h"
#include "platform/scene/Scene.h"

namespace platform {

Node::Node(std::string name) : m_name(std::move(name)) {}

Node::~Node() {
    for (auto& child : m_children) child->m_parent = nullptr;
}

std::shared_ptr<Node> Node::Create(std::string name) {
    return std::make_shared<Node>(std::move(name));
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_active) return false;
    return !m_destroyed;
}

void Node::AddChild(std::shared_ptr<Node> child) {
    if (!child || child.get() == this) return;
    child->Detach();
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

void Node::SetParentKeepWorld(Node& parent) {
    Affine2 world = WorldTransform();
    Affine2 parentWorld = parent.WorldTransform();
    auto self = shared_from_this();
    parent.AddChild(self);
    Vec2 pos = parentWorld.Inverse(world.offset);
    localPosition.x = pos.x;
    localPosition.y = pos.y;
    if (parentWorld.scale.x != 0) localScale.x = world.scale.x / parentWorld.scale.x;
    if (parentWorld.scale.y != 0) localScale.y = world.scale.y / parentWorld.scale.y;
}

Node* Node::Find(std::string_view path) {
    Node* node = this;
    while (!path.empty() && node) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        Node* next = nullptr;
        for (auto& child : node->m_children)
            if (child->m_name == part) {
                next = child.get();
                break;
            }
        node = next;
    }
    return node;
}

int Node::SiblingIndex() const {
    if (!m_parent) return 0;
    auto& siblings = m_parent->m_children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

Node* Node::Root() {
    Node* n = this;
    while (n->m_parent) n = n->m_parent;
    return n;
}

Scene* Node::GetScene() const {
    const Node* n = this;
    while (n->m_parent) n = n->m_parent;
    return n->m_scene;
}

Affine2 Node::WorldTransform() const {
    Affine2 local{{localScale.x, localScale.y}, {localPosition.x, localPosition.y}};
    return m_parent ? m_parent->WorldTransform().Then(local) : local;
}

void Node::Attach(std::shared_ptr<Component> component, bool awake) {
    if (!component) return;
    component->m_node = this;
    Component* raw = component.get();
    m_components.push_back(std::move(component));
    if (awake) raw->Awake();
}

bool Node::Binds(PointerEventType type) const {
    if (bindings[static_cast<size_t>(type)]) return true;
    return std::any_of(m_components.begin(), m_components.end(),
                       [type](auto& c) { return c->HandlesPointer(type); });
}

void Node::Destroy() {
    if (m_destroyed) return;
    Scene* scene = GetScene();
    MarkDestroyed();
    auto self = shared_from_this();
    Detach();
    if (scene)
        scene->QueueFree(std::move(self));
    else
        NotifyDestroyed();
}

void Node::NotifyDestroyed() {
    // OnDestroy may add components or children; walk copies.
    auto components = m_components;
    for (auto& c : components) {
        try {
            c->OnDestroy();
        } catch (const std::exception& e) {
            LogError(std::string("OnDestroy: ") + e.what());
        }
    }
    auto children = m_children;
    for (auto& child : children) child->NotifyDestroyed();
}

void Node::MarkDestroyed() {
    m_destroyed = true;
    for (auto& child : m_children) child->MarkDestroyed();
}

void Node::Detach() {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    // Keep ourselves alive while the parent lets go of us.
    std::shared_ptr<Node> keep;
    if (it != siblings.end()) {
        keep = std::move(*it);
        siblings.erase(it);
    }
    m_parent = nullptr;
}

void Component::EnsureStarted() {
    if (m_started) return;
    m_started = true;
    Start();
}

}  // namespace platform
