#include "platform/scene/Scene.h"

#include <exception>
#include <string>

#include "platform/os/Log.h"

namespace platform {

namespace {

std::vector<std::shared_ptr<Node>>& Graveyard() {
    static std::vector<std::shared_ptr<Node>> nodes;
    return nodes;
}

void Collect(Node& node, std::vector<std::weak_ptr<Component>>& out) {
    if (!node.ActiveSelf() || node.Destroyed()) return;
    for (auto& c : node.Components()) out.push_back(c);
    // Children may be added while we walk; copy the list so iteration stays valid.
    auto children = node.Children();
    for (auto& child : children) Collect(*child, out);
}

void CallDestroy(Node& node) {
    for (auto& c : node.Components()) {
        try {
            c->OnDestroy();
        } catch (const std::exception& e) {
            LogError(std::string("OnDestroy: ") + e.what());
        }
    }
    for (auto& child : node.Children()) CallDestroy(*child);
}

}  // namespace

Scene::Scene() : m_root(Node::Create("Scene")) {}

Scene::~Scene() {
    FreeDestroyed();
    m_root->Destroy();
    FreeDestroyed();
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

void Scene::QueueFree(std::shared_ptr<Node> node) { Graveyard().push_back(std::move(node)); }

void Scene::FreeDestroyed() {
    // OnDestroy may destroy more nodes; keep going until the queue stays empty.
    while (!Graveyard().empty()) {
        auto nodes = std::move(Graveyard());
        Graveyard().clear();
        for (auto& n : nodes) CallDestroy(*n);
    }
}

}  // namespace platform
