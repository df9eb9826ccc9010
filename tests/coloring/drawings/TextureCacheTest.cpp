/*
 * Checks a cache that keeps a limited number of recently used images and can still find an older
 * one while someone else holds it. It also remembers pictures that have no image. Ownership
 * decides the outcomes, so the tests control which shared pointers are alive at each step.
 */
#include "coloring/drawings/TextureCache.h"

#include <gtest/gtest.h>

#include <memory>

using platform::Texture;

namespace {

// Each call makes a separate object, so comparing pointers shows whether the same image came back.
std::shared_ptr<Texture> Image() {
    return std::make_shared<Texture>(2, 2);
}

TEST(TextureCache, KeepsTheRecentOnesAndWhatIsHeldElsewhere) {
    TextureCache cache(2);
    std::weak_ptr<Texture> first = Image();
    {
        // Both owners end with this block. After it, an image can survive only if the cache itself
        // holds it.
        auto one = Image(), held = Image();
        first = one;
        cache.Put(1, one);
        cache.Put(9, held);
        cache.Put(2, Image());
        cache.Put(3, Image());
        // 9 is past the two recent ones, but its holder still uses it: found again, not remade.
        EXPECT_EQ(cache.Find(9), held);
    }
    EXPECT_TRUE(first.expired()) << "picture 1 fell out of the recent ones and no one held it";
    EXPECT_EQ(cache.Find(1), nullptr);
    EXPECT_NE(cache.Find(3), nullptr);
    EXPECT_EQ(cache.Size(), 2u);
}

TEST(TextureCache, AFindCountsAsAUse) {
    TextureCache cache(2);
    cache.Put(1, Image());
    cache.Put(2, Image());
    // This lookup makes 2 the least recently used, so 2 and not 1 gives way to the next Put.
    ASSERT_NE(cache.Find(1), nullptr);
    cache.Put(3, Image());
    EXPECT_NE(cache.Find(1), nullptr);
    EXPECT_EQ(cache.Find(2), nullptr);
}

TEST(TextureCache, WithNoRoomOnlyWhatIsHeldStays) {
    TextureCache cache(0);
    auto held = Image();
    cache.Put(1, held);
    cache.Put(2, Image());
    EXPECT_EQ(cache.Find(1), held);
    EXPECT_EQ(cache.Find(2), nullptr);
    // Drops the last owner, after which the cache must neither return the image nor count it as
    // known.
    held.reset();
    EXPECT_EQ(cache.Find(1), nullptr);
    EXPECT_FALSE(cache.Known(1));
}

TEST(TextureCache, APictureWithoutAnImageIsKnownUntilItGetsOneOrIsForgotten) {
    TextureCache cache(4);
    // A null image is stored as an answer of its own: known, but with nothing to find.
    cache.Put(5, nullptr);
    EXPECT_TRUE(cache.KnownMissing(5));
    EXPECT_TRUE(cache.Known(5));
    EXPECT_EQ(cache.Find(5), nullptr);
    auto image = Image();
    cache.Put(5, image);
    EXPECT_FALSE(cache.KnownMissing(5));
    EXPECT_EQ(cache.Find(5), image);
    cache.Put(6, nullptr);
    cache.Erase(5);
    cache.Erase(6);
    EXPECT_FALSE(cache.Known(5));
    EXPECT_FALSE(cache.Known(6));
    EXPECT_EQ(cache.Find(5), nullptr);
}

}  // namespace
