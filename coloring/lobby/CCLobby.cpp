#include "coloring/lobby/CCLobby.h"

#include "coloring/lobby/UnlockText.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "app/Cmd.h"
#include "app/UIMgr.h"
#include "platform/os/Base64.h"
#include "platform/os/DeviceClock.h"
#include "platform/os/NumberText.h"
#include "platform/render/Png.h"
#include "platform/resources/Resources.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Template.h"

using namespace platform;

std::array<int64_t, CCLobby::LOBBY_ITEM_CNT> CCLobby::Unlocks{};
std::map<int, std::shared_ptr<Texture>> CCLobby::mapLine;
std::map<int, std::shared_ptr<Texture>> CCLobby::mapColor;
float CCLobby::m_fScrollViewVal = 0;
Ref<CCLobby> CCLobby::m_This;

namespace {
constexpr const char* kUnlockKey = "STAGE_UNLOCK";
constexpr int kFreePictures = 6;

// Runs job(k) for k in 0..count-1 on up to one worker per core; the caller's thread takes its share.
template <class Job>
void ParallelFor(size_t count, const Job& job) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k = next++; k < count; k = next++) job(k);
    };
    if (count == 0) return;
    size_t workers = std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency())) - 1;
    std::vector<std::jthread> threads;
    threads.reserve(workers);
    try {
        for (size_t t = 0; t < workers; ++t) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one share the work.
    }
    work();
}
}  // namespace

void CCLobby::Fields(FieldBinder& f) {
    f.Node("m_goScrollViewContent", m_goScrollViewContent);
    f.Node("m_goCmdMask", m_goCmdMask);
}

bool CCLobby::IsLocked(int64_t nUnlock, int64_t now) {
    return nUnlock != -1 && nUnlock < now;
}

static_assert(CCLobby::LOBBY_ITEM_CNT == kUnlockCount);

void CCLobby::Load() {
    PrefStore& store = PrefStore::Current();
    if (!store.HasKey(kUnlockKey)) {
        for (int i = 0; i < LOBBY_ITEM_CNT; ++i) Unlocks[i] = i < kFreePictures ? -1 : 0;
        return;
    }
    ReadUnlockText(store.GetString(kUnlockKey), Unlocks);
}

std::string CCLobby::UnlockText() {
    return WriteUnlockText(Unlocks);
}

void CCLobby::Save() {
    PrefStore::Current().SetString(kUnlockKey, UnlockText());
}

std::string CCLobby::LinePath(int nPictureIdx) {
    std::string digits = FormatInt(nPictureIdx);
    return "Texture/Coloring/cc000_" + std::string(digits.size() < 2 ? 1 : 0, '0') + digits;
}

std::string CCLobby::DrawingKey(int nPictureIdx) {
    return "COLORING_" + FormatInt(nPictureIdx);
}

Vec3 CCLobby::ItemPosition(int nPictureIdx) {
    int c = nPictureIdx % 2, r = nPictureIdx / 2;
    return {360.0f * c - 180, 8820.0f - 450.0f * r, 0};
}

std::shared_ptr<Texture> CCLobby::DecodeDrawing(std::string_view base64) {
    auto bytes = Base64Decode(base64);
    if (!bytes) return nullptr;
    return DecodePng(*bytes, PngLimits::Stored());
}

void CCLobby::Show(bool bShow) {
    if (!bShow) {
        if (!m_This) return;
        if (Node* content = m_This->m_goScrollViewContent.Get()) m_fScrollViewVal = content->localPosition.y;
        UIMgr::Close(&m_This->GetNode());
        m_This.Reset();
        return;
    }
    if (!m_This) Create();
    UpdateUI();
}

void CCLobby::Create() {
    Node* layer = UIMgr::Canvas_Bot();
    auto tpl = Resources::Load<Template>("00_Prefab/UI/pf_CCLobby");
    if (!layer || !tpl) return;
    Node* root = tpl->Instantiate(*layer);
    if (!root) return;
    m_This = root->GetComponent<CCLobby>();
    if (!m_This) {
        root->Destroy();
        return;
    }
    m_This->aItem = {};
    m_This->CreateItems();
    m_This->RestoreScroll();
    UIMgr::Open(root);
}

void CCLobby::CreateItems() {
    Node* content = m_goScrollViewContent.Get();
    auto tpl = Resources::Load<Template>("00_Prefab/UI/pf_CCLobbyItem");
    if (!content || !tpl) return;
    LoadMissingLines();
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i) {
        Node* tile = tpl->Instantiate(*content);
        if (!tile) return;
        tile->SetName(FormatInt(i));
        tile->localScale = Vec3::One();
        CCLobbyItem* item = tile->GetComponent<CCLobbyItem>();
        aItem[i] = item;
        if (item && item->m_Cmd) item->m_Cmd->nVal_0 = i;
        if (item) item->ShowLine(i);
        tile->localPosition = ItemPosition(i);
    }
}

// The resource cache is not made for worker threads, so the files are read here directly; mapLine is the
// cache that keeps them for the run, an entry with no texture included.
void CCLobby::LoadMissingLines() {
    std::vector<int> pictures;
    std::vector<std::optional<std::filesystem::path>> files;
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i) {
        if (mapLine.count(i)) continue;
        pictures.push_back(i);
        files.push_back(Resources::Resolve(LinePath(i), ResourceTraits<Texture>::Extensions()));
    }
    std::vector<std::shared_ptr<Texture>> loaded(pictures.size());
    ParallelFor(pictures.size(), [&](size_t k) {
        if (files[k]) loaded[k] = LoadPngFile(*files[k]);
    });
    for (size_t k = 0; k < pictures.size(); ++k) mapLine[pictures[k]] = std::move(loaded[k]);
}

void CCLobby::RestoreScroll() {
    Node* content = m_goScrollViewContent.Get();
    if (!content) return;
    if (m_fScrollViewVal != 0)
        content->localPosition.y = m_fScrollViewVal;
    else
        m_fScrollViewVal = content->localPosition.y;
}

void CCLobby::UpdateUI() {
    CCLobby* lobby = m_This.Get();
    if (!lobby) return;
    if (lobby->m_goCmdMask) lobby->m_goCmdMask->SetActive(false);
    lobby->DecodeMissing();
    PrefStore& store = PrefStore::Current();
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i) {
        CCLobbyItem* item = lobby->aItem[i].Get();
        if (!item) continue;
        if (store.HasKey(DrawingKey(i)))
            CCLobbyItem::Refresh(item, i, false);
        else if (item->m_goReset)
            item->m_goReset->SetActive(false);
    }
    UpdateUI_Unlock();
}

void CCLobby::DecodeMissing() {
    PrefStore& store = PrefStore::Current();
    std::vector<int> pictures;
    std::vector<std::string> texts;
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i) {
        if (!aItem[i] || mapColor.count(i) || !store.HasKey(DrawingKey(i))) continue;
        pictures.push_back(i);
        texts.push_back(store.GetString(DrawingKey(i)));
    }
    std::vector<std::shared_ptr<Texture>> decoded(pictures.size());
    ParallelFor(pictures.size(), [&](size_t k) { decoded[k] = DecodeDrawing(texts[k]); });
    for (size_t k = 0; k < pictures.size(); ++k)
        if (decoded[k]) mapColor[pictures[k]] = std::move(decoded[k]);
}

void CCLobby::UpdateUI_Unlock() {
    int64_t now = LocalTicksNow();
    CCLobby* lobby = m_This.Get();
    if (!lobby) return;
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i) {
        CCLobbyItem* item = lobby->aItem[i].Get();
        if (item && item->m_goUnlock) item->m_goUnlock->SetActive(IsLocked(Unlocks[i], now));
    }
}

void CCLobby::etShowRewardedAd() {
    if (m_This && m_This->m_goCmdMask) m_This->m_goCmdMask->SetActive(true);
}

void CCLobby::etCloseRewardedAd() {
    if (m_This && m_This->m_goCmdMask) m_This->m_goCmdMask->SetActive(false);
}

void CCLobby::cmdEnterLobby(int, int, const std::string&, Node*) {
    UIMgr::Show(eUI::CrayonColoringLobby);
    UpdateUI();
}

void CCLobby::cmdSelectCanvas(int, int, const std::string&, Node*) {}
