#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Node.h"

namespace platform {

// A UI template: a node tree with rect values, components and their fields, read from JSON.
// Loading checks every component type, field and event binding, so a bad template fails at load
// with a message naming its file rather than half-working later.
class Template {
public:
    static constexpr const char* kExtensions[] = {".json"};
    static std::shared_ptr<Template> LoadFile(const std::filesystem::path& file);
    static std::shared_ptr<Template> FromJson(const nlohmann::json& json, std::string source);

    ~Template();

    // Creates an instance under `parent` and returns its root, or nullptr when the template is empty.
    // A component whose Awake throws is logged and the rest of the instance is still made.
    Node* Instantiate(Node& parent) const;
    const std::string& Source() const { return m_source; }

private:
    Template() = default;
    std::unique_ptr<nlohmann::json> m_json;
    std::string m_source;
};

}  // namespace platform
