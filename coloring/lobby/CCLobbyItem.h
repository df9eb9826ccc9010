#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "coloring/fill/StickerText.h"
#include "platform/scene/Component.h"
#include "platform/ui/ImageView.h"

class Cmd;

// One tile of the colouring lobby: the line drawing, the saved drawing with its stickers, the reset
// control and the lock mark of one picture.
class CCLobbyItem : public platform::Component {
public:
    // One record of a stored sticker list: sticker number and local position on the stage canvas.
    using Sticker = StickerRecord;

    platform::Ref<Cmd> m_Cmd;
    platform::Ref<platform::ImageView> m_utLine;
    platform::Ref<platform::ImageView> m_utDraw;
    platform::NodeRef m_goReset;
    platform::NodeRef m_goUnlock;
    platform::Ref<Cmd> m_ResetCmd;
    platform::Ref<platform::ImageView> m_utResetLine;

    // Refreshes one tile for one picture, making its images when none are cached for it.
    static void UpdateUI(CCLobbyItem* item, int nPictureIdx);
    // The same refresh, with `bDecode` false showing only what is cached.
    static void Refresh(CCLobbyItem* item, int nPictureIdx, bool bDecode);
    // Lets go of the tile's images and stickers (a tile far from the screen); a refresh brings them back.
    void Unbind();
    // Whether the tile holds its picture's images (the latest refresh came after the latest unbind).
    bool Bound() const { return m_bound; }

    // Shows the picture's line drawing at the tile's size, making it when it is not cached.
    void ShowLine(int nPictureIdx);

    // Records of three fields each; the list ends at an incomplete record or at a field that is not a number.
    static std::vector<Sticker> ParseStickers(std::string_view text);

    void Fields(platform::FieldBinder& f) override;

private:
    void ShowDrawing(int nPictureIdx, bool bDecode);
    void ShowStickers(int nPictureIdx);
    void ClearStickers();

    std::vector<platform::NodeRef> m_stickers;  // the sticker images the latest refresh placed
    bool m_bound = false;
};
