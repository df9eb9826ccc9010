// The unlock table's text comes from the store: any bytes must read without harm, and a table read from it
// writes a text that reads back to the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "coloring/drawings/UnlockText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UnlockTable unlocks{};
    ReadUnlockText(std::string_view(reinterpret_cast<const char*>(data), size), unlocks);
    UnlockTable again{};
    again.fill(7);
    ReadUnlockText(WriteUnlockText(unlocks), again);
    if (again != unlocks) std::abort();
    return 0;
}
