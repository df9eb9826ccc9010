#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::ads {

// An SDK event: handlers subscribe on any thread, and the SDK raises the event on a thread of its own
// choosing, calling every handler in the order they subscribed with the sender and the event's arguments.
template <class Sender, class Args>
class AdEvent {
public:
    using Handler = std::function<void(std::shared_ptr<Sender>, const Args&)>;

    void Subscribe(Handler handler) {
        std::lock_guard lock(m_mutex);
        m_handlers.push_back(std::move(handler));
    }
    size_t Subscribers() const {
        std::lock_guard lock(m_mutex);
        return m_handlers.size();
    }
    // Handlers run outside the lock, so one may subscribe another.
    void Raise(const std::shared_ptr<Sender>& sender, const Args& args) const {
        std::vector<Handler> handlers;
        {
            std::lock_guard lock(m_mutex);
            handlers = m_handlers;
        }
        for (auto& h : handlers) h(sender, args);
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Handler> m_handlers;
};

}  // namespace platform::ads
