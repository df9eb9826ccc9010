#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/PrefDatabase.h"

namespace platform {

// The app's preferences: typed values under text keys, read from memory and written through to one SQLite
// file. Every set or delete is committed before it returns. A store whose file cannot be opened or written
// keeps going on the values in memory and says so once in the log.
class PrefStore {
public:
    // Never null: a damaged file is moved aside as "<file>.corrupt" and a new one started; a file that
    // cannot be had at all gives a store in memory.
    static std::unique_ptr<PrefStore> OpenFile(const std::filesystem::path& file);
    static std::unique_ptr<PrefStore> InMemory();

    // The store app code reads and writes; in memory until SetCurrent installs another. SetCurrent
    // (null: a new store in memory) returns the previous one; call it before app code runs.
    static PrefStore& Current();
    static std::unique_ptr<PrefStore> SetCurrent(std::unique_ptr<PrefStore> store);

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // False for a store in memory, including one that fell back to memory.
    bool IsPersistent() const { return m_db != nullptr; }

    bool HasKey(std::string_view key) const;
    // "int", "float" or "string"; nullopt for an absent key.
    std::optional<std::string> KindOf(std::string_view key) const;

    // A key that is absent or holds another kind reads as `def`, and the stored value stays as it is.
    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;

    void SetInt(std::string_view key, int32_t value);
    // NaN cannot be stored (SQLite turns it into NULL): it is refused with a log line.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

private:
    PrefStore(std::unique_ptr<PrefDatabase> db, PrefMap entries);
    const PrefValue* Find(std::string_view key, PrefKind kind) const;
    void Put(std::string_view key, PrefEntry entry);
    void ReportWriteFailure();

    mutable std::mutex m_mutex;
    PrefMap m_entries;
    std::unique_ptr<PrefDatabase> m_db;
    bool m_writeFailureLogged = false;
};

}  // namespace platform
