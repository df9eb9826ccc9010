#!/bin/sh
# Regenerate every sound in resources/Sound from the scripts in this folder.
# Needs the Debian packages: fluidsynth fluid-soundfont-gm sox vorbis-tools
# python3 python3-numpy. Same inputs give byte-identical files.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/resources/Sound"
python=${PYTHON:-/usr/bin/python3}
soundfont=${SOUNDFONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}

# 80 beats at 125 BPM = 38.4 s = 1693440 samples at 44.1 kHz
loop_samples=1693440

for tool in fluidsynth oggenc sox; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing tool: $tool" >&2; exit 1; }
done
[ -f "$soundfont" ] || { echo "missing soundfont: $soundfont" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$out"

# Fixed stream serial numbers keep the Ogg files reproducible.
encode() { # quality serial in.wav out.ogg
    oggenc -Q -q "$1" --serial "$2" -o "$4" "$3"
}

echo "== music"
"$python" "$here/compose_bgm.py" "$work/bgm.mid" --passes 3
fluidsynth -q -ni -r 44100 -g 0.5 \
    -o synth.chorus.active=0 -o synth.reverb.active=0 -o synth.cpu-cores=1 \
    -T raw -O float -E little -F "$work/bgm.raw" "$soundfont" "$work/bgm.mid" >/dev/null
PYTHONPATH="$here" "$python" "$here/finish_bgm.py" "$work/bgm.raw" "$work/bgm_mr_clown.wav" \
    --loop-samples "$loop_samples"
encode 3 101 "$work/bgm_mr_clown.wav" "$out/bgm_mr_clown.ogg"

echo "== effects"
PYTHONPATH="$here" "$python" "$here/make_effects.py" "$work"
serial=201
for name in snd_click snd_toggle snd_open snd_close snd_col_001; do
    encode 4 "$serial" "$work/$name.wav" "$out/$name.ogg"
    serial=$((serial + 1))
done

echo "== check (decoded)"
for f in "$out"/bgm_mr_clown.ogg "$out"/snd_*.ogg; do
    stats=$(sox "$f" -n stat 2>&1)
    len=$(echo "$stats" | awk '/^Length/ {print $3}')
    max=$(echo "$stats" | awk '/^Maximum amplitude/ {print $3}')
    min=$(echo "$stats" | awk '/^Minimum amplitude/ {print $3}')
    rms=$(echo "$stats" | awk '/^RMS +amplitude/ {print $3}')
    printf '%-18s %7ss  max %s  min %s  rms %s  %s bytes\n' \
        "$(basename "$f")" "$len" "$max" "$min" "$rms" "$(wc -c <"$f")"
done
