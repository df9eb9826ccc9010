#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace platform {

// Maps a component type name, as templates write it, to its factory and its bindable methods.
class Registry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;
    using Method = std::function<void(Component&)>;
    using Cast = std::function<bool(const Component&)>;

    struct Type {
        Factory create;
        Cast is;  // whether a component is of this type (or derived from it)
        std::map<std::string, Method, std::less<>> methods;

        template <class T>
        Type& Bind(const std::string& name, void (T::*method)()) {
            methods[name] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
            return *this;
        }
    };

    template <class T>
    static Type& Register(const std::string& name) {
        Type& t = Types()[name];
        t.create = [] { return std::make_shared<T>(); };
        t.is = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return t;
    }
    static const Type* Find(std::string_view name);

private:
    static std::map<std::string, Type, std::less<>>& Types();
};

}  // namespace platform
