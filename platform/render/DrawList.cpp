#include "platform/render/DrawList.h"

namespace platform {

bool DrawList::Command::operator==(const Command& o) const {
    return kind == o.kind && textureId == o.textureId && textureVersion == o.textureVersion &&
           textureWidth == o.textureWidth && textureHeight == o.textureHeight && filter == o.filter &&
           src == o.src && dst == o.dst && color == o.color && pixelsPerUnit == o.pixelsPerUnit;
}

void DrawList::DrawTexture(const Texture& texture, const Rect& src, const Rect& dst, Color tint) {
    Command c;
    c.kind = Command::Kind::Texture;
    c.texture = &texture;
    c.textureId = texture.Id();
    c.textureVersion = texture.Version();
    c.textureWidth = texture.Width();
    c.textureHeight = texture.Height();
    c.filter = texture.GetFilter();
    c.src = src;
    c.dst = dst;
    c.color = tint;
    m_commands.push_back(c);
}

void DrawList::FillRect(const Rect& dst, Color color) {
    Command c;
    c.kind = Command::Kind::Fill;
    c.dst = dst;
    c.color = color;
    m_commands.push_back(c);
}

void DrawList::ClearAll(Color color) {
    Command c;
    c.kind = Command::Kind::ClearAll;
    c.color = color;
    m_commands.push_back(c);
}

void DrawList::BeginCamera(const Rect& viewport, float pixelsPerUnit, Color clear) {
    Command c;
    c.kind = Command::Kind::Camera;
    c.dst = viewport;
    c.pixelsPerUnit = pixelsPerUnit;
    c.color = clear;
    m_commands.push_back(c);
    m_pixelsPerUnit = pixelsPerUnit;
}

void DrawList::PushClip(const Rect& world) {
    Command c;
    c.kind = Command::Kind::PushClip;
    c.dst = world;
    m_commands.push_back(c);
}

void DrawList::PopClip() {
    Command c;
    c.kind = Command::Kind::PopClip;
    m_commands.push_back(c);
}

void DrawList::Replay(Renderer& target) const {
    for (const Command& c : m_commands) {
        switch (c.kind) {
            case Command::Kind::Texture:
                target.DrawTexture(*c.texture, c.src, c.dst, c.color);
                break;
            case Command::Kind::Fill:
                target.FillRect(c.dst, c.color);
                break;
            case Command::Kind::ClearAll:
                target.ClearAll(c.color);
                break;
            case Command::Kind::Camera:
                target.BeginCamera(c.dst, c.pixelsPerUnit, c.color);
                break;
            case Command::Kind::PushClip:
                target.PushClip(c.dst);
                break;
            case Command::Kind::PopClip:
                target.PopClip();
                break;
        }
    }
}

void DrawList::Clear() {
    m_commands.clear();
}

}  // namespace platform
