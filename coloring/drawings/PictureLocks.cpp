/*
 * Keeps one class-wide table of unlock values that Load fills and Unlock changes and saves at
 * once. Locks are not stored as flags: each query compares a value with the local clock, so a
 * dated picture turns locked by itself.
 */
#include "coloring/drawings/PictureLocks.h"

#include "platform/os/DeviceClock.h"
#include "platform/store/PrefStore.h"

using platform::PrefStore;

UnlockTable PictureLocks::Unlocks{};
void (*PictureLocks::s_changed)() = nullptr;

namespace {
constexpr const char* kUnlockKey = "STAGE_UNLOCK";
}  // namespace

void PictureLocks::Load() {
    PrefStore& store = PrefStore::Current();
    if (!store.HasKey(kUnlockKey)) {
        // The default 0 lies before any present time, so it reads as locked.
        for (int i = 0; i < kUnlockCount; ++i) Unlocks[i] = i < FREE_PICTURES ? -1 : 0;
        return;
    }
    ReadUnlockText(store.GetString(kUnlockKey), Unlocks);
}

void PictureLocks::Save() {
    PrefStore::Current().SetString(kUnlockKey, Text());
}

std::string PictureLocks::Text() {
    return WriteUnlockText(Unlocks);
}

bool PictureLocks::IsLocked(int64_t nUnlock, int64_t now) {
    return nUnlock != -1 && nUnlock < now;
}

bool PictureLocks::IsLocked(int nPictureIdx) {
    if (nPictureIdx < 0 || nPictureIdx >= kUnlockCount) return false;
    return IsLocked(Unlocks[nPictureIdx], platform::LocalTicksNow());
}

void PictureLocks::Unlock(int nPictureIdx) {
    if (nPictureIdx < 0 || nPictureIdx >= kUnlockCount) return;
    Unlocks[nPictureIdx] = -1;
    // Stored before the handler runs, so the handler finds table and store in step.
    Save();
    if (s_changed) s_changed();
}

void PictureLocks::SetChangeHandler(void (*handler)()) {
    s_changed = handler;
}
