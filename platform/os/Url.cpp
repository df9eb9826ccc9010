#include "platform/os/Url.h"

#include <mutex>
#include <utility>

#include "platform/os/Log.h"

namespace platform {

namespace {

std::mutex& OpenerMutex() {
    static std::mutex mutex;
    return mutex;
}

UrlOpener& CurrentOpener() {
    static UrlOpener opener;
    return opener;
}

}  // namespace

void OpenUrl(const std::string& url) {
    if (url.empty()) {
        LogError("OpenUrl: empty URL");
        return;
    }
    UrlOpener opener;
    {
        std::lock_guard lock(OpenerMutex());
        opener = CurrentOpener();
    }
    if (!opener) {
        LogInfo("OpenUrl: no URL opener on this platform, would open " + url);
        return;
    }
    if (!opener(url)) LogError("OpenUrl: the platform could not open " + url);
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    std::lock_guard lock(OpenerMutex());
    return std::exchange(CurrentOpener(), std::move(opener));
}

}  // namespace platform
