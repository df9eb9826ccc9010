#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Engine.h"

namespace platform::ads {

// Wraps an event handler of the running engine so that each event, raised on any thread, is handed to the
// main loop and handled at the next frame, in the order the events arrived. Made on the main loop.
template <class Sender, class Args>
std::function<void(std::shared_ptr<Sender>, const Args&)> OnMainLoop(
    std::function<void(std::shared_ptr<Sender>, const Args&)> handler) {
    Engine* engine = Engine::Current();
    return [engine, handler = std::move(handler)](std::shared_ptr<Sender> sender, const Args& args) {
        if (engine) engine->Post([handler, sender = std::move(sender), args] { handler(sender, args); });
    };
}

}  // namespace platform::ads
