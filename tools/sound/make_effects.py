#!/usr/bin/python3
"""Synthesise the app's user-interface sound effects as mono 44.1 kHz WAV files.

  snd_click    soft pop for every button              (~0.09 s)
  snd_toggle   woody double tick for on/off switches  (~0.11 s)
  snd_open     rising whoosh ending in a pop-up bloop (~0.42 s)
  snd_close    falling whoosh with a downward bloop   (~0.38 s)
  snd_col_001  bubbly pop with a small bell sparkle   (~0.55 s)

Everything is computed from sines, damped resonances and seeded noise, so the
output is identical on every run. Each effect starts from silence, ends with a
fade to exact zero and is normalised to a peak of about -1 dBFS.

Usage: make_effects.py OUT_DIR
"""

import argparse
import os

import numpy as np

from wavio import RATE, describe, normalise_peak, write_wav_float

SEED = 7310
PEAK_DBFS = -1.0


def timeline(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def chirp(t, f_of_t):
    """Sine whose instantaneous frequency follows f_of_t (array, Hz)."""
    phase = 2.0 * np.pi * np.cumsum(f_of_t) / RATE
    return np.sin(phase - phase[0])


def envelope(t, attack, tau):
    """Raised-cosine attack of `attack` s, then exponential decay with time constant tau."""
    env = np.exp(-np.maximum(t - attack, 0.0) / tau)
    rise = t < attack
    env[rise] = 0.5 - 0.5 * np.cos(np.pi * t[rise] / attack)
    return env


def delayed(x, seconds, total):
    out = np.zeros(total)
    start = int(round(seconds * RATE))
    n = min(len(x), total - start)
    out[start:start + n] = x[:n]
    return out


def resonance(t, freq, tau, attack=0.0008):
    """A struck, damped partial."""
    return np.sin(2 * np.pi * freq * t) * envelope(t, attack, tau)


def one_pole_lowpass(x, cutoff):
    a = np.exp(-2 * np.pi * cutoff / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def swept_bandpass(x, f_start, f_end, q):
    """State-variable band-pass whose centre glides exponentially f_start -> f_end."""
    n = len(x)
    freqs = f_start * (f_end / f_start) ** (np.arange(n) / max(n - 1, 1))
    fcoef = 2.0 * np.sin(np.pi * freqs / RATE)
    damp = 1.0 / q
    low = band = 0.0
    y = np.empty(n)
    for i in range(n):
        high = x[i] - low - damp * band
        band += fcoef[i] * high
        low += fcoef[i] * band
        y[i] = band
    return y


def finish(x, fade_out=0.02, lead_in=0.0):
    """Fade to exact zero at the end (every part already starts from zero).

    lead_in adds a few milliseconds of silence in front of very sharp attacks,
    so the lossy encoder has room and the decoded file still starts at zero.
    """
    x = x.copy()
    x[0] = 0.0
    n = int(fade_out * RATE)
    x[-n:] *= np.cos(np.linspace(0.0, np.pi / 2, n)) ** 2
    x[-1] = 0.0
    x = np.concatenate([np.zeros(int(round(lead_in * RATE))), x])
    return normalise_peak(x, PEAK_DBFS)


def click(rng):
    t = timeline(0.09)
    # quick downward glide gives the "pop"; a soft octave keeps it round, not sharp
    f = 480.0 + 820.0 * np.exp(-t / 0.007)
    body = chirp(t, f) + 0.25 * chirp(t, 2 * f)
    x = body * envelope(t, 0.0015, 0.016)
    puff = one_pole_lowpass(rng.standard_normal(len(t)), 2500.0)
    x += 0.35 * puff * envelope(t, 0.001, 0.003)
    return finish(x, 0.015, lead_in=0.003)


def toggle(rng):
    t = timeline(0.11)
    n = len(t)

    def tick(freq, level):
        return level * (resonance(t, freq, 0.009) + 0.5 * resonance(t, freq * 1.52, 0.006)
                        + 0.6 * resonance(t, freq * 0.5, 0.014))

    x = tick(1850.0, 1.0) + delayed(tick(1400.0, 0.45), 0.032, n)
    x += 0.15 * one_pole_lowpass(rng.standard_normal(n), 4000.0) * envelope(t, 0.0008, 0.002)
    return finish(x, 0.02, lead_in=0.003)


def whoosh(rng, seconds, f_start, f_end, peak_at):
    t = timeline(seconds)
    noise = one_pole_lowpass(rng.standard_normal(len(t)), 5000.0)
    # two band-pass stages in a row: steeper skirts, a softer and clearer sweep
    swept = swept_bandpass(swept_bandpass(noise, f_start, f_end, q=2.5), f_start, f_end, q=2.5)
    # smooth swell: rises to the peak, then falls away
    shape = np.where(t < peak_at,
                     np.sin(0.5 * np.pi * t / peak_at) ** 2,
                     np.cos(0.5 * np.pi * np.minimum((t - peak_at) / (seconds - peak_at), 1.0)) ** 2)
    return swept * shape / np.max(np.abs(swept))


def bloop(t, f_from, f_to, glide, tau):
    f = f_to + (f_from - f_to) * np.exp(-t / glide)
    return (chirp(t, f) + 0.2 * chirp(t, 2 * f)) * envelope(t, 0.004, tau)


def panel_open(rng):
    seconds = 0.42
    t = timeline(seconds)
    n = len(t)
    x = 0.55 * whoosh(rng, seconds, 350.0, 2600.0, peak_at=0.2)
    x += delayed(bloop(t, 320.0, 880.0, 0.025, 0.06), 0.19, n)
    return finish(x, 0.04)


def panel_close(rng):
    seconds = 0.38
    t = timeline(seconds)
    n = len(t)
    x = 0.55 * whoosh(rng, seconds, 2600.0, 380.0, peak_at=0.12)
    x += delayed(bloop(t, 820.0, 300.0, 0.03, 0.055), 0.06, n)
    return finish(x, 0.04)


def colour_pop(rng):
    seconds = 0.55
    t = timeline(seconds)
    n = len(t)
    # bubbly pop: a short upward glide
    f = 780.0 - 420.0 * np.exp(-t / 0.012)
    x = 0.9 * chirp(t, f) * envelope(t, 0.002, 0.035)
    # sparkle: a quick rising C-E-G with soft bell partials
    for k, (freq, level) in enumerate(((1046.5, 0.5), (1318.5, 0.42), (1568.0, 0.36))):
        bell = (resonance(t, freq, 0.11, attack=0.002)
                + 0.3 * resonance(t, freq * 2.0, 0.06, attack=0.002)
                + 0.12 * resonance(t, freq * 2.76, 0.035, attack=0.002))
        x += level * delayed(bell, 0.03 + 0.045 * k, n)
    # a breath of airy shimmer under the bells
    air = swept_bandpass(rng.standard_normal(n), 5000.0, 7000.0, q=3.0)
    x += 0.05 * air / np.max(np.abs(air)) * envelope(t - 0.03, 0.01, 0.06) * (t > 0.03)
    return finish(x, 0.08, lead_in=0.002)


EFFECTS = {
    "snd_click": click,
    "snd_toggle": toggle,
    "snd_open": panel_open,
    "snd_close": panel_close,
    "snd_col_001": colour_pop,
}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out_dir")
    args = ap.parse_args()
    os.makedirs(args.out_dir, exist_ok=True)
    for index, (name, make) in enumerate(EFFECTS.items()):
        rng = np.random.default_rng(SEED + index)
        x = make(rng)
        path = os.path.join(args.out_dir, name + ".wav")
        write_wav_float(path, x)
        print(describe(path, x))


if __name__ == "__main__":
    main()
