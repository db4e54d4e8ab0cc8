"""Level measures shared by the builder (to normalise) and the check (to verify).

Loudness of a short sound is the RMS of its loudest 50 ms: the level the ear takes in a tap
or a word. (sox's own "RMS Pk dB" is not used: on files this short it can come out below
the file's overall RMS.)
"""
import math

WINDOW_SECONDS = 0.05


def db(x):
    return 20 * math.log10(x) if x > 0 else float("-inf")


def rms(samples, start=0, end=None):
    """RMS of samples[start:end], in the samples' own units (0 when empty)."""
    part = samples[start:end]
    if not part:
        return 0.0
    return math.sqrt(math.fsum(s * s for s in part) / len(part))


def peak_window_rms(samples, rate):
    """RMS of the loudest 50 ms window (windows half overlapping)."""
    window = max(1, int(rate * WINDOW_SECONDS))
    if len(samples) <= window:
        return rms(samples)
    step = window // 2
    return max(rms(samples, i, i + window) for i in range(0, len(samples) - window + 1, step))


def peak(samples):
    return max((abs(s) for s in samples), default=0.0)
