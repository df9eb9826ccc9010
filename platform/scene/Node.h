#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Math.h"

namespace platform {

class Component;
class Scene;

// The pointer events a node can bind; see EventSystem for when each one is raised.
enum class PointerEventType { Down, Up, Click, BeginDrag, Drag, EndDrag, Scroll, Count };

// A scene object: name, active flag, parent, ordered children, components and a rect transform.
// Local space is y-up in design units with its origin at the parent's pivot.
class Node : public std::enable_shared_from_this<Node> {
public:
    explicit Node(std::string name = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> Create(std::string name = {});

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    bool ActiveSelf() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    bool ActiveInHierarchy() const;

    Node* Parent() const { return m_parent; }
    const std::vector<std::shared_ptr<Node>>& Children() const { return m_children; }
    // Appends `child`, taking it from its previous parent; local values stay as they are.
    void AddChild(std::shared_ptr<Node> child);
    // Moves this node under `parent`, recomputing local position and scale so it stays where it is on screen.
    void SetParentKeepWorld(Node& parent);
    // Finds a descendant by a path of names separated by '/'; "" is this node.
    Node* Find(std::string_view path);
    int SiblingIndex() const;
    Node* Root();
    // The scene this node is in (through its root), or nullptr when it is in none.
    Scene* GetScene() const;

    // Transform.
    Vec3 localPosition{0, 0, 0};
    Vec3 localScale{1, 1, 1};
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};

    // The rectangle of this node in its own local space (pivot at the origin).
    Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    // Maps this node's local space to world (design) space.
    Affine2 WorldTransform() const;
    Vec2 WorldToLocal(Vec2 world) const { return WorldTransform().Inverse(world); }
    Vec2 LocalToWorld(Vec2 local) const { return WorldTransform().Apply(local); }
    Rect WorldRect() const { return WorldTransform().Apply(LocalRect()); }

    // When set, children are drawn and hit only inside this node's rectangle.
    bool clipChildren = false;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), true);
        return raw;
    }
    // Attaches a component created elsewhere (templates); `awake` runs its Awake at once.
    void Attach(std::shared_ptr<Component> component, bool awake);
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParents() {
        for (Node* n = this; n; n = n->Parent())
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive);
    const std::vector<std::shared_ptr<Component>>& Components() const { return m_components; }

    // Event bindings set by templates: the handler of each pointer event raised on this node.
    std::array<std::function<void()>, static_cast<size_t>(PointerEventType::Count)> bindings;
    bool Binds(PointerEventType type) const;

    // Detaches the node at once (it is no longer found, drawn or hit); its scene frees it at the end of the
    // frame. Outside any scene, OnDestroy runs at once and the node is freed with its last owner.
    void Destroy();
    bool Destroyed() const { return m_destroyed; }

private:
    friend class Scene;
    void Detach();
    void MarkDestroyed();
    // Runs OnDestroy on the components of this subtree; an exception is logged and the rest still run.
    void NotifyDestroyed();

    Scene* m_scene = nullptr;  // set on the root of a scene only
    std::string m_name;
    bool m_active = true;
    bool m_destroyed = false;
    Node* m_parent = nullptr;
    std::vector<std::shared_ptr<Node>> m_children;
    std::vector<std::shared_ptr<Component>> m_components;
};

// A weak handle to a node: after Destroy it compares equal to none.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(std::nullptr_t) {}
    NodeRef(Node* node) : m_node(node ? node->weak_from_this() : std::weak_ptr<Node>{}) {}
    NodeRef(const std::shared_ptr<Node>& node) : m_node(node) {}

    Node* Get() const {
        auto p = m_node.lock();
        return p && !p->Destroyed() ? p.get() : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    Node* operator->() const { return Get(); }
    Node& operator*() const { return *Get(); }
    void Reset() { m_node.reset(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const NodeRef& o) const { return Get() == o.Get(); }

private:
    std::weak_ptr<Node> m_node;
};

}  // namespace platform

#include "platform/scene/Component.h"

namespace platform {

template <class T>
void Node::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !m_active) return;
    for (auto& c : m_components)
        if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : m_children) child->GetComponentsInChildren(out, includeInactive);
}

}  // namespace platform
