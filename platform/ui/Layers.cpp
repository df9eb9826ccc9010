#include "platform/ui/Layers.h"

#include <array>

namespace platform {

namespace {
std::array<NodeRef, static_cast<size_t>(Layer::Count)>& Table() {
    static std::array<NodeRef, static_cast<size_t>(Layer::Count)> layers;
    return layers;
}
}  // namespace

Node* Layers::Get(Layer layer) {
    return Table()[static_cast<size_t>(layer)].Get();
}
void Layers::Set(Layer layer, Node* node) {
    Table()[static_cast<size_t>(layer)] = NodeRef(node);
}

}  // namespace platform
