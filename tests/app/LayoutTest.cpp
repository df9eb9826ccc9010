#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/Lobby.h"
#include "coloring/stage/CCStage.h"
#include "common/MsgBox.h"
#include "platform/backend/Backend.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "tests/support/AppFixture.h"

using namespace platform;

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
Rect Grown(Rect r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// A rectangle given in an art file's pixels (x right, y down from the top-left corner) in the world space
// of the node that shows the whole art file.
Rect FromArt(const Node& shownOn, Vec2 artSize, float left, float top, float right, float bottom) {
    Rect r = shownOn.WorldRect();
    float sx = r.w / artSize.x, sy = r.h / artSize.y;
    return {r.x + left * sx, r.y + r.h - bottom * sy, (right - left) * sx, (bottom - top) * sy};
}

// Where a one-line, centred label's text is drawn at the design size: its rasterised size, centred in
// the label's rectangle.
Rect TextRect(const TextLabel& label) {
    Rect box = label.GetNode().WorldRect();
    TextStyle style;
    style.font = label.font;
    style.pixelSize = label.fontSize;
    style.align = TextAlign::Center;
    auto texture = TextRasterizer::Current()->Render(style, label.text);
    if (!texture) return {box.x + box.w / 2, box.y + box.h / 2, 0, 0};
    float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    return {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
}

class LayoutTest : public AppFixture {
protected:
    static void SetUpTestSuite() { s_backend = Backend::Create({.headless = true}); }
    static void TearDownTestSuite() { s_backend.reset(); }

    void SetUp() override {
        ASSERT_NE(s_backend, nullptr);
        AppFixture::SetUp();
        MsgBox::ResetClassState();
        StartApp();
        RunUntil(Now() + 1);
        ASSERT_NE(TextRasterizer::Current(), nullptr);
    }

    static std::unique_ptr<Backend> s_backend;
};

std::unique_ptr<Backend> LayoutTest::s_backend;

// The unlock box's title sits in the box's header band between its first star (drawn in msgbox_card at
// (70, 58), 1.2 times a star of radius 11) and the close button, with room to spare on both sides.
TEST_F(LayoutTest, UnlockBoxTitleKeepsClearOfTheCloseButtonAndTheStar) {
    CCStage::cmdEnterStage(12, 0, "", nullptr);
    RunUntil(Now() + 0.5);
    ASSERT_TRUE(MsgBox::m_This);
    Node& form = *MsgBox::m_This->goUIForm;
    ASSERT_FLOAT_EQ(form.localScale.x, 1);
    Node* title = form.Find("Title");
    Node* close = form.Find("Close");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(close, nullptr);
    auto* label = title->GetComponent<TextLabel>();
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->text, "동영상을 보면 그림이 열려요!");

    const float star = 11 * 1.2f;
    const Rect starRect = FromArt(form, {640, 840}, 70 - star, 58 - star, 70 + star, 58 + star);
    const Rect closeRect = close->WorldRect();
    const Rect labelRect = title->WorldRect();
    const Rect textRect = TextRect(*label);
    constexpr float kGap = 8;

    EXPECT_TRUE(Inside(textRect, labelRect)) << "text " << textRect.w << " wide in " << labelRect.w;
    EXPECT_FALSE(Overlap(Grown(labelRect, kGap), closeRect));
    EXPECT_FALSE(Overlap(Grown(labelRect, kGap), starRect));
    EXPECT_FALSE(Overlap(Grown(textRect, kGap), starRect));
    EXPECT_GE(label->fontSize, 28) << "the title must stay large enough to read";
}

// The sun in menu_bg: a face of radius 70 centred at (596, 150). The settings button leaves it in view.
TEST_F(LayoutTest, MainMenuSettingsButtonLeavesTheSunsFaceInView) {
    ASSERT_TRUE(Lobby::m_This);
    ASSERT_TRUE(Lobby::m_This->m_goBottom);
    Node* gear = Lobby::m_This->GetNode().Find("Option");
    ASSERT_NE(gear, nullptr);
    const Rect face = FromArt(*Lobby::m_This->m_goBottom, {720, 1280}, 526, 80, 666, 220);
    const Rect gearRect = gear->WorldRect();
    EXPECT_FALSE(Overlap(gearRect, face));

    // Still on screen and clear of the menu's other buttons.
    EXPECT_TRUE(Inside(gearRect, Lobby::m_This->m_goBottom->WorldRect()));
    for (const char* other : {"SoundIcon", "Play", "AdArea"}) {
        Node* node = Lobby::m_This->GetNode().Find(other);
        ASSERT_NE(node, nullptr) << other;
        EXPECT_FALSE(Overlap(gearRect, node->WorldRect())) << other;
    }
}

}  // namespace
