#include "common/CpCameraResolution.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Camera.h"

using namespace platform;

namespace {

struct ScreenCase {
    int width, height;
    Rect expected;
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }
};

// The camera starts from a viewport whose untouched pair of values is not the default, so a fit that
// rewrote all four would show.
constexpr Rect kStart{0.01f, 0.02f, 0.97f, 0.96f};

class CpCameraResolutionTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void TearDown() override { Screen::SetSize(720, 1280); }

    Camera& MakeCamera() {
        auto node = Node::Create("Main Camera");
        m_engine.GetScene().Root().AddChild(node);
        Camera* camera = node->AddComponent<Camera>();
        camera->viewport = kStart;
        node->AddComponent<CpCameraResolution>();
        return *camera;
    }

    Engine m_engine;
};

TEST_P(CpCameraResolutionTest, FitsA9By16AreaCentredOnTheScreenAtTheFirstFrame) {
    const ScreenCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    Camera& camera = MakeCamera();
    EXPECT_EQ(camera.viewport, kStart) << "nothing before the first frame";
    m_engine.Frame();
    EXPECT_NEAR(camera.viewport.x, c.expected.x, 5e-4);
    EXPECT_NEAR(camera.viewport.y, c.expected.y, 5e-4);
    EXPECT_NEAR(camera.viewport.w, c.expected.w, 5e-4);
    EXPECT_NEAR(camera.viewport.h, c.expected.h, 5e-4);

    // Computed once: a later change of the screen leaves it.
    Rect fitted = camera.viewport;
    Screen::SetSize(c.height, c.width);
    m_engine.Frame();
    EXPECT_EQ(camera.viewport, fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CpCameraResolutionTest,
    ::testing::Values(ScreenCase{1080, 1920, {0, kStart.y, 1, kStart.h}},  // exactly 9:16: no bars
                      ScreenCase{720, 1280, {0, kStart.y, 1, kStart.h}},   //
                      ScreenCase{
                          1080, 2400, {kStart.x, 0.1f, kStart.w, 0.8f}},  // taller: bars top and bottom
                      ScreenCase{1536, 2048, {0.125f, kStart.y, 0.75f, kStart.h}},    // 3:4 tablet
                      ScreenCase{1920, 1080, {0.3418f, kStart.y, 0.3164f, kStart.h}}  // landscape strip
                      ));

// Records what a frame's drawing asks of the renderer, in order.
struct RecordingRenderer : Renderer {
    std::vector<std::string> calls;
    Color cleared;
    void DrawTexture(const Texture&, const Rect&, const Rect&, Color) override { calls.push_back("texture"); }
    void FillRect(const Rect&, Color) override { calls.push_back("fill"); }
    void ClearAll(Color color) override {
        calls.push_back("clear");
        cleared = color;
    }
    void BeginCamera(const Rect&, float, Color) override { calls.push_back("camera"); }
    void PushClip(const Rect&) override {}
    void PopClip() override {}
    float PixelsPerUnit() const override { return 1; }
};

TEST(CpCameraResolutionBarsTest, WholeTargetIsClearedBlackBeforeTheCameraDraws) {
    Engine engine;
    auto node = Node::Create("Main Camera");
    engine.GetScene().Root().AddChild(node);
    node->AddComponent<Camera>();
    node->AddComponent<CpCameraResolution>();
    engine.Frame();
    for (int frame = 0; frame < 2; ++frame) {
        RecordingRenderer renderer;
        engine.Draw(renderer);
        ASSERT_GE(renderer.calls.size(), 2u);
        EXPECT_EQ(renderer.calls[0], "clear") << "every frame";
        EXPECT_EQ(renderer.calls[1], "camera");
        EXPECT_EQ(renderer.cleared, Color::Black());
    }
}

}  // namespace
