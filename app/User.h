#pragma once

#include <cstdint>

// The player profile: the gold balance and two stage levels, kept in the preference store.
class User {
public:
    static int32_t m_nGold;
    static int32_t m_nStageLevel_0;
    static int32_t m_nStageLevel_1;

    // Writes the missing entries' defaults (carrying over the older stage level key) and reads all three.
    static void LoadData();
};
