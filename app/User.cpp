#include "app/User.h"

#include "platform/store/PrefStore.h"

using platform::PrefStore;

int32_t User::m_nGold = 0;
int32_t User::m_nStageLevel_0 = 0;
int32_t User::m_nStageLevel_1 = 0;

void User::LoadData() {
    PrefStore& prefs = PrefStore::Current();
    if (!prefs.HasKey("USER_GOLD")) {
        m_nGold = 30;
        prefs.SetInt("USER_GOLD", m_nGold);
    }
    m_nGold = prefs.GetInt("USER_GOLD", 30);

    if (!prefs.HasKey("USER_STAGE_LEVEL_0")) {
        m_nStageLevel_0 = 0;
        prefs.SetInt("USER_STAGE_LEVEL_0", m_nStageLevel_0);
    }
    m_nStageLevel_0 = prefs.GetInt("USER_STAGE_LEVEL_0", 0);

    // The older key's value is the default; a text stored there reads as 0 like a missing key.
    int32_t carried = prefs.HasKey("USER_STAGE_LEVEL") ? prefs.GetInt("USER_STAGE_LEVEL", 0) : 0;
    if (!prefs.HasKey("USER_STAGE_LEVEL_1")) {
        m_nStageLevel_1 = carried;
        prefs.SetInt("USER_STAGE_LEVEL_1", m_nStageLevel_1);
    }
    m_nStageLevel_1 = prefs.GetInt("USER_STAGE_LEVEL_1", carried);
}
