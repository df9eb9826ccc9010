/*
 * Turns the unlock table into comma-joined text and back, one piece per slot in index order.
 */
#include "coloring/drawings/UnlockText.h"

#include "platform/os/NumberText.h"

std::string WriteUnlockText(const UnlockTable& unlocks) {
    std::string text;
    for (int i = 0; i < kUnlockCount; ++i) {
        if (i > 0) text += ',';
        text += platform::FormatInt(unlocks[i]);
    }
    return text;
}

void ReadUnlockText(std::string_view text, UnlockTable& unlocks) {
    std::string_view rest = text;
    for (int j = 0; j < kUnlockCount; ++j) {
        size_t comma = rest.find(',');
        if (auto value = platform::ParseInt64(rest.substr(0, comma))) unlocks[j] = *value;
        // npos + 1 wraps to 0, so going on would read the last piece again into every later slot.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
}
