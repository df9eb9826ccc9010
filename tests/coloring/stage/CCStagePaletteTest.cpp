// The colouring stage: the colour table, the tools, the drawing colour and the rows.

#include "tests/coloring/stage/CCStageFixture.h"

namespace stagetest {
namespace {

// P0 also marks where the tools with a look of their own begin: a loop below runs from it up to
// TOOL_CNT and expects those icons to keep their colours.
constexpr int P0 = CCStage::TOOL_PATTERN_0, P1 = CCStage::TOOL_PATTERN_1;

// --- The colour table ---------------------------------------------------------------------------------

// The 108 shades as the description lists them: a row per shade, "r g b" for each of the nine families.
const char* const kShadeTable = R"(
| 0 | 0.99 0.99 0.99 | 1 0.93 0.93 | 1 0.96 0.91 | 1 0.99 0.9 | 0.91 1 0.9 | 0.9 0.93 1 | 0.91 0.99 1 | 0.99 0.91 1 | 1 0.91 0.96 |
| 1 | 0.9 0.9 0.9 | 1 0.86 0.86 | 1 0.91 0.8 | 1 0.98 0.8 | 0.87 1 0.85 | 0.85 0.91 1 | 0.79 0.98 1 | 0.99 0.84 1 | 1 0.86 0.93 |
| 2 | 0.81 0.81 0.81 | 1 0.77 0.77 | 1 0.87 0.68 | 1 0.98 0.63 | 0.75 1 0.73 | 0.72 0.82 1 | 0.63 0.97 1 | 0.98 0.7 1 | 1 0.79 0.89 |
| 3 | 0.72 0.72 0.72 | 1 0.58 0.58 | 1 0.77 0.45 | 1 0.96 0.42 | 0.54 1 0.5 | 0.47 0.67 1 | 0.48 0.96 1 | 0.98 0.45 1 | 1 0.58 0.79 |
| 4 | 0.63 0.63 0.63 | 1 0.32 0.32 | 1 0.67 0.22 | 1 0.96 0.29 | 0.36 1 0.3 | 0.2 0.5 1 | 0.31 0.96 1 | 0.97 0.25 1 | 1 0.3 0.66 |
| 5 | 0.54 0.54 0.54 | 1 0 0 | 1 0.58 0 | 1 0.94 0 | 0.07 1 0 | 0 0.37 1 | 0 0.94 1 | 0.96 0 1 | 1 0 0.51 |
| 6 | 0.45 0.45 0.45 | 0.85 0 0 | 0.87 0.51 0 | 0.86 0.81 0 | 0.05 0.82 0 | 0 0.31 0.83 | 0 0.8 0.85 | 0.8 0 0.83 | 0.84 0 0.43 |
| 7 | 0.36 0.36 0.36 | 0.69 0 0 | 0.7 0.41 0 | 0.76 0.71 0 | 0.05 0.7 0 | 0 0.24 0.65 | 0 0.65 0.69 | 0.66 0 0.69 | 0.69 0 0.36 |
| 8 | 0.27 0.27 0.27 | 0.5 0 0 | 0.54 0.32 0 | 0.54 0.51 0 | 0.03 0.54 0 | 0 0.19 0.5 | 0 0.49 0.52 | 0.52 0 0.54 | 0.5 0 0.26 |
| 9 | 0.18 0.18 0.18 | 0.33 0 0 | 0.4 0.23 0 | 0.36 0.34 0 | 0.02 0.32 0 | 0 0.14 0.38 | 0 0.3 0.32 | 0.36 0 0.38 | 0.36 0 0.18 |
| 10 | 0.09 0.09 0.09 | 0.26 0 0 | 0.3 0.18 0 | 0.22 0.21 0 | 0.01 0.2 0 | 0 0.11 0.29 | 0 0.21 0.23 | 0.28 0 0.29 | 0.27 0 0.14 |
| 11 | 0 0 0 | 0.12 0 0 | 0.15 0.09 0 | 0.1 0.1 0 | 0 0.12 0 | 0 0.05 0.14 | 0 0.14 0.15 | 0.17 0 0.18 | 0.16 0 0.08 |
)";

// Cuts each row of the text into cells, one shade number and nine colours, and compares every
// colour with GetColor(family, shade). The last loop then asks for pairs outside the table.
TEST(ColorTableTest, All108ShadesMatchTheTableAndOtherPairsAreClear) {
    std::istringstream lines(kShadeTable);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        // The raw string starts with a line break, so its first line is empty and would fail the
        // count of ten cells.
        if (line.empty()) continue;
        std::vector<std::string> cells;
        // Drops the leading bar. The closing bar ends the ninth colour and leaves nothing behind
        // it, so no extra cell appears.
        std::istringstream cellStream(line.substr(1));
        for (std::string cell; std::getline(cellStream, cell, '|');)
            if (cell.find_first_not_of(' ') != std::string::npos) cells.push_back(cell);
        // Has to stop the test, because cells[family + 1] reads up to index 9 and would run past a
        // shorter row.
        ASSERT_EQ(cells.size(), 10u) << line;
        int shade = std::stoi(cells[0]);
        // Comparing the shade with the running count means a skipped, repeated or swapped row
        // fails. Together with the total of 12 this proves that shades 0 to 11 each occur once.
        EXPECT_EQ(shade, rows);
        for (int family = 0; family < 9; ++family) {
            std::istringstream rgb(cells[family + 1]);
            std::string r, g, b;
            rgb >> r >> g >> b;
            // The table lists no alpha; a shade is expected to be opaque.
            Color want{std::stof(r), std::stof(g), std::stof(b), 1};
            EXPECT_EQ(CCStage::GetColor(family, shade), want) << "family " << family << ", shade " << shade;
        }
        ++rows;
    }
    EXPECT_EQ(rows, 12);
    // Family and shade need separate range checks. Counted as family * 12 + shade, {0, 12} would
    // give 12, the first shade of family 1, and {9, 0} and {8, 12} would both give 108, one past
    // the last entry.
    for (auto [family, shade] : {std::pair{9, 0}, {0, 12}, {-1, 3}, {0, -1}, {8, 12}, {100, 100}})
        EXPECT_EQ(CCStage::GetColor(family, shade), kNone) << family << ", " << shade;
}

// While nDrawColorIdx is 0 to 6, DrawColor returns that palette entry. SetColor puts the index at
// -1, and from then on DrawColor returns the colour it was given.
TEST(BrushTest, PaletteColoursUntilSetColorThenTheFreeColour) {
    const Color palette[] = {Brush::m_Color_0, Brush::m_Color_1, Brush::m_Color_2, Brush::m_Color_3,
                             Brush::m_Color_4, Brush::m_Color_5, Brush::m_Color_6};
    // The same seven colours in bytes, so that the constants are checked by value too: 70 becomes
    // 70 / 255, about 0.275.
    const int bytes[7][3] = {{255, 70, 70},  {255, 160, 40}, {255, 230, 30}, {50, 210, 100},
                             {40, 150, 255}, {90, 100, 255}, {230, 80, 230}};
    for (int i = 0; i < 7; ++i) {
        Brush::nDrawColorIdx = i;
        EXPECT_EQ(Brush::DrawColor(), palette[i]);
        EXPECT_EQ(Brush::DrawColor(),
                  (Color{bytes[i][0] / 255.0f, bytes[i][1] / 255.0f, bytes[i][2] / 255.0f, 1}));
    }
    // An alpha other than 1 shows that SetColor keeps the fourth part as well.
    Brush::SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(Brush::nDrawColorIdx, -1);
    EXPECT_EQ(Brush::DrawColor(), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

// --- Tools, the drawing colour and the rows -------------------------------------------------------------

struct ToolCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Passed to cmdSelectColor; it may lie outside the tool row, as -1 does.
    int tool;
    // The sub index expected after the choice, not an input.
    int sub;
    CCStage::eToolType kind;
    // The expected drawing colour, kNone where the choice leads to no shade.
    Color color;
};

class ToolRuleTest : public CCStageTest, public ::testing::WithParamInterface<ToolCase> {};

// Chooses tool 3 first and then the tool of the case, so a mark or row that fails to change is
// noticed. The checks go from the static choice to the brush, the marks, and last the icons of the
// lower row.
TEST_P(ToolRuleTest, ChoosingAToolSetsShadeKindColourMarksAndRows) {
    const ToolCase& c = GetParam();
    Enter(0);
    CCStage::cmdSelectColor(3, 0, "", nullptr);  // the marks start somewhere else than the case's place
    // A copy of the position, which stays as it is when the node moves.
    Vec3 toolMarkBefore = Stage().ToolIconSelect->localPosition;
    CCStage::cmdSelectColor(c.tool, 0, "", nullptr);
    EXPECT_EQ(CCStage::nCurToolIdx, c.tool);
    EXPECT_EQ(CCStage::nCurToolSubIdx, c.sub);
    EXPECT_EQ(CCStage::m_eToolType, c.kind);
    EXPECT_EQ(Brush::DrawColor(), c.color);

    CCStage& s = Stage();
    // Guards the ToolIcons index: a tool such as -1 has no icon, and the mark must then stay where
    // tool 3 put it.
    if (c.tool >= 0 && c.tool < CCStage::TOOL_CNT)
        EXPECT_EQ(s.ToolIconSelect->localPosition, s.ToolIcons[c.tool]->GetNode().localPosition);
    else
        EXPECT_EQ(s.ToolIconSelect->localPosition, toolMarkBefore) << "the tool mark stays";
    bool sticker = c.kind == CCStage::eToolType::Sticker;
    EXPECT_EQ(s.SubToolIconSelect->ActiveSelf(), !sticker);
    EXPECT_EQ(s.m_goSubTool->ActiveSelf(), !sticker);
    EXPECT_EQ(s.m_goStickerTool->ActiveSelf(), sticker);
    // The shade row is hidden under the sticker tool, so its mark and icons are left out.
    if (sticker) return;
    EXPECT_EQ(s.SubToolIconSelect->localPosition, s.SubToolIcons[c.sub]->GetNode().localPosition);
    for (int k = 0; k < CCStage::SUB_TOOL_CNT; ++k) {
        const ImageView& icon = *s.SubToolIcons[k];
        if (c.tool == P0 || c.tool == P1) {
            // The two sets follow each other in IconSprites after entry 0. Button 3 shows sprite 4
            // for the first set and sprite 16 for the second.
            EXPECT_EQ(icon.sprite, s.IconSprites[k + (c.tool == P0 ? 1 : 13)]) << k;
            EXPECT_EQ(icon.color, kWhite) << k;
        } else {
            EXPECT_EQ(icon.sprite, s.IconSprites[0]) << k;
            // Colour tools share sprite 0 and differ only in the tint. For tools 12 and -1
            // GetColor returns kNone, so the whole row is expected in that colour.
            EXPECT_EQ(icon.color, CCStage::GetColor(c.tool, k)) << k;
        }
    }
}

// Tool 0 starts at shade 0 and the others at sub index 5: "Reds" takes row 5 of family 1, which is
// 1 0 0. A number that is no tool still counts as a bucket, but with kNone as its colour.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolRuleTest,
    ::testing::Values(ToolCase{"Greys", 0, 0, CCStage::eToolType::Bucket, {0.99f, 0.99f, 0.99f, 1}},
                      ToolCase{"Reds", 1, 5, CCStage::eToolType::Bucket, {1, 0, 0, 1}},
                      ToolCase{"Greens", 4, 5, CCStage::eToolType::Bucket, {0.07f, 1, 0, 1}},
                      ToolCase{"Pinks", 8, 5, CCStage::eToolType::Bucket, {1, 0, 0.51f, 1}},
                      ToolCase{"FirstPatterns", P0, 5, CCStage::eToolType::Pattern, kNone},
                      ToolCase{"SecondPatterns", P1, 5, CCStage::eToolType::Pattern, kNone},
                      ToolCase{"Stickers", CCStage::TOOL_STICKER, 5, CCStage::eToolType::Sticker, kNone},
                      ToolCase{"Twelve", 12, 5, CCStage::eToolType::Bucket, kNone},
                      ToolCase{"MinusOne", -1, 5, CCStage::eToolType::Bucket, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CCStageTest, ToolRowShowsEachFamilysHueAndLeavesTheOtherToolsAlone) {
    Enter(0);
    CCStage& s = Stage();
    std::vector<Color> templateLook;
    // Entry i - P0 belongs to tool i; the last loop uses the same shift.
    for (int i = P0; i < CCStage::TOOL_CNT; ++i) templateLook.push_back(s.ToolIcons[i]->color);
    CCStage::cmdSelectColor(6, 0, "", nullptr);
    EXPECT_EQ(s.ToolIcons[0]->color, CCStage::GetColor(0, 0));
    // Families 1 to 8 show shade 5, the one that choosing them selects, while the greys show their
    // shade 0.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(s.ToolIcons[i]->color, CCStage::GetColor(i, 5)) << i;
    for (int i = P0; i < CCStage::TOOL_CNT; ++i) EXPECT_EQ(s.ToolIcons[i]->color, templateLook[i - P0]) << i;
}

TEST_F(CCStageTest, ChoosingAShadeSetsTheColourAndMovesTheMarkOnlyWithinTheRow) {
    Enter(0);
    EXPECT_EQ(Brush::DrawColor(), (Color{0.99f, 0.99f, 0.99f, 1})) << "entering takes tool 0, shade 0";
    CCStage::cmdSelectColor(5, 0, "", nullptr);
    CCStage::cmdSelectSubColor(8, 0, "", nullptr);
    EXPECT_EQ(CCStage::nCurToolSubIdx, 8);
    // Row 8 of the table, family 5.
    EXPECT_EQ(Brush::DrawColor(), (Color{0, 0.19f, 0.5f, 1}));
    Vec3 mark = Stage().SubToolIconSelect->localPosition;
    EXPECT_EQ(mark, Stage().SubToolIcons[8]->GetNode().localPosition);

    // One past the last shade: the colour becomes kNone, yet the mark stays at button 8 because
    // there is no button 12 to move to.
    CCStage::cmdSelectSubColor(12, 0, "", nullptr);
    EXPECT_EQ(Brush::DrawColor(), kNone);
    EXPECT_EQ(Stage().SubToolIconSelect->localPosition, mark);

    // Under the sticker tool a sticker number changes the sub index only.
    CCStage::cmdSelectColor(2, 0, "", nullptr);
    CCStage::cmdSelectColor(CCStage::TOOL_STICKER, 0, "", nullptr);
    // A colour that no shade has, so a sticker choice that touched the brush would show.
    Brush::SetColor({0.3f, 0.4f, 0.5f, 1});
    CCStage::cmdSelectSubColor(17, 0, "", nullptr);
    EXPECT_EQ(CCStage::nCurToolSubIdx, 17);
    EXPECT_EQ(Brush::DrawColor(), (Color{0.3f, 0.4f, 0.5f, 1}));

    // The next visit starts with the last choice.
    CCStage::cmdSelectColor(7, 0, "", nullptr);
    // Tool and shade must outlive the stage, and the next visit opens picture 1, which shows that
    // the choice is not tied to one picture.
    CCStage::cmdSelectSubColor(2, 0, "", nullptr);
    Leave();
    Enter(1);
    EXPECT_EQ(Brush::DrawColor(), CCStage::GetColor(7, 2));
    EXPECT_EQ(Stage().SubToolIconSelect->localPosition, Stage().SubToolIcons[2]->GetNode().localPosition);
}

// A light corner (1 or 0.6) calls for the dark grey and a dark one (0.4) for the light grey, so
// the background stands out from the drawing. Another tool brings the corner colour back and makes
// the stickers untappable again.
TEST_F(CCStageTest, StickerToolGreysTheBackgroundAgainstTheCornerAndMakesStickersTappable) {
    struct Case {
        Color corner;
        Color grey;
    };
    for (const Case& c :
         {Case{kWhite, {0.25f, 0.25f, 0.25f, 1}}, Case{{0.4f, 0.4f, 0.4f, 1}, {0.75f, 0.75f, 0.75f, 1}},
          Case{{0.6f, 0.6f, 0.6f, 1}, {0.25f, 0.25f, 0.25f, 1}}}) {
        SCOPED_TRACE(c.corner.r);
        Prefs().SetString("COLORING_0", FilledDrawing(c.corner));
        // Two records of index, x and y: sticker 0 at (10, 20) and sticker 1 at (-30, 40).
        Prefs().SetString("COLORING_STICKER_0", "0,10,20,1,-30,40");
        // Leaving puts the canvas in this cache, so without clearing it the second round would
        // show the first round's corner instead of the stored one.
        CCLobby::mapColor.Clear();
        Enter(0);
        // Read from the canvas, so the comparison uses the colour as it came back from the stored
        // text.
        Color corner = Canvas().GetPixel(0, 0);
        EXPECT_EQ(Stage().m_BG->color, (Color{corner.r, corner.g, corner.b, 1})) << "set-up";
        auto tappable = [&] {
            int n = 0;
            // Adds the flag as 0 or 1. Each child must have an ImageView, since the pointer is
            // used unchecked.
            for (auto& child : Stage().m_goSticker->Children())
                n += child->GetComponent<ImageView>()->raycastTarget;
            return n;
        };
        ASSERT_EQ(Stage().m_goSticker->Children().size(), 2u);
        EXPECT_EQ(tappable(), 0);

        CCStage::cmdSelectColor(CCStage::TOOL_STICKER, 0, "", nullptr);
        EXPECT_EQ(Stage().m_BG->color, c.grey);
        EXPECT_EQ(tappable(), 2);
        CCStage::cmdSelectSubColor(3, 0, "", nullptr);
        EXPECT_EQ(Stage().m_BG->color, c.grey) << "a sticker choice keeps the background";

        CCStage::cmdSelectColor(4, 0, "", nullptr);
        EXPECT_EQ(Stage().m_BG->color, (Color{corner.r, corner.g, corner.b, 1}));
        EXPECT_EQ(tappable(), 0);
        Leave();
    }
}

struct PatternCase {
    // The pattern index expected for a tool and button: the button itself for P0, 12 more for P1,
    // so button 3 gives 3 or 15.
    int tool, sub, pattern;  // pattern -1: none, nothing changes
};

TEST_F(CCStageTest, PatternToolsFillWithTheirSetsPatternAndTheBackgroundFollows) {
    Enter(0);
    for (PatternCase c : {PatternCase{P0, 3, 3}, PatternCase{P1, 3, 15}, PatternCase{P1, 5, 17},
                          PatternCase{P0, 0, 0}, PatternCase{P1, 12, -1}, PatternCase{P0, -1, -1}}) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << ", button " << c.sub);
        CCStage::cmdSelectColor(1, 0, "", nullptr);
        Stage().PaintBucket(5, 5);  // red first, so any pattern shows
        CCStage::cmdSelectColor(c.tool, 0, "", nullptr);
        CCStage::cmdSelectSubColor(c.sub, 0, "", nullptr);
        Stage().PaintBucket(5, 5);
        if (c.pattern < 0) {
            // Buttons 12 and -1 have no pattern, so the second fill must leave the red of the
            // first.
            EXPECT_EQ(Canvas().GetPixel(5, 5), (Color{1, 0, 0, 1}));
            continue;
        }
        const Texture& pattern = *Stage().patterns[c.pattern];
        // The pattern is laid from pixel (0, 0) of the canvas, not from the tapped pixel, and
        // wraps by the remainder. The points on the far edges show that the fill reaches across
        // the whole canvas.
        for (auto [x, y] : {std::pair{5, 5}, {0, 0}, {W - 1, 2}, {3, H - 1}})
            EXPECT_EQ(Canvas().GetPixel(x, y), pattern.GetPixel(x % pattern.Width(), y % pattern.Height()))
                << x << ", " << y;
        // Canvas pixel (0, 0) takes pattern pixel (0, 0), and the background follows it with alpha
        // set to 1.
        Color corner = pattern.GetPixel(0, 0);
        EXPECT_EQ(Stage().m_BG->color, (Color{corner.r, corner.g, corner.b, 1}));
    }
}

}  // namespace
}  // namespace stagetest
