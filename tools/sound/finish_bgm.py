#!/usr/bin/python3
"""Turn the dry multi-pass render of the menu tune into a seamless loop.

Input: raw little-endian float32 stereo at 44.1 kHz, as written by
`fluidsynth -T raw -O float -E little`, holding at least two passes of the
piece (build.sh renders three). The middle pass [L, 2L) is kept: it already
contains the release tails of the previous pass's last bar, so its end flows
into its start.

Processing, all done on the loop as a circle (FFT, no edges), so the wrap
point stays seamless:
  * a small synthetic room (decaying, band-dependent noise impulse response,
    fixed seed) applied by circular convolution, so the reverb tail of the
    last bar wraps into the first;
  * a gentle zero-phase high-pass below ~45 Hz (nothing small speakers could
    play anyway);
  * a soft look-ahead compressor on the loudest transients (3:1 above a
    threshold 6 dB under the peak), with circular windows, so the average
    level is comfortable on small speakers;
  * peak normalisation to about -3 dBFS.

Usage: finish_bgm.py IN.raw OUT.wav --loop-samples L
"""

import argparse

import numpy as np

from wavio import RATE, describe, normalise_peak, write_wav_float

SEED = 20240601
WET = 0.16            # level of the room relative to the dry signal
PRE_DELAY_S = 0.014
IR_SECONDS = 1.8
# (upper band edge in Hz, RT60 in seconds)
BANDS = [(900.0, 1.25), (3000.0, 0.95), (7000.0, 0.6), (RATE / 2, 0.35)]
HIGH_PASS_HZ = 45.0
COMP_THRESHOLD_DB = -6.0   # relative to the loop's peak
COMP_RATIO = 3.0
COMP_WINDOW_S = 0.015
PEAK_DBFS = -3.0


def room_impulse(length, rng):
    """Stereo impulse response of a soft, small room; unit energy per channel."""
    n = int(IR_SECONDS * RATE)
    t = np.arange(n) / RATE
    ir = np.zeros((length, 2))
    freqs = np.fft.rfftfreq(n, 1.0 / RATE)
    for ch in range(2):
        noise = rng.standard_normal(n)
        bins = np.fft.rfft(noise)
        out = np.zeros(n)
        low = 0.0
        for high, rt60 in BANDS:
            band = np.fft.irfft(np.where((freqs >= low) & (freqs < high), bins, 0), n)
            out += band * np.exp(-6.9078 * t / rt60)  # -60 dB after rt60
            low = high
        # soft onset so the first reflections do not sound like a second attack
        attack = int(0.02 * RATE)
        out[:attack] *= np.linspace(0.0, 1.0, attack) ** 2
        fade = int(0.2 * RATE)
        out[-fade:] *= np.cos(np.linspace(0.0, np.pi / 2, fade)) ** 2
        out /= np.sqrt(np.sum(out ** 2))
        start = int(PRE_DELAY_S * RATE)
        ir[start:start + n, ch] = out
    return ir


def circular_box(v, w):
    """Centred moving average of width w over a circular signal."""
    h = w // 2
    padded = np.concatenate([v[-(h + 1):], v, v[:h + 1]])
    c = np.cumsum(padded)
    return (c[w:w + len(v)] - c[:len(v)]) / w


def circular_min(v, w):
    """Centred moving minimum of width w (odd) over a circular signal."""
    h = w // 2
    padded = np.concatenate([v[-h:], v, v[:h]])
    return np.lib.stride_tricks.sliding_window_view(padded, 2 * h + 1).min(axis=1)


def compress(x):
    """Soft transient compression; gain is smooth and never above what a point needs."""
    env = np.max(np.abs(x), axis=1)
    threshold = env.max() * 10.0 ** (COMP_THRESHOLD_DB / 20.0)
    need = np.where(env > threshold, (env / threshold) ** (1.0 / COMP_RATIO - 1.0), 1.0)
    w = int(COMP_WINDOW_S * RATE) | 1
    # every averaging window holds only minima over windows that include the
    # centre sample, so the smoothed gain never exceeds the one needed there
    gain = circular_box(circular_min(need, w), w)
    return x * gain[:, None]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("raw")
    ap.add_argument("out")
    ap.add_argument("--loop-samples", type=int, required=True)
    args = ap.parse_args()

    L = args.loop_samples
    audio = np.fromfile(args.raw, dtype="<f4").reshape(-1, 2).astype(np.float64)
    if len(audio) < 2 * L:
        raise SystemExit(f"render too short: {len(audio)} < {2 * L} samples")
    dry = audio[L:2 * L]
    if np.max(np.abs(dry)) < 1e-3:
        raise SystemExit("render is silent")

    rng = np.random.default_rng(SEED)
    ir = room_impulse(L, rng)

    freqs = np.fft.rfftfreq(L, 1.0 / RATE)
    # 2nd-order Butterworth-like magnitude, zero phase
    high_pass = 1.0 / np.sqrt(1.0 + (HIGH_PASS_HZ / np.maximum(freqs, 1e-9)) ** 4)
    high_pass[0] = 0.0

    out = np.zeros_like(dry)
    for ch in range(2):
        d = np.fft.rfft(dry[:, ch])
        r = np.fft.rfft(ir[:, ch])
        out[:, ch] = np.fft.irfft(d * (1.0 + WET * r) * high_pass, L)

    out = normalise_peak(compress(out), PEAK_DBFS)
    jump = np.max(np.abs(out[0] - out[-1]))
    typical = np.percentile(np.max(np.abs(np.diff(out, axis=0)), axis=1), 99.9)
    print(describe(args.out, out) +
          f", wrap step {jump:.4f} (99.9th pct of steps {typical:.4f})")
    write_wav_float(args.out, out)


if __name__ == "__main__":
    main()
