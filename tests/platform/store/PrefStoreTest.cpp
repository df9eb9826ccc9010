#include "platform/store/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "platform/os/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A connection of the test's own, to look at the file the way outside tools do.
class RawDb {
public:
    explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &m_db), SQLITE_OK); }
    ~RawDb() { sqlite3_close(m_db); }

    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
    }

    // The first column of every row, as text ("NULL" for null).
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            out.emplace_back(text ? std::string(text, sqlite3_column_bytes(stmt, 0)) : "NULL");
        }
        sqlite3_finalize(stmt);
        return out;
    }

    std::string One(const std::string& sql) {
        const auto rows = Column(sql);
        return rows.size() == 1 ? rows[0] : "<" + std::to_string(rows.size()) + " rows>";
    }

private:
    sqlite3* m_db = nullptr;
};

class PrefStoreTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() /
                ("cz-prefs-" + std::to_string(getpid()) + "-" + std::string(info->name()));
        fs::remove_all(m_dir);
        m_file = m_dir / "data" / "prefs.sqlite3";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void WriteBytes(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::string ReadBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path m_dir;
    fs::path m_file;
};

TEST_F(PrefStoreTest, ValuesOfEachKindAreSeenByASecondOpen) {
    const std::string big(200000, 'Q');
    auto store = PrefStore::OpenFile(m_file);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("USER_GOLD", -12345);
    store->SetFloat("SOUND_BGM_VOLUME", 0.7f);
    store->SetString("NAME", "얼룩말");
    store->SetString("EMPTY", "");
    store->SetString("BIG", big);

    // The first store is still open: each set was committed when it returned.
    auto reopened = PrefStore::OpenFile(m_file);
    EXPECT_EQ(reopened->GetInt("USER_GOLD"), -12345);
    EXPECT_EQ(reopened->GetFloat("SOUND_BGM_VOLUME"), 0.7f);
    EXPECT_EQ(reopened->GetString("NAME"), "얼룩말");
    EXPECT_TRUE(reopened->HasKey("EMPTY"));
    EXPECT_EQ(reopened->GetString("EMPTY", "default"), "");
    EXPECT_EQ(reopened->GetString("BIG"), big);
}

TEST_F(PrefStoreTest, FloatsKeepTheirExactValue) {
    const float values[] = {
        0.1f, -120.5f, 1e-05f, 3.4028235e38f, 1.4e-45f, -0.0f, std::numeric_limits<float>::infinity()};
    {
        auto store = PrefStore::OpenFile(m_file);
        for (size_t i = 0; i < std::size(values); ++i) store->SetFloat("F" + std::to_string(i), values[i]);
    }
    auto store = PrefStore::OpenFile(m_file);
    for (size_t i = 0; i < std::size(values); ++i) {
        const float read = store->GetFloat("F" + std::to_string(i), 99.0f);
        EXPECT_EQ(read, values[i]);
        EXPECT_EQ(std::signbit(read), std::signbit(values[i]));
    }
}

TEST_F(PrefStoreTest, NanIsRefusedAndTheOldValueStays) {
    auto store = PrefStore::OpenFile(m_file);
    store->SetFloat("V", 0.5f);
    ScopedLogCapture capture;
    store->SetFloat("V", std::nanf(""));
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(store->GetFloat("V"), 0.5f);
    EXPECT_EQ(PrefStore::OpenFile(m_file)->GetFloat("V"), 0.5f);
}

TEST_F(PrefStoreTest, RowsHoldTheKindAndTheNaturalSqliteType) {
    {
        auto store = PrefStore::OpenFile(m_file);
        store->SetInt("i", 7);
        store->SetFloat("f", 2.5f);
        store->SetString("s", "7");
    }
    RawDb raw(m_file);
    EXPECT_EQ(
        raw.Column(
            "SELECT key || ' ' || kind || ' ' || typeof(value) || ' ' || value FROM prefs ORDER BY key"),
        (std::vector<std::string>{"f float real 2.5", "i int integer 7", "s string text 7"}));
    EXPECT_EQ(raw.One("PRAGMA journal_mode"), "wal");
}

TEST_F(PrefStoreTest, AbsentKeyReadsTheDefault) {
    auto store = PrefStore::OpenFile(m_file);
    EXPECT_FALSE(store->HasKey("nothing"));
    EXPECT_EQ(store->KindOf("nothing"), std::nullopt);
    EXPECT_EQ(store->GetInt("nothing"), 0);
    EXPECT_EQ(store->GetInt("nothing", -1), -1);
    EXPECT_EQ(store->GetFloat("nothing", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("nothing"), "");
    EXPECT_EQ(store->GetString("nothing", "x"), "x");
}

TEST_F(PrefStoreTest, AnotherKindReadsTheDefaultAndTheRowStays) {
    {
        auto store = PrefStore::OpenFile(m_file);
        store->SetString("S", "12");
        store->SetInt("I", 3);
        store->SetFloat("F", 1.25f);
        EXPECT_EQ(store->GetInt("S", -1), -1);
        EXPECT_EQ(store->GetFloat("S", -1.0f), -1.0f);
        EXPECT_EQ(store->GetString("I", "d"), "d");
        EXPECT_EQ(store->GetFloat("I", -1.0f), -1.0f);
        EXPECT_EQ(store->GetInt("F", -1), -1);
        EXPECT_EQ(store->GetString("F", "d"), "d");
        EXPECT_EQ(store->KindOf("S"), "string");
        EXPECT_TRUE(store->HasKey("S"));
    }
    RawDb raw(m_file);
    EXPECT_EQ(raw.Column("SELECT kind || ' ' || typeof(value) || ' ' || value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"float real 1.25", "int integer 3", "string text 12"}));
}

// Rows edited by hand, whose value does not fit their kind.
TEST_F(PrefStoreTest, HandEditedRowsThatDisagreeReadTheDefault) {
    PrefStore::OpenFile(m_file);
    const std::pair<const char*, const char*> rows[] = {
        {"text_int", "'int', '12'"},         {"big_int", "'int', 5000000000"},
        {"small_int", "'int', -2147483649"}, {"int_float", "'float', 5"},
        {"text_float", "'float', '0.5'"},    {"int_string", "'string', 5"},
        {"blob_string", "'string', x'41'"},
    };
    {
        RawDb raw(m_file);
        for (const auto& [key, values] : rows) {
            raw.Exec(std::string("INSERT INTO prefs VALUES ('") + key + "', " + values + ")");
        }
        raw.Exec("INSERT INTO prefs VALUES ('max_int', 'int', 2147483647)");
    }
    auto store = PrefStore::OpenFile(m_file);
    for (const auto& [key, values] : rows) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetInt(key, -7), -7) << key;
        EXPECT_EQ(store->GetFloat(key, -7.0f), -7.0f) << key;
        EXPECT_EQ(store->GetString(key, "d"), "d") << key;
    }
    EXPECT_EQ(store->GetInt("max_int"), 2147483647);
    store.reset();
    EXPECT_EQ(RawDb(m_file).One("SELECT typeof(value) || value FROM prefs WHERE key = 'text_int'"), "text12");
}

TEST_F(PrefStoreTest, SetReplacesTheKindAndDeleteRemovesTheRow) {
    auto store = PrefStore::OpenFile(m_file);
    store->SetInt("K", 1);
    store->SetString("K", "one");
    EXPECT_EQ(store->KindOf("K"), "string");
    EXPECT_EQ(store->GetInt("K", -1), -1);
    EXPECT_EQ(store->GetString("K"), "one");
    store->SetInt("KEEP", 2);

    store->DeleteKey("K");
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("K"));
    EXPECT_EQ(store->GetString("K", "gone"), "gone");
    EXPECT_EQ(RawDb(m_file).Column("SELECT key FROM prefs"), std::vector<std::string>{"KEEP"});
    EXPECT_FALSE(PrefStore::OpenFile(m_file)->HasKey("K"));
}

TEST_F(PrefStoreTest, KeysAreStoredLiterally) {
    const std::string keys[] = {"it's",
                                "a\"b",
                                "x'; DROP TABLE prefs; --",
                                "",
                                "semi;colon",
                                "%_*",
                                "COLORING_STICKER_7",
                                "키",
                                std::string("nul\0byte", 8)};
    {
        auto store = PrefStore::OpenFile(m_file);
        for (const auto& key : keys) store->SetString(key, "v:" + key);
    }
    auto store = PrefStore::OpenFile(m_file);
    for (const auto& key : keys) EXPECT_EQ(store->GetString(key), "v:" + key) << key;
    store.reset();
    RawDb raw(m_file);
    EXPECT_EQ(raw.One("SELECT count(*) FROM prefs"), std::to_string(std::size(keys)));
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'it''s'"), "v:it's");
}

TEST_F(PrefStoreTest, GarbageFileIsMovedAsideAndTheStoreStartsEmpty) {
    std::string garbage(4096, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 37 + 11);
    WriteBytes(m_file, garbage);

    ScopedLogCapture capture;
    auto store = PrefStore::OpenFile(m_file);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("anything"));
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("corrupt"));
    EXPECT_EQ(ReadBytes(m_file.string() + ".corrupt"), garbage);

    store->SetInt("after", 5);
    store.reset();
    EXPECT_EQ(PrefStore::OpenFile(m_file)->GetInt("after"), 5);
    EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST_F(PrefStoreTest, DamagedPagesAreFoundOnOpen) {
    {
        auto store = PrefStore::OpenFile(m_file);
        for (int i = 0; i < 500; ++i) store->SetString("KEY_" + std::to_string(i), std::string(100, 'v'));
    }
    ASSERT_FALSE(fs::exists(m_file.string() + "-wal"));  // checkpointed into the file on close
    std::string bytes = ReadBytes(m_file);
    ASSERT_GT(bytes.size(), 8192u);
    // Keep the header page, so the file still looks like a database, and scramble the next ones.
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + 5);
    WriteBytes(m_file, bytes);

    ScopedLogCapture capture;
    auto store = PrefStore::OpenFile(m_file);
    EXPECT_TRUE(capture.Contains("corrupt"));
    EXPECT_FALSE(store->HasKey("KEY_1"));
    EXPECT_TRUE(fs::exists(m_file.string() + ".corrupt"));
}

TEST_F(PrefStoreTest, UnusableLocationFallsBackToMemoryWithOneLogLine) {
    WriteBytes(m_dir / "plain-file", "x");
    ScopedLogCapture capture;
    auto store = PrefStore::OpenFile(m_dir / "plain-file" / "sub" / "prefs.sqlite3");
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetString("b"), "two");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].first, LogLevel::Error);
}

TEST_F(PrefStoreTest, FailedWritesKeepValuesInMemoryAndLogOnce) {
    auto store = PrefStore::OpenFile(m_file);
    store->SetInt("before", 1);
    RawDb(m_file).Exec("DROP TABLE prefs");

    ScopedLogCapture capture;
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->DeleteKey("before");
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetString("b"), "two");
    EXPECT_FALSE(store->HasKey("before"));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].first, LogLevel::Error);
}

TEST_F(PrefStoreTest, CurrentIsInMemoryUntilReplaced) {
    PrefStore& initial = PrefStore::Current();
    EXPECT_FALSE(initial.IsPersistent());
    initial.SetInt("x", 1);

    auto previous = PrefStore::SetCurrent(PrefStore::OpenFile(m_file));
    EXPECT_EQ(previous.get(), &initial);
    PrefStore::Current().SetInt("x", 2);
    EXPECT_EQ(PrefStore::OpenFile(m_file)->GetInt("x"), 2);
    EXPECT_EQ(previous->GetInt("x"), 1);

    PrefStore::SetCurrent(nullptr);
    EXPECT_FALSE(PrefStore::Current().HasKey("x"));
    PrefStore::SetCurrent(std::move(previous));
}

}  // namespace
}  // namespace platform
