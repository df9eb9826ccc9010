#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "coloring/drawings/Drawings.h"
#include "coloring/fill/BucketFill.h"
#include "coloring/fill/StickerText.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

// The colouring stage: the canvas under the picture's line image, stickers above it, the tool rows and the
// animal's name. Split by concern: stage and saving (CCStage.cpp), fill (CCStageFill.cpp), palette
// (CCStagePalette.cpp), gestures (CCStageGestures.cpp), taps and stickers (CCStageTaps.cpp).
class CCStage : public platform::Component {
public:
    enum class eToolType { Bucket = 0, Pattern = 1, Sticker = 2, CNT = 3 };

    struct Point {
        int32_t x = 0, y = 0;
        Point() = default;
        Point(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    };

    using STICKER = StickerRecord;

    // The tool row and the second row (shades or patterns) have twelve buttons each. Tools 0..8 are the
    // colour families; these three have a meaning of their own.
    static constexpr int TOOL_CNT = 12;
    static constexpr int SUB_TOOL_CNT = 12;
    static constexpr int TOOL_PATTERN_0 = 9;
    static constexpr int TOOL_PATTERN_1 = 10;
    static constexpr int TOOL_STICKER = 11;
    // Where the second pattern set starts in `patterns`: after the first.
    static constexpr int PATTERN_OFFSET_1 = SUB_TOOL_CNT;
    // How long a stage just shown ignores presses: the second tap of a slow double tap on a tile, or a tap
    // meant for the grid, lands on the stage that tile opened, and should not colour it.
    static constexpr double kIgnoreTapsSeconds = 0.3;

    // Class-wide state, kept from one visit of the stage to the next for the run.
    static eToolType m_eToolType;
    // The current picture, kept by Drawings, which the lobby and the adverts read too.
    static int& m_nCurStageIdx;
    static platform::Ref<CCStage> m_This;
    static int m_nTextureWidth;
    static int m_nTextureHeight;
    // The fill and its work buffers, made once and reused by every fill.
    static BucketFill m_Fill;
    static std::shared_ptr<platform::Texture> m_texLine;
    static std::shared_ptr<platform::Texture> m_texDraw;
    static platform::Vec2 pickpos;
    static int nCurToolIdx;
    static int nCurToolSubIdx;

    // Set in the template.
    platform::Ref<platform::ImageView> m_utLine;
    platform::Ref<platform::ImageView> m_utDraw;
    platform::Ref<platform::ImageView> m_BG;
    platform::NodeRef m_goCanvas;
    platform::NodeRef m_goSticker;
    platform::NodeRef m_goCanvasRoot;
    platform::NodeRef m_goSubTool;
    platform::NodeRef m_goStickerTool;
    platform::Ref<platform::TextLabel> title;
    platform::Vec2 offset;
    std::vector<platform::Ref<platform::ImageView>> ToolIcons;
    std::vector<platform::Ref<platform::ImageView>> SubToolIcons;
    platform::NodeRef ToolIconSelect;
    platform::NodeRef SubToolIconSelect;
    std::vector<platform::Sprite> IconSprites;
    std::vector<std::shared_ptr<platform::Texture>> patterns;

    static CCStage* Instance() { return m_This.Get(); }
    // Back to the class-wide state of a fresh run: no stage, tool 0 and shade 0, no pending tap.
    static void ResetClassState();

    // Stage and saving.
    // Opens picture `a` (reset first when b = 1), or the unlock box for it when it is locked; does nothing
    // while an unlock box is open, opening or closing.
    static void cmdEnterStage(int a, int b, const std::string& str, platform::Node* go);
    // The rewarded advert's reward: the unlock box's picture (MsgBox::m_nVal_0) is unlocked for good and its
    // lock mark refreshed; without an unlock box's picture nothing is.
    static void ADReward();
    static void Show(bool bShow);
    void UpdateUI();
    void LoadCanvas();
    void SaveCanvas();
    // Saves the open drawing as leaving does, without changing screens (the app is quitting or hidden).
    static void SaveOpenDrawing();

    // Fill.
    void PaintBucket(int x, int y);
    bool CheckValidity(Point p, const std::vector<platform::Color>& colors) const;

    // Palette.
    static platform::Color GetColor(int nIdx, int nSubIdx);
    static void cmdSelectColor(int a, int b, const std::string& str, platform::Node* go);
    static void cmdSelectSubColor(int a, int b, const std::string& str, platform::Node* go);
    void UpdateUI_IconSelect();
    void UpdateUI_Tool();
    void UpdateUI_SubTool();

    // Gestures.
    void etBeginDrag();
    void etDrag();
    void etEndDrag();
    void etScroll();

    // Taps and stickers.
    void etOnPointerDown();
    void etOnPointerUp();
    static void cmdDeleteSticker(int a, int b, const std::string& str, platform::Node* go);

    void Fields(platform::FieldBinder& f) override;
    void Start() override;

    // Pixel of the canvas under a screen point, as floats before truncation.
    platform::Vec2 TextureCoordinates(platform::Vec2 screen) const;

private:
    void ApplyBackgroundRule();
    void SetStickersTappable(bool tappable);
    void AddSticker(int index, float x, float y);
    void SpawnEffect(platform::Vec3 localPosition);
};
