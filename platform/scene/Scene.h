#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/time/Clock.h"

namespace platform {

// A scene: a root node whose children are drawn in order (the UI layers among them), the clock its
// components read the frame time from, and the nodes destroyed in it, which are freed at the end of the
// frame.
class Scene {
public:
    explicit Scene(const Clock& clock);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node& Root() { return *m_root; }
    const Clock& GetClock() const { return m_clock; }

    // Runs Start on new components, then Update on every component of active nodes.
    void UpdateComponents();
    // Frees the nodes destroyed since the last call, running OnDestroy on their components.
    void FreeDestroyed();
    // Keeps a node destroyed in this scene until FreeDestroyed.
    void QueueFree(std::shared_ptr<Node> node);

    // Components of active nodes in depth-first order, as weak handles safe against destruction.
    std::vector<std::weak_ptr<Component>> ActiveComponents();

private:
    const Clock& m_clock;
    std::shared_ptr<Node> m_root;
    std::vector<std::shared_ptr<Node>> m_destroyed;
};

}  // namespace platform
