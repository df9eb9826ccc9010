#pragma once

#include "platform/scene/Node.h"

namespace platform {

// The four UI layer roots, in stacking order. The scene's screen manager names them at start-up.
enum class Layer { Bot, Mid, Top, TopMost, Count };

struct Layers {
    static Node* Get(Layer layer);
    static void Set(Layer layer, Node* node);
};

}  // namespace platform
