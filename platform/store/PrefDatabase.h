#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

enum class PrefKind { Int, Float, String };

// The kind as the `kind` column spells it: "int", "float" or "string".
const char* PrefKindName(PrefKind kind);

// A value as SQLite holds it. Rows edited by hand may hold a type that does not match their kind, or a
// type the store never writes (monostate), and such rows are kept as they are.
using PrefValue = std::variant<std::monostate, int64_t, double, std::string>;

struct PrefEntry {
    PrefKind kind;
    PrefValue value;
};

using PrefMap = std::map<std::string, PrefEntry, std::less<>>;

// The SQLite file behind a PrefStore: one connection, statements prepared once, every write committed
// before it returns.
class PrefDatabase {
public:
    // Opens or creates `file` and reads its rows into `rows`. A damaged file is moved aside and replaced by
    // an empty one. Returns null, with `rows` empty and after one log line, when no usable file can be had.
    static std::unique_ptr<PrefDatabase> Open(const std::filesystem::path& file, PrefMap& rows);
    ~PrefDatabase();
    PrefDatabase(const PrefDatabase&) = delete;
    PrefDatabase& operator=(const PrefDatabase&) = delete;

    // Both return false with the reason in LastError() when SQLite refused the write.
    bool Put(std::string_view key, const PrefEntry& entry);
    bool Delete(std::string_view key);
    const std::string& LastError() const { return m_error; }

private:
    enum class Status { Ok, Damaged, Unavailable };

    PrefDatabase() = default;
    Status Connect(const std::filesystem::path& file, PrefMap& rows);
    Status Configure();
    Status CheckIntegrity();
    Status Prepare();
    Status Load(PrefMap& rows);
    Status Fail(int code);
    void Close();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_put = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    std::string m_error;
};

}  // namespace platform
