#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/time/Task.h"

enum class eMsgBox { MT_UnlockPicture, CNT };

// The message box: a panel above the current screen that offers an action for a value; its one kind
// offers to unlock a picture, shown as a lobby tile, by watching a rewarded advert. The tile is the lobby's,
// which the app hands in as ShowPicture at start-up.
class MsgBox : public platform::Component {
public:
    static eMsgBox m_eType;
    static int m_nVal_0;
    static platform::Ref<MsgBox> m_This;

    platform::NodeRef goUIForm;
    platform::NodeRef m_CCLobbyItem;

    // Shows a picture on a tile as the lobby's grid shows it.
    static void (*ShowPicture)(platform::Node* tile, int nPictureIdx);

    // Back to a fresh run: no box, no kind and value kept.
    static void ResetClassState();
    // Opens a box of that kind for that value, unless a box exists (open or still closing).
    static void Open(eMsgBox type, int nVal_0);
    static void Show(bool bShow);
    static platform::Task CoClose();
    // Fills the box for its kind.
    void UpdateUI();

    static void cmdOpenMsgBox(int a, int b, const std::string& str, platform::Node* go);
    static void cmdCloseMsgBox(int a, int b, const std::string& str, platform::Node* go);
    static void cmdOK(int a, int b, const std::string& str, platform::Node* go);

    void Fields(platform::FieldBinder& f) override;

private:
    static void Create();
};
