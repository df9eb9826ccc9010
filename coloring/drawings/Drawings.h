#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "coloring/drawings/TextureCache.h"
#include "coloring/fill/StickerText.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"

// The one owner of the pictures: where a picture's line page and saved drawing are kept, how a drawing is
// encoded for the store and decoded from it, the run's caches of both, the current picture and the placing
// of a sticker image. The lobby's tiles and the stage read and write pictures only through this class.
//
// Memory stays bounded whatever the number of pictures: full-size images are held for the open picture
// (and the last one), tiles get images at the size they are shown, made once by area averaging, and only
// the tiles on or near the screen hold any.
class Drawings {
public:
    static constexpr int COUNT = 80;

    // Full-size line pages and saved drawings, for the stage: while in use. The stage's save puts its live
    // canvas into mapColor.
    static TextureCache mapLine;
    static TextureCache mapColor;
    // Tile-size line pages and drawings: while in use, and the last few screens' worth.
    static TextureCache thumbLine;
    static TextureCache thumbColor;
    // The picture the child last chose in the lobby.
    static int m_nCurrent;

    // Back to a fresh run: nothing cached or being loaded, picture 0 current.
    static void ResetClassState();

    // "Texture/Coloring/cc000_" and the index in two digits: the picture's line page.
    static std::string LinePath(int nPictureIdx);
    // The line page at a tile's size at the design resolution, made ahead by tools/tiles: "Texture/
    // ColoringTile/cc000_" and the index in two digits.
    static constexpr int kTileWidth = 295, kTileHeight = 354;
    static std::string TileLinePath(int nPictureIdx);
    // "COLORING_" and the index: the picture's saved drawing in the preference store.
    static std::string DrawingKey(int nPictureIdx);
    // "COLORING_THUMB_" and the index: the saved drawing at the tile's size, as the fingerprint of the
    // drawing's text (16 hex digits) followed by the image (Base64 of a PNG).
    static std::string ThumbKey(int nPictureIdx);
    // "COLORING_STICKER_" and the index: the picture's saved sticker list.
    static std::string StickerKey(int nPictureIdx);

    // A stored drawing (Base64 of a PNG) as a texture, or nullptr when either layer does not decode.
    static std::shared_ptr<platform::Texture> Decode(std::string_view base64);
    static std::string Encode(const platform::Texture& drawing);

    static bool HasDrawing(int nPictureIdx);
    // The full-size saved drawing of a picture that has one (HasDrawing): the cached texture, else (with
    // `decode`) the stored text decoded and cached; nullptr when it does not decode.
    static std::shared_ptr<platform::Texture> Drawing(int nPictureIdx, bool decode = true);
    // Keeps `canvas` as the picture's drawing, in the caches and the store, with its sticker text; an empty
    // text removes the stored sticker list.
    static void Save(int nPictureIdx, std::shared_ptr<platform::Texture> canvas,
                     const std::string& stickerText);
    // Forgets the saved drawing and stickers, so the picture starts again from a blank copy.
    static void Delete(int nPictureIdx);
    static std::vector<StickerRecord> Stickers(int nPictureIdx);

    // The full-size line page, loading it when it is not cached.
    static std::shared_ptr<platform::Texture> Line(int nPictureIdx);

    // The pixel size of tile images; set by the lobby from the tile's size on screen.
    static void SetThumbSize(int width, int height);
    static int ThumbWidth();
    static int ThumbHeight();
    // A tile's line page and saved drawing at the thumbnail size, made when not cached (`decode` false:
    // only what is cached or can be made from a cached full-size drawing).
    static std::shared_ptr<platform::Texture> LineThumb(int nPictureIdx);
    static std::shared_ptr<platform::Texture> DrawingThumb(int nPictureIdx, bool decode = true);
    // Makes, on worker threads, the tile images of `pictures` that the caches lack, and waits for them.
    static void LoadThumbs(const std::vector<int>& pictures);
    // Starts making the tile images of `pictures` in the background; TakePrefetched collects them.
    static void Prefetch(const std::vector<int>& pictures);
    // Moves finished background images into the caches (main thread); the pictures that got one.
    static std::vector<int> TakePrefetched();

    // A placed sticker under `parent`: the sticker template at (x, y) showing sticker `index` of the sticker
    // list at its own size, named with the number; nullptr for a number outside the list.
    static platform::Node* CreateSticker(platform::Node& parent, int index, float x, float y);
    // Whether `index` names a sticker of the sticker list.
    static bool IsSticker(int index);
};
