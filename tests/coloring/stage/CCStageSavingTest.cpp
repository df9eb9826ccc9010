// The colouring stage: entering a picture, and the saved drawing with its stickers.

#include <algorithm>

#include "tests/coloring/stage/CCStageFixture.h"

namespace stagetest {
namespace {

// --- Entering a picture ---------------------------------------------------------------------------------

TEST_F(CCStageTest, IndexOutsideThePicturesEntersPictureZeroWithItsLineImageAndTitle) {
    struct Case {
        // The index handed to Enter.
        int a;
        // The picture expected to open, which is 0 for an index that names none.
        int picture;
        const char* line;
    };
    // 80, 200 and -1 fall back to picture 0; 5 and 42 are kept as they are.
    for (const Case& c : {Case{80, 0, "Texture/Coloring/cc000_00"}, Case{200, 0, "Texture/Coloring/cc000_00"},
                          Case{-1, 0, "Texture/Coloring/cc000_00"}, Case{5, 5, "Texture/Coloring/cc000_05"},
                          Case{42, 42, "Texture/Coloring/cc000_42"}}) {
        SCOPED_TRACE(c.a);
        // -1 opens a picture whatever the clock says. A locked one would show no stage, and the
        // checks below need one.
        CCLobby::Unlocks[c.picture] = -1;
        Enter(c.a);
        ASSERT_TRUE(CCStage::m_This);
        EXPECT_EQ(CCStage::m_nCurStageIdx, c.picture);
        EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringStage);
        // The page the stage shows is the one full-size copy the pictures keep, and it is that file.
        auto file = Resources::Load<Texture>(c.line);
        ASSERT_NE(file, nullptr);
        auto line = Drawings::mapLine.Find(c.picture);
        ASSERT_NE(line, nullptr);
        // Compares contents, and lengths with them, because the file loaded here need not be the
        // same object. The next two checks compare pointers, so the stage must use the kept copy
        // itself.
        EXPECT_TRUE(std::ranges::equal(line->Bytes(), file->Bytes()));
        EXPECT_EQ(CCStage::m_texLine, line);
        EXPECT_EQ(Stage().m_utLine->GetTexture(), line);
        EXPECT_EQ(Stage().title->text, CrayonColoringTbl::GetData(c.picture)->strName);
        EXPECT_TRUE(Stage().title->GetNode().ActiveSelf());
        Leave();
    }
}

// An unlock value counts as open while it is not earlier than the clock, or when it is -1. A
// locked picture still becomes the current index but gets the message box instead of a stage.
TEST_F(CCStageTest, LockedPictureOffersTheUnlockShowsNoStageAndDeletesNothingEvenWithReset) {
    constexpr int64_t kNow = 638000000000000000;
    // With the clock held still, the cases one tick either side of kNow are exact.
    ScopedTicksSource clock([] { return kNow; });
    StartApp();
    struct Case {
        int64_t unlock;
        bool opens;
    };
    // kNow - 1 has just run out and kNow is the last value that still opens; 0 lies far in the
    // past and so is locked.
    for (const Case& c :
         {Case{0, false}, Case{kNow - 1, false}, Case{kNow, true}, Case{kNow + 1, true}, Case{-1, true}}) {
        SCOPED_TRACE(c.unlock);
        CCLobby::Unlocks[20] = c.unlock;
        Prefs().SetString("COLORING_20", FilledDrawing({0, 0, 1, 1}));
        Prefs().SetString("COLORING_STICKER_20", "0,0,0");
        // A different number beforehand, so that finding 20 afterwards proves Enter set it, even
        // for a locked picture.
        CCStage::m_nCurStageIdx = 3;
        // Only the locked cases ask for a reset. On an open picture a reset deletes both keys, and
        // the HasKey checks below would fail.
        Enter(20, c.opens ? 0 : 1);
        EXPECT_EQ(CCStage::m_nCurStageIdx, 20);
        EXPECT_EQ(bool(CCStage::m_This), c.opens);
        EXPECT_EQ(UIMgr::m_CurUI == eUI::CrayonColoringStage, c.opens);
        EXPECT_TRUE(Prefs().HasKey("COLORING_20"));
        EXPECT_TRUE(Prefs().HasKey("COLORING_STICKER_20"));
        EXPECT_EQ(bool(MsgBox::m_This), !c.opens) << "the unlock offer";
        if (c.opens) {
            Leave();
            continue;
        }
        EXPECT_EQ(MsgBox::m_eType, eMsgBox::MT_UnlockPicture);
        EXPECT_EQ(MsgBox::m_nVal_0, 20);
        // The box must be gone before the next round, which checks whether a new one appears;
        // closing it takes some running time.
        MsgBox::cmdCloseMsgBox(0, 0, "", nullptr);
        m_app->RunFor(0.6);
        ASSERT_FALSE(MsgBox::m_This);
    }
}

TEST_F(CCStageTest, ResetShowsAWhiteCanvasWithoutStickersThoughTheOldDrawingIsCached) {
    Enter(2);
    GiveStickers(3);
    CCStage::cmdSelectColor(1, 0, "", nullptr);
    Stage().PaintBucket(10, 10);
    CCStage::cmdSelectColor(CCStage::TOOL_STICKER, 0, "", nullptr);
    CCStage::cmdSelectSubColor(2, 0, "", nullptr);
    TapAt(ScreenOfPixel(360, 432));
    ASSERT_EQ(Stickers().size(), 1u);
    Leave();
    ASSERT_TRUE(CCLobby::mapColor.Known(2));
    // Holding the old texture keeps it alive, so the new canvas cannot be given the same address
    // and the pointer comparison after the reset means something.
    std::shared_ptr<Texture> cached = CCLobby::mapColor.Find(2);

    Enter(2, 1);
    EXPECT_NE(CCStage::m_texDraw, cached);
    EXPECT_EQ(Canvas().GetPixel(10, 10), kWhite);
    EXPECT_TRUE(Stickers().empty());
    // The keys go on entering with reset, before anything is saved again.
    EXPECT_FALSE(Prefs().HasKey("COLORING_2"));
    EXPECT_FALSE(Prefs().HasKey("COLORING_STICKER_2"));
}

// --- The saved drawing and stickers -----------------------------------------------------------------------

std::shared_ptr<Texture> StoredDrawing(PrefStore& prefs, const std::string& key) {
    // Gives null when either the Base64 or the PNG step fails, so callers can tell an unreadable
    // drawing from a wrong one.
    auto bytes = Base64Decode(prefs.GetString(key));
    return bytes ? DecodePng(*bytes) : nullptr;
}

// Leaving saves even when nothing was drawn, but writes a sticker key only if there are stickers.
TEST_F(CCStageTest, LeavingAnUntouchedPictureStoresAWhiteDrawingAndNoStickerKey) {
    Enter(5);
    Leave();
    auto stored = StoredDrawing(Prefs(), "COLORING_5");
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->Width(), W);
    ASSERT_EQ(stored->Height(), H);
    // All four channels at 255 mean opaque white. ASSERT stops at the first wrong byte instead of
    // reporting each one.
    for (uint8_t byte : stored->Bytes()) ASSERT_EQ(byte, 255);
    EXPECT_FALSE(Prefs().HasKey("COLORING_STICKER_5"));
    EXPECT_EQ(CCLobby::mapColor.Find(5), CCStage::m_texDraw) << "the lobby shares the live canvas";
}

// Saves a fill and two stickers, empties the lobby's cache so that the picture must be decoded
// from the store, and compares both. A second visit then repaints and deletes the stickers to
// check that saving replaces the old state.
TEST_F(CCStageTest, DrawingAndStickersComeBackAfterLeavingAndEnteringAgain) {
    Enter(3);
    GiveStickers(6);
    CCStage::cmdSelectColor(5, 0, "", nullptr);
    Stage().PaintBucket(5, 5);
    CCStage::cmdSelectColor(CCStage::TOOL_STICKER, 0, "", nullptr);
    CCStage::cmdSelectSubColor(4, 0, "", nullptr);
    TapAt(ScreenOf(Root(), {-100.5f, 60.25f}));
    CCStage::cmdSelectSubColor(1, 0, "", nullptr);
    TapAt(ScreenOf(Root(), {120, -200}));
    // The positions the stage really gave the stickers are what the saved text is compared with,
    // not the tapped ones.
    std::vector<Placed> placed = Stickers();
    ASSERT_EQ(placed.size(), 2u);
    // A copy of the bytes, because the canvas is shared with the lobby and the stage is about to
    // be left.
    std::vector<uint8_t> drawing(Canvas().Bytes().begin(), Canvas().Bytes().end());
    Leave();

    std::string text = Prefs().GetString("COLORING_STICKER_3");
    // The records stand in the order of placing, sticker 4 before sticker 1.
    EXPECT_EQ(text, FormatStickerText({{4, placed[0].x, placed[0].y}, {1, placed[1].x, placed[1].y}}));
    auto stored = StoredDrawing(Prefs(), "COLORING_3");
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(std::equal(drawing.begin(), drawing.end(), stored->Bytes().begin(), stored->Bytes().end()));

    // Entered again in a new run: decoded from the store.
    CCLobby::mapColor.Clear();
    Enter(3);
    // With both ends given, std::equal also fails on different lengths.
    EXPECT_TRUE(std::equal(drawing.begin(), drawing.end(), Canvas().Bytes().begin(), Canvas().Bytes().end()));
    EXPECT_EQ(CCLobby::mapColor.Find(3), CCStage::m_texDraw) << "decoded once and cached";
    // Back at their positions as the text holds them, to seven significant digits.
    std::vector<Placed> back;
    // A sticker's node is named after its index, so the parsed number is turned into text for the
    // comparison.
    for (const StickerRecord& r : ParseStickerText(text))
        back.push_back({std::to_string(r.nIdx), r.fX, r.fY});
    EXPECT_EQ(Stickers(), back);
    ASSERT_EQ(back.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].name, placed[i].name);
        // Seven digits can lose the end of a float, so the original position is matched within a
        // thousandth, whereas the parsed text above must match exactly.
        EXPECT_NEAR(back[i].x, placed[i].x, 1e-3);
        EXPECT_NEAR(back[i].y, placed[i].y, 1e-3);
    }
    for (auto& child : Stage().m_goSticker->Children()) {
        const Sprite& sprite = UIMgr::Instance()->Stickers[std::stoi(child->Name())];
        EXPECT_EQ(child->GetComponent<ImageView>()->sprite, sprite);
        EXPECT_EQ(child->size, sprite.Size());
    }
    // 0.37 * 255 is 94.35, no whole byte, so green comes back slightly changed and the expected
    // value goes through AsStored.
    EXPECT_EQ(Stage().m_BG->color, (Color{0, AsStored({0, 0.37f, 1, 1}).g, 1, 1})) << "the filled corner";

    // Further fills change it and leaving again stores the change; removing the stickers removes the key.
    CCStage::cmdSelectColor(8, 0, "", nullptr);
    Stage().PaintBucket(5, 5);
    Color pink = Canvas().GetPixel(5, 5);
    EXPECT_EQ(pink, AsStored({1, 0, 0.51f, 1}));
    // A list of its own, since deleting a sticker changes the stage's children while the loop
    // runs.
    auto stickers = Stage().m_goSticker->Children();
    for (auto& sticker : stickers) CCStage::cmdDeleteSticker(0, 0, "", sticker.get());
    Leave();
    EXPECT_EQ(StoredDrawing(Prefs(), "COLORING_3")->GetPixel(5, 5), pink);
    EXPECT_FALSE(Prefs().HasKey("COLORING_STICKER_3"));
    CCLobby::mapColor.Clear();
    Enter(3);
    EXPECT_TRUE(Stickers().empty());
    EXPECT_EQ(Canvas().GetPixel(5, 5), pink);
}

struct StickerTextCase {
    const char* name;
    // The sticker text put in the store before entering.
    std::string stored;
    // The stickers expected on the stage, in the order of the text.
    std::vector<StickerRecord> restored;
    std::string saved;  // what leaving writes back; empty: no key
};

class StickerTextTest : public CCStageTest, public ::testing::WithParamInterface<StickerTextCase> {};

// Reading stops for good at the first bad record. In "3,1,2,-1,0,0,4,5,6" the first triple is
// kept, the index -1 ends it, and the sound triple 4,5,6 is dropped too. Leaving writes back only
// what was restored, so the rest of the text is lost from the store.
TEST_P(StickerTextTest, RestoresTheCompleteRecordsUpToTheFirstBadOneAndWritesThemBack) {
    const StickerTextCase& c = GetParam();
    // Stickers are restored only when a drawing is stored as well, so each case needs one.
    Prefs().SetString("COLORING_0", FilledDrawing(kWhite));
    Prefs().SetString("COLORING_STICKER_0", c.stored);
    Enter(0);
    std::vector<Placed> want;
    for (const StickerRecord& r : c.restored) want.push_back({std::to_string(r.nIdx), r.fX, r.fY});
    EXPECT_EQ(Stickers(), want);
    Leave();
    if (c.saved.empty())
        EXPECT_FALSE(Prefs().HasKey("COLORING_STICKER_0"));
    else
        EXPECT_EQ(Prefs().GetString("COLORING_STICKER_0"), c.saved);
}

// The scene's sticker list has 32 sprites.
INSTANTIATE_TEST_SUITE_P(
    Texts, StickerTextTest,
    ::testing::Values(StickerTextCase{"OneTriple", "3,10.5,-20", {{3, 10.5f, -20}}, "3,10.5,-20"},
                      StickerTextCase{"IncompleteTriple", "3,10.5", {}, ""},
                      StickerTextCase{"StopsAtANegativeIndex", "3,1,2,-1,0,0,4,5,6", {{3, 1, 2}}, "3,1,2"},
                      StickerTextCase{"StopsPastTheList", "31,1,2,32,0,0,4,5,6", {{31, 1, 2}}, "31,1,2"},
                      StickerTextCase{"TwoWithAnIncompleteRest",
                                      "3,-120.5,44,12,10,-200.25,7,1",
                                      {{3, -120.5f, 44}, {12, 10, -200.25f}},
                                      "3,-120.5,44,12,10,-200.25"},
                      StickerTextCase{
                          "StopsAtAFieldThatIsNoNumber", "3,1,2,5,x,0,4,5,6", {{3, 1, 2}}, "3,1,2"},
                      StickerTextCase{"StopsAtABadIndex", "2.5,1,2,4,5,6", {}, ""},
                      StickerTextCase{"SevenSignificantDigits",
                                      "1,123.456789,0.00001",
                                      {{1, 123.456789f, 0.00001f}},
                                      "1,123.4568,1E-05"},
                      StickerTextCase{"Empty", "", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CCStageTest, StickersAreNotRestoredWithoutAStoredDrawing) {
    // A valid record, so only the absence of a drawing can keep the sticker away.
    Prefs().SetString("COLORING_STICKER_0", "3,10,20");
    Enter(0);
    EXPECT_TRUE(Stickers().empty());
    EXPECT_EQ(Canvas().GetPixel(0, 0), kWhite);
}

struct BadDrawingCase {
    const char* name;
    // A function rather than a string, so the large texts are built when their case runs, not when
    // the tests are registered.
    std::string (*text)();
};

class BadDrawingTest : public CCStageTest, public ::testing::WithParamInterface<BadDrawingCase> {};

// An unreadable drawing still counts as stored for the stickers, which come back on a white
// canvas. The bad text stays out of the lobby's cache, and leaving replaces it with a good one.
TEST_P(BadDrawingTest, LeavesTheWhiteCanvasKeepsTheStickersAndIsOverwrittenOnLeaving) {
    ScopedLogCapture log;
    Prefs().SetString("COLORING_0", GetParam().text());
    Prefs().SetString("COLORING_STICKER_0", "2,10,20");
    Enter(0);
    ASSERT_TRUE(CCStage::m_This);
    ASSERT_EQ(Canvas().Width(), W);
    ASSERT_EQ(Canvas().Height(), H);
    for (uint8_t byte : Canvas().Bytes()) ASSERT_EQ(byte, 255);
    EXPECT_FALSE(CCLobby::mapColor.Known(0)) << "nothing cached";
    EXPECT_EQ(Stickers(), (std::vector<Placed>{{"2", 10, 20}}));
    CCStage::cmdSelectColor(1, 0, "", nullptr);
    // Shows that the white canvas can be painted and leaves a pixel to look for in the newly
    // stored drawing.
    Stage().PaintBucket(3, 3);
    EXPECT_EQ(Canvas().GetPixel(3, 3), (Color{1, 0, 0, 1}));
    Leave();
    auto stored = StoredDrawing(Prefs(), "COLORING_0");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Width(), W);
    EXPECT_EQ(stored->GetPixel(3, 3), (Color{1, 0, 0, 1}));
}

std::string NotBase64() {
    // Spaces and the exclamation mark are outside the Base64 alphabet, so the first decoding step
    // fails.
    return "this is not Base64!";
}
std::string NotPng() {
    // Valid Base64, but the bytes do not start with the PNG signature, so the failure moves to the
    // second step.
    std::string text = "a short text, no image";
    return Base64Encode(std::vector<uint8_t>(text.begin(), text.end()));
}
std::string WiderThanTheLimit() {
    // A well-formed PNG of only two rows, so its width and not its amount of data is tested.
    return FilledDrawing({0, 0, 1, 1}, 2049, 2);
}
std::string OverFourMiB() {
    Texture texture(W, H);
    texture.Fill({0, 0, 1, 1});
    std::vector<uint8_t> bytes = EncodePng(texture);
    // The image at the front is complete, so what sets this text apart is its length, 16 bytes
    // over 4 MiB.
    bytes.resize(4 * 1024 * 1024 + 16, 0);  // a whole PNG, then filler
    return Base64Encode(bytes);
}
std::string TruncatedPng() {
    Texture texture(W, H);
    std::vector<uint8_t> bytes = EncodePng(texture);
    // Half the bytes still hold the signature and header; the image data breaks off.
    bytes.resize(bytes.size() / 2);
    return Base64Encode(bytes);
}

INSTANTIATE_TEST_SUITE_P(Damaged, BadDrawingTest,
                         ::testing::Values(BadDrawingCase{"NotBase64", NotBase64},
                                           BadDrawingCase{"NotPng", NotPng},
                                           BadDrawingCase{"WiderThanTheLimit", WiderThanTheLimit},
                                           BadDrawingCase{"OverFourMiB", OverFourMiB},
                                           BadDrawingCase{"TruncatedPng", TruncatedPng}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CCStageTest, DrawingOfAnotherSizeIsScaledToTheCanvas) {
    // Left half red, right half blue, at half the canvas size; then the same from the lobby's cache.
    Texture half(W / 2, H / 2);
    // The border lies at W / 4 here and must land at W / 2 once the picture is doubled.
    for (int y = 0; y < H / 2; ++y)
        for (int x = 0; x < W / 2; ++x)
            half.SetPixel(x, y, x < W / 4 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached" : "stored");
        // Stored anew in each round, because leaving the first one replaced it with a painted
        // drawing of full size.
        Prefs().SetString("COLORING_4", Drawing(half));
        CCLobby::mapColor.Clear();
        if (cached) {
            // The cache gets a texture of its own, so nothing done to it can change the pattern in
            // half.
            auto texture = std::make_shared<Texture>(W / 2, H / 2);
            texture->CopyFrom(half);
            CCLobby::mapColor.Put(4, texture);
        }
        Enter(4);
        ASSERT_EQ(Canvas().Width(), W);
        ASSERT_EQ(Canvas().Height(), H);
        // The view must follow when the canvas is replaced by the scaled one, or it would go on
        // showing another texture.
        EXPECT_EQ(Stage().m_utDraw->GetTexture(), CCStage::m_texDraw);
        EXPECT_EQ(Canvas().GetPixel(0, 0), (Color{1, 0, 0, 1}));
        // Pixels W / 2 - 1 and W / 2 touch the border from both sides. Pure red and pure blue
        // there mean that scaling blends no neighbours.
        EXPECT_EQ(Canvas().GetPixel(W / 2 - 1, H - 1), (Color{1, 0, 0, 1}));
        EXPECT_EQ(Canvas().GetPixel(W / 2, 0), (Color{0, 0, 1, 1}));
        EXPECT_EQ(Canvas().GetPixel(W - 1, H - 1), (Color{0, 0, 1, 1}));
        EXPECT_EQ(Stage().m_BG->color, (Color{1, 0, 0, 1}));
        CCStage::cmdSelectColor(4, 0, "", nullptr);
        Stage().PaintBucket(W - 2, 2);  // the fill works on the full-size canvas
        EXPECT_EQ(Canvas().GetPixel(W - 2, 2), AsStored({0.07f, 1, 0, 1}));
        Leave();
        EXPECT_EQ(StoredDrawing(Prefs(), "COLORING_4")->Width(), W);
    }
}

// SaveOpenDrawing writes the same two keys as leaving does, but the stage and the current screen
// stay as they are.
TEST_F(CCStageTest, QuittingWithADrawingOpenSavesItWithoutChangingScreens) {
    StartApp();
    CCStage::SaveOpenDrawing();  // no stage: nothing
    EXPECT_FALSE(Prefs().HasKey("COLORING_0"));
    Enter(5);
    GiveStickers(2);
    CCStage::cmdSelectColor(3, 0, "", nullptr);
    Stage().PaintBucket(8, 8);
    CCStage::cmdSelectColor(CCStage::TOOL_STICKER, 0, "", nullptr);
    CCStage::cmdSelectSubColor(1, 0, "", nullptr);
    TapAt(ScreenOf(Root(), {30, 40}));
    ASSERT_EQ(Stickers().size(), 1u);
    // The node from before the save; finding the same component on it afterwards shows that the
    // stage was not rebuilt.
    Node* stage = &Stage().GetNode();
    CCStage::SaveOpenDrawing();
    EXPECT_EQ(CCStage::Instance(), stage->GetComponent<CCStage>());
    EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringStage);
    // Tool 3 starts at shade 5, which is 1 0.94 0, and the stored copy holds it rounded to bytes.
    EXPECT_EQ(StoredDrawing(Prefs(), "COLORING_5")->GetPixel(8, 8), AsStored({1, 0.94f, 0, 1}));
    EXPECT_EQ(Prefs().GetString("COLORING_STICKER_5"),
              FormatStickerText({{1, Stickers()[0].x, Stickers()[0].y}}));
}

}  // namespace
}  // namespace stagetest
