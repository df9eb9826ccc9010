#include "platform/ui/Template.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/os/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Registry.h"

namespace platform {

using nlohmann::json;

namespace {

const char* const kEventNames[] = {"pointerDown", "pointerUp", "click", "beginDrag",
                                   "drag",        "endDrag",   "scroll"};
static_assert(std::size(kEventNames) == static_cast<size_t>(PointerEventType::Count));

int EventIndex(std::string_view name) {
    for (size_t i = 0; i < std::size(kEventNames); ++i)
        if (name == kEventNames[i]) return static_cast<int>(i);
    return -1;
}

// Collects the field names a component declares, for checking templates.
class NameCollector : public FieldBinder {
public:
    std::set<std::string, std::less<>> names;
    void Float(const char* n, float&) override { names.insert(n); }
    void Int(const char* n, int&) override { names.insert(n); }
    void Bool(const char* n, bool&) override { names.insert(n); }
    void String(const char* n, std::string&) override { names.insert(n); }
    void Color(const char* n, platform::Color&) override { names.insert(n); }
    void ColorArray(const char* n, std::vector<platform::Color>&) override { names.insert(n); }
    void Vec2(const char* n, platform::Vec2&) override { names.insert(n); }
    void Node(const char* n, NodeRef&) override { names.insert(n); }
    void NodeArray(const char* n, std::vector<NodeRef>&) override { names.insert(n); }
    void Sprite(const char* n, platform::Sprite&) override { names.insert(n); }
    void SpriteArray(const char* n, std::vector<platform::Sprite>&) override { names.insert(n); }
    void Texture(const char* n, std::shared_ptr<platform::Texture>&) override { names.insert(n); }
    void TextureArray(const char* n, std::vector<std::shared_ptr<platform::Texture>>&) override {
        names.insert(n);
    }
    void Callback(const char* n, std::function<void()>&) override { names.insert(n); }

protected:
    void ComponentRef(const char* n, const std::function<bool(Component*)>&) override { names.insert(n); }
    void ComponentRefArray(const char* n, const std::function<void(size_t)>&,
                           const std::function<bool(size_t, Component*)>&) override {
        names.insert(n);
    }
};

bool ParseColor(const json& v, platform::Color& out) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (auto& x : v)
            if (!x.is_number()) return false;
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
               v.size() == 4 ? v[3].get<float>() : 1.0f};
        return true;
    }
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // from_chars takes no sign or prefix, and the whole text after '#' must be hex digits.
        uint32_t bits = 0;
        auto [end, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), bits, 16);
        if (ec != std::errc{} || end != s.data() + s.size()) return false;
        if (s.size() == 7) bits = (bits << 8) | 0xff;
        out = {((bits >> 24) & 0xff) / 255.0f, ((bits >> 16) & 0xff) / 255.0f, ((bits >> 8) & 0xff) / 255.0f,
               (bits & 0xff) / 255.0f};
        return true;
    }
    return false;
}

std::function<void()> ResolveCallback(Node& from, std::string_view text, std::string& error) {
    size_t dot = text.find('.');
    if (dot == std::string_view::npos) {
        error = "binding '" + std::string(text) + "' is not Type.Method";
        return {};
    }
    std::string_view typeName = text.substr(0, dot), methodName = text.substr(dot + 1);
    const Registry::Type* type = Registry::Find(typeName);
    if (!type) {
        error = "binding names unknown type '" + std::string(typeName) + "'";
        return {};
    }
    auto method = type->methods.find(methodName);
    if (method == type->methods.end()) {
        error = "binding names unknown method '" + std::string(text) + "'";
        return {};
    }
    for (Node* n = &from; n; n = n->Parent())
        for (auto& c : n->Components())
            if (type->is(*c)) {
                std::weak_ptr<Component> weak = c;
                Registry::Method call = method->second;
                return [weak, call] {
                    if (auto target = weak.lock(); target && target->Alive()) call(*target);
                };
            }
    error = "binding '" + std::string(text) + "' finds no " + std::string(typeName) + " above node '" +
            from.Name() + "'";
    return {};
}

// Sets a component's fields from its JSON object; paths are relative to the instance root.
class JsonReader : public FieldBinder {
public:
    JsonReader(const json& fields, platform::Node& root, platform::Node& self, std::string& error)
        : m_fields(fields), m_root(root), m_self(self), m_error(error) {}

    void Float(const char* n, float& v) override {
        if (auto* j = Get(n, json::value_t::number_float)) v = j->get<float>();
    }
    void Int(const char* n, int& v) override {
        if (auto* j = Get(n, json::value_t::number_integer)) v = j->get<int>();
    }
    void Bool(const char* n, bool& v) override {
        if (auto* j = Get(n, json::value_t::boolean)) v = j->get<bool>();
    }
    void String(const char* n, std::string& v) override {
        if (auto* j = Get(n, json::value_t::string)) v = j->get<std::string>();
    }
    void Color(const char* n, platform::Color& v) override {
        if (auto* j = Find(n); j && !ParseColor(*j, v)) Fail(n, "is not a colour");
    }
    void ColorArray(const char* n, std::vector<platform::Color>& v) override {
        ForArray(
            n, [&](size_t count) { v.assign(count, {}); },
            [&](size_t i, const json& e) {
                if (!ParseColor(e, v[i])) Fail(n, "is not a list of colours");
            });
    }
    void Vec2(const char* n, platform::Vec2& v) override {
        if (auto* j = Find(n)) {
            if (j->is_array() && j->size() == 2 && (*j)[0].is_number() && (*j)[1].is_number())
                v = {(*j)[0].get<float>(), (*j)[1].get<float>()};
            else
                Fail(n, "is not [x, y]");
        }
    }
    void Node(const char* n, NodeRef& v) override {
        if (auto* j = Get(n, json::value_t::string)) v = Path(n, j->get<std::string>());
    }
    void NodeArray(const char* n, std::vector<NodeRef>& v) override {
        ForArray(
            n, [&](size_t count) { v.assign(count, {}); },
            [&](size_t i, const json& e) {
                if (e.is_string()) v[i] = Path(n, e.get<std::string>());
            });
    }
    // Sprites are only drawn, so their pixels may leave the CPU once drawn; textures may be read.
    void Sprite(const char* n, platform::Sprite& v) override {
        if (auto* j = Get(n, json::value_t::string)) v = LoadSprite(n, j->get<std::string>(), true);
    }
    void SpriteArray(const char* n, std::vector<platform::Sprite>& v) override {
        ForArray(
            n, [&](size_t count) { v.assign(count, {}); },
            [&](size_t i, const json& e) {
                if (e.is_string()) v[i] = LoadSprite(n, e.get<std::string>(), true);
            });
    }
    void Texture(const char* n, std::shared_ptr<platform::Texture>& v) override {
        if (auto* j = Get(n, json::value_t::string)) v = LoadSprite(n, j->get<std::string>()).texture;
    }
    void TextureArray(const char* n, std::vector<std::shared_ptr<platform::Texture>>& v) override {
        ForArray(
            n, [&](size_t count) { v.assign(count, {}); },
            [&](size_t i, const json& e) {
                if (e.is_string()) v[i] = LoadSprite(n, e.get<std::string>()).texture;
            });
    }
    void Callback(const char* n, std::function<void()>& v) override {
        if (auto* j = Get(n, json::value_t::string)) {
            std::string err;
            v = ResolveCallback(m_self, j->get<std::string>(), err);
            if (!v) Fail(n, err);
        }
    }

protected:
    void ComponentRef(const char* n, const std::function<bool(Component*)>& assign) override {
        if (auto* j = Get(n, json::value_t::string)) AssignComponent(n, j->get<std::string>(), assign);
    }
    void ComponentRefArray(const char* n, const std::function<void(size_t)>& resize,
                           const std::function<bool(size_t, Component*)>& assign) override {
        ForArray(n, resize, [&](size_t i, const json& e) {
            if (e.is_string())
                AssignComponent(n, e.get<std::string>(), [&](Component* c) { return assign(i, c); });
        });
    }

private:
    const json* Find(const char* n) {
        auto it = m_fields.find(n);
        return it == m_fields.end() ? nullptr : &*it;
    }
    const json* Get(const char* n, json::value_t want) {
        const json* j = Find(n);
        if (!j) return nullptr;
        bool ok = j->type() == want || (want == json::value_t::number_float && j->is_number()) ||
                  (want == json::value_t::number_integer && j->is_number_integer());
        if (!ok) {
            Fail(n, "has the wrong type");
            return nullptr;
        }
        return j;
    }
    template <class Resize, class Each>
    void ForArray(const char* n, Resize&& resize, Each&& each) {
        const json* j = Find(n);
        if (!j) return;
        if (!j->is_array()) {
            Fail(n, "is not an array");
            return;
        }
        resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) each(i, (*j)[i]);
    }
    platform::Node* Path(const char* n, const std::string& path) {
        platform::Node* node = path.empty() || path == "." ? &m_root : m_root.Find(path);
        if (!node) Fail(n, "names no node '" + path + "'");
        return node;
    }
    void AssignComponent(const char* n, const std::string& path,
                         const std::function<bool(Component*)>& assign) {
        platform::Node* node = Path(n, path);
        if (!node) return;
        for (auto& c : node->Components())
            if (assign(c.get())) return;
        Fail(n, "finds no component of the wanted type on '" + path + "'");
    }
    platform::Sprite LoadSprite(const char* n, const std::string& path, bool shownOnly = false) {
        if (path.empty()) return {};
        auto texture = Resources::Load<platform::Texture>(path);
        if (!texture) Fail(n, "names a missing texture '" + path + "'");
        if (texture) texture->SetShownOnly(shownOnly);
        return platform::Sprite::Whole(texture);
    }
    void Fail(const char* n, const std::string& why) {
        if (m_error.empty()) m_error = std::string("field '") + n + "' " + why;
    }

    const json& m_fields;
    platform::Node& m_root;
    platform::Node& m_self;
    std::string& m_error;
};

const std::set<std::string, std::less<>> kNodeKeys = {"name",  "active", "pos",        "scale", "size",
                                                      "pivot", "clip",   "components", "on",    "children"};

// A rect value: an array of `min`..`max` numbers, or (for scale) one number.
bool NumbersOk(const json& node, const char* key, size_t min, size_t max, bool scalarOk) {
    auto it = node.find(key);
    if (it == node.end()) return true;
    if (scalarOk && it->is_number()) return true;
    if (!it->is_array() || it->size() < min || it->size() > max) return false;
    for (auto& v : *it)
        if (!v.is_number()) return false;
    return true;
}

bool Validate(const json& node, std::string& error) {
    if (!node.is_object()) return (error = "a node is not an object"), false;
    for (auto& [key, value] : node.items())
        if (!kNodeKeys.count(key)) return (error = "unknown node key '" + key + "'"), false;
    if (!NumbersOk(node, "pos", 2, 3, false) || !NumbersOk(node, "scale", 2, 3, true) ||
        !NumbersOk(node, "size", 2, 2, false) || !NumbersOk(node, "pivot", 2, 2, false))
        return (error =
                    "node '" + node.value("name", std::string{}) + "' has a bad pos, scale, size or pivot"),
               false;
    if (auto it = node.find("name"); it != node.end() && !it->is_string())
        return (error = "a name is not a text"), false;
    for (const char* flag : {"active", "clip"})
        if (auto it = node.find(flag); it != node.end() && !it->is_boolean())
            return (error = std::string("'") + flag + "' is not true or false"), false;
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) return (error = "'components' is not an array"), false;
        for (auto& comp : *it) {
            if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string())
                return (error = "a component has no type"), false;
            std::string typeName = comp["type"];
            const Registry::Type* type = Registry::Find(typeName);
            if (!type) return (error = "unknown component type '" + typeName + "'"), false;
            NameCollector names;
            type->create()->Fields(names);
            for (auto& [key, value] : comp.items())
                if (key != "type" && !names.names.count(key))
                    return (error = "unknown field '" + key + "' of " + typeName), false;
        }
    }
    if (auto it = node.find("on"); it != node.end()) {
        if (!it->is_object()) return (error = "'on' is not an object"), false;
        for (auto& [key, value] : it->items())
            if (EventIndex(key) < 0 || !value.is_string())
                return (error = "bad event binding '" + key + "'"), false;
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) return (error = "'children' is not an array"), false;
        for (auto& child : *it)
            if (!Validate(child, error)) return false;
    }
    return true;
}

Vec3 ReadVec3(const json& v, Vec3 def) {
    if (v.is_number()) return Vec3::Uniform(v.get<float>());
    if (!v.is_array() || v.size() < 2) return def;
    return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : def.z};
}

struct Pending {
    std::shared_ptr<Component> component;
    const json* fields;
};

std::shared_ptr<Node> Build(const json& j, std::vector<Pending>& pending) {
    auto node = Node::Create(j.value("name", std::string{}));
    node->SetActive(j.value("active", true));
    if (auto it = j.find("pos"); it != j.end()) node->localPosition = ReadVec3(*it, {0, 0, 0});
    if (auto it = j.find("scale"); it != j.end()) node->localScale = ReadVec3(*it, Vec3::One());
    if (auto it = j.find("size"); it != j.end()) node->size = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    if (auto it = j.find("pivot"); it != j.end())
        node->pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    node->clipChildren = j.value("clip", false);
    if (auto it = j.find("components"); it != j.end())
        for (auto& comp : *it) {
            auto c = Registry::Find(comp["type"].get<std::string>())->create();
            node->Attach(c, false);
            pending.push_back({c, &comp});
        }
    if (auto it = j.find("children"); it != j.end())
        for (auto& child : *it) node->AddChild(Build(child, pending));
    return node;
}

void BindEvents(const json& j, Node& node, const std::string& source) {
    if (auto it = j.find("on"); it != j.end())
        for (auto& [key, value] : it->items()) {
            std::string err;
            auto callback = ResolveCallback(node, value.get<std::string>(), err);
            if (!callback) LogError(source + ": node '" + node.Name() + "': " + err);
            node.bindings[EventIndex(key)] = std::move(callback);
        }
    if (auto it = j.find("children"); it != j.end())
        for (size_t i = 0; i < it->size() && i < node.Children().size(); ++i)
            BindEvents((*it)[i], *node.Children()[i], source);
}

}  // namespace

Template::~Template() = default;

std::shared_ptr<Template> Template::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return nullptr;
    json parsed = json::parse(in, nullptr, false);
    if (parsed.is_discarded()) {
        LogError(file.string() + ": not valid JSON");
        return nullptr;
    }
    return FromJson(parsed, file.string());
}

std::shared_ptr<Template> Template::FromJson(const json& j, std::string source) {
    std::string error;
    if (!Validate(j, error)) {
        LogError(source + ": " + error);
        return nullptr;
    }
    auto t = std::shared_ptr<Template>(new Template());
    t->m_json = std::make_unique<json>(j);
    t->m_source = std::move(source);
    return t;
}

Node* Template::Instantiate(Node& parent) const {
    std::vector<Pending> pending;
    auto root = Build(*m_json, pending);
    Node* raw = root.get();
    parent.AddChild(root);
    for (auto& p : pending) {
        std::string error;
        JsonReader reader(*p.fields, *raw, p.component->GetNode(), error);
        p.component->Fields(reader);
        if (!error.empty()) LogError(m_source + ": " + error);
    }
    BindEvents(*m_json, *raw, m_source);
    for (auto& p : pending) {
        if (!p.component->Alive()) continue;
        try {
            p.component->Awake();
        } catch (const std::exception& e) {
            LogError(m_source + ": " + e.what());
        }
    }
    return raw->Destroyed() ? nullptr : raw;
}

}  // namespace platform
