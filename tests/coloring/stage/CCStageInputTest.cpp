// The colouring stage: pinch, wheel and pan, taps and stickers.

#include "tests/coloring/stage/CCStageFixture.h"

namespace stagetest {
namespace {

// --- Gestures -----------------------------------------------------------------------------------------

class GestureTest : public CCStageTest {
protected:
    void SetUp() override {
        CCStageTest::SetUp();
        Enter(0);
    }
    Node& Movable() { return *Stage().m_goCanvas; }
    float Scale() { return Movable().localScale.x; }
    void SetScale(float s) { Movable().localScale = Vec3::Uniform(s); }
    // Touches at screen positions with their movement of this frame.
    void Touches(std::vector<std::pair<Vec2, Vec2>> touches) {
        InputState& in = m_app->GetEngine().Input();
        in.touches.clear();
        int id = 1;
        for (auto [position, delta] : touches) in.touches.push_back({id++, position, delta});
    }
};

TEST_F(GestureTest, PinchChangesTheScaleByTheDistanceWithinOneToFifteen) {
    struct Case {
        float from;
        float spread;  // change of the distance between the fingers, in pixels
        float to;
    };
    for (const Case& c : {Case{1, 100, 1.5f}, Case{2, -100, 1.5f}, Case{15, 40, 15}, Case{1, -40, 1},
                          Case{14.9f, 100, 15}, Case{1.2f, -100, 1}, Case{3, 0, 3}}) {
        SCOPED_TRACE(testing::Message() << c.from << " spread " << c.spread);
        SetScale(c.from);
        Touches({{{300 - c.spread / 2, 600}, {-c.spread / 2, 0}},
                 {{420 + c.spread / 2, 600}, {c.spread / 2, 0}}});
        Stage().etDrag();
        EXPECT_FLOAT_EQ(Scale(), c.to);
        EXPECT_EQ(Movable().localScale, Vec3::Uniform(Scale()));
    }
    // Both fingers move the same way: the distance stays, the scale is untouched to the last bit.
    SetScale(2.345678f);
    Touches({{{310, 620}, {10, 20}}, {{430, 620}, {10, 20}}});
    Stage().etDrag();
    EXPECT_EQ(Scale(), 2.345678f);
}

TEST_F(GestureTest, DragKeepsTheGrabPointUnderTouchZeroAndThreeTouchesDoNotZoom) {
    Touches({{{360, 700}, {}}});
    Stage().etBeginDrag();
    Vec2 grab = Stage().offset;
    SetScale(3);
    Touches({{{420, 760}, {60, 60}}, {{100, 100}, {0, 0}}, {{600, 200}, {-80, 0}}});
    Stage().etDrag();
    EXPECT_EQ(Scale(), 3) << "three touches";
    Vec2 l = ScreenToLocal(Root(), {420, 760});
    EXPECT_FLOAT_EQ(Movable().localPosition.x, l.x - 3 * grab.x);
    EXPECT_FLOAT_EQ(Movable().localPosition.y, l.y - 3 * grab.y);
    EXPECT_EQ(Movable().localPosition.z, 0);
    // The grabbed drawing point is where the finger is.
    Vec2 under = ScreenToLocal(Movable(), {420, 760});
    EXPECT_NEAR(under.x, grab.x, 1e-3);
    EXPECT_NEAR(under.y, grab.y, 1e-3);
}

TEST_F(GestureTest, PanFiguresAtScaleTwo) {
    Vec2 at = ScreenOf(Root(), {300, 0});
    for (auto [grab, x] : {std::pair{Vec2{50, 0}, 200.0f}, {Vec2{0, 0}, 300.0f}}) {
        SetScale(2);
        Stage().offset = grab;
        m_app->GetEngine().Input().mouseButton = true;
        m_app->GetEngine().Input().mousePosition = at;
        Stage().etDrag();
        EXPECT_NEAR(Movable().localPosition.x, x, 1e-3);
        EXPECT_NEAR(Movable().localPosition.y, 0, 1e-3);
        EXPECT_EQ(Movable().localPosition.z, 0);
    }
}

TEST_F(GestureTest, PinchMovesThroughThePanStepWhileTheWheelZoomsAboutThePivot) {
    Movable().localPosition = {20, -30, 0};
    Stage().offset = {10, 5};
    Touches({{{250, 600}, {-50, 0}}, {{450, 600}, {50, 0}}});
    Stage().etDrag();
    EXPECT_FLOAT_EQ(Scale(), 1.5f);
    Vec2 l = ScreenToLocal(Root(), {250, 600});
    EXPECT_FLOAT_EQ(Movable().localPosition.x, l.x - 1.5f * 10);
    EXPECT_FLOAT_EQ(Movable().localPosition.y, l.y - 1.5f * 5);

    Vec3 before = Movable().localPosition;
    m_app->GetEngine().Input().touches.clear();
    for (auto [from, wheel, to] : {std::tuple{1.0f, 1.0f, 1.2f},
                                   {2.0f, -1.0f, 1.8f},
                                   {14.9f, 1.0f, 15.0f},
                                   {1.1f, -1.0f, 1.0f},
                                   {5.0f, 3.0f, 5.6f}}) {
        SetScale(from);
        m_app->GetEngine().Input().wheel = wheel;
        Stage().etScroll();
        EXPECT_FLOAT_EQ(Scale(), to) << from << " wheel " << wheel;
        EXPECT_EQ(Movable().localPosition, before);
    }
}

TEST_F(GestureTest, WithoutATouchOrTheMouseButtonNothingChanges) {
    Stage().offset = {7, 8};
    SetScale(2);
    Movable().localPosition = {1, 2, 0};
    m_app->GetEngine().Input().mousePosition = {100, 100};
    Stage().etBeginDrag();
    Stage().etDrag();
    EXPECT_EQ(Stage().offset, (Vec2{7, 8}));
    EXPECT_EQ(Movable().localPosition, (Vec3{1, 2, 0}));
    EXPECT_EQ(Scale(), 2);
}

TEST_F(GestureTest, RealTwoFingerSpreadZoomsOncePerFingersDragEvent) {
    Vec2 a = ScreenOf(Root(), {-60, 0}), b = ScreenOf(Root(), {60, 0});
    Queue(PointerInput::Kind::Down, a, 1);
    Queue(PointerInput::Kind::Down, b, 2);
    m_app->Step();
    // Each finger moves 30 pixels outwards: the distance grows by 60 and each finger's drag applies 0.3.
    Queue(PointerInput::Kind::Move, a - Vec2{30, 0}, 1);
    Queue(PointerInput::Kind::Move, b + Vec2{30, 0}, 2);
    m_app->Step();
    EXPECT_NEAR(Scale(), 1.6f, 1e-5);
    Vec2 under = ScreenToLocal(Movable(), a - Vec2{30, 0});
    // The drag began with the finger already moved, at scale 1 with no pan, where root and canvas agree.
    Vec2 grabbed = ScreenToLocal(Root(), a - Vec2{30, 0});
    EXPECT_NEAR(under.x, grabbed.x, 1e-2) << "the point under the first finger stays under it";
    EXPECT_NEAR(under.y, grabbed.y, 1e-2);
    Queue(PointerInput::Kind::Up, a - Vec2{30, 0}, 1);
    Queue(PointerInput::Kind::Up, b + Vec2{30, 0}, 2);
    m_app->Step();
    EXPECT_TRUE(m_app->GetEngine().Input().touches.empty());
}

TEST_F(GestureTest, RealWheelOverTheDrawingZooms) {
    m_app->GetEngine().Events().Queue({PointerInput::Kind::Wheel, 0, ScreenOf(Root(), {0, 0}), 2});
    m_app->Step();
    EXPECT_FLOAT_EQ(Scale(), 1.4f);
}

// --- Taps ---------------------------------------------------------------------------------------------

// A screen coordinate near `estimate` whose local coordinate in `node` (axis 0: x, 1: y) is exactly
// `target` after the conversion's rounding, so that a border case lands on the border itself.
std::optional<float> ExactScreen(const Node& node, int axis, float target, Vec2 estimate) {
    for (float direction : {1.0f, -1.0f}) {
        Vec2 screen = estimate;
        float& v = axis == 0 ? screen.x : screen.y;
        for (int k = 0; k < 64; ++k, v = std::nextafter(v, direction * 1e9f)) {
            Vec2 local = ScreenToLocal(node, screen);
            if ((axis == 0 ? local.x : local.y) == target) return v;
        }
    }
    return std::nullopt;
}

class TapTest : public CCStageTest {
protected:
    void SetUp() override {
        CCStageTest::SetUp();
        Enter(0);
        // The tap rules are in the root's own units, whatever its place on screen; at scale 1 and centred,
        // the screen-to-root conversion is exact, so border cases are hit to the last bit.
        Root().localScale = Vec3::One();
        Root().localPosition = {0, 0, 0};
        CCStage::cmdSelectColor(1, 0, "", nullptr);  // red, which no pixel of the white canvas has
        m_sounds = TapSounds();
    }
    Color Red() { return {1, 0, 0, 1}; }
    int NewSounds() { return TapSounds() - m_sounds; }
    // A press and a release on one row of the screen whose local x in the canvas root are exactly `distance`
    // apart.
    std::pair<Vec2, Vec2> ExactlyApart(float distance) {
        Vec2 press = ScreenOf(Root(), {100, 100});
        for (int k = 0; k < 256; ++k, press.x = std::nextafter(press.x, 1e9f)) {
            float p = ScreenToLocal(Root(), press).x;
            if (p + distance - p != distance) continue;
            if (auto x = ExactScreen(Root(), 0, p + distance, ScreenOf(Root(), {p + distance, 100})))
                return {press, {*x, press.y}};
        }
        ADD_FAILURE() << "no two screen points exactly " << distance << " apart";
        return {press, press};
    }
    // Zooms the drawing a little and pans it so that `target`, a local position in `node` (a node inside the
    // drawing), lies well inside the root, until some screen point has exactly that local position; gives
    // that point. The conversion rounds, so a border is otherwise missed by a few millionths.
    std::optional<Vec2> ExactPoint(const Node& node, Vec2 target) {
        Node& movable = *Stage().m_goCanvas;
        // First a pan that puts `target` on world (90, 300): screen pixels (450, 940) convert without
        // rounding.
        movable.localScale = Vec3::One();
        movable.localPosition = {90 - target.x, 300 - target.y, 0};
        if (ScreenToLocal(node, {450, 940}) == target) return Vec2{450, 940};
        for (int k = 0; k < 64; ++k) {
            float s = 1 + k * 0.0137f;
            movable.localScale = Vec3::Uniform(s);
            movable.localPosition = {target.x * (0.8f - s), target.y * (0.8f - s), 0};
            Vec2 estimate = ScreenOf(node, target);
            auto x = ExactScreen(node, 0, target.x, estimate);
            auto y = ExactScreen(node, 1, target.y, estimate);
            if (x && y) return Vec2{*x, *y};
        }
        return std::nullopt;
    }
    int m_sounds = 0;
};

TEST_F(TapTest, ReleaseTenUnitsAwayIsATapAndTenAndAHalfIsNot) {
    auto [press, release] = ExactlyApart(10);
    ASSERT_EQ(ScreenToLocal(Root(), release).x - ScreenToLocal(Root(), press).x, 10.0f);
    Press(press);
    Release(release);
    Vec2 t = Stage().TextureCoordinates(release);
    EXPECT_EQ(Canvas().GetPixel(int(t.x), int(t.y)), Red());
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(NewSounds(), 1);
    EXPECT_LT(CCStage::pickpos.SqrLength(), 1e-10f) << "a completed tap clears the pending tap";

    Stage().PaintBucket(int(t.x), int(t.y));  // the same region, now green
    CCStage::cmdSelectColor(4, 0, "", nullptr);
    Stage().PaintBucket(int(t.x), int(t.y));
    Vec2 far = ScreenOf(Root(), ScreenToLocal(Root(), press) + Vec2{10.5f, 0});
    Press(press);
    Vec2 pending = CCStage::pickpos;
    Release(far);
    EXPECT_EQ(Canvas().GetPixel(int(t.x), int(t.y)), AsStored({0.07f, 1, 0, 1}));
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(NewSounds(), 1);
    EXPECT_EQ(CCStage::pickpos, pending) << "the pending tap stays";
    // The next press starts afresh: a tap at the far point itself.
    TapAt(far);
    EXPECT_EQ(Effects(), 2);
}

TEST_F(TapTest, PressOffTheDrawingOrReleaseOffItTapsNothing) {
    // The drawing moved right: the root's left part shows no drawing (tx < 0 there).
    Stage().m_goCanvas->localPosition = {400, 0, 0};
    Vec2 off = ScreenOf(Root(), {35, 0}), on = ScreenOf(Root(), {42, 0});
    ASSERT_LT(Stage().TextureCoordinates(off).x, 0);
    ASSERT_GE(Stage().TextureCoordinates(on).x, 0);
    std::vector<uint8_t> before(Canvas().Bytes().begin(), Canvas().Bytes().end());

    Press(off);
    EXPECT_EQ(CCStage::pickpos, (Vec2{0, 0}));
    Release(on);
    Press(on);
    Vec2 pending = CCStage::pickpos;
    EXPECT_NE(pending, (Vec2{0, 0}));
    Release(off);
    EXPECT_EQ(CCStage::pickpos, pending);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Canvas().Bytes().begin()));
    EXPECT_EQ(Effects(), 0);
    EXPECT_EQ(NewSounds(), 0);
}

TEST_F(TapTest, EndOfADragClearsThePendingTap) {
    Vec2 at = ScreenOf(Root(), {30, 40});
    Press(at);
    EXPECT_NE(CCStage::pickpos, (Vec2{0, 0}));
    Stage().etEndDrag();
    EXPECT_EQ(CCStage::pickpos, (Vec2{0, 0}));
    Release(at);
    EXPECT_EQ(Effects(), 0);

    // A drag that comes back: the platform reports the release before the end of the drag, so the release
    // decides by distance and it is a tap.
    Press(at);
    Queue(PointerInput::Kind::Move, at + Vec2{30, 0});
    m_app->Step();
    Queue(PointerInput::Kind::Move, at);
    m_app->Step();
    Release(at);
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(CCStage::pickpos, (Vec2{0, 0}));
}

TEST_F(TapTest, ReleaseOnTheRightEdgeFillsNothingButShowsTheEffect) {
    std::vector<uint8_t> before(Canvas().Bytes().begin(), Canvas().Bytes().end());
    auto at = ExactPoint(Stage().m_utDraw->GetNode(), {W / 2.0f, 20});
    ASSERT_TRUE(at);
    ASSERT_EQ(Stage().TextureCoordinates(*at).x, float(W));
    TapAt(*at);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Canvas().Bytes().begin()));
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(NewSounds(), 1);
}

TEST_F(TapTest, AFillStoppedByTheQueueGuardChangesNothingAndTheStageGoesOn) {
    // A 4 x 3 page whose left column is a line. From the middle of the open 3 x 3 the step-by-step fill's
    // queue outgrows the 12 pixels and the guard stops it; from a corner of the same region it finishes.
    auto line = std::make_shared<Texture>(4, 3);
    for (int y = 0; y < 3; ++y) line->SetPixel(0, y, {0, 0, 0, 1});
    auto canvas = std::make_shared<Texture>(4, 3);
    canvas->Fill(kWhite);
    CCStage::m_texLine = line;
    CCStage::m_texDraw = canvas;
    CCStage::m_nTextureWidth = 4;
    CCStage::m_nTextureHeight = 3;
    auto pixel = [&](int x, int y) { return ScreenOf(Stage().m_utDraw->GetNode(), {x - 1.5f, y - 1.0f}); };
    {
        ScopedLogCapture log;
        TapAt(pixel(2, 1));
        EXPECT_TRUE(log.Contains("Queue size: 13")) << "the guard's error is reported";
    }
    for (int y = 0; y < 3; ++y)
        for (int x = 1; x < 4; ++x) EXPECT_EQ(canvas->GetPixel(x, y), kWhite) << x << "," << y;
    EXPECT_EQ(Effects(), 0);
    EXPECT_EQ(NewSounds(), 0);

    m_app->RunFor(0.5);
    ASSERT_TRUE(CCStage::m_This);
    TapAt(pixel(1, 0));
    for (int y = 0; y < 3; ++y)
        for (int x = 1; x < 4; ++x) EXPECT_EQ(canvas->GetPixel(x, y), Red()) << x << "," << y;
    EXPECT_EQ(canvas->GetPixel(0, 1), kWhite);
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(NewSounds(), 1);
    EXPECT_EQ(CCStage::pickpos, (Vec2{0, 0}));
    CCStage::m_nTextureWidth = W;
    CCStage::m_nTextureHeight = H;
}

// --- Stickers -------------------------------------------------------------------------------------------

struct BorderCase {
    const char* name;
    int axis;
    float local;  // the sticker's centre on that axis, in the sticker layer
    bool placed;
};

class StickerBorderTest : public TapTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(StickerBorderTest, StickerMustLieWhollyOnTheDrawing) {
    const BorderCase& c = GetParam();
    GiveStickers(4);
    CCStage::cmdSelectColor(CCStage::TOOL_STICKER, 0, "", nullptr);
    CCStage::cmdSelectSubColor(3, 0, "", nullptr);
    Node& layer = *Stage().m_goSticker;
    auto exact = ExactPoint(layer, c.axis == 0 ? Vec2{c.local, 20} : Vec2{30, c.local});
    ASSERT_TRUE(exact) << "no screen point lands on the border exactly";
    Vec2 at = *exact;
    Press(at);
    Vec2 pending = CCStage::pickpos;
    Release(at);
    EXPECT_EQ(Stickers().size(), c.placed ? 1u : 0u);
    EXPECT_EQ(Effects(), c.placed);
    EXPECT_EQ(NewSounds(), c.placed);
    if (!c.placed) {
        EXPECT_EQ(CCStage::pickpos, pending);
        return;
    }
    Vec2 local = ScreenToLocal(layer, at);
    EXPECT_EQ(Stickers()[0], (Placed{"3", local.x, local.y}));
    Node& sticker = *layer.Children()[0];
    EXPECT_EQ(sticker.GetComponent<ImageView>()->sprite, UIMgr::Instance()->Stickers[3]);
    EXPECT_EQ(sticker.size, (Vec2{40, 30}));
    EXPECT_EQ(sticker.localPosition.z, 0);
}

// The drawing spans -360..360 by -432..432 in the sticker layer; the test stickers are 40 x 30.
INSTANTIATE_TEST_SUITE_P(
    Borders, StickerBorderTest,
    ::testing::Values(BorderCase{"RightTouching", 0, 340, true}, BorderCase{"RightPast", 0, 340.5f, false},
                      BorderCase{"LeftTouching", 0, -340, true}, BorderCase{"LeftPast", 0, -340.5f, false},
                      BorderCase{"TopTouching", 1, 417, true}, BorderCase{"TopPast", 1, 417.5f, false},
                      BorderCase{"BottomTouching", 1, -417, true},
                      BorderCase{"BottomPast", 1, -417.5f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapTest, StickerNumberOutsideTheListPlacesNothingButCompletesTheTap) {
    GiveStickers(4);
    CCStage::cmdSelectColor(CCStage::TOOL_STICKER, 0, "", nullptr);
    for (int k : {4, -1}) {
        CCStage::cmdSelectSubColor(k, 0, "", nullptr);
        TapAt(ScreenOf(Root(), {30, 40}));
        EXPECT_TRUE(Stickers().empty());
        EXPECT_EQ(CCStage::pickpos, (Vec2{0, 0}));
    }
    EXPECT_EQ(Effects(), 2);
    EXPECT_EQ(NewSounds(), 2);
}

TEST_F(TapTest, ATapOnAStickerRemovesTheUpperOneWithoutPlacingAnother) {
    GiveStickers(4);
    CCStage::cmdSelectColor(CCStage::TOOL_STICKER, 0, "", nullptr);
    Node& layer = *Stage().m_goSticker;
    // The test stickers are 40 wide: placed 30 apart, each tap is off the other sticker, and the two
    // overlap between x 65 and 70.
    Vec2 lowerAt = ScreenOf(layer, {50, -20}), upperAt = ScreenOf(layer, {80, -20});
    Vec2 overlap = ScreenOf(layer, {67, -20});
    CCStage::cmdSelectSubColor(1, 0, "", nullptr);
    TapAt(lowerAt);
    CCStage::cmdSelectSubColor(2, 0, "", nullptr);
    TapAt(upperAt);
    ASSERT_EQ(Stickers().size(), 2u);
    NodeRef lower = layer.Children()[0].get();
    EXPECT_EQ(Stickers()[0].name, "1");
    EXPECT_EQ(Stickers()[1].name, "2");
    Vec2 upperOnScreen = ScreenOf(*layer.Children()[1], {0, 0});

    // A sticker placed under the sticker tool catches taps at once.
    m_app->RunFor(1);  // the placing effects have gone
    ASSERT_EQ(Effects(), 0);
    std::vector<uint8_t> before(Canvas().Bytes().begin(), Canvas().Bytes().end());
    TapAt(overlap);
    m_app->RunFor(0.5);
    ASSERT_EQ(Stickers().size(), 1u);
    EXPECT_EQ(layer.Children()[0].get(), lower.Get());
    EXPECT_EQ(NewSounds(), 3);
    ASSERT_EQ(Effects(), 1);
    for (auto& child : Root().Children()) {
        if (child->Name() != "pf_effect000") continue;
        Vec2 effect = ScreenOf(*child, {0, 0});
        EXPECT_NEAR(effect.x, upperOnScreen.x, 1e-3);
        EXPECT_NEAR(effect.y, upperOnScreen.y, 1e-3);
    }
    EXPECT_EQ(CCStage::pickpos, (Vec2{0, 0})) << "the drawing beneath did not take the press";
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Canvas().Bytes().begin()));

    // Under a colour tool a sticker lets the tap through to the drawing.
    CCStage::cmdSelectColor(1, 0, "", nullptr);
    TapAt(lowerAt);
    EXPECT_EQ(Stickers().size(), 1u);
    Vec2 t = Stage().TextureCoordinates(lowerAt);
    EXPECT_EQ(Canvas().GetPixel(int(t.x), int(t.y)), Red());
}

// The removal effect sits in the canvas root, which neither zoom nor pan moves; the sticker moves with the
// drawing.
struct ViewCase {
    const char* name;
    float scale;
    Vec3 pan;
};

class StickerRemovalEffectTest : public TapTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(StickerRemovalEffectTest, AppearsWhereTheStickerWasOnScreen) {
    const ViewCase& c = GetParam();
    GiveStickers(4);
    CCStage::cmdSelectColor(CCStage::TOOL_STICKER, 0, "", nullptr);
    CCStage::cmdSelectSubColor(2, 0, "", nullptr);
    Stage().m_goCanvas->localScale = Vec3::Uniform(c.scale);
    Stage().m_goCanvas->localPosition = c.pan;
    Node& layer = *Stage().m_goSticker;
    TapAt(ScreenOf(layer, {-90, 130}));
    ASSERT_EQ(Stickers().size(), 1u);
    Vec2 sticker = ScreenOf(*layer.Children()[0], {0, 0});
    m_app->RunFor(1);
    ASSERT_EQ(Effects(), 0);

    TapAt(sticker);
    EXPECT_TRUE(Stickers().empty());
    ASSERT_EQ(Effects(), 1);
    for (auto& child : Root().Children()) {
        if (child->Name() != "pf_effect000") continue;
        Vec2 effect = ScreenOf(*child, {0, 0});
        EXPECT_NEAR(effect.x, sticker.x, 1e-2);
        EXPECT_NEAR(effect.y, sticker.y, 1e-2);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, StickerRemovalEffectTest,
                         ::testing::Values(ViewCase{"AsShown", 1, {0, 0, 0}},
                                           ViewCase{"Zoomed", 2.5f, {0, 0, 0}},
                                           ViewCase{"Panned", 1, {-140, 90, 0}},
                                           ViewCase{"ZoomedAndPanned", 3, {260, -310, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CCStageTest, StickersRestoredUnderTheStickerToolComeOffWithATap) {
    Prefs().SetString("COLORING_0", FilledDrawing(kWhite));
    Prefs().SetString("COLORING_STICKER_0", "1,50,-20,2,-100,100");
    StartApp();
    GiveStickers(4);
    CCStage::cmdSelectColor(CCStage::TOOL_STICKER, 0, "", nullptr);
    CCStage::cmdSelectSubColor(3, 0, "", nullptr);
    Enter(0);
    ASSERT_EQ(Stickers().size(), 2u);
    NodeRef kept = Stage().m_goSticker->Children()[1].get();

    TapAt(ScreenOf(*Stage().m_goSticker->Children()[0], {0, 0}));
    m_app->RunFor(0.5);
    ASSERT_EQ(Stickers().size(), 1u) << "the tap removes the sticker and places none";
    EXPECT_EQ(Stage().m_goSticker->Children()[0].get(), kept.Get());
}

TEST_F(CCStageTest, DeleteStickerWithoutAStageDoesNothing) {
    StartApp();
    auto loose = Node::Create("3");
    int sounds = TapSounds();
    CCStage::cmdDeleteSticker(0, 0, "", loose.get());
    EXPECT_FALSE(loose->Destroyed());
    EXPECT_EQ(TapSounds(), sounds);
}

}  // namespace
}  // namespace stagetest
