#!/usr/bin/env python3
"""Writes scripts/tour.cz, the memory tour: every picture opened (the locked ones unlocked by watching the
advert first), the background around each animal filled with a colour of its own, every screen drawn on
the way (a screenshot draws it, a state file says where the pictures are), then the whole grid scrolled
down and back up. Run it again after changing the number of pictures or the free ones."""

import os

PICTURES = 80
FREE = 6
FAMILIES = 9  # colour families in the tool row

HEADER = """# The memory tour, written by scripts/make-tour.py: every picture opened, the background around each
# animal filled, every screen drawn on the way, then the whole grid scrolled down and up again. Locked
# pictures are unlocked by watching the advert first. Its peak memory:
#   /usr/bin/time -v build/run/crayon-zoo --headless --data-dir "$(mktemp -d)" --script scripts/tour.cz
# ("Maximum resident set size"). Screenshots and state files go to out/tour/.
wait 1
button CC_EnterLobby
wait 1
expect-screen CrayonColoringLobby
screenshot out/tour/lobby.png
state out/tour/lobby.json"""


def picture(i):
    lines = [f"# picture {i}"]
    if i >= FREE:
        lines += [f"button CC_EnterStage {i}", "wait 1", "button MB_OK", "wait 1.2", "ad watch", "ad close",
                  "wait 1", "expect-screen CrayonColoringLobby"]
    lines += [f"button CC_EnterStage {i}", "wait 1.2", "expect-screen CrayonColoringStage",
              f"button CC_SelectColor {i % FAMILIES}", "wait 0.3", "canvas-tap 60 60", "wait 0.3",
              f"screenshot out/tour/stage-{i:02d}.png", f"state out/tour/stage-{i:02d}.json",
              "button CC_EnterLobby", "wait 1.2", "expect-screen CrayonColoringLobby",
              f"screenshot out/tour/lobby-{i:02d}.png", f"state out/tour/lobby-{i:02d}.json"]
    return "\n".join(lines)


def scroll():
    lines = ["# the whole grid, down and back up"]
    steps = PICTURES // 2 * 450 // 800 + 1
    for k in range(steps):
        lines += ["drag 360 1100 360 300 0.3", "wait 0.8", f"screenshot out/tour/down-{k:02d}.png",
                  f"state out/tour/down-{k:02d}.json"]
    for k in range(steps):
        lines += ["drag 360 300 360 1100 0.3", "wait 0.8", f"screenshot out/tour/up-{k:02d}.png",
                  f"state out/tour/up-{k:02d}.json"]
    return "\n".join(lines + ["quit"])


def main():
    parts = [HEADER] + [picture(i) for i in range(PICTURES)] + [scroll()]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tour.cz")
    with open(out, "w") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
