#!/usr/bin/env python3
"""Mouth-to-ear latency between two PulseAudio daemons, on one clock.

Usage: mouth-to-ear.py MOUTH_SOCKET EAR_SOCKET [--seconds N] [--mouth-source S] [--ear-source S]
                       [--play-sink S] [--save PREFIX]

A click train (2 ms of a 1 kHz square wave, one a second) is played into MOUTH's microphone
sink ("mic"); its monitor is recorded on MOUTH and the speaker's monitor on EAR, each by a parec
of its own with 5 ms fragments. The two recordings are put on one timeline by the time their
data arrives here: for each stream the offset is the smallest (arrival - samples so far / rate)
over all its reads, that is the capture time of its first sample up to the smallest delivery
delay, which both streams share. A click's latency is the time from its onset in the mouth's
recording to the next onset in the ear's (within 900 ms). Given the same daemon and source
twice, the probe reads its own error (about 0 ms). Standard library only; loopback only.
"""
import argparse, array, os, select, statistics, subprocess, sys, tempfile, time, wave

RATE = 48000


def parec(socket, source):
    env = dict(os.environ, PULSE_SERVER="unix:" + socket)
    return subprocess.Popen(["parec", "--device=" + source, "--raw", "--format=s16le", "--rate=%d" % RATE,
                             "--channels=1", "--latency-msec=5", "--process-time-msec=5"],
                            stdout=subprocess.PIPE, env=env, bufsize=0)


def onsets(samples):
    """Sample indices where the level rises above a third of full scale after 100 ms below it."""
    result, quiet_since = [], -1
    threshold = 32768 // 3
    for i, v in enumerate(samples):
        if abs(v) > threshold:
            if quiet_since >= 0 and i - quiet_since >= RATE // 10:
                result.append(i)
            quiet_since = -1
        elif quiet_since < 0:
            quiet_since = i
    return result


def main():
    p = argparse.ArgumentParser()
    p.add_argument("mouth")
    p.add_argument("ear")
    p.add_argument("--seconds", type=int, default=12)
    p.add_argument("--mouth-source", default="mic.monitor")
    p.add_argument("--ear-source", default="speaker.monitor")
    p.add_argument("--play-sink", default="mic")
    p.add_argument("--save", default="")
    a = p.parse_args()

    clicks = tempfile.NamedTemporaryFile(suffix=".wav", delete=False).name
    subprocess.run(["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", clicks, "synth", "0.002", "square", "1000",
                    "pad", "0", "0.998", "repeat", str(a.seconds - 1)], check=True)
    streams = {"mouth": parec(a.mouth, a.mouth_source), "ear": parec(a.ear, a.ear_source)}
    data = {k: bytearray() for k in streams}
    offset = {k: None for k in streams}
    fds = {s.stdout.fileno(): k for k, s in streams.items()}
    for fd in fds:
        os.set_blocking(fd, False)

    def pump(until):
        while time.monotonic() < until:
            ready, _, _ = select.select(list(fds), [], [], 0.05)
            now = time.monotonic()
            for fd in ready:
                k = fds[fd]
                chunk = os.read(fd, 65536)
                if not chunk:
                    continue
                data[k] += chunk
                start = now - (len(data[k]) // 2) / RATE
                offset[k] = start if offset[k] is None else min(offset[k], start)

    pump(time.monotonic() + 1.0)  # both streams running
    env = dict(os.environ, PULSE_SERVER="unix:" + a.mouth)
    player = subprocess.Popen(["paplay", "--device=" + a.play_sink, clicks], env=env)
    while player.poll() is None:
        pump(time.monotonic() + 0.2)
    pump(time.monotonic() + 1.5)  # the last click comes through
    for s in streams.values():
        s.terminate()
        s.wait()
    os.unlink(clicks)

    tracks = {}
    for k in streams:
        t = array.array("h")
        t.frombytes(bytes(data[k][:len(data[k]) // 2 * 2]))
        tracks[k] = t
        if a.save:
            with wave.open("%s-%s.wav" % (a.save, k), "wb") as w:
                w.setnchannels(1)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(t.tobytes())
    mouth = [offset["mouth"] + i / RATE for i in onsets(tracks["mouth"])]
    ear = [offset["ear"] + i / RATE for i in onsets(tracks["ear"])]
    latencies, j = [], 0
    for click in mouth:
        while j < len(ear) and ear[j] < click - 0.005:
            j += 1
        if j < len(ear) and ear[j] - click < 0.9:
            latencies.append((ear[j] - click) * 1000.0)
            j += 1
    if not latencies:
        print("mouth-to-ear: no click came through (%d clicks played)" % len(mouth))
        return 1
    s = sorted(latencies)
    p95 = s[min(len(s) - 1, len(s) * 95 // 100)]
    third = max(1, len(latencies) // 3)
    print("mouth-to-ear: median %.1f ms, p95 %.1f ms (first third %.1f, last third %.1f), %d of %d clicks"
          % (statistics.median(latencies), p95, statistics.median(latencies[:third]),
             statistics.median(latencies[-third:]), len(latencies), len(mouth)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
