#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/ui/Sprite.h"

namespace platform {

// The visitor through which a component declares its template fields once:
//   void Fields(FieldBinder& f) override { f.Node("goUIForm", goUIForm); f.Ref("master_slider",
//   master_slider); }
// The template loader uses it to set fields from JSON, and to check that a template names no unknown field.
class FieldBinder {
public:
    virtual ~FieldBinder() = default;

    virtual void Float(const char* name, float& value) = 0;
    virtual void Int(const char* name, int& value) = 0;
    virtual void Bool(const char* name, bool& value) = 0;
    virtual void String(const char* name, std::string& value) = 0;
    virtual void Color(const char* name, platform::Color& value) = 0;
    virtual void ColorArray(const char* name, std::vector<platform::Color>& value) = 0;
    virtual void Vec2(const char* name, platform::Vec2& value) = 0;
    virtual void Node(const char* name, NodeRef& value) = 0;
    virtual void NodeArray(const char* name, std::vector<NodeRef>& value) = 0;
    virtual void Sprite(const char* name, platform::Sprite& value) = 0;
    virtual void SpriteArray(const char* name, std::vector<platform::Sprite>& value) = 0;
    virtual void Texture(const char* name, std::shared_ptr<platform::Texture>& value) = 0;
    virtual void TextureArray(const char* name, std::vector<std::shared_ptr<platform::Texture>>& value) = 0;
    // A method binding written "Type.Method", resolved to the nearest such component at or above the node.
    virtual void Callback(const char* name, std::function<void()>& value) = 0;

    template <class T>
    void Ref(const char* name, platform::Ref<T>& value) {
        ComponentRef(name, [&value](Component* c) {
            T* t = dynamic_cast<T*>(c);
            if (t) value = platform::Ref<T>(t);
            return t != nullptr;
        });
    }
    template <class T>
    void RefArray(const char* name, std::vector<platform::Ref<T>>& value) {
        ComponentRefArray(
            name, [&value](size_t count) { value.assign(count, {}); },
            [&value](size_t i, Component* c) {
                T* t = dynamic_cast<T*>(c);
                if (t) value[i] = platform::Ref<T>(t);
                return t != nullptr;
            });
    }

protected:
    // `assign` stores the component if it has the wanted type and says whether it had.
    virtual void ComponentRef(const char* name, const std::function<bool(Component*)>& assign) = 0;
    virtual void ComponentRefArray(const char* name, const std::function<void(size_t)>& resize,
                                   const std::function<bool(size_t, Component*)>& assign) = 0;
};

}  // namespace platform
