#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "coloring/drawings/Drawings.h"
#include "coloring/drawings/PictureLocks.h"
#include "coloring/lobby/CCLobbyItem.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

// The colouring lobby: a two-column scrolling grid of the 80 pictures with their lock marks. The unlock
// table and the texture caches are the pictures' own (Drawings, PictureLocks); the names here are theirs.
// Only the tiles on the screen or about to come onto it hold images: the visible ones get theirs before
// they are drawn, the next row each way is made in the background, and tiles further away let go.
class CCLobby : public platform::Component {
public:
    static constexpr int LOBBY_ITEM_CNT = Drawings::COUNT;

    static std::array<int64_t, LOBBY_ITEM_CNT>& Unlocks;
    static TextureCache& mapLine;
    static TextureCache& mapColor;
    static float m_fScrollViewVal;
    static platform::Ref<CCLobby> m_This;

    platform::NodeRef m_goScrollViewContent;
    std::array<platform::Ref<CCLobbyItem>, LOBBY_ITEM_CNT> aItem;
    platform::NodeRef m_goCmdMask;

    // Back to a fresh run: no lobby, no kept scroll position.
    static void ResetClassState();

    static void Load() { PictureLocks::Load(); }
    static void Save() { PictureLocks::Save(); }
    static void Show(bool bShow);
    static void UpdateUI();
    static void UpdateUI_Unlock();

    static void etShowRewardedAd();
    static void etCloseRewardedAd();

    static void cmdEnterLobby(int a, int b, const std::string& str, platform::Node* go);
    static void cmdSelectCanvas(int a, int b, const std::string& str, platform::Node* go);

    // The tile's place in the grid's content: two columns, 40 rows 450 apart from the top.
    static platform::Vec3 ItemPosition(int nPictureIdx);

    // The tiles within `rows` rows of the list's viewport (0: those that show), in picture order.
    std::vector<int> TilesNear(float rows) const;

    void Fields(platform::FieldBinder& f) override;
    void Update() override;

private:
    static void Create();
    void CreateItems();
    void RestoreScroll();
    void ChooseThumbSize();
    // How many rows each tile is from the list's viewport: 0 for those that show, infinity for none.
    std::array<float, LOBBY_ITEM_CNT> RowsAway() const;
    static std::vector<int> Within(const std::array<float, LOBBY_ITEM_CNT>& away, float rows);
    // Binds the visible tiles that lack their images, lets go of the far ones, and fetches the next rows.
    void FollowView();
};
