#include "coloring/drawings/Drawings.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include "app/shell/UIMgr.h"
#include "platform/os/Base64.h"
#include "platform/os/NumberText.h"
#include "platform/render/Png.h"
#include "platform/resources/Resources.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Template.h"

using namespace platform;

std::map<int, std::shared_ptr<Texture>> Drawings::mapLine;
std::map<int, std::shared_ptr<Texture>> Drawings::mapColor;
int Drawings::m_nCurrent = 0;

namespace {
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

void Drawings::ResetClassState() {
    mapColor.clear();
    m_nCurrent = 0;
}

std::string Drawings::LinePath(int nPictureIdx) {
    std::string digits = FormatInt(nPictureIdx);
    return "Texture/Coloring/cc000_" + std::string(digits.size() < 2 ? 1 : 0, '0') + digits;
}

std::string Drawings::DrawingKey(int nPictureIdx) {
    return "COLORING_" + FormatInt(nPictureIdx);
}

std::string Drawings::StickerKey(int nPictureIdx) {
    return "COLORING_STICKER_" + FormatInt(nPictureIdx);
}

std::shared_ptr<Texture> Drawings::Decode(std::string_view base64) {
    auto bytes = Base64Decode(base64);
    if (!bytes) return nullptr;
    return DecodePng(*bytes, PngLimits::Stored());
}

std::string Drawings::Encode(const Texture& drawing) {
    return Base64Encode(EncodePng(drawing));
}

bool Drawings::HasDrawing(int nPictureIdx) {
    return PrefStore::Current().HasKey(DrawingKey(nPictureIdx));
}

std::shared_ptr<Texture> Drawings::Drawing(int nPictureIdx, bool decode) {
    if (auto it = mapColor.find(nPictureIdx); it != mapColor.end() && it->second) return it->second;
    if (!decode) return nullptr;
    auto decoded = Decode(PrefStore::Current().GetString(DrawingKey(nPictureIdx)));
    if (decoded) mapColor[nPictureIdx] = decoded;
    return decoded;
}

void Drawings::DecodeMissing(const std::vector<int>& pictures) {
    PrefStore& store = PrefStore::Current();
    std::vector<int> missing;
    std::vector<std::string> texts;
    for (int i : pictures) {
        if (mapColor.count(i) || !store.HasKey(DrawingKey(i))) continue;
        missing.push_back(i);
        texts.push_back(store.GetString(DrawingKey(i)));
    }
    std::vector<std::shared_ptr<Texture>> decoded(missing.size());
    ParallelFor(missing.size(), [&](size_t k) { decoded[k] = Decode(texts[k]); });
    for (size_t k = 0; k < missing.size(); ++k)
        if (decoded[k]) mapColor[missing[k]] = std::move(decoded[k]);
}

void Drawings::Save(int nPictureIdx, std::shared_ptr<Texture> canvas, const std::string& stickerText) {
    if (!canvas) return;
    PrefStore& prefs = PrefStore::Current();
    prefs.SetString(DrawingKey(nPictureIdx), Encode(*canvas));
    mapColor[nPictureIdx] = std::move(canvas);
    if (!stickerText.empty())
        prefs.SetString(StickerKey(nPictureIdx), stickerText);
    else
        prefs.DeleteKey(StickerKey(nPictureIdx));
}

void Drawings::Delete(int nPictureIdx) {
    mapColor.erase(nPictureIdx);
    PrefStore::Current().DeleteKey(DrawingKey(nPictureIdx));
    PrefStore::Current().DeleteKey(StickerKey(nPictureIdx));
}

std::vector<StickerRecord> Drawings::Stickers(int nPictureIdx) {
    return ParseStickerText(PrefStore::Current().GetString(StickerKey(nPictureIdx)));
}

std::shared_ptr<Texture> Drawings::Line(int nPictureIdx) {
    auto it = mapLine.find(nPictureIdx);
    if (it == mapLine.end())
        it = mapLine.emplace(nPictureIdx, Resources::Load<Texture>(LinePath(nPictureIdx))).first;
    return it->second;
}

// The resource cache is not made for worker threads, so the files are read here directly; mapLine is the
// cache that keeps them for the run, an entry with no texture included.
void Drawings::LoadMissingLines() {
    std::vector<int> pictures;
    std::vector<std::optional<std::filesystem::path>> files;
    for (int i = 0; i < COUNT; ++i) {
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

bool Drawings::IsSticker(int index) {
    UIMgr* mgr = UIMgr::Instance();
    return mgr && index >= 0 && index < static_cast<int>(mgr->Stickers.size());
}

Node* Drawings::CreateSticker(Node& parent, int index, float x, float y) {
    auto tpl = Resources::Load<Template>("00_Prefab/sticker/pf_sticker");
    if (!tpl || !IsSticker(index)) return nullptr;
    Node* sticker = tpl->Instantiate(parent);
    if (!sticker) return nullptr;
    sticker->localPosition.x = x;
    sticker->localPosition.y = y;
    if (auto* image = sticker->GetComponent<ImageView>()) {
        image->sprite = UIMgr::Instance()->Stickers[index];
        image->SetNativeSize();
    }
    sticker->SetName(FormatInt(index));
    return sticker;
}
