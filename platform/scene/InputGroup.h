#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace platform {

// How the subtree of its node takes pointer input; a screen's root carries one.
// - A screen that is leaving takes none from the moment its close starts: nothing in it is hit (a tap goes
//   to what lies below), no event reaches it, not even the release of a press that began on it, and a
//   command one of its buttons had pending is dropped.
// - A screen takes only presses that began after it was shown: none dispatched in the frame it was shown
//   in, since those were made before it was there. It may also ignore the presses of a while after it was
//   shown (the colouring stage's first 0.3 s). Such a press is caught by the screen and goes nowhere.
class InputGroup : public Component {
public:
    bool takesInput = true;
    // How long after being shown the subtree ignores presses.
    double ignorePressesFor = 0;

    // The subtree is shown now, in its scene's current frame: it takes input again, and presses from the
    // next frame on (or once `ignorePressesFor` has passed).
    void Shown();
    // Whether a press dispatched in the current frame of the subtree's scene may begin in it.
    bool TakesPressNow() const;

private:
    // Without a show in a scene, presses are taken whenever input is.
    bool m_shown = false;
    uint64_t m_shownFrame = 0;
    double m_shownAt = 0;
};

// The group of a node, added when it has none.
InputGroup& InputGroupOf(Node& node);
// Whether `node` takes input: no group at or above it has stopped taking it.
bool TakesInput(const Node& node);
// Whether a press dispatched now may begin on `node`: it takes input, and every group at or above it takes
// presses now.
bool TakesPressNow(const Node& node);

}  // namespace platform
