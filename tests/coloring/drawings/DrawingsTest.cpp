#include "coloring/drawings/Drawings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "platform/store/PrefStore.h"

using namespace platform;

namespace {

// A saved drawing keeps its tile image beside it, which the grid shows without decoding the drawing while
// the two still belong together.
class DrawingThumbTest : public testing::Test {
protected:
    void SetUp() override {
        PrefStore::SetCurrent(PrefStore::InMemory());
        Drawings::ResetClassState();
    }
    void TearDown() override { Drawings::ResetClassState(); }

    static std::shared_ptr<Texture> Page(Color c) {
        auto page = std::make_shared<Texture>(720, 864);
        page->Fill(c);
        return page;
    }
    // The tile image as a new run makes it, from the store alone.
    static std::shared_ptr<Texture> ThumbInANewRun(int picture) {
        Drawings::ResetClassState();
        return Drawings::DrawingThumb(picture);
    }
    static PrefStore& Prefs() { return PrefStore::Current(); }

    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
};

TEST_F(DrawingThumbTest, SavingStoresTheTileImageNamingItsDrawing) {
    Drawings::Save(3, Page(red), "");
    std::string stored = Prefs().GetString(Drawings::ThumbKey(3));
    ASSERT_GT(stored.size(), 16u);
    EXPECT_EQ(stored.find_first_not_of("0123456789abcdef"), 16u) << "a 16-digit fingerprint, then the image";
    auto image = Drawings::Decode(stored.substr(16));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), Drawings::ThumbWidth());
    EXPECT_EQ(image->Height(), Drawings::ThumbHeight());
    EXPECT_EQ(image->GetPixel(10, 10), red);

    auto thumb = ThumbInANewRun(3);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->GetPixel(10, 10), red);
}

TEST_F(DrawingThumbTest, TheStoredImageIsShownWhileItBelongsToTheDrawing) {
    Drawings::Save(3, Page(red), "");
    std::string stored = Prefs().GetString(Drawings::ThumbKey(3));
    // Another picture in the stored image, under the same fingerprint: what the grid shows is the stored
    // image, not the drawing decoded again.
    auto other = std::make_shared<Texture>(Drawings::ThumbWidth(), Drawings::ThumbHeight());
    other->Fill(green);
    Prefs().SetString(Drawings::ThumbKey(3), stored.substr(0, 16) + Drawings::Encode(*other));
    auto thumb = ThumbInANewRun(3);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->GetPixel(10, 10), green);
}

TEST_F(DrawingThumbTest, AStoredImageThatNoLongerMatchesIsNotUsed) {
    struct Case {
        const char* name;
        void (*damage)();
    };
    const Case cases[] = {
        // The drawing written again without its image, as after a crash between the two writes.
        {"drawing changed",
         [] {
             Prefs().SetString(Drawings::DrawingKey(3), Drawings::Encode(*Page({0, 0, 1, 1})));
         }},
        {"image damaged", [] { Prefs().SetString(Drawings::ThumbKey(3), "0123456789abcdefnot an image"); }},
        {"image too short", [] { Prefs().SetString(Drawings::ThumbKey(3), "01234"); }},
        {"image missing", [] { Prefs().DeleteKey(Drawings::ThumbKey(3)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawings::Save(3, Page(blue), "");
        c.damage();
        auto thumb = ThumbInANewRun(3);
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->GetPixel(10, 10), blue) << "made from the drawing itself";
    }
}

TEST_F(DrawingThumbTest, AnotherTileSizeIsMadeFromTheDrawing) {
    Drawings::Save(3, Page(red), "");
    Drawings::ResetClassState();
    Drawings::SetThumbSize(100, 120);
    auto thumb = Drawings::DrawingThumb(3);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->Width(), 100);
    EXPECT_EQ(thumb->Height(), 120);
    EXPECT_EQ(thumb->GetPixel(50, 50), red);
}

TEST_F(DrawingThumbTest, DeletingThePictureDeletesItsImageToo) {
    Drawings::Save(3, Page(red), "1,2,3");
    Drawings::Delete(3);
    EXPECT_FALSE(Prefs().HasKey(Drawings::DrawingKey(3)));
    EXPECT_FALSE(Prefs().HasKey(Drawings::ThumbKey(3)));
    EXPECT_FALSE(Prefs().HasKey(Drawings::StickerKey(3)));
    EXPECT_EQ(ThumbInANewRun(3), nullptr);
}

}  // namespace
