#!/usr/bin/env python3
"""Gaps and splices of a steady tone recorded from a speaker (a WAV of 16-bit PCM).

Usage: tone-splices.py FILE.wav [--channel N] [--window-ms 2.5] [--dip 0.5] [--floor 0.05]
The tone is the stretch from the first to the last window whose peak reaches 30 % of the
recording's peak. Windows are WINDOW-MS long, more than a period of the tone (440 Hz: 2.3 ms),
so that a steady tone's windows all peak at its level. Inside the tone:
- a gap is a run of at least 2 ms of windows whose peak stays below FLOOR of full scale (the
  speaker had nothing to play);
- a splice is a run of windows whose peak falls below DIP times the tone's level (the median
  window peak) without being a gap: audio made up or cut and joined to what came next, heard
  as a click or a dip.
Prints the tone's length, gaps (and the milliseconds they hold), splices, and both per second.
Standard library only.
"""
import argparse, array, statistics, sys, wave

p = argparse.ArgumentParser()
p.add_argument("wav")
p.add_argument("--channel", type=int, default=0)
p.add_argument("--window-ms", type=float, default=2.5)
p.add_argument("--dip", type=float, default=0.5)
p.add_argument("--floor", type=float, default=0.05)
a = p.parse_args()
w = wave.open(a.wav, "rb")
if w.getsampwidth() != 2:
    sys.exit("tone-splices: 16-bit PCM only")
ch, rate = w.getnchannels(), w.getframerate()
data = array.array("h", w.readframes(w.getnframes()))
if sys.byteorder == "big":
    data.byteswap()
samples = data[a.channel::ch]
size = max(1, int(rate * a.window_ms / 1000))
peaks = [max((abs(x) for x in samples[i:i + size]), default=0) / 32768.0 for i in range(0, len(samples), size)]
top = max(peaks, default=0)
loud = [i for i, v in enumerate(peaks) if v >= 0.3 * top] if top > 0 else []
if not loud:
    print("no tone found")
    sys.exit(1)
first, last = loud[0], loud[-1]
inside = peaks[first:last + 1]
level = statistics.median(inside)
gaps = splices = 0
lost = 0.0
run, deepest = 0, 1.0
for v in inside + [level]:
    if v < a.dip * level:
        run += 1
        deepest = min(deepest, v)
        continue
    if run:
        ms = run * a.window_ms
        if deepest < a.floor and ms >= 2:
            gaps += 1
            lost += ms
        else:
            splices += 1
    run, deepest = 0, 1.0
seconds = len(inside) * a.window_ms / 1000
print(f"tone {seconds:.1f} s at {level:.2f} of full scale: gaps {gaps} ({lost:.1f} ms, {gaps / seconds:.2f}/s), "
      f"splices {splices} ({splices / seconds:.2f}/s)")
