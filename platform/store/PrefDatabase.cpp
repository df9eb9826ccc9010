#include "platform/store/PrefDatabase.h"

#include <sqlite3.h>

#include <optional>

#include "platform/os/Log.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),"
    " value NOT NULL)";
constexpr const char* kPut = "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelect = "SELECT key, kind, value FROM prefs";
constexpr int kBusyTimeoutMs = 1000;

std::optional<PrefKind> KindFromName(std::string_view name) {
    if (name == "int") return PrefKind::Int;
    if (name == "float") return PrefKind::Float;
    if (name == "string") return PrefKind::String;
    return std::nullopt;
}

std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string_view();
}

PrefValue ColumnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(stmt, column);
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, column);
        case SQLITE_TEXT:
            return std::string(ColumnText(stmt, column));
        default:
            return std::monostate{};
    }
}

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // A null pointer would bind NULL, and an empty key is still a key.
    return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* stmt, int index, const PrefValue& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) return sqlite3_bind_int64(stmt, index, *i);
    if (const auto* d = std::get_if<double>(&value)) return sqlite3_bind_double(stmt, index, *d);
    if (const auto* s = std::get_if<std::string>(&value)) return BindText(stmt, index, *s);
    return sqlite3_bind_null(stmt, index);
}

// Runs a prepared write once and leaves the statement ready for the next one.
int StepOnce(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

fs::path WithSuffix(fs::path file, const char* suffix) {
    return file += suffix;
}

// Keeps a damaged file and its journal files for whoever wants to look at them, out of the way of a new
// store. A leftover journal beside the new file would be replayed into it, so it must go in any case.
bool MoveAside(const fs::path& file) {
    std::error_code ec;
    const fs::path aside = WithSuffix(file, ".corrupt");
    fs::rename(file, aside, ec);
    if (ec) return false;
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = WithSuffix(file, suffix);
        const fs::path to = WithSuffix(aside, suffix);
        if (fs::exists(from, ec)) {
            fs::rename(from, to, ec);
            if (ec) fs::remove(from, ec);
        } else {
            fs::remove(to, ec);
        }
        if (fs::exists(from, ec)) return false;
    }
    return true;
}

}  // namespace

const char* PrefKindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::String:
            return "string";
    }
    return "";
}

std::unique_ptr<PrefDatabase> PrefDatabase::Open(const fs::path& file, PrefMap& rows) {
    const std::string name = file.string();
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        LogError("Preferences: cannot create the folder of " + name + " (" + ec.message() +
                 "); keeping values in memory only");
        return nullptr;
    }
    std::unique_ptr<PrefDatabase> db(new PrefDatabase);
    Status status = db->Connect(file, rows);
    if (status == Status::Damaged) {
        const std::string reason = db->m_error;
        db->Close();
        rows.clear();
        if (!MoveAside(file)) {
            LogError("Preferences: " + name + " is damaged (" + reason +
                     ") and cannot be moved aside; keeping values in memory only");
            return nullptr;
        }
        LogError("Preferences: " + name + " is damaged (" + reason + "); moved aside as " + name +
                 ".corrupt, starting from defaults");
        status = db->Connect(file, rows);
    }
    if (status != Status::Ok) {
        rows.clear();
        LogError("Preferences: cannot open " + name + " (" + db->m_error +
                 "); keeping values in memory only");
        return nullptr;
    }
    return db;
}

PrefDatabase::~PrefDatabase() {
    Close();
}

bool PrefDatabase::Put(std::string_view key, const PrefEntry& entry) {
    BindText(m_put, 1, key);
    sqlite3_bind_text(m_put, 2, PrefKindName(entry.kind), -1, SQLITE_STATIC);
    BindValue(m_put, 3, entry.value);
    if (StepOnce(m_put) == SQLITE_DONE) return true;
    m_error = sqlite3_errmsg(m_db);
    return false;
}

bool PrefDatabase::Delete(std::string_view key) {
    BindText(m_delete, 1, key);
    if (StepOnce(m_delete) == SQLITE_DONE) return true;
    m_error = sqlite3_errmsg(m_db);
    return false;
}

PrefDatabase::Status PrefDatabase::Connect(const fs::path& file, PrefMap& rows) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (const int rc = sqlite3_open_v2(file.string().c_str(), &m_db, flags, nullptr); rc != SQLITE_OK)
        return Fail(rc);
    if (const Status status = Configure(); status != Status::Ok) return status;
    if (const Status status = Prepare(); status != Status::Ok) return status;
    return Load(rows);
}

PrefDatabase::Status PrefDatabase::Configure() {
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    if (const int rc = sqlite3_exec(m_db, "PRAGMA trusted_schema = OFF", nullptr, nullptr, nullptr);
        rc != SQLITE_OK) {
        return Fail(rc);
    }
    if (const Status status = CheckIntegrity(); status != Status::Ok) return status;
    // Durability settings are best effort: a read-only file still serves what it holds.
    sqlite3_exec(m_db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (const int rc = sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return Fail(rc);
    return Status::Ok;
}

PrefDatabase::Status PrefDatabase::CheckIntegrity() {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    const std::string verdict = rc == SQLITE_ROW ? std::string(ColumnText(check, 0)) : std::string();
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Fail(rc);
    if (verdict == "ok") return Status::Ok;
    m_error = "quick_check: " + verdict;
    return Status::Damaged;
}

PrefDatabase::Status PrefDatabase::Prepare() {
    for (auto [sql, stmt] : {std::pair{kPut, &m_put}, std::pair{kDelete, &m_delete}}) {
        const int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) return Fail(rc);
    }
    return Status::Ok;
}

PrefDatabase::Status PrefDatabase::Load(PrefMap& rows) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(m_db, kSelect, -1, &select, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            // The CHECK constraint keeps other kinds out; a file without it may still hold some.
            const auto kind = KindFromName(ColumnText(select, 1));
            if (kind) {
                rows.insert_or_assign(std::string(ColumnText(select, 0)),
                                      PrefEntry{*kind, ColumnValue(select, 2)});
            }
        }
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? Status::Ok : Fail(rc);
}

PrefDatabase::Status PrefDatabase::Fail(int code) {
    m_error = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    switch (code & 0xFF) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        // A database that is not laid out as a preference store (another table named prefs, say).
        case SQLITE_ERROR:
            return Status::Damaged;
        default:
            return Status::Unavailable;
    }
}

void PrefDatabase::Close() {
    sqlite3_finalize(m_put);
    sqlite3_finalize(m_delete);
    sqlite3_close(m_db);
    m_put = m_delete = nullptr;
    m_db = nullptr;
}

}  // namespace platform
