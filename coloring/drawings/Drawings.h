#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "coloring/fill/StickerText.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"

// The one owner of the pictures: where a picture's line page and saved drawing are kept, how a drawing is
// encoded for the store and decoded from it, the run's caches of both, the current picture and the placing
// of a sticker image. The lobby's tiles and the stage read and write pictures only through this class.
class Drawings {
public:
    static constexpr int COUNT = 80;

    // Line pages by picture; an entry may hold no texture (a page that is missing or does not decode).
    static std::map<int, std::shared_ptr<platform::Texture>> mapLine;
    // Decoded saved drawings by picture; the stage's save puts its live canvas here.
    static std::map<int, std::shared_ptr<platform::Texture>> mapColor;
    // The picture the child last chose in the lobby.
    static int m_nCurrent;

    // Back to a fresh run: no drawing decoded, picture 0 current. The line pages stay cached: they are the
    // same files in every run.
    static void ResetClassState();

    // "Texture/Coloring/cc000_" and the index in two digits: the picture's line page.
    static std::string LinePath(int nPictureIdx);
    // "COLORING_" and the index: the picture's saved drawing in the preference store.
    static std::string DrawingKey(int nPictureIdx);
    // "COLORING_STICKER_" and the index: the picture's saved sticker list.
    static std::string StickerKey(int nPictureIdx);

    // A stored drawing (Base64 of a PNG) as a texture, or nullptr when either layer does not decode.
    static std::shared_ptr<platform::Texture> Decode(std::string_view base64);
    static std::string Encode(const platform::Texture& drawing);

    static bool HasDrawing(int nPictureIdx);
    // The saved drawing of a picture that has one (HasDrawing): the cached texture, else (with `decode`) the
    // stored text decoded and cached; nullptr when it does not decode.
    static std::shared_ptr<platform::Texture> Drawing(int nPictureIdx, bool decode = true);
    // Decodes, on worker threads, the saved drawings of `pictures` that the cache lacks.
    static void DecodeMissing(const std::vector<int>& pictures);
    // Keeps `canvas` as the picture's drawing, in the cache and the store, with its sticker text; an empty
    // text removes the stored sticker list.
    static void Save(int nPictureIdx, std::shared_ptr<platform::Texture> canvas,
                     const std::string& stickerText);
    // Forgets the saved drawing and stickers, so the picture starts again from a blank copy.
    static void Delete(int nPictureIdx);
    static std::vector<StickerRecord> Stickers(int nPictureIdx);

    // The line page from the cache, loading it on first use.
    static std::shared_ptr<platform::Texture> Line(int nPictureIdx);
    // Loads, on worker threads, every line page that the cache lacks.
    static void LoadMissingLines();

    // A placed sticker under `parent`: the sticker template at (x, y) showing sticker `index` of the sticker
    // list at its own size, named with the number; nullptr for a number outside the list.
    static platform::Node* CreateSticker(platform::Node& parent, int index, float x, float y);
    // Whether `index` names a sticker of the sticker list.
    static bool IsSticker(int index);
};
