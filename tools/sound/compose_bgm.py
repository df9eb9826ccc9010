#!/usr/bin/python3
"""Compose the main-menu tune "Mr Clown" and write it as a Standard MIDI File.

An original, bouncy circus-flavoured piece in F major, 4/4, 125 BPM, 20 bars
(80 beats = exactly 38.4 s; one beat = 21168 samples at 44.1 kHz, so the loop
length is a whole number of samples and of 64-sample synth blocks).

Form: A (bars 1-8), B (bars 9-16), a short tag (bars 17-20) whose last bar
runs up into the first note of bar 1, so the piece can loop forever.

Parts (General MIDI programs, 0-based):
  glockenspiel (9)   melody
  marimba (12)       melody an octave lower in A and in the tag
  clarinet (71)      melody an octave lower in B and in the tag
  tuba (58)          "oom": root / fifth on beats 1 and 3
  pizzicato (45)     "pah": short chords on beats 2 and 4
  drums (channel 10) soft kick, side stick, closed hi-hat, triangle, wood blocks

Usage: compose_bgm.py OUT.mid [--passes N]
--passes repeats the whole piece N times back to back; build.sh renders three
passes dry and keeps the middle one, so the release tails of the last bar are
already sounding at the start of the loop.
"""

import argparse
import struct

PPQ = 480
BPM = 125
US_PER_BEAT = 60_000_000 // BPM  # 480000, exact
BEATS_PER_BAR = 4

NOTE_OFFSETS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'C5' -> 72, 'F#5' -> 78, 'Bb5' -> 82 (C4 = 60)."""
    letter = name[0]
    rest = name[1:]
    acc = 0
    while rest and rest[0] in "#b":
        acc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 12 * (octave + 1) + NOTE_OFFSETS[letter] + acc


# ---------------------------------------------------------------------------
# The tune. One string per bar: "NOTE:BEATS" tokens, "r" is a rest.
# ---------------------------------------------------------------------------
MELODY = [
    # A
    "F5:.5 A5:.5 C6:1 A5:.5 F5:.5 C5:1",
    "E5:.5 F5:.5 G5:.5 Bb5:.5 A5:1 G5:1",
    "C5:.5 E5:.5 G5:.5 Bb5:.5 C6:.5 Bb5:.5 G5:1",
    "A5:1.5 G#5:.5 A5:1 r:1",
    "D6:.5 C6:.5 Bb5:.5 A5:.5 Bb5:1 D5:1",
    "C6:.5 Bb5:.5 A5:.5 G5:.5 A5:1 F5:1",
    "G5:.5 F#5:.5 G5:.5 A5:.5 Bb5:.5 A5:.5 G5:.5 E5:.5",
    "F5:1 C5:.5 r:.5 F5:1 r:.5 C6:.5",
    # B
    "D6:.5 D6:.5 r:.5 D6:.5 C6:.5 Bb5:.5 C6:1",
    "A5:.5 A5:.5 r:.5 A5:.5 G5:.5 F5:.5 G5:1",
    "G5:.5 B5:.5 D6:.5 F6:.5 E6:.5 D6:.5 B5:1",
    "C6:1 E5:.5 F5:.5 G5:1 Bb5:1",
    "D6:.5 D6:.5 r:.5 D6:.5 Eb6:.5 D6:.5 C6:.5 Bb5:.5",
    "C6:.5 C6:.5 r:.5 C6:.5 D6:.5 C6:.5 A5:1",
    "B5:.5 C6:.5 D6:.5 B5:.5 C6:.5 Bb5:.5 G5:.5 E5:.5",
    "F5:1 A5:.5 r:.5 F5:1 r:1",
    # tag, running back into bar 1
    "D5:.5 F5:.5 A5:.5 D6:.5 C#6:.5 D6:.5 A5:1",
    "B5:.5 D6:.5 F6:.5 D6:.5 B5:1 G5:1",
    "E5:.5 G5:.5 C6:.5 E6:.5 D6:.5 C6:.5 Bb5:.5 G5:.5",
    "C6:1 Bb5:.5 G5:.5 E5:.5 C5:.5 D5:.5 E5:.5",
]

# Harmony: one or two chords per bar (two chords split the bar in halves).
CHORDS = [
    "F", "C7", "C7", "F", "Bb", "F", "C7", "F",
    "Bb", "F", "G7", "C7", "Bb", "F", "G7 C7", "F",
    "Dm", "G7", "C7", "C7",
]

# tuba "oom" notes (beat 1, beat 3) and pizzicato "pah" voicings per chord
TUBA = {
    "F": ("F2", "C2"),
    "C7": ("C2", "G2"),
    "Bb": ("Bb2", "F2"),
    "G7": ("G2", "D2"),
    "Dm": ("D2", "A2"),
}
VOICING = {
    "F": ("A3", "C4", "F4"),
    "C7": ("Bb3", "C4", "E4"),
    "Bb": ("Bb3", "D4", "F4"),
    "G7": ("G3", "B3", "F4"),
    "Dm": ("A3", "D4", "F4"),
}

SECTION_A = range(0, 8)
SECTION_B = range(8, 16)
SECTION_TAG = range(16, 20)


class Track:
    def __init__(self, channel=0):
        self.channel = channel
        self.events = []  # (tick, order, bytes)

    def add(self, tick, data, order=1):
        self.events.append((int(round(tick)), order, bytes(data)))

    def note(self, beat, beats, note, velocity):
        start = beat * PPQ
        end = (beat + beats) * PPQ
        # note-offs sort before note-ons at the same tick
        self.add(start, [0x90 | self.channel, note, velocity], order=2)
        self.add(end, [0x80 | self.channel, note, 0], order=0)

    def setup(self, program, volume, pan):
        ch = self.channel
        self.add(0, [0xB0 | ch, 0, 0])  # bank select
        self.add(0, [0xC0 | ch, program])
        self.add(0, [0xB0 | ch, 7, volume])
        self.add(0, [0xB0 | ch, 10, pan])
        # the render is dry; finish_bgm.py adds a room that wraps around the loop
        self.add(0, [0xB0 | ch, 91, 0])
        self.add(0, [0xB0 | ch, 93, 0])

    def encode(self, end_tick):
        out = bytearray()
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            out += vlq(tick - last) + data
            last = tick
        out += vlq(max(0, end_tick - last)) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(out)) + bytes(out)


def vlq(value):
    value = int(value)
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def parse_bar(text):
    notes = []
    pos = 0.0
    for token in text.split():
        name, dur = token.split(":")
        dur = float(dur)
        notes.append((pos, dur, None if name == "r" else pitch(name)))
        pos += dur
    if abs(pos - BEATS_PER_BAR) > 1e-9:
        raise ValueError(f"bar does not add up to {BEATS_PER_BAR} beats: {text!r}")
    return notes


def accent(pos):
    """Velocity shape inside a bar: strong 1, medium 3, lighter off-beats."""
    if pos == 0:
        return 1.0
    if pos == 2:
        return 0.92
    if pos == int(pos):
        return 0.86
    return 0.8


def compose(passes):
    glock = Track(0)
    marimba = Track(1)
    clarinet = Track(2)
    tuba = Track(3)
    pizz = Track(4)
    drums = Track(9)

    glock.setup(program=9, volume=114, pan=78)
    marimba.setup(program=12, volume=88, pan=50)
    clarinet.setup(program=71, volume=82, pan=44)
    tuba.setup(program=58, volume=86, pan=64)
    pizz.setup(program=45, volume=68, pan=84)
    drums.add(0, [0xB0 | 9, 7, 100])
    drums.add(0, [0xB0 | 9, 91, 0])
    drums.add(0, [0xB0 | 9, 93, 0])

    bars = [parse_bar(b) for b in MELODY]
    assert len(bars) == len(CHORDS)
    piece_beats = len(bars) * BEATS_PER_BAR

    for p in range(passes):
        for i, (bar, chord_text) in enumerate(zip(bars, CHORDS)):
            base = p * piece_beats + i * BEATS_PER_BAR

            # melody and its doublings
            for pos, dur, note in bar:
                if note is None:
                    continue
                v = accent(pos)
                gate = dur * 0.85
                glock.note(base + pos, gate, note, int(86 * v))
                if i in SECTION_A or i in SECTION_TAG:
                    marimba.note(base + pos, gate, note - 12, int(84 * v))
                if i in SECTION_B or i in SECTION_TAG:
                    clarinet.note(base + pos, dur * 0.92, note - 12, int(80 * v))

            # oom-pah accompaniment
            chords = chord_text.split()
            if len(chords) == 1:
                halves = [chords[0], chords[0]]
                oom = [pitch(TUBA[chords[0]][0]), pitch(TUBA[chords[0]][1])]
            else:
                halves = chords
                oom = [pitch(TUBA[c][0]) for c in chords]
            for half, chord in enumerate(halves):
                tuba.note(base + 2 * half, 0.8, oom[half], 92 if half == 0 else 84)
                for n in VOICING[chord]:
                    pizz.note(base + 2 * half + 1, 0.4, pitch(n), 70)
            # a little extra "pah" on the last off-beat of bars 4, 8, 12, 16
            if i % 4 == 3 and i < 16:
                for n in VOICING[halves[1]]:
                    pizz.note(base + 3.5, 0.3, pitch(n), 58)

            # light percussion
            for beat in range(4):
                drums.note(base + beat, 0.25, 36 if beat % 2 == 0 else 37,
                           58 if beat % 2 == 0 else 46)
                drums.note(base + beat + 0.5, 0.25, 42, 34)
            if i in (0, 8, 16):
                drums.note(base, 0.5, 81, 50)  # open triangle at each section
            if i == 19:
                # wood-block run into the top of the loop
                for k, n in enumerate((76, 77, 76, 77)):
                    drums.note(base + 2 + 0.5 * k, 0.25, n, 52 + 4 * k)

    end_tick = passes * piece_beats * PPQ

    meta = Track()
    meta.add(0, b"\xff\x51\x03" + US_PER_BEAT.to_bytes(3, "big"))
    meta.add(0, b"\xff\x58\x04\x04\x02\x18\x08")  # 4/4
    meta.add(0, b"\xff\x03\x08Mr Clown")

    tracks = [meta, glock, marimba, clarinet, tuba, pizz, drums]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
    return header + b"".join(t.encode(end_tick) for t in tracks), piece_beats


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("--passes", type=int, default=1)
    args = ap.parse_args()
    data, beats = compose(args.passes)
    with open(args.out, "wb") as f:
        f.write(data)
    print(f"{args.out}: {beats} beats per pass at {BPM} BPM, {args.passes} pass(es)")


if __name__ == "__main__":
    main()
