#!/usr/bin/python3
"""Writes the five reminder sounds into resources/sounds/ as small mono WAV files.

The sounds are synthesised here (sine partials, decays, seeded noise), so the
files are our own and the same on every run. Run it again after a change and
commit the files.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sounds")


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(into, sound, at):
    start = int(at * RATE)
    if len(into) < start + len(sound):
        into.extend([0.0] * (start + len(sound) - len(into)))
    for i, v in enumerate(sound):
        into[start + i] += v


def partials(freq, ratios, amps, seconds, decay):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-decay * t) * min(1.0, i / (0.002 * RATE))
        out.append(env * sum(a * math.sin(2 * math.pi * freq * r * t) for r, a in zip(ratios, amps)))
    return out


def glas():
    # A glass struck twice: high, slightly inharmonic, ringing.
    out = silence(0)
    strike = partials(1568.0, [1.0, 2.32, 4.25, 6.63], [1.0, 0.5, 0.25, 0.12], 1.0, 4.0)
    mix(out, strike, 0.0)
    mix(out, [v * 0.7 for v in strike], 0.35)
    return out


def glocke():
    # A church-like bell: inharmonic partials over a long decay.
    return partials(392.0, [0.5, 1.0, 1.19, 1.56, 2.0, 2.51, 3.01],
                    [0.4, 1.0, 0.6, 0.35, 0.5, 0.2, 0.15], 1.6, 2.2)


def klingel():
    # An electric bell: a bright tone hammered about 20 times a second.
    n = int(1.0 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        hammer = 0.5 + 0.5 * math.cos(2 * math.pi * 20.0 * t)
        tone = math.sin(2 * math.pi * 1250.0 * t) + 0.4 * math.sin(2 * math.pi * 3130.0 * t)
        env = min(1.0, t / 0.01) * min(1.0, (1.0 - t) / 0.05)
        out.append(env * hammer * tone)
    return out


def trommel():
    # Three drum beats: a falling low tone with a burst of noise.
    rng = random.Random(7)
    out = silence(0)
    for k, at in enumerate([0.0, 0.22, 0.44]):
        n = int(0.45 * RATE)
        beat = []
        phase = 0.0
        for i in range(n):
            t = i / RATE
            freq = 55.0 + 90.0 * math.exp(-18.0 * t)
            phase += 2 * math.pi * freq / RATE
            body = math.sin(phase) * math.exp(-7.0 * t)
            noise = (rng.random() * 2 - 1) * 0.35 * math.exp(-40.0 * t)
            beat.append((body + noise) * (1.0 if k < 2 else 1.2))
        mix(out, beat, at)
    return out


def xylophon():
    # A rising run of four short wooden notes.
    out = silence(0)
    for k, freq in enumerate([523.25, 659.25, 783.99, 1046.5]):
        mix(out, partials(freq, [1.0, 3.93, 9.24], [1.0, 0.3, 0.08], 0.5, 9.0), k * 0.16)
    return out


def write(name, samples):
    peak = max(abs(v) for v in samples) or 1.0
    frames = b"".join(struct.pack("<h", int(v / peak * 0.8 * 32767)) for v in samples)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in [("GLAS", glas), ("GLOCKE", glocke), ("KLINGEL", klingel),
                       ("TROMMEL", trommel), ("XYLOPHON", xylophon)]:
        write(name, make())


if __name__ == "__main__":
    main()
