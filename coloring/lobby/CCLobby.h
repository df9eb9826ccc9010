#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "coloring/lobby/CCLobbyItem.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

// The colouring lobby: a two-column scrolling grid of the 80 pictures, with the unlock table and the two
// texture caches that the colouring stage shares.
class CCLobby : public platform::Component {
public:
    static constexpr int LOBBY_ITEM_CNT = 80;

    static std::array<int64_t, LOBBY_ITEM_CNT> Unlocks;
    static std::map<int, std::shared_ptr<platform::Texture>> mapLine;
    static std::map<int, std::shared_ptr<platform::Texture>> mapColor;
    static float m_fScrollViewVal;
    static platform::Ref<CCLobby> m_This;

    platform::NodeRef m_goScrollViewContent;
    std::array<platform::Ref<CCLobbyItem>, LOBBY_ITEM_CNT> aItem;
    platform::NodeRef m_goCmdMask;

    static void Load();
    static void Save();
    static void Show(bool bShow);
    static void UpdateUI();
    static void UpdateUI_Unlock();

    static void etShowRewardedAd();
    static void etCloseRewardedAd();

    static void cmdEnterLobby(int a, int b, const std::string& str, platform::Node* go);
    static void cmdSelectCanvas(int a, int b, const std::string& str, platform::Node* go);

    // The lock rule: locked unless the value is -1 or not before `now` (ticks since 0001-01-01).
    static bool IsLocked(int64_t nUnlock, int64_t now);
    // The text "STAGE_UNLOCK" holds: the 80 values in decimal joined by commas.
    static std::string UnlockText();
    // The tile's place in the grid's content: two columns, 40 rows 450 apart from the top.
    static platform::Vec3 ItemPosition(int nPictureIdx);
    // "Texture/Coloring/cc000_" and the index in two digits: the picture's line drawing.
    static std::string LinePath(int nPictureIdx);
    // "COLORING_" and the index: the picture's saved drawing in the preference store.
    static std::string DrawingKey(int nPictureIdx);
    // A stored drawing (Base64 of a PNG) as a texture, or nullptr when either layer does not decode.
    static std::shared_ptr<platform::Texture> DecodeDrawing(std::string_view base64);

    void Fields(platform::FieldBinder& f) override;

private:
    static void Create();
    void CreateItems();
    void RestoreScroll();
    // Loads, on worker threads, every line drawing that the cache lacks.
    static void LoadMissingLines();
    // Decodes, on worker threads, every stored drawing of a tile that the cache lacks.
    void DecodeMissing();
};
