/*
 * Checks that two frames in a row give equal draw lists when nothing visible changed, and
 * different ones when something did. Each case builds a new stage with its own engine, takes one
 * frame as the reference, applies a single change and takes a second frame to compare. Two cases
 * change nothing visible, so a comparison that always reported a change would fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageView.h"

namespace platform {
namespace {

// A camera, a panel holding a picture, and a picture that is not shown.
struct Stage {
    Stage() {
        // Set through a static call rather than on the engine, so each stage sets it again instead
        // of starting from whatever an earlier case left.
        Screen::SetSize(360, 640);
        camera = Add(engine.GetScene().Root(), "Camera").AddComponent<Camera>();
        panel = &Add(engine.GetScene().Root(), "Panel");
        picture = &Add(*panel, "Picture");
        picture->size = {100, 80};
        image = picture->AddComponent<ImageView>();
        image->SetTexture(texture);
        hidden = &Add(*panel, "Hidden");
        hidden->size = {50, 50};
        hidden->AddComponent<ImageView>()->SetTexture(texture);
        hidden->SetActive(false);
    }
    static Node& Add(Node& parent, const std::string& name) {
        auto node = Node::Create(name);
        // Taken before the move, which may leave `node` empty.
        Node& raw = *node;
        parent.AddChild(std::move(node));
        return raw;
    }
    // What a window would draw after one more frame.
    DrawList Frame() {
        DrawList list;
        engine.Frame(1.0 / 60);
        engine.Draw(list);
        return list;
    }

    Engine engine;
    std::shared_ptr<Texture> texture = std::make_shared<Texture>(4, 4);
    Camera* camera;
    Node *panel, *picture, *hidden;
    ImageView* image;
};

TEST(Redraw, AFrameIsDrawnOnlyWhenWhatItShowsChanged) {
    struct Case {
        const char* what;
        std::function<void(Stage&)> change;
        bool redraw;
    };
    // A new 4 x 4 texture counts as a change although its size is the same, and so does Apply() on
    // the old one with no pixel set here.
    const Case cases[] = {
        {"nothing", [](Stage&) {}, false},
        {"a node that is not shown moves", [](Stage& s) { s.hidden->localPosition.x += 10; }, false},
        {"the texture's pixels are applied", [](Stage& s) { s.texture->Apply(); }, true},
        {"an equal texture takes its place",
         [](Stage& s) { s.image->SetTexture(std::make_shared<Texture>(4, 4)); }, true},
        {"the picture moves by a unit", [](Stage& s) { s.picture->localPosition.x += 1; }, true},
        {"the picture grows", [](Stage& s) { s.picture->localScale.y = 1.5f; }, true},
        {"the picture's tint", [](Stage& s) { s.image->color.g = 0.5f; }, true},
        {"the picture is hidden", [](Stage& s) { s.picture->SetActive(false); }, true},
        {"the hidden node is shown", [](Stage& s) { s.hidden->SetActive(true); }, true},
        {"the panel fades", [](Stage& s) { OpacityOf(*s.panel).alpha = 0.5f; }, true},
        {"the camera's clear colour", [](Stage& s) { s.camera->clearColor = Color::Black(); }, true},
        {"the screen is resized", [](Stage&) { Screen::SetSize(400, 640); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        const DrawList shown = stage.Frame();
        // Two empty lists would compare equal and let the no-change cases pass without anything
        // drawn.
        ASSERT_FALSE(shown.Empty());
        c.change(stage);
        EXPECT_EQ(!(stage.Frame() == shown), c.redraw);
    }
}

}  // namespace
}  // namespace platform
