#include "platform/scene/Scene.h"

#include <exception>
#include <string>

#include "platform/os/Log.h"

namespace platform {

namespace {

void Collect(Node& node, std::vector<std::weak_ptr<Component>>& out) {
    if (!node.ActiveSelf() || node.Destroyed()) return;
    for (auto& c : node.Components()) out.push_back(c);
    // Children may be added while we walk; copy the list so iteration stays valid.
    auto children = node.Children();
    for (auto& child : children) Collect(*child, out);
}

}  // namespace

Scene::Scene(const Clock& clock) : m_clock(clock), m_root(Node::Create("Scene")) {
    m_root->m_scene = this;
}

Scene::~Scene() {
    FreeDestroyed();
    m_root->Destroy();
    FreeDestroyed();
    m_root->m_scene = nullptr;
}

std::vector<std::weak_ptr<Component>> Scene::ActiveComponents() {
    std::vector<std::weak_ptr<Component>> out;
    Collect(*m_root, out);
    return out;
}

void Scene::UpdateComponents() {
    auto components = ActiveComponents();
    for (auto& weak : components) {
        auto c = weak.lock();
        if (!c || !c->Alive() || !c->GetNode().ActiveInHierarchy()) continue;
        try {
            c->EnsureStarted();
            c->Update();
        } catch (const std::exception& e) {
            LogError(std::string("Update: ") + e.what());
        }
    }
}

void Scene::QueueFree(std::shared_ptr<Node> node) {
    m_destroyed.push_back(std::move(node));
}

void Scene::FreeDestroyed() {
    // OnDestroy may destroy more nodes; keep going until the queue stays empty.
    while (!m_destroyed.empty()) {
        auto nodes = std::move(m_destroyed);
        m_destroyed.clear();
        for (auto& n : nodes) n->NotifyDestroyed();
    }
}

}  // namespace platform
