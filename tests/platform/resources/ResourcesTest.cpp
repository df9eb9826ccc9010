#include "platform/resources/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/render/Png.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A resource kind of the test's own: a text file, which is none when it is empty.
struct Note {
    static constexpr const char* kExtensions[] = {".json"};
    static std::shared_ptr<Note> LoadFile(const fs::path& file) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.empty() ? nullptr : std::make_shared<Note>(Note{text});
    }
    std::string text;
};

// A resources folder made for each test, holding a PNG, a template and a PNG outside it.
class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / ("cz-res-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(m_dir);
        root = m_dir / "resources";
        fs::create_directories(root / "Texture" / "Coloring");
        fs::create_directories(root / "00_Prefab" / "UI");
        WritePng(root / "Texture" / "Coloring" / "cc000_05.png", 3, 2);
        WritePng(m_dir / "outside.png", 1, 1);
        WriteText(root / "00_Prefab" / "UI" / "pf_Card.json", R"({"name": "Card", "size": [10, 20]})");
        Resources::SetRoot(root);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static void WritePng(const fs::path& file, int w, int h) {
        Texture t(w, h);
        t.Fill(Color(1, 0, 0, 1));
        auto bytes = EncodePng(t);
        ASSERT_FALSE(bytes.empty());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    static void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    fs::path root;

private:
    fs::path m_dir;
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtensionAndCaches) {
    auto first = Resources::Load<Texture>("Texture/Coloring/cc000_05");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 3);
    EXPECT_EQ(first->Height(), 2);
    EXPECT_EQ(Resources::Load<Texture>("Texture/Coloring/cc000_05"), first);

    // The cache answers even once the file is gone; clearing it goes back to the folder.
    fs::remove(root / "Texture" / "Coloring" / "cc000_05.png");
    EXPECT_EQ(Resources::Load<Texture>("Texture/Coloring/cc000_05"), first);
    Resources::ClearCache();
    EXPECT_EQ(Resources::Load<Texture>("Texture/Coloring/cc000_05"), nullptr);

    auto card = Resources::Load<Note>("00_Prefab/UI/pf_Card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->text, R"({"name": "Card", "size": [10, 20]})");
    EXPECT_EQ(Resources::Load<Note>("00_Prefab/UI/pf_Card"), card);
}

TEST_F(ResourcesTest, PathsThatAreMissingOrLeaveTheFolderGiveNone) {
    fs::create_symlink(root.parent_path() / "outside.png", root / "Texture" / "escape.png");
    const std::string absolute = (root / "Texture" / "Coloring" / "cc000_05").string();
    const std::string cases[] = {
        "Texture/Coloring/cc000_99",      // missing
        "Texture/Coloring/cc000_05.png",  // the extension is not part of the path
        "../outside",                     // leaves the folder
        "Texture/../../outside",
        "Texture/./Coloring/cc000_05",
        absolute,  // absolute, though the file exists
        "Texture\\Coloring\\cc000_05",
        "Texture/escape",  // a link inside that leads outside
        "",
        "Texture/Coloring",  // a folder
    };
    for (const auto& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Resources::Load<Texture>(path), nullptr);
    }
    // A missing resource is not remembered as missing.
    WritePng(root / "Texture" / "Coloring" / "cc000_99.png", 1, 1);
    EXPECT_NE(Resources::Load<Texture>("Texture/Coloring/cc000_99"), nullptr);
}

TEST_F(ResourcesTest, APathOfTheWrongKindGivesNone) {
    EXPECT_EQ(Resources::Load<Texture>("00_Prefab/UI/pf_Card"), nullptr);
    EXPECT_EQ(Resources::Load<Note>("Texture/Coloring/cc000_05"), nullptr);
    // The same file under the same path still loads as its own kind afterwards.
    EXPECT_NE(Resources::Load<Note>("00_Prefab/UI/pf_Card"), nullptr);

    // A file with the right extension but contents its kind refuses gives none too, and is not cached.
    WriteText(root / "00_Prefab" / "UI" / "pf_Bad.json", "");
    WriteText(root / "Texture" / "fake.png", "not a picture");
    EXPECT_EQ(Resources::Load<Note>("00_Prefab/UI/pf_Bad"), nullptr);
    EXPECT_EQ(Resources::Load<Texture>("Texture/fake"), nullptr);
    WriteText(root / "00_Prefab" / "UI" / "pf_Bad.json", "mended");
    EXPECT_NE(Resources::Load<Note>("00_Prefab/UI/pf_Bad"), nullptr);
}

TEST_F(ResourcesTest, TexturesStayWhileUsedAndAFewMegabytesOfRecentOnes) {
    // Five textures of 4 MiB, more than the recent ones may hold together.
    constexpr int kSide = 1024;
    for (int i = 0; i < 5; ++i)
        WritePng(root / "Texture" / ("big" + std::to_string(i) + ".png"), kSide, kSide);
    static_assert(Resources::kRecentBytes < 5 * size_t{kSide} * kSide * 4);
    std::weak_ptr<Texture> first, held;
    {
        auto t0 = Resources::Load<Texture>("Texture/big0");
        ASSERT_TRUE(t0);
        first = t0;
        EXPECT_EQ(Resources::Load<Texture>("Texture/big0"), t0) << "in use: loaded once";
    }
    EXPECT_FALSE(first.expired()) << "let go, but among the recent ones";
    EXPECT_EQ(Resources::Load<Texture>("Texture/big0"), first.lock());
    auto t1 = Resources::Load<Texture>("Texture/big1");
    held = t1;
    for (int i = 2; i < 5; ++i) Resources::Load<Texture>("Texture/big" + std::to_string(i));
    EXPECT_TRUE(first.expired()) << "pushed out by later ones and used by no one";
    EXPECT_EQ(Resources::Load<Texture>("Texture/big1"), t1) << "still in use: the same texture";
    // Other kinds of resource stay for the run.
    auto card = Resources::Load<Note>("00_Prefab/UI/pf_Card");
    std::weak_ptr<Note> note = card;
    card.reset();
    EXPECT_FALSE(note.expired());
}

}  // namespace
}  // namespace platform
