#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextLabel.h"

namespace platform::ads {

// The simulated rewarded advert on screen: a full-screen picture above every UI layer that catches every
// press, a countdown to the reward and a close button. Main loop only.
class RewardedOverlay : public Component {
public:
    // Creates the overlay as the last child of `root`, so it draws above everything and is hit first.
    static RewardedOverlay* Open(Node& root, double seconds, std::function<void()> onReward,
                                 std::function<void()> onClose);
    // The overlay on screen, or none.
    static Ref<RewardedOverlay> Showing();

    double SecondsLeft() const;
    bool Rewarded() const { return m_rewarded; }
    Node* CloseButton() const { return m_close.Get(); }
    // What the close button does: the overlay goes and the advert reports that it has closed.
    void Close();

    void Update() override;

private:
    void Build();

    double m_end = 0;
    bool m_rewarded = false;
    bool m_closed = false;
    std::function<void()> m_onReward, m_onClose;
    NodeRef m_close;
    NodeRef m_mascot;
    Ref<TextLabel> m_countdown;
    NodeRef m_progress;
    double m_seconds = 0;
};

}  // namespace platform::ads
