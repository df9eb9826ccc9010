"""Small helpers shared by the sound generators: WAV output and level checks."""

import struct

import numpy as np

RATE = 44100


def write_wav_float(path, samples, rate=RATE):
    """Write mono (n,) or multi-channel (n, ch) float samples as 32-bit float WAV."""
    data = np.asarray(samples, dtype="<f4")
    if data.ndim == 1:
        data = data[:, None]
    channels = data.shape[1]
    payload = data.tobytes()
    block = 4 * channels
    fmt = struct.pack("<HHIIHH", 3, channels, rate, rate * block, block, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF")
        f.write(struct.pack("<I", 4 + (8 + len(fmt)) + (8 + len(payload))))
        f.write(b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(payload)) + payload)


def db(x):
    return 20.0 * np.log10(max(float(x), 1e-12))


def normalise_peak(x, peak_dbfs):
    peak = float(np.max(np.abs(x)))
    if peak <= 0.0:
        raise ValueError("silent signal")
    return x * (10.0 ** (peak_dbfs / 20.0) / peak)


def describe(name, x, rate=RATE):
    peak = float(np.max(np.abs(x)))
    rms = float(np.sqrt(np.mean(np.square(x))))
    return (f"{name}: {len(x) / rate:.3f} s, peak {db(peak):.2f} dBFS, "
            f"RMS {db(rms):.2f} dBFS")
