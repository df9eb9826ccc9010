#pragma once

#include <memory>

#include "platform/scene/Node.h"

namespace platform {

class FieldBinder;
class Renderer;
struct PointerEventData;

// Behaviour attached to a node. Lifecycle: Awake when created (after template fields are bound),
// Start once before the first Update or pointer event, Update each frame, OnDestroy when freed.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    // Declares the fields a template may set; see FieldBinder.
    virtual void Fields(FieldBinder&) {}
    // Pointer events received on the component's own node.
    virtual bool HandlesPointer(PointerEventType) const { return false; }
    virtual void OnPointer(PointerEventType, const PointerEventData&) {}
    // Told of a press under the node that would receive the drag, before anything else; returning true
    // takes the press for itself, so the release that follows clicks nothing (a finger stopping a coasting
    // list).
    virtual bool OnPotentialDrag(const PointerEventData&) { return false; }
    // Called on components of a camera's node before the camera draws.
    virtual void OnPreRender(Renderer&) {}

    Node& GetNode() const { return *m_node; }
    Node* NodePtr() const { return m_node; }
    bool Alive() const { return m_node && !m_node->Destroyed(); }
    bool Started() const { return m_started; }
    // Runs Start if it has not run yet.
    void EnsureStarted();

private:
    friend class Node;
    Node* m_node = nullptr;
    bool m_started = false;
};

// A weak handle to a component: compares equal to none once its node is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* component) {
        if (component) {
            m_weak = component->weak_from_this();
            m_raw = component;
        }
    }

    T* Get() const {
        auto p = m_weak.lock();
        return p && p->Alive() ? m_raw : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        m_weak.reset();
        m_raw = nullptr;
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }

private:
    std::weak_ptr<Component> m_weak;
    T* m_raw = nullptr;
};

}  // namespace platform
