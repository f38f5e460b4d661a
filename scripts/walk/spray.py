#!/usr/bin/env python3
"""A hostile sender on a call's host: sprays RTP at call ports and counts what comes back.

Usage: spray.py [--ports 60000-65535/4 | --ports P,Q,...] [--seconds N] [--rate PPS]
                [--address 127.0.0.1] [--sockets 4]

Each of SOCKETS sockets (bound on ADDRESS, ports of the system's choice) sends well-formed
RTP packets (version 2, a fixed SSRC of its own, payload types 110 (Opus), 0 (PCMU) and 8
(PCMA) in turn, 160 bytes of a loud mu-law / A-law square wave as payload) to every port of the
list, RATE packets a second for each port in all. Whatever arrives on those sockets meanwhile
is counted by its sender: a client that followed the spray sends its media (or probes) here.
Prints the packets sent and every sender heard with its count, bytes and first datagram's start. Loopback only by
default; standard library only.
"""
import argparse, random, select, socket, struct, sys, time


def port_list(text):
    if "-" in text:
        span, _, step = text.partition("/")
        first, last = (int(x) for x in span.split("-"))
        return list(range(first, last + 1, int(step or 1)))
    return [int(x) for x in text.split(",") if x]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--ports", default="60000-65531/4")
    p.add_argument("--seconds", type=float, default=10)
    p.add_argument("--rate", type=float, default=5, help="packets a second for each port")
    p.add_argument("--address", default="127.0.0.1")
    p.add_argument("--sockets", type=int, default=4)
    a = p.parse_args()
    ports = port_list(a.ports)
    socks = []
    for _ in range(a.sockets):
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.bind((a.address, 0))
        s.setblocking(False)
        socks.append(s)
    ssrcs = [random.getrandbits(32) for _ in socks]
    seqs = [random.getrandbits(16) for _ in socks]
    stamps = [random.getrandbits(32) for _ in socks]
    payload = bytes([0x80, 0x80, 0x00, 0x00] * 40)  # loud square wave in either law
    heard = {}
    sent = 0
    interval = 1.0 / (a.rate * len(ports)) if ports else 1.0
    end = time.monotonic() + a.seconds
    next_send = time.monotonic()
    pts = [110, 0, 8]
    k = 0
    while time.monotonic() < end:
        now = time.monotonic()
        while now >= next_send and ports:
            i = k % len(socks)
            port = ports[(k // len(socks)) % len(ports)]
            pt = pts[k % len(pts)]
            header = struct.pack("!BBHII", 0x80, pt, seqs[i], stamps[i], ssrcs[i])
            seqs[i] = (seqs[i] + 1) & 0xFFFF
            stamps[i] = (stamps[i] + 160) & 0xFFFFFFFF
            try:
                socks[i].sendto(header + payload, (a.address, port))
                sent += 1
            except OSError:
                pass  # ICMP port unreachable of an earlier send on this socket
            k += 1
            next_send += interval
            if next_send < now - 0.5:
                next_send = now  # behind: do not burst
        ready, _, _ = select.select(socks, [], [], max(0.0, min(0.01, next_send - time.monotonic())))
        for s in ready:
            while True:
                try:
                    data, sender = s.recvfrom(65536)
                except (BlockingIOError, ConnectionRefusedError):
                    break
                key = "%s:%d -> %d" % (sender[0], sender[1], s.getsockname()[1])
                n, b, first = heard.get(key, (0, 0, data[:64].hex()))
                heard[key] = (n + 1, b + len(data), first)
    print("spray: %d packets to %d ports from %d sockets in %.1f s" % (sent, len(ports), len(socks), a.seconds))
    if not heard:
        print("spray: nothing came back")
    for key, (n, b, first) in sorted(heard.items()):
        print("spray: heard %s: %d datagrams, %d bytes; the first begins %s" % (key, n, b, first))
    return 0


if __name__ == "__main__":
    sys.exit(main())
