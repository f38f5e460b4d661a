#!/usr/bin/env python3
"""A caller whose offer names an address of its choice, against the walk's test server.

Usage: fake-caller.py SERVER_URL CA_PEM LOGIN PEER MEDIA_ADDRESS [--seconds N] [--listen]

Signs in as LOGIN (password LOGIN-password, as the walk's accounts have), starts a call to PEER
with an Opus offer whose audio address is MEDIA_ADDRESS (host:port, for example a third party
on 127.0.0.2 or the directed broadcast address 127.255.255.255), waits until the call is
answered and for N seconds more, then hangs up. With --listen a UDP socket is bound at
MEDIA_ADDRESS meanwhile (a third party's host) and everything that arrives there is counted,
with the largest payload seen (a probe of silence is a few bytes of Opus; speech is tens).
The caller itself sends no media. Standard library only; loopback only.
"""
import argparse, base64, re, socket, ssl, sys, threading, time, urllib.request


def main():
    p = argparse.ArgumentParser()
    p.add_argument("url")
    p.add_argument("ca")
    p.add_argument("login")
    p.add_argument("peer")
    p.add_argument("media")
    p.add_argument("--seconds", type=float, default=10)
    p.add_argument("--listen", action="store_true")
    a = p.parse_args()
    context = ssl.create_default_context(cafile=a.ca)
    opener = urllib.request.build_opener(urllib.request.HTTPSHandler(context=context))
    auth = base64.b64encode(("%s:%s-password" % (a.login, a.login)).encode()).decode()
    req = urllib.request.Request(a.url + "/XIMSSLogin/", headers={"Authorization": "Basic " + auth})
    body = opener.open(req, timeout=10).read().decode()
    session = re.search(r'urlID="([^"]+)"', body).group(1)
    base = "%s/Session/%s/" % (a.url, session)

    def sync(xml):
        r = urllib.request.Request(base + "sync", data=("<XIMSS>%s</XIMSS>" % xml).encode(), method="POST",
                                   headers={"Content-Type": "text/xml"})
        return opener.open(r, timeout=10).read().decode()

    host, _, port = a.media.rpartition(":")
    got = {"n": 0, "bytes": 0, "largest": 0, "senders": set()}
    stop = threading.Event()
    if a.listen:
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.bind((host, int(port)))
        s.settimeout(0.2)

        def listen():
            while not stop.is_set():
                try:
                    data, sender = s.recvfrom(65536)
                except socket.timeout:
                    continue
                got["n"] += 1
                got["bytes"] += len(data)
                got["largest"] = max(got["largest"], len(data) - 12)
                got["senders"].add("%s:%d" % sender)
        threading.Thread(target=listen, daemon=True).start()

    sdp = ('<sdp><media media="audio" ip="[%s]:%s" protocol="RTP/AVP" direction="sendrecv">'
           '<codec id="110" name="opus/48000/2"/></media></sdp>' % (host, port))
    sync('<signalBind id="1">%s</signalBind>' % sdp)
    sync('<callStart id="2" callLeg="fake-1" peer="%s">%s</callStart>' % (a.peer, sdp))
    print("fake-caller: calling %s with its media at %s" % (a.peer, a.media), flush=True)
    ack = 0
    connected_at = None
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        if connected_at and time.monotonic() - connected_at >= a.seconds:
            break
        r = opener.open(base + "get?maxWait=1&ackSeq=%d" % ack, timeout=15).read().decode()
        for seq in re.findall(r'respSeq="(\d+)"', r):
            ack = max(ack, int(seq))
        if "<callConnected" in r and not connected_at:
            connected_at = time.monotonic()
            print("fake-caller: answered", flush=True)
        if "<callDisconnected" in r:
            print("fake-caller: the call ended", flush=True)
            break
    sync('<callKill id="3" callLeg="fake-1"/>')
    stop.set()
    if a.listen:
        print("fake-caller: %d datagrams (%d bytes, largest payload %d bytes) came to %s from %s"
              % (got["n"], got["bytes"], got["largest"], a.media, ", ".join(sorted(got["senders"])) or "nobody"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
