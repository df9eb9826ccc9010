#include "platform/render/DrawList.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

// One frame's worth of drawing, with one thing that can be made different.
struct Frame {
    const Texture* texture;
    Rect src{0, 0, 4, 4}, dst{-50, -40, 100, 80}, clip{-100, -100, 200, 200}, fill{0, 0, 10, 10};
    Color tint = Color::White(), fillColor{1, 0, 0, 1}, clear = Color::Black();
    Rect viewport{0, 0, 360, 640};
    float ppu = 0.5f;

    void Draw(Renderer& r) const {
        r.ClearAll(clear);
        r.BeginCamera(viewport, ppu, Color::White());
        r.PushClip(clip);
        r.DrawTexture(*texture, src, dst, tint);
        r.PopClip();
        r.FillRect(fill, fillColor);
    }
    DrawList Record() const {
        DrawList list;
        Draw(list);
        return list;
    }
};

TEST(DrawList, AFrameDrawnAgainAlikeIsEqualAndAnyDifferenceIsNot) {
    Texture texture(4, 4), other(4, 4);
    const DrawList base = Frame{&texture}.Record();
    EXPECT_EQ(Frame{&texture}.Record(), base);

    struct Case {
        const char* what;
        std::function<void(Frame&)> change;
    };
    const Case cases[] = {
        {"another texture of the same size", [&](Frame& f) { f.texture = &other; }},
        {"the source rectangle", [](Frame& f) { f.src.x = 1; }},
        {"the destination moved a little", [](Frame& f) { f.dst.y += 0.01f; }},
        {"the tint", [](Frame& f) { f.tint.a = 0.5f; }},
        {"the clip", [](Frame& f) { f.clip.w = 150; }},
        {"the fill rectangle", [](Frame& f) { f.fill.h = 11; }},
        {"the fill colour", [](Frame& f) { f.fillColor.g = 1; }},
        {"the clear colour", [](Frame& f) { f.clear = Color::White(); }},
        {"the viewport", [](Frame& f) { f.viewport.w = 361; }},
        {"the camera's scale", [](Frame& f) { f.ppu = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frame{&texture};
        c.change(frame);
        EXPECT_FALSE(frame.Record() == base);
    }
}

TEST(DrawList, ATextureSeenAgainCountsOnlyWithTheSameContentState) {
    Texture texture(4, 4);
    const DrawList base = Frame{&texture}.Record();
    texture.Apply();
    EXPECT_FALSE(Frame{&texture}.Record() == base);

    const DrawList applied = Frame{&texture}.Record();
    texture.SetFilter(Texture::Filter::Point);
    EXPECT_FALSE(Frame{&texture}.Record() == applied);

    const DrawList point = Frame{&texture}.Record();
    texture.Resize(4, 5);
    EXPECT_FALSE(Frame{&texture}.Record() == point);
}

TEST(DrawList, AMissingCommandOrAnExtraOneMakesItDiffer) {
    Texture texture(4, 4);
    Frame frame{&texture};
    DrawList base = frame.Record();
    DrawList longer = frame.Record();
    longer.FillRect(frame.fill, frame.fillColor);
    EXPECT_FALSE(longer == base);
    base.Clear();
    EXPECT_TRUE(base.Empty());
    EXPECT_FALSE(base == frame.Record());
}

TEST(DrawList, ReplayDrawsTheSameCommandsInOrder) {
    Texture texture(4, 4);
    const DrawList recorded = Frame{&texture}.Record();
    DrawList replayed;
    recorded.Replay(replayed);
    EXPECT_EQ(replayed, recorded);
}

TEST(DrawList, ScaleIsTheLastCameraBegun) {
    DrawList list;
    list.BeginCamera({0, 0, 100, 100}, 0.25f, Color::Black());
    EXPECT_EQ(list.PixelsPerUnit(), 0.25f);
    list.BeginCamera({0, 0, 100, 100}, 2, Color::Black());
    EXPECT_EQ(list.PixelsPerUnit(), 2);
}

}  // namespace
}  // namespace platform
