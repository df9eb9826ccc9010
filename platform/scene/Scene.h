#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Node.h"

namespace platform {

// The one scene: a root node whose children are drawn in order (the UI layers among them),
// plus the queue of destroyed nodes that are freed at the end of the frame.
class Scene {
public:
    Scene();
    ~Scene();

    Node& Root() { return *m_root; }

    // Runs Start on new components, then Update on every component of active nodes.
    void UpdateComponents();
    // Frees the nodes destroyed since the last call, running OnDestroy on their components.
    static void FreeDestroyed();
    static void QueueFree(std::shared_ptr<Node> node);

    // Components of active nodes in depth-first order, as weak handles safe against destruction.
    std::vector<std::weak_ptr<Component>> ActiveComponents();

private:
    std::shared_ptr<Node> m_root;
};

}  // namespace platform
