#include "platform/ui/Registry.h"

namespace platform {

std::map<std::string, Registry::Type, std::less<>>& Registry::Types() {
    static std::map<std::string, Type, std::less<>> types;
    return types;
}

const Registry::Type* Registry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : &it->second;
}

}  // namespace platform
