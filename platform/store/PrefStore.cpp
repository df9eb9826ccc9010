#include "platform/store/PrefStore.h"

#include <cmath>
#include <limits>

#include "platform/os/Log.h"

namespace platform {

namespace {

std::unique_ptr<PrefStore>& CurrentStore() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::OpenFile(const std::filesystem::path& file) {
    PrefMap entries;
    auto db = PrefDatabase::Open(file, entries);
    return std::unique_ptr<PrefStore>(new PrefStore(std::move(db), std::move(entries)));
}

std::unique_ptr<PrefStore> PrefStore::InMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore(nullptr, {}));
}

PrefStore& PrefStore::Current() {
    if (!CurrentStore()) CurrentStore() = InMemory();
    return *CurrentStore();
}

std::unique_ptr<PrefStore> PrefStore::SetCurrent(std::unique_ptr<PrefStore> store) {
    return std::exchange(CurrentStore(), store ? std::move(store) : InMemory());
}

PrefStore::PrefStore(std::unique_ptr<PrefDatabase> db, PrefMap entries)
    : m_entries(std::move(entries)), m_db(std::move(db)) {}

PrefStore::~PrefStore() = default;

bool PrefStore::HasKey(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    return m_entries.find(key) != m_entries.end();
}

std::optional<std::string> PrefStore::KindOf(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return std::nullopt;
    return PrefKindName(it->second.kind);
}

int32_t PrefStore::GetInt(std::string_view key, int32_t def) const {
    std::lock_guard lock(m_mutex);
    const auto* value = Find(key, PrefKind::Int);
    const auto* i = value ? std::get_if<int64_t>(value) : nullptr;
    if (!i || *i < std::numeric_limits<int32_t>::min() || *i > std::numeric_limits<int32_t>::max())
        return def;
    return static_cast<int32_t>(*i);
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    std::lock_guard lock(m_mutex);
    const auto* value = Find(key, PrefKind::Float);
    const auto* d = value ? std::get_if<double>(value) : nullptr;
    return d ? static_cast<float>(*d) : def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    std::lock_guard lock(m_mutex);
    const auto* value = Find(key, PrefKind::String);
    const auto* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(def);
}

void PrefStore::SetInt(std::string_view key, int32_t value) {
    Put(key, {PrefKind::Int, int64_t{value}});
}

void PrefStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        LogError("Preferences: NaN is not stored under " + std::string(key));
        return;
    }
    Put(key, {PrefKind::Float, double{value}});
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Put(key, {PrefKind::String, std::string(value)});
}

void PrefStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return;
    m_entries.erase(it);
    if (m_db && !m_db->Delete(key)) ReportWriteFailure();
}

const PrefValue* PrefStore::Find(std::string_view key, PrefKind kind) const {
    const auto it = m_entries.find(key);
    return it != m_entries.end() && it->second.kind == kind ? &it->second.value : nullptr;
}

void PrefStore::Put(std::string_view key, PrefEntry entry) {
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        it = m_entries.emplace(std::string(key), std::move(entry)).first;
    } else {
        it->second = std::move(entry);
    }
    if (m_db && !m_db->Put(key, it->second)) ReportWriteFailure();
}

void PrefStore::ReportWriteFailure() {
    if (m_writeFailureLogged) return;
    m_writeFailureLogged = true;
    LogError("Preferences: a write failed (" + m_db->LastError() + "); keeping values in memory");
}

}  // namespace platform
