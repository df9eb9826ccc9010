#include "coloring/drawings/PictureLocks.h"
#include "coloring/stage/CCStage.h"
#include "common/MsgBox.h"

// The picture the box showed when the child confirmed, not the current one: what the child was shown is
// what the advert unlocks.
void CCStage::ADReward() {
    if (MsgBox::m_eType != eMsgBox::MT_UnlockPicture) return;
    PictureLocks::Unlock(MsgBox::m_nVal_0);
}
