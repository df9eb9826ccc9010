#include "coloring/lobby/CCLobby.h"
#include "coloring/stage/CCStage.h"

void CCStage::ADReward() {
    if (m_nCurStageIdx < 0 || m_nCurStageIdx >= CCLobby::LOBBY_ITEM_CNT) m_nCurStageIdx = 0;
    CCLobby::Unlocks[m_nCurStageIdx] = -1;
    CCLobby::Save();
    CCLobby::UpdateUI_Unlock();
}
