#include "coloring/drawings/PictureLocks.h"
#include "coloring/stage/CCStage.h"

void CCStage::ADReward() {
    if (m_nCurStageIdx < 0 || m_nCurStageIdx >= Drawings::COUNT) m_nCurStageIdx = 0;
    PictureLocks::Unlock(m_nCurStageIdx);
}
