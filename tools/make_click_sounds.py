#!/usr/bin/env python3
"""Writes the four built-in click sounds resources/sounds/click1.wav ... click4.wav.

Each sound is a short, quiet, mono 16-bit PCM wave made from decaying noise
and tones, so that a key press is heard without getting in the way.  The
noise comes from a seeded generator: running the script again gives the same
files byte for byte.

    python3 tools/make_click_sounds.py [output folder]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def envelope(t, attack, decay):
    """Linear rise over attack seconds, then exponential fall with time constant decay."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def render(duration, voice):
    n = int(RATE * duration)
    return [voice(i / RATE) for i in range(n)]


def click1():
    # A dry mechanical tick: filtered noise with a very fast decay.
    rnd = random.Random(1)
    state = [0.0]

    def voice(t):
        state[0] = 0.55 * state[0] + 0.45 * rnd.uniform(-1.0, 1.0)
        return 0.9 * state[0] * envelope(t, 0.0005, 0.004)

    return render(0.030, voice)


def click2():
    # A bright, short beep-like tick at 2.2 kHz.
    def voice(t):
        return 0.6 * math.sin(2 * math.pi * 2200 * t) * envelope(t, 0.001, 0.006)

    return render(0.035, voice)


def click3():
    # A soft, lower "thock": 520 Hz with a touch of noise.
    rnd = random.Random(3)

    def voice(t):
        tone = math.sin(2 * math.pi * 520 * t) + 0.3 * math.sin(2 * math.pi * 1040 * t)
        noise = rnd.uniform(-1.0, 1.0) * envelope(t, 0.0003, 0.002)
        return 0.5 * tone * envelope(t, 0.002, 0.012) + 0.25 * noise

    return render(0.060, voice)


def click4():
    # Two quick taps, like a switch going down and up.
    rnd = random.Random(4)

    def tap(t):
        return rnd.uniform(-1.0, 1.0) * envelope(t, 0.0003, 0.003) + \
            0.4 * math.sin(2 * math.pi * 3100 * t) * envelope(t, 0.0005, 0.004)

    def voice(t):
        second = 0.018
        value = tap(t)
        if t >= second:
            value += 0.7 * tap(t - second)
        return 0.55 * value

    return render(0.045, voice)


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.95 / peak)
    frames = b"".join(struct.pack("<h", int(round(s * scale * 32767))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "sounds")
    os.makedirs(out, exist_ok=True)
    for number, make in enumerate((click1, click2, click3, click4), start=1):
        write(os.path.join(out, "click%d.wav" % number), make())


if __name__ == "__main__":
    main()
