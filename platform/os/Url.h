#pragma once

#include <functional>
#include <string>

namespace platform {

// Hands `url` to the opener the backend installed; logs what it would open when there is none.
void OpenUrl(const std::string& url);

// Set by the backend (empty: no opener). The opener returns false when the platform refused the URL.
// Returns the opener it replaces.
using UrlOpener = std::function<bool(const std::string&)>;
UrlOpener SetUrlOpener(UrlOpener opener);

}  // namespace platform
