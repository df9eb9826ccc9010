#pragma once

#include <cstdint>
#include <string>

#include "coloring/drawings/UnlockText.h"

// Which pictures are open: one unlock value per picture, -1 for open for good, otherwise locked while it is
// lower than the local time in ticks since 0001-01-01. The table is kept in the store as "STAGE_UNLOCK".
class PictureLocks {
public:
    static constexpr int FREE_PICTURES = 6;

    static UnlockTable Unlocks;

    // Every value 0, as before the table is loaded.
    static void ResetClassState() { Unlocks = {}; }
    // Reads the stored table, or the defaults (the free pictures open, the rest locked) without one.
    static void Load();
    static void Save();
    // The text "STAGE_UNLOCK" holds: the values in decimal joined by commas.
    static std::string Text();

    // The lock rule: locked unless the value is -1 or not before `now`.
    static bool IsLocked(int64_t nUnlock, int64_t now);
    // Whether picture `nPictureIdx` is locked at the device's time now.
    static bool IsLocked(int nPictureIdx);

    // Opens the picture for good, stores the table and tells whoever shows the lock marks; an index outside
    // the table changes nothing.
    static void Unlock(int nPictureIdx);
    // Called after every unlock; the lobby refreshes its lock marks with it.
    static void SetChangeHandler(void (*handler)());

private:
    static void (*s_changed)();
};
