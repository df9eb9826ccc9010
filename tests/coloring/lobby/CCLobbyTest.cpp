/*
 * Runs the app headless and checks the picture lobby: its grid of 80 tiles, lock marks,
 * thumbnails, stickers, scrolling and taps. A typical test puts entries such as COLORING_2 into an
 * in-memory PrefStore, calls StartApp and then EnterLobby, and inspects the tiles and the Drawings
 * caches. The lobby, locks and drawings keep static state, so the fixture resets it before each
 * test. Entering a stage is replaced by a recorder, which leaves the lobby in place after a tap.
 * Two parameterised suites check tile positions and sticker text without an app, and a third feeds
 * damaged drawings through the whole path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/Script.h"
#include "app/shell/Cmd.h"
#include "app/shell/UIMgr.h"
#include "coloring/lobby/CCLobby.h"
#include "coloring/lobby/CCLobbyItem.h"
#include "platform/backend/Backend.h"
#include "platform/os/Base64.h"
#include "platform/os/DeviceClock.h"
#include "platform/os/Log.h"
#include "platform/render/Png.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Camera.h"
#include "platform/ui/ScrollList.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr int64_t kNow = 638000000000000000;  // a moment in 2022, in ticks

// Adds 1 for each captured line that contains "PNG decode". The count depends on that exact
// wording in the log message, so rewording the message means changing this too.
size_t DecodeErrors(const ScopedLogCapture& log) {
    size_t n = 0;
    for (auto& [level, line] : log.Lines()) n += line.find("PNG decode") != std::string::npos;
    return n;
}

// The two integers passed to the enter-stage command: a is the picture number, and b is 1 when the
// reset control was tapped and something else for a tap on the tile.
struct StageCall {
    int a, b;
};
std::vector<StageCall> g_stageCalls;
void RecordStage(int a, int b, const std::string&, Node*) {
    g_stageCalls.push_back({a, b});
}

// Makes text in the form stored under COLORING_n, a PNG in base64. The fill has blue at exactly 1,
// so a test can recognise the drawing by its b value even after scaling.
std::string EncodeDrawing(int width, int height) {
    Texture texture(width, height);
    texture.Fill({0.2f, 0.6f, 1, 1});
    return Base64Encode(EncodePng(texture));
}

// Stored entries must be in place before EnterLobby builds the tiles, and StartApp must come
// before anything that needs UIMgr or the command table.
class CCLobbyTest : public ::testing::Test {
protected:
    // One backend serves every test of a suite. DamagedDrawingTest inherits these two functions,
    // so gtest runs them again for that suite and the shared pointer is filled anew.
    static void SetUpTestSuite() { s_backend = Backend::Create({.headless = true}); }
    static void TearDownTestSuite() { s_backend.reset(); }

    void SetUp() override {
        ASSERT_NE(s_backend, nullptr);
        // A fresh store for each test keeps entries written by one test from showing up in the
        // next. It is set before any App exists, so start-up already reads from it.
        PrefStore::SetCurrent(PrefStore::InMemory());
        PictureLocks::ResetClassState();
        Drawings::ResetClassState();
        CCLobby::ResetClassState();
        g_stageCalls.clear();
    }
    // Destroys the app after each test, while the suite's backend is still alive.
    void TearDown() override { m_app.reset(); }

    PrefStore& Prefs() { return PrefStore::Current(); }

    void StartApp() {
        m_app = std::make_unique<App>(CZ_RESOURCES_DIR);
        ASSERT_TRUE(m_app->LoadScene());
        m_app->Step();
        // The first Step runs the start-up that fills the command table, so the recorder goes in
        // after it; set earlier, it would be overwritten.
        Cmd::aCmdEvent[static_cast<size_t>(eCmd::CC_EnterStage)] = RecordStage;
    }
    void EnterLobby() {
        CCLobby::cmdEnterLobby(0, 0, "", nullptr);
        m_app->RunFor(0.6);
        ASSERT_TRUE(CCLobby::m_This);
    }
    // eUI::Lobby is a different screen from the one CCLobby builds. Showing it takes the tile
    // lobby away, which is also when the scroll position is kept.
    void LeaveLobby() {
        UIMgr::Show(eUI::Lobby);
        m_app->RunFor(0.6);
    }

    // Valid only while the lobby exists, that is after EnterLobby and before LeaveLobby. Item and
    // Content rest on the same condition.
    CCLobby& Lobby() { return *CCLobby::m_This; }
    CCLobbyItem& Item(int i) { return *Lobby().aItem[i]; }
    Node& Content() { return *Lobby().m_goScrollViewContent; }
    // Stickers are children of the drawing's node, and so is the line drawing, which is skipped by
    // address. Each remaining name is a sticker number, in the order the stickers were added.
    std::vector<std::string> StickerNames(int i) {
        std::vector<std::string> names;
        for (auto& child : Item(i).m_utDraw->GetNode().Children())
            if (child.get() != &Item(i).m_utLine->GetNode()) names.push_back(child->Name());
        return names;
    }
    // Call it after StartApp, which creates UIMgr, and before EnterLobby, which reads the list.
    // All entries show the same 40 by 30 image, so tests tell stickers apart by node name.
    void GiveStickers(size_t count) {
        auto sprite = Sprite::Whole(std::make_shared<Texture>(40, 30));
        UIMgr::Instance()->Stickers.assign(count, sprite);
    }

    // Gives the centre of the node's rectangle in screen pixels. The result goes stale once the
    // list scrolls, so compute it just before use.
    Vec2 ScreenOf(const Node& node) {
        Rect r = node.WorldRect();
        return Camera::Main()->WorldToScreen({r.x + r.w / 2, r.y + r.h / 2});
    }
    void Queue(PointerInput::Kind kind, Vec2 at) { m_app->GetEngine().Events().Queue({kind, 0, at}); }
    // Press and release are handled in separate frames, as with a real finger. The 0.6 seconds
    // after the release leave time for the tap's command to run.
    void Tap(const Node& node) {
        Vec2 at = ScreenOf(node);
        Queue(PointerInput::Kind::Down, at);
        m_app->Step();
        Queue(PointerInput::Kind::Up, at);
        m_app->RunFor(0.6);
    }

    static std::unique_ptr<Backend> s_backend;
    std::unique_ptr<App> m_app;
};

std::unique_ptr<Backend> CCLobbyTest::s_backend;

TEST_F(CCLobbyTest, FirstLaunchFreesSixPicturesAndWritesNothingUntilAReward) {
    StartApp();
    for (int i = 0; i < CCLobby::LOBBY_ITEM_CNT; ++i) EXPECT_EQ(CCLobby::Unlocks[i], i < 6 ? -1 : 0) << i;
    EXPECT_FALSE(Prefs().HasKey("STAGE_UNLOCK"));

    // -1 frees a picture for good. The Save that follows is what first creates the key; start-up
    // alone must leave the store untouched.
    CCLobby::Unlocks[6] = -1;
    CCLobby::Save();
    std::string expected;
    // All 80 values are joined by commas with none at the end: seven times -1 for pictures 0 to 6,
    // then 73 zeros.
    for (int i = 0; i < 80; ++i) expected += std::string(i ? "," : "") + (i <= 6 ? "-1" : "0");
    EXPECT_EQ(Prefs().GetString("STAGE_UNLOCK"), expected);
}

TEST_F(CCLobbyTest, UnlockTextRoundTripsThroughTheStore) {
    StartApp();
    // Mixes permanent unlocks with full-size tick counts on both sides of kNow, from kNow - 39 for
    // picture 1 to kNow + 39 for picture 79, so a loss of digits would show.
    for (int i = 0; i < 80; ++i) CCLobby::Unlocks[i] = i % 3 == 0 ? -1 : kNow + i - 40;
    auto saved = CCLobby::Unlocks;
    CCLobby::Save();
    // Wiped so that a Load that did nothing could not pass.
    CCLobby::Unlocks = {};
    CCLobby::Load();
    EXPECT_EQ(CCLobby::Unlocks, saved);
}

struct PositionCase {
    int i;
    float x, y;
};

class ItemPositionTest : public ::testing::TestWithParam<PositionCase> {};

// Even pictures stand at x -180 and odd ones at 180; y starts at 8820 and drops 450 per row.
// Picture 13 is in row 6, counting from 0: 8820 - 6 * 450 = 6120. The values are whole numbers, so
// exact comparison works.
TEST_P(ItemPositionTest, TwoColumnsAndFortyRows) {
    Vec3 p = CCLobby::ItemPosition(GetParam().i);
    EXPECT_EQ(p.x, GetParam().x);
    EXPECT_EQ(p.y, GetParam().y);
    EXPECT_EQ(p.z, 0);
}

INSTANTIATE_TEST_SUITE_P(Tiles, ItemPositionTest,
                         ::testing::Values(PositionCase{0, -180, 8820}, PositionCase{1, 180, 8820},
                                           PositionCase{2, -180, 8370}, PositionCase{13, 180, 6120},
                                           PositionCase{78, -180, -8730}, PositionCase{79, 180, -8730}),
                         [](const auto& info) { return "Picture" + std::to_string(info.param.i); });

TEST_F(CCLobbyTest, BuildsEightyNamedTilesInTheGridAndShowsTheLineDrawingsOfThoseInView) {
    StartApp();
    EnterLobby();
    ASSERT_EQ(Content().Children().size(), 80u);
    // Tiles in view must have their images and tiles outside the wider list must not. Those in
    // between are left unchecked, since either state is allowed there.
    std::vector<int> shown = Lobby().TilesNear(0), kept = Lobby().TilesNear(2);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "three rows show at the top";
    // At this screen's size a tile's picture covers 295 x 354 pixels; its images are made at that size.
    EXPECT_EQ(Drawings::ThumbWidth(), 295);
    EXPECT_EQ(Drawings::ThumbHeight(), 354);
    for (int i = 0; i < 80; ++i) {
        Node& tile = Item(i).GetNode();
        EXPECT_EQ(tile.Name(), std::to_string(i));
        EXPECT_EQ(tile.Parent(), &Content());
        EXPECT_EQ(tile.localPosition, CCLobby::ItemPosition(i));
        EXPECT_EQ(tile.localScale, Vec3::One());
        EXPECT_EQ(Item(i).m_Cmd->nVal_0, i);
        EXPECT_FALSE(Item(i).m_goReset->ActiveSelf());
        auto line = Item(i).m_utLine->GetTexture();
        if (std::count(shown.begin(), shown.end(), i)) {
            ASSERT_TRUE(line) << i;
            // Compares pointers: the tile shows the cached texture itself, not a copy of it.
            EXPECT_EQ(line, Drawings::thumbLine.Find(i));
            EXPECT_EQ(line->Width(), 295);
            EXPECT_EQ(line->Height(), 354);
        } else if (!std::count(kept.begin(), kept.end(), i)) {
            EXPECT_FALSE(line) << "tile " << i << " is far from the screen";
        }
    }
    // The content holds all 40 rows between its ends.
    ScrollList* list = Content().Parent()->GetComponent<ScrollList>();
    ASSERT_NE(list, nullptr);
    Rect rect = Content().LocalRect();
    // The rows are centred from 8820 down to -8730, so the content must reach at least from -8945
    // to 9035.
    EXPECT_LE(rect.y, -8730 - 215);
    EXPECT_GE(rect.y + rect.h, 8820 + 215);
    EXPECT_EQ(Content().localPosition.y, list->MinY()) << "the list starts at its top";
}

TEST_F(CCLobbyTest, LockMarksFollowTheRuleAtTheMomentOfTheRefresh) {
    // Pins the clock before start-up, so "now" is exactly kNow and the expiry limit can be tested
    // to the tick.
    ScopedTicksSource clock([] { return kNow; });
    StartApp();
    // A positive value is the last tick at which the picture is open. Picture 6 ends at this very
    // tick and is still open, 7 ended one tick ago and is locked, and 8 has 100 ticks left.
    // Picture 9 shows that a negative value other than -1 does not unlock.
    CCLobby::Unlocks[6] = kNow;
    CCLobby::Unlocks[7] = kNow - 1;
    CCLobby::Unlocks[8] = kNow + 100;
    CCLobby::Unlocks[9] = -5;
    EnterLobby();
    for (int i = 0; i < 80; ++i) {
        bool locked = i > 6 && i != 8;
        EXPECT_EQ(Item(i).m_goUnlock->ActiveSelf(), locked) << i;
    }
    {
        // One tick after picture 8's limit of kNow + 100. Pictures 6 and 8 are now both locked,
        // while picture 5 stays free because it holds -1.
        ScopedTicksSource later([] { return kNow + 101; });
        CCLobby::UpdateUI_Unlock();
    }
    EXPECT_TRUE(Item(6).m_goUnlock->ActiveSelf());
    EXPECT_TRUE(Item(8).m_goUnlock->ActiveSelf());
    EXPECT_FALSE(Item(5).m_goUnlock->ActiveSelf());
}

TEST_F(CCLobbyTest, ALineDrawingCachedAsMissingShowsNothing) {
    StartApp();
    // A null entry records that the picture has no line drawing. It must be in the cache before
    // the tiles are built.
    Drawings::thumbLine.Put(5, nullptr);
    EnterLobby();
    EXPECT_FALSE(Item(5).m_utLine->GetTexture());
    EXPECT_FALSE(Item(5).m_utLine->GetNode().ActiveSelf()) << "an empty view would paint its rectangle";
    EXPECT_TRUE(Item(4).m_utLine->GetNode().ActiveSelf());
}

TEST_F(CCLobbyTest, TheTileRefreshOfTheMessageBoxDecodesAnUncachedDrawing) {
    StartApp();
    EnterLobby();
    // Stored only after the lobby is up, so entering cannot have put the drawing into the cache.
    Prefs().SetString("COLORING_30", EncodeDrawing(16, 16));
    // The tile and the picture number are separate arguments: tile 31 must show everything of
    // picture 30, its reset command included. No frame runs before the checks, so the decoding has
    // to happen inside this call.
    CCLobbyItem::UpdateUI(&Item(31), 30);
    ASSERT_TRUE(Drawings::thumbColor.Find(30));
    EXPECT_EQ(Item(31).m_utDraw->GetTexture(), Drawings::thumbColor.Find(30));
    EXPECT_EQ(Item(31).m_ResetCmd->nVal_0, 30);
    ASSERT_TRUE(Item(31).m_utLine->GetTexture());
    EXPECT_EQ(Item(31).m_utLine->GetTexture(), Drawings::thumbLine.Find(30));
}

TEST_F(CCLobbyTest, TheScriptButtonScrollsATileIntoViewBeforeTappingIt) {
    StartApp();
    EnterLobby();
    std::string error;
    // Picture 61 is in row 30 while only rows 0 to 2 show at the start, so the tap can only arrive
    // if the script scrolls first.
    auto script = Script::Parse("button CC_EnterStage 61\nwait 0.6\n", error);
    ASSERT_TRUE(script) << error;
    while (script->Tick(m_app->GetEngine(), nullptr) == Script::Status::Running) m_app->Step();
    EXPECT_EQ(script->Error(), "");
    ASSERT_EQ(g_stageCalls.size(), 1u);
    EXPECT_EQ(g_stageCalls[0].a, 61);
    Rect view = Content().Parent()->WorldRect();
    EXPECT_TRUE(view.Contains(Item(61).GetNode().LocalToWorld({0, 0})));
}

TEST_F(CCLobbyTest, TheScrollPositionIsKeptBetweenVisits) {
    StartApp();
    EnterLobby();
    float start = Content().localPosition.y;
    EXPECT_EQ(CCLobby::m_fScrollViewVal, start);
    // Moves the content directly; the static value must pick this up when the lobby is left, as it
    // outlives the lobby object.
    Content().localPosition.y = 1234;
    LeaveLobby();
    EXPECT_EQ(CCLobby::m_fScrollViewVal, 1234);
    EnterLobby();
    EXPECT_EQ(Content().localPosition.y, 1234);

    // Exactly 0 counts as no kept position: the template's start is taken and kept again.
    Content().localPosition.y = 0;
    LeaveLobby();
    EXPECT_EQ(CCLobby::m_fScrollViewVal, 0);
    EnterLobby();
    EXPECT_EQ(Content().localPosition.y, start);
    EXPECT_EQ(CCLobby::m_fScrollViewVal, start);
}

TEST_F(CCLobbyTest, AThumbnailIsMadeFromTheCachedFullSizeDrawingWithoutDecoding) {
    StartApp();
    auto cached = std::make_shared<Texture>(720, 864);
    cached->Fill({1, 0, 0, 1});
    CCLobby::mapColor.Put(3, cached);
    // This text cannot be decoded, so a thumbnail can only come from the full-size drawing cached
    // above, and its red pixels confirm it.
    Prefs().SetString("COLORING_3", "not base64 at all");
    EnterLobby();
    auto shown = Item(3).m_utDraw->GetTexture();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Width(), Drawings::ThumbWidth());
    EXPECT_EQ(shown->GetPixel(100, 100).r, 1.0f);
    EXPECT_EQ(shown, Drawings::thumbColor.Find(3));
    EXPECT_TRUE(Item(3).m_goReset->ActiveSelf());
    EXPECT_EQ(Item(3).m_ResetCmd->nVal_0, 3);
    EXPECT_EQ(Item(3).m_utResetLine->GetTexture(), Drawings::thumbLine.Find(3));
}

TEST_F(CCLobbyTest, AStoredDrawingIsDecodedOnceAndShownAtTheTilesSize) {
    Prefs().SetString("COLORING_2", EncodeDrawing(72, 86));
    StartApp();
    EnterLobby();
    auto shown = Item(2).m_utDraw->GetTexture();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Width(), Drawings::ThumbWidth());
    EXPECT_EQ(shown->GetPixel(5, 5).b, 1.0f);
    EXPECT_EQ(Drawings::thumbColor.Find(2), shown);
    EXPECT_FALSE(CCLobby::mapColor.Known(2)) << "no full-size copy is kept for a tile";
    LeaveLobby();
    EnterLobby();
    // The local pointer keeps the first texture alive, so a second decode would have to yield a
    // different address.
    EXPECT_EQ(Item(2).m_utDraw->GetTexture(), shown) << "the second visit decodes nothing";
}

TEST_F(CCLobbyTest, TheNextRowIsMadeInTheBackgroundAndShownFromTheCacheWhenItScrollsIn) {
    Prefs().SetString("COLORING_6", EncodeDrawing(8, 8));
    StartApp();
    EnterLobby();
    ASSERT_EQ(Lobby().TilesNear(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(Item(6).Bound());
    // The background thread's work arrives with a later frame; a few seconds at most.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits until both images are in the caches. The short sleep gives the background thread real
    // time to work, and on a timeout the assertions below fail instead of the test hanging.
    while (!(Drawings::thumbLine.Known(6) && Drawings::thumbColor.Known(6)) &&
           std::chrono::steady_clock::now() < until) {
        m_app->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    auto line = Drawings::thumbLine.Find(6), drawing = Drawings::thumbColor.Find(6);
    ASSERT_TRUE(line);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->GetPixel(5, 5).b, 1.0f);
    EXPECT_FALSE(Item(6).Bound()) << "made ahead, not yet shown";

    // One row is 450 units, and raising the content's y moves the list down, which brings pictures
    // 6 and 7 into view.
    Content().localPosition.y += 450;
    m_app->Step();
    ASSERT_TRUE(Item(6).Bound());
    // The same pointers as before the scroll show that the images made ahead are used and not made
    // again.
    EXPECT_EQ(Item(6).m_utLine->GetTexture(), line);
    EXPECT_EQ(Item(6).m_utDraw->GetTexture(), drawing);
}

TEST_F(CCLobbyTest, TilesScrolledFarAwayLetGoOfTheirImagesAndGetThemBackInView) {
    Prefs().SetString("COLORING_0", EncodeDrawing(8, 8));
    Prefs().SetString("COLORING_STICKER_0", "0,1,1");
    Prefs().SetString("COLORING_60", EncodeDrawing(8, 8));
    StartApp();
    GiveStickers(1);
    EnterLobby();
    ASSERT_TRUE(Item(0).m_utDraw->GetTexture());
    ASSERT_EQ(StickerNames(0).size(), 1u);
    // A weak pointer, so the test itself does not keep the image alive. If the caches had dropped
    // it, lock() at the end would return null and the comparison would fail.
    std::weak_ptr<Texture> first = Item(0).m_utDraw->GetTexture();
    ScrollList* list = Content().Parent()->GetComponent<ScrollList>();
    list->ScrollIntoView(Item(60).GetNode());
    m_app->Step();
    EXPECT_FALSE(Item(0).m_utDraw->GetTexture());
    EXPECT_FALSE(Item(0).m_utLine->GetTexture());
    EXPECT_TRUE(StickerNames(0).empty());
    EXPECT_TRUE(Item(60).m_utDraw->GetTexture());
    EXPECT_TRUE(Item(60).m_utLine->GetTexture());
    // Nothing but the caches holds the first row's images now, and they hold only the last few screens.
    for (int i = 0; i < 80; ++i) {
        if (!Item(i).Bound()) continue;
        // Picture 60 is in row 30 and picture 50 in row 25, so tiles up to five rows above may
        // still hold images.
        EXPECT_GE(i, 50) << "only tiles near the view hold images";
    }
    list->ScrollIntoView(Item(0).GetNode());
    m_app->Step();
    EXPECT_TRUE(Item(0).m_utDraw->GetTexture());
    EXPECT_EQ(StickerNames(0).size(), 1u);
    EXPECT_EQ(Item(0).m_utDraw->GetTexture(), first.lock()) << "recent images come back from the cache";
}

// The name becomes part of the gtest name, so it must be unique within the suite and use only
// letters, digits and underscores.
struct DamagedCase {
    const char* name;
    std::string text;
};

// CCLobbyTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DamagedDrawingTest : public CCLobbyTest, public ::testing::WithParamInterface<DamagedCase> {};

// The reset control appears although nothing could be decoded, so a damaged entry can still be
// cleared from the lobby.
TEST_P(DamagedDrawingTest, ShowsNoThumbnailButTheResetControl) {
    Prefs().SetString("COLORING_4", GetParam().text);
    StartApp();
    ScopedLogCapture quiet;
    EnterLobby();
    EXPECT_FALSE(Item(4).m_utDraw->GetTexture());
    EXPECT_FALSE(Drawings::thumbColor.Find(4));
    EXPECT_TRUE(Item(4).m_goReset->ActiveSelf());
    EXPECT_TRUE(Item(4).m_utLine->GetTexture()) << "the line drawing still shows";
}

// The cases fail at different stages. "QUJD=" has a stray padding sign after a complete group, and
// 64 bytes of 7 are good base64 but no PNG. The first 120 characters decode to 90 whole bytes, so
// there it is the PNG that breaks off. The values are built when gtest registers the tests, before
// any fixture is set up.
INSTANTIATE_TEST_SUITE_P(Entries, DamagedDrawingTest,
                         ::testing::Values(DamagedCase{"NotBase64", "#$%^"},
                                           DamagedCase{"BadPadding", "QUJD="}, DamagedCase{"Empty", ""},
                                           DamagedCase{"NotPng", Base64Encode(std::vector<uint8_t>(64, 7))},
                                           DamagedCase{"TruncatedPng", EncodeDrawing(50, 50).substr(0, 120)},
                                           DamagedCase{"WiderThanTheLimit", EncodeDrawing(2049, 1)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StickerCase {
    const char* name;
    std::string text;
    std::vector<CCLobbyItem::Sticker> expected;
};

class StickerParseTest : public ::testing::TestWithParam<StickerCase> {};

// A record is sticker number, x and y. Reading stops at the first field that is no finite number,
// and whole records read before it are kept.
TEST_P(StickerParseTest, ReadsRecordsOfThree) {
    auto got = CCLobbyItem::ParseStickers(GetParam().text);
    const auto& want = GetParam().expected;
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].nIdx, want[k].nIdx);
        EXPECT_EQ(got[k].fX, want[k].fX);
        EXPECT_EQ(got[k].fY, want[k].fY);
    }
}

// "3,10,-20,7,0" has five fields: one record, and the last two are dropped. In "3,1,5,2" the comma
// only separates, giving {3, 1, 5} and a leftover 2. 1e300 is a valid double but beyond float's
// range. A bad first record also loses good ones after it, as with "3,NaN,2,4,1,2".
INSTANTIATE_TEST_SUITE_P(
    Texts, StickerParseTest,
    ::testing::Values(
        StickerCase{"IncompleteLastRecordDropped", "3,10,-20,7,0", {{3, 10, -20}}},
        StickerCase{"TwoRecords", "3,-120.5,44,12,10,-200.25", {{3, -120.5f, 44}, {12, 10, -200.25f}}},
        StickerCase{"Empty", "", {}}, StickerCase{"TooShort", "1,2", {}},
        StickerCase{"Exponent", "0,1E-05,.5", {{0, 1e-05f, 0.5f}}},
        StickerCase{"DamagedNumberEndsTheList", "x,1,2,3,4,5", {}},
        StickerCase{"DamagedLaterFieldKeepsEarlierRecords", "3,1,2,4,1,2,5,abc,2", {{3, 1, 2}, {4, 1, 2}}},
        StickerCase{"LocaleCommaIsNoDecimal", "3,1,5,2", {{3, 1, 5}}},
        StickerCase{"NonFiniteIsNoNumber", "3,NaN,2,4,1,2", {}},
        StickerCase{"BeyondFloatIsNoNumber", "3,1,1e300", {}},
        StickerCase{"TrailingComma", "3,1,2,", {{3, 1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CCLobbyTest, StickersArePlacedOnTheThumbnailAtTheirStagePositions) {
    Prefs().SetString("COLORING_0", EncodeDrawing(8, 8));
    // Sticker 1 comes first on purpose: the nodes must follow the order of the records, not that
    // of the numbers.
    Prefs().SetString("COLORING_STICKER_0", "1,-120.5,44,0,10,-200.25");
    StartApp();
    GiveStickers(2);
    EnterLobby();
    ASSERT_EQ(StickerNames(0), (std::vector<std::string>{"1", "0"}));
    Node& first = *Item(0).m_utDraw->GetNode().Find("1");
    EXPECT_EQ(first.localPosition.x, -120.5f);
    EXPECT_EQ(first.localPosition.y, 44);
    EXPECT_EQ(first.size, (Vec2{40, 30}));
    EXPECT_EQ(first.GetComponent<ImageView>()->sprite, UIMgr::Instance()->Stickers[1]);
    // The image must not take presses, or a tap on a sticker would not reach the tile.
    EXPECT_FALSE(first.GetComponent<ImageView>()->raycastTarget);
}

TEST_F(CCLobbyTest, AStickerNumberOutsideTheListEndsWhatIsDrawn) {
    Prefs().SetString("COLORING_0", EncodeDrawing(8, 8));
    Prefs().SetString("COLORING_1", EncodeDrawing(8, 8));
    // With two stickers only 0 and 1 are valid. A bad number ends the drawing rather than being
    // skipped: 5 comes first here, so the valid 0 after it is not drawn, and in the next entry -1
    // cuts off the final 1.
    Prefs().SetString("COLORING_STICKER_0", "5,1,1,0,2,2");
    Prefs().SetString("COLORING_STICKER_1", "0,1,1,-1,2,2,1,3,3");
    StartApp();
    GiveStickers(2);
    EnterLobby();
    EXPECT_TRUE(StickerNames(0).empty());
    EXPECT_EQ(StickerNames(1), (std::vector<std::string>{"0"}));
}

TEST_F(CCLobbyTest, ARefreshReplacesTheStickersOfTheEarlierRefresh) {
    Prefs().SetString("COLORING_2", EncodeDrawing(8, 8));
    Prefs().SetString("COLORING_STICKER_2", "0,1,1,1,2,2");
    StartApp();
    GiveStickers(2);
    EnterLobby();
    ASSERT_EQ(StickerNames(2).size(), 2u);

    Prefs().SetString("COLORING_STICKER_2", "1,5,5");
    CCLobby::UpdateUI();
    m_app->Step();
    // Just the new sticker: had the old nodes stayed, the names would be 0, 1 and 1.
    EXPECT_EQ(StickerNames(2), (std::vector<std::string>{"1"}));

    // The last sticker removed on the stage: the key goes, and so does the image.
    Prefs().DeleteKey("COLORING_STICKER_2");
    CCLobby::UpdateUI();
    m_app->Step();
    EXPECT_TRUE(StickerNames(2).empty());
}

TEST_F(CCLobbyTest, EnterLobbyOnTheLobbyRebuildsNothingAndRefreshesOnce) {
    // A drawing that never decodes logs a line when it is tried: once, then it is known not to decode.
    Prefs().SetString("COLORING_3", Base64Encode(std::vector<uint8_t>(64, 7)));
    StartApp();
    {
        ScopedLogCapture log;
        EnterLobby();
        // Exactly one line, because the failure is remembered and further refreshes during the 0.6
        // seconds do not try again.
        EXPECT_EQ(DecodeErrors(log), 1u);
    }
    CCLobby* lobby = &Lobby();
    Node* tile = &Item(0).GetNode();
    ScopedLogCapture log;
    CCLobby::cmdEnterLobby(0, 0, "", nullptr);
    EXPECT_EQ(DecodeErrors(log), 0u);
    EXPECT_EQ(&Lobby(), lobby);
    EXPECT_EQ(&Item(0).GetNode(), tile);
    EXPECT_EQ(Content().Children().size(), 80u);
}

TEST_F(CCLobbyTest, ATapEntersThePictureAndTheResetControlResetsIt) {
    Prefs().SetString("COLORING_1", EncodeDrawing(8, 8));
    StartApp();
    EnterLobby();
    Tap(Item(1).GetNode());
    ASSERT_EQ(g_stageCalls.size(), 1u);
    EXPECT_EQ(g_stageCalls[0].a, 1);
    EXPECT_NE(g_stageCalls[0].b, 1);
    Tap(*Item(1).m_goReset);
    // Two calls in total, so the press on the reset control did not also count as a tap on the
    // tile around it.
    ASSERT_EQ(g_stageCalls.size(), 2u);
    EXPECT_EQ(g_stageCalls[1].a, 1);
    EXPECT_EQ(g_stageCalls[1].b, 1);
}

TEST_F(CCLobbyTest, ADragScrollsTheListAndTapsNoTile) {
    StartApp();
    EnterLobby();
    float before = Content().localPosition.y;
    Vec2 at = ScreenOf(Item(2).GetNode());
    Queue(PointerInput::Kind::Down, at);
    m_app->Step();
    for (int f = 1; f <= 10; ++f) {
        // Each position is measured from the start, so the pointer goes 20, 40 and so on up to 200
        // pixels, one move per frame, far enough to count as a drag.
        Queue(PointerInput::Kind::Move, at + Vec2{0, 20.0f * f});
        m_app->Step();
    }
    Queue(PointerInput::Kind::Up, at + Vec2{0, 200});
    m_app->RunFor(1);
    EXPECT_GT(Content().localPosition.y, before);
    EXPECT_TRUE(g_stageCalls.empty());
}

TEST_F(CCLobbyTest, TheWheelOverATileScrollsWithinTheEnds) {
    StartApp();
    EnterLobby();
    ScrollList& list = *Content().Parent()->GetComponent<ScrollList>();
    // The pointer is aimed at tile 2 anew on each call, because the tile moves with the list.
    // Positive notches scroll towards the first row, negative ones towards the last.
    auto wheel = [&](float notches) {
        m_app->GetEngine().Events().Queue(
            {PointerInput::Kind::Wheel, 0, ScreenOf(Item(2).GetNode()), notches});
        m_app->Step();
        return Content().localPosition.y;
    };
    EXPECT_EQ(wheel(3), list.MinY()) << "nothing above the first row";
    EXPECT_EQ(wheel(-2), list.MinY() + 2 * list.wheelStep);
    EXPECT_EQ(wheel(-1000), list.MaxY()) << "nothing below the last row";
}

TEST_F(CCLobbyTest, TheInputMaskTakesTapsWhileAnAdvertShows) {
    StartApp();
    EnterLobby();
    CCLobby::etShowRewardedAd();
    EXPECT_TRUE(Lobby().m_goCmdMask->ActiveSelf());
    Tap(Item(0).GetNode());
    EXPECT_TRUE(g_stageCalls.empty());
    CCLobby::etCloseRewardedAd();
    EXPECT_FALSE(Lobby().m_goCmdMask->ActiveSelf());
    // A refresh takes the mask away too, even when no close event arrives.
    CCLobby::etShowRewardedAd();
    CCLobby::UpdateUI();
    EXPECT_FALSE(Lobby().m_goCmdMask->ActiveSelf());
}

TEST_F(CCLobbyTest, WithoutALobbyTheOperationsDoNothing) {
    StartApp();
    ASSERT_FALSE(CCLobby::m_This);
    CCLobby::UpdateUI();
    CCLobby::UpdateUI_Unlock();
    CCLobby::etShowRewardedAd();
    CCLobby::etCloseRewardedAd();
    // Hiding a lobby that does not exist must not write a scroll position either, hence the check
    // for 0 below.
    CCLobby::Show(false);
    CCLobbyItem::UpdateUI(nullptr, 0);
    EXPECT_FALSE(CCLobby::m_This);
    EXPECT_EQ(CCLobby::m_fScrollViewVal, 0);
}

TEST_F(CCLobbyTest, TheScenarioGoesToTheLobbyAndBack) {
    StartApp();
    std::string error;
    auto script = Script::Load(fs::path(CZ_RESOURCES_DIR) / "../scripts/lobby.cz", error);
    ASSERT_TRUE(script) << error;
    fs::path dir = fs::temp_directory_path() / "cz-lobby-scenario";
    fs::create_directories(dir);
    fs::path cwd = fs::current_path();
    // The script writes its screenshot to a relative path, so the working directory is moved to a
    // scratch folder. It is put back before the first check that could end the test, so later
    // tests are not affected.
    fs::current_path(dir);
    Script::Status status = Script::Status::Running;
    // At most 1800 frames, 30 seconds at 60 frames per second, so a script that never finishes
    // fails the status check.
    for (int frame = 0; frame < 60 * 30 && status == Script::Status::Running; ++frame) {
        status = script->Tick(m_app->GetEngine(), s_backend.get());
        m_app->Step();
    }
    fs::current_path(cwd);
    EXPECT_EQ(status, Script::Status::Done) << script->Error();
    EXPECT_EQ(UIMgr::m_CurUI, eUI::Lobby);

    // The screenshot after the scroll: the orange lock badge on picture 6, none on picture 4. The lobby
    // has gone, but the scroll position it was left at says where the tiles were.
    auto shot = LoadPngFile(dir / "out/lobby-locks.png");
    ASSERT_TRUE(shot);
    // Finds the screen pixel of a point on the lock badge from the tile's grid position and the
    // kept scroll value. For picture 6 at (-180, 7470) the world point is x -216 and y 7394 plus
    // the scroll value.
    auto badgeEdge = [&](int i) {
        Vec3 tile = CCLobby::ItemPosition(i);
        Vec2 world{tile.x - 36, -80 + CCLobby::m_fScrollViewVal + tile.y + 4};
        Vec2 px = Camera::Main()->WorldToScreen(world);
        return shot->GetPixel(static_cast<int>(px.x), static_cast<int>(px.y));
    };
    // The limits on green set the badge apart from white, where green is 1, and from pure red,
    // where it is 0.
    auto orange = [](Color c) { return c.r > 0.9f && c.g > 0.6f && c.g < 0.85f && c.b < 0.7f; };
    EXPECT_TRUE(orange(badgeEdge(6)));
    EXPECT_TRUE(orange(badgeEdge(7)));
    EXPECT_FALSE(orange(badgeEdge(4)));
}

}  // namespace
