#!/usr/bin/env python3
"""Holds what a device played, and what a mixing callback handed SDL to mix, to a sound's
conversion looped: the conversion whole, then again from its start, and so on.

usage: looped-sound.py CONVERTED PLAYED [--mixed MIXED] [--as-loud]
  PLAYED   what the device played, as SDL's disk driver writes it: after the silence it plays
           while paused, the conversion looped, byte for byte; or with --as-loud, where the
           device resamples the stream (sdl12-compat), the sound's loudness within a quarter
  MIXED    the bytes the callback handed SDL_MixAudio, which must be the conversion looped
"""
import argparse
import array
import math
import sys

arguments = argparse.ArgumentParser()
arguments.add_argument("converted")
arguments.add_argument("played")
arguments.add_argument("--mixed")
arguments.add_argument("--as-loud", action="store_true")
options = arguments.parse_args()
converted = open(options.converted, "rb").read()
played = open(options.played, "rb").read()
problems = []


def looped(length):
    return (converted * (2 + length // len(converted)))[:length]


if options.mixed:
    mixed = open(options.mixed, "rb").read()
    if mixed != looped(len(mixed)):
        at = next(i for i, (a, b) in enumerate(zip(mixed, looped(len(mixed)))) if a != b)
        problems.append(f"the callback's bytes differ from the conversion looped at byte {at}")

# Until it is unpaused, the device plays silence, a buffer at a time.
start = 0
while played[start:start + 2048] == bytes(2048):
    start += 2048
played = played[start:]


def loudness(data):
    samples = array.array("h", data[:len(data) // 2 * 2])
    return math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))


if options.as_loud:
    want, got = loudness(converted), loudness(played[:len(converted)])
    if not 0.8 * want < got < 1.25 * want:
        problems.append(f"the device plays at a loudness of {got:.0f}, the sound has {want:.0f}")
elif played[:2 * len(converted)] != looped(2 * len(converted)):
    problems.append("what the device played is not the conversion, whole and again")
print("; ".join(problems) or f"{len(converted)} bytes converted, {len(played)} played")
sys.exit(1 if problems else 0)
