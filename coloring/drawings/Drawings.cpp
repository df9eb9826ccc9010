#include "coloring/drawings/Drawings.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "app/shell/UIMgr.h"
#include "platform/os/Base64.h"
#include "platform/os/Log.h"
#include "platform/os/NumberText.h"
#include "platform/os/Parallel.h"
#include "platform/render/Downscale.h"
#include "platform/render/Png.h"
#include "platform/resources/Resources.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Template.h"

using namespace platform;

// Held by the open stage, and after it closes by the stage's class-wide canvas and page until the next one.
TextureCache Drawings::mapLine{0};
TextureCache Drawings::mapColor{0};
// Beyond the tiles that hold them: about a screen's worth, just scrolled past or fetched ahead.
TextureCache Drawings::thumbLine{12};
TextureCache Drawings::thumbColor{12};
int Drawings::m_nCurrent = 0;

namespace {
// A tile's picture at the design size: the 720 x 864 page at the tile's scale of 0.41.
constexpr int kDefaultThumbWidth = Drawings::kTileWidth, kDefaultThumbHeight = Drawings::kTileHeight;
int g_thumbWidth = kDefaultThumbWidth, g_thumbHeight = kDefaultThumbHeight;
// Bumped whenever what a tile image is made from changes, so that work started before is thrown away: for
// everything (a new run, another thumbnail size) and per picture (its drawing saved or deleted).
uint64_t g_generation = 1;
std::map<int, uint64_t> g_drawingGeneration;

uint64_t DrawingGeneration(int picture) {
    auto it = g_drawingGeneration.find(picture);
    return it == g_drawingGeneration.end() ? 0 : it->second;
}

bool ThumbSized(const std::shared_ptr<Texture>& t) {
    return t && t->Width() == g_thumbWidth && t->Height() == g_thumbHeight;
}

// A 64-bit FNV-1a hash of a stored drawing's text, in 16 hex digits: what ties a stored tile image to the
// drawing it was made from.
std::string Fingerprint(std::string_view text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    static const char* kHex = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) out[i] = kHex[h & 15];
    return out;
}

// The stored tile image, when it was made from exactly this drawing and at this size; nullptr otherwise
// (an image from before the drawing's last save, one of another size, or a damaged one), and the tile image
// is then made from the drawing itself.
std::shared_ptr<Texture> StoredThumb(std::string_view stored, std::string_view drawing, int width,
                                     int height) {
    if (stored.size() <= 16 || stored.substr(0, 16) != Fingerprint(drawing)) return nullptr;
    auto thumb = Drawings::Decode(stored.substr(16));
    return thumb && thumb->Width() == width && thumb->Height() == height ? thumb : nullptr;
}

// One tile image to make off the main thread, from what the main thread read for it.
struct ThumbJob {
    int picture = 0;
    bool line = true;
    std::optional<std::filesystem::path> file;  // a line page
    std::string text;                           // a stored drawing, when no full-size one is cached
    std::string stored;                         // the drawing's stored tile image, if any
    std::shared_ptr<Texture> full;              // a cached full-size image
    int width = 0, height = 0;
    uint64_t generation = 0, drawingGeneration = 0;
    std::shared_ptr<Texture> made;

    void Make() {
        if (!full && !line && !stored.empty()) {
            made = StoredThumb(stored, text, width, height);
            if (made) return;
        }
        std::shared_ptr<Texture> source = full;
        if (!source && line && file) source = LoadPngFile(*file);
        if (!source && !line) source = Drawings::Decode(text);
        if (source && source != full && source->Width() == width && source->Height() == height)
            made = source;
        else if (source)
            made = Downscale(*source, width, height);
    }
};

std::optional<ThumbJob> JobFor(int picture, bool line) {
    if (g_thumbWidth <= 0 || g_thumbHeight <= 0) return std::nullopt;
    ThumbJob job;
    job.picture = picture;
    job.line = line;
    job.width = g_thumbWidth;
    job.height = g_thumbHeight;
    job.generation = g_generation;
    job.drawingGeneration = DrawingGeneration(picture);
    if (line) {
        job.full = Drawings::mapLine.Find(picture);
        // The page made ahead at the tile's size serves any size up to its own.
        if (!job.full && job.width <= Drawings::kTileWidth && job.height <= Drawings::kTileHeight)
            job.file =
                Resources::Resolve(Drawings::TileLinePath(picture), ResourceTraits<Texture>::Extensions());
        if (!job.full && !job.file)
            job.file = Resources::Resolve(Drawings::LinePath(picture), ResourceTraits<Texture>::Extensions());
    } else {
        job.full = Drawings::mapColor.Find(picture);
        if (!job.full) {
            job.text = PrefStore::Current().GetString(Drawings::DrawingKey(picture));
            job.stored = PrefStore::Current().GetString(Drawings::ThumbKey(picture));
        }
    }
    return job;
}

// Whether the tile image a job would make is still wanted: nothing changed since, and none is cached.
bool StillWanted(const ThumbJob& job) {
    if (job.generation != g_generation || job.width != g_thumbWidth || job.height != g_thumbHeight)
        return false;
    if (!job.line &&
        (job.drawingGeneration != DrawingGeneration(job.picture) || !Drawings::HasDrawing(job.picture)))
        return false;
    TextureCache& cache = job.line ? Drawings::thumbLine : Drawings::thumbColor;
    return !cache.KnownMissing(job.picture) && !ThumbSized(cache.Find(job.picture));
}

// Tile images are only ever drawn: once the renderer has its copy, the CPU pixels go.
std::shared_ptr<Texture> ShownOnly(std::shared_ptr<Texture> texture) {
    if (texture) texture->SetShownOnly(true);
    return texture;
}

void Keep(ThumbJob& job) {
    ShownOnly(job.made);
    (job.line ? Drawings::thumbLine : Drawings::thumbColor).Put(job.picture, std::move(job.made));
}

// Makes tile images on one background thread, oldest request first.
class Prefetcher {
public:
    // Main thread: whether the tile image is asked for and not yet taken back, so that a picture waiting
    // for its turn is not read from the store again every frame.
    bool Requested(int picture, bool line) const { return m_requested.count({picture, line}) != 0; }

    // Main thread.
    void Request(ThumbJob job) {
        m_requested.insert({job.picture, job.line});
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        if (!m_thread.joinable()) m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
        m_wake.notify_one();
    }

    // Main thread.
    std::vector<ThumbJob> TakeDone() {
        std::vector<ThumbJob> done;
        {
            std::lock_guard lock(m_mutex);
            done = std::exchange(m_done, {});
        }
        for (const ThumbJob& job : done) m_requested.erase({job.picture, job.line});
        return done;
    }

    // Main thread.
    void Cancel() {
        m_requested.clear();
        std::lock_guard lock(m_mutex);
        m_jobs.clear();
        m_done.clear();
    }

private:
    void Run(std::stop_token stop) {
        for (;;) {
            ThumbJob job;
            {
                std::unique_lock lock(m_mutex);
                if (!m_wake.wait(lock, stop, [&] { return !m_jobs.empty(); })) return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job.Make();
            job.full.reset();
            std::lock_guard lock(m_mutex);
            m_done.push_back(std::move(job));
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<ThumbJob> m_jobs;
    std::set<std::pair<int, bool>> m_requested;  // main thread only
    std::vector<ThumbJob> m_done;
    std::jthread m_thread;  // last: stopped and joined before the queues go
};

Prefetcher& Background() {
    static Prefetcher prefetcher;
    return prefetcher;
}
}  // namespace

void Drawings::ResetClassState() {
    mapLine.Clear();
    mapColor.Clear();
    thumbLine.Clear();
    thumbColor.Clear();
    Background().Cancel();
    ++g_generation;
    g_drawingGeneration.clear();
    g_thumbWidth = kDefaultThumbWidth;
    g_thumbHeight = kDefaultThumbHeight;
    m_nCurrent = 0;
}

std::string Drawings::LinePath(int nPictureIdx) {
    std::string digits = FormatInt(nPictureIdx);
    return "Texture/Coloring/cc000_" + std::string(digits.size() < 2 ? 1 : 0, '0') + digits;
}

std::string Drawings::TileLinePath(int nPictureIdx) {
    std::string digits = FormatInt(nPictureIdx);
    return "Texture/ColoringTile/cc000_" + std::string(digits.size() < 2 ? 1 : 0, '0') + digits;
}

std::string Drawings::DrawingKey(int nPictureIdx) {
    return "COLORING_" + FormatInt(nPictureIdx);
}

std::string Drawings::ThumbKey(int nPictureIdx) {
    return "COLORING_THUMB_" + FormatInt(nPictureIdx);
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
    if (auto cached = mapColor.Find(nPictureIdx)) return cached;
    if (!decode) return nullptr;
    auto decoded = Decode(PrefStore::Current().GetString(DrawingKey(nPictureIdx)));
    if (decoded) mapColor.Put(nPictureIdx, decoded);
    return decoded;
}

void Drawings::Save(int nPictureIdx, std::shared_ptr<Texture> canvas, const std::string& stickerText) {
    if (!canvas) return;
    PrefStore& prefs = PrefStore::Current();
    const std::string drawing = Encode(*canvas);
    prefs.SetString(DrawingKey(nPictureIdx), drawing);
    ++g_drawingGeneration[nPictureIdx];
    // The tile image is kept with the drawing, so that the grid need not decode the whole drawing for it.
    // It is written second and names the drawing it shows: after a crash between the two writes it no
    // longer matches and is not used.
    auto thumb = Downscale(*canvas, g_thumbWidth, g_thumbHeight);
    prefs.SetString(ThumbKey(nPictureIdx), Fingerprint(drawing) + Encode(*thumb));
    thumbColor.Put(nPictureIdx, ShownOnly(std::move(thumb)));
    mapColor.Put(nPictureIdx, std::move(canvas));
    if (!stickerText.empty())
        prefs.SetString(StickerKey(nPictureIdx), stickerText);
    else
        prefs.DeleteKey(StickerKey(nPictureIdx));
}

void Drawings::Delete(int nPictureIdx) {
    mapColor.Erase(nPictureIdx);
    thumbColor.Erase(nPictureIdx);
    ++g_drawingGeneration[nPictureIdx];
    PrefStore::Current().DeleteKey(DrawingKey(nPictureIdx));
    PrefStore::Current().DeleteKey(ThumbKey(nPictureIdx));
    PrefStore::Current().DeleteKey(StickerKey(nPictureIdx));
}

std::vector<StickerRecord> Drawings::Stickers(int nPictureIdx) {
    return ParseStickerText(PrefStore::Current().GetString(StickerKey(nPictureIdx)));
}

std::shared_ptr<Texture> Drawings::Line(int nPictureIdx) {
    if (auto cached = mapLine.Find(nPictureIdx)) return cached;
    if (mapLine.KnownMissing(nPictureIdx)) return nullptr;
    auto file = Resources::Resolve(LinePath(nPictureIdx), ResourceTraits<Texture>::Extensions());
    if (!file) LogError("Drawings: no line page " + LinePath(nPictureIdx));
    auto loaded = file ? LoadPngFile(*file) : nullptr;
    mapLine.Put(nPictureIdx, loaded);
    return loaded;
}

void Drawings::SetThumbSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == g_thumbWidth && height == g_thumbHeight) return;
    g_thumbWidth = width;
    g_thumbHeight = height;
    ++g_generation;
}

int Drawings::ThumbWidth() {
    return g_thumbWidth;
}

int Drawings::ThumbHeight() {
    return g_thumbHeight;
}

std::shared_ptr<Texture> Drawings::LineThumb(int nPictureIdx) {
    if (auto cached = thumbLine.Find(nPictureIdx); ThumbSized(cached)) return cached;
    if (thumbLine.KnownMissing(nPictureIdx)) return nullptr;
    LoadThumbs({nPictureIdx});
    return thumbLine.Find(nPictureIdx);
}

std::shared_ptr<Texture> Drawings::DrawingThumb(int nPictureIdx, bool decode) {
    if (auto cached = thumbColor.Find(nPictureIdx); ThumbSized(cached)) return cached;
    if (thumbColor.KnownMissing(nPictureIdx) || !HasDrawing(nPictureIdx)) return nullptr;
    if (!decode && !mapColor.Find(nPictureIdx)) return nullptr;
    auto job = JobFor(nPictureIdx, false);
    if (!job) return nullptr;
    job->Make();
    Keep(*job);
    return thumbColor.Find(nPictureIdx);
}

void Drawings::LoadThumbs(const std::vector<int>& pictures) {
    std::vector<ThumbJob> jobs;
    for (int i : pictures) {
        if (!thumbLine.KnownMissing(i) && !ThumbSized(thumbLine.Find(i)))
            if (auto job = JobFor(i, true)) jobs.push_back(std::move(*job));
        if (HasDrawing(i) && !thumbColor.KnownMissing(i) && !ThumbSized(thumbColor.Find(i)))
            if (auto job = JobFor(i, false)) jobs.push_back(std::move(*job));
    }
    ParallelFor(jobs.size(), [&](size_t k) { jobs[k].Make(); });
    for (ThumbJob& job : jobs) Keep(job);
}

void Drawings::Prefetch(const std::vector<int>& pictures) {
    for (int i : pictures) {
        if (!thumbLine.Known(i) && !Background().Requested(i, true))
            if (auto job = JobFor(i, true)) Background().Request(std::move(*job));
        if (!thumbColor.Known(i) && !Background().Requested(i, false) && HasDrawing(i))
            if (auto job = JobFor(i, false)) Background().Request(std::move(*job));
    }
}

std::vector<int> Drawings::TakePrefetched() {
    std::vector<int> pictures;
    for (ThumbJob& job : Background().TakeDone()) {
        if (!StillWanted(job)) continue;
        Keep(job);
        pictures.push_back(job.picture);
    }
    return pictures;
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
