#!/usr/bin/python3
"""The test server's SFU peer on its own, through its socket protocol, with two aiortc clients.

alice joins and produces a synthetic video track (its frame number drawn as 16 blocks) and a
tone; bob joins, consumes both, and must receive decoded frames whose numbers rise and audio
that is not silence. Then: a paused producer stops the flow and its resume brings it back
(with numbers still rising), a paused consumer likewise, "restartIce" gives new parameters
that bob's transport goes on with, a transport without a sha-256 fingerprint is refused,
requests that name nothing known fail with a reason, leaving closes the peer's consumers,
and the program ends when its socket closes. Everything stays on 127.0.0.1.
"""

import asyncio
import fractions
import json
import os
import socket
import subprocess
import sys
import time
import unittest

import aioice.ice
import aioice.stun as stun
import av
import numpy
from aiortc import (
    RTCCertificate,
    RTCDtlsFingerprint,
    RTCDtlsParameters,
    RTCDtlsTransport,
    RTCIceCandidate,
    RTCIceGatherer,
    RTCIceParameters,
    RTCIceTransport,
    RTCRtpReceiver,
    RTCRtpSender,
)
from aiortc.mediastreams import AudioStreamTrack, VideoStreamTrack
from aiortc.rtcrtpreceiver import RemoteStreamTrack
from aiortc.rtp import RtcpPsfbPacket, RtcpSenderInfo, RtcpSrPacket
from aiortc.rtcrtpparameters import (
    RTCRtcpFeedback,
    RTCRtcpParameters,
    RTCRtpCodecParameters,
    RTCRtpDecodingParameters,
    RTCRtpEncodingParameters,
    RTCRtpReceiveParameters,
    RTCRtpSendParameters,
)

# Our clients gather only the loopback address (aioice leaves it out by default).
aioice.ice.get_host_addresses = lambda use_ipv4, use_ipv6: ["127.0.0.1"]

SFU = os.environ.get(
    "MAERLUNE_SFU_SCRIPT",
    os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "XimssTestServer", "sfu", "sfu_peer.py"),
)
ROOM = "project@example.test"
WIDTH, HEIGHT, BITS = 320, 240, 16


class NumberedVideo(VideoStreamTrack):
    """Frames whose number is written as 16 black or white blocks in the top row."""

    def __init__(self):
        super().__init__()
        self.number = 0

    async def recv(self):
        pts, time_base = await self.next_timestamp()
        self.number += 1
        image = numpy.full((HEIGHT, WIDTH, 3), 128, numpy.uint8)
        block = WIDTH // BITS
        for bit in range(BITS):
            value = 255 if (self.number >> bit) & 1 else 0
            image[0:block, bit * block : (bit + 1) * block] = value
        frame = av.VideoFrame.from_ndarray(image, format="rgb24")
        frame.pts, frame.time_base = pts, time_base
        return frame


def frame_number(frame):
    image = frame.to_ndarray(format="rgb24")
    block = WIDTH // BITS
    number = 0
    for bit in range(BITS):
        centre = image[block // 4 : block * 3 // 4, bit * block + block // 4 : bit * block + block * 3 // 4]
        if centre.mean() > 128:
            number |= 1 << bit
    return number


class Tone(AudioStreamTrack):
    """A 440 Hz tone, 20 ms a frame."""

    async def recv(self):
        frame = await super().recv()  # silence with the right timing
        samples = frame.samples
        t = (numpy.arange(samples) + frame.pts) / frame.sample_rate
        data = (numpy.sin(2 * numpy.pi * 440 * t) * 8000).astype(numpy.int16).reshape(1, -1)
        tone = av.AudioFrame.from_ndarray(data, format="s16", layout="mono")
        tone.sample_rate, tone.pts, tone.time_base = frame.sample_rate, frame.pts, frame.time_base
        return tone


class Sfu:
    """The SFU program on one end of a socket pair, as the test server runs it."""

    def __init__(self):
        ours, theirs = socket.socketpair()
        self.process = subprocess.Popen(
            [sys.executable, SFU, "--fd", str(theirs.fileno())], pass_fds=[theirs.fileno()]
        )
        theirs.close()
        self.sock = ours
        self.file = ours.makefile("rwb")
        self.next_id = 0

    def request(self, op, **args):
        self.next_id += 1
        self.file.write(json.dumps(dict(args, seq=self.next_id, op=op)).encode() + b"\n")
        self.file.flush()
        answer = json.loads(self.file.readline())
        assert answer["seq"] == self.next_id
        return answer

    def call(self, op, **args):
        answer = self.request(op, **args)
        if not answer["ok"]:
            raise AssertionError("%s failed: %s" % (op, answer["error"]))
        return answer["result"]

    def close(self):
        self.file.close()
        self.sock.close()
        return self.process.wait(timeout=10)


class Client:
    """One participant on aiortc's ORTC objects against the SFU's ICE-lite transports."""

    def __init__(self, sfu, name):
        self.sfu, self.name = sfu, name
        self.joined = sfu.call("join", room=ROOM, peer=name)
        self.recv_options, self.send_options = self.joined["transportOptions"]
        self.transports = {}

    def options(self, direction):
        return self.recv_options if direction == "recv" else self.send_options

    async def connect(self, direction, dtls_role, announce=None):
        options = self.options(direction)
        gatherer = RTCIceGatherer(iceServers=[])
        await gatherer.gather()
        ice = RTCIceTransport(gatherer)
        ice._connection.ice_controlling = True
        for c in options["iceCandidates"]:
            await ice.addRemoteCandidate(
                RTCIceCandidate(
                    component=1, foundation=c["foundation"], ip=c["ip"], port=c["port"],
                    priority=c["priority"], protocol=c["protocol"], type=c["type"],
                )
            )
        await ice.addRemoteCandidate(None)
        dtls = RTCDtlsTransport(ice, [RTCCertificate.generateCertificate()])
        dtls._set_role(dtls_role)
        self.transports[direction] = (ice, dtls)
        local = dtls.getLocalParameters()
        self.sfu.call(
            "connectTransport", room=ROOM, peer=self.name, transportId=options["id"],
            dtlsParameters={
                "role": dtls_role,
                "fingerprints": [{"algorithm": f.algorithm, "value": f.value}
                                 for f in (announce or local.fingerprints)],
            },
        )
        params = options["iceParameters"]
        # Aggressive nomination (USE-CANDIDATE on the first check), as a controlling agent does.
        await ice.start(RTCIceParameters(usernameFragment=params["usernameFragment"], password=params["password"]))
        remote = [RTCDtlsFingerprint(**f) for f in options["dtlsParameters"]["fingerprints"]]
        await dtls.start(RTCDtlsParameters(fingerprints=remote))
        return dtls

    async def produce(self, track, mime_type, clock_rate, payload_type, channels=None):
        dtls = self.transports["send"][1]
        sender = RTCRtpSender(track, dtls)
        codec = RTCRtpCodecParameters(mimeType=mime_type, clockRate=clock_rate, payloadType=payload_type,
                                      channels=channels)
        await sender.send(
            RTCRtpSendParameters(
                codecs=[codec], encodings=[RTCRtpEncodingParameters(ssrc=sender._ssrc, payloadType=payload_type)],
                rtcp=RTCRtcpParameters(cname=self.name, ssrc=sender._ssrc),
            )
        )
        rtp_parameters = {
            "codecs": [{"mimeType": mime_type, "payloadType": payload_type, "clockRate": clock_rate}],
            "encodings": [{"ssrc": sender._ssrc}],
            "rtcp": {"cname": self.name},
        }
        track_info = self.sfu.call("produce", room=ROOM, peer=self.name, transportId=self.send_options["id"],
                                   kind=track.kind, rtpParameters=rtp_parameters)
        return sender, track_info

    async def consume(self, producer_id):
        dtls = self.transports["recv"][1]
        info = self.sfu.call("consume", room=ROOM, peer=self.name, transportId=self.recv_options["id"],
                             producerId=producer_id)
        parameters = info["rtpParameters"]
        codec = parameters["codecs"][0]
        receiver = RTCRtpReceiver(info["kind"], dtls)
        receiver._track = RemoteStreamTrack(kind=info["kind"])  # what a peer connection would give it
        await receiver.receive(
            RTCRtpReceiveParameters(
                codecs=[RTCRtpCodecParameters(
                    mimeType=codec["mimeType"], clockRate=codec["clockRate"], payloadType=codec["payloadType"],
                    channels=codec.get("channels"),
                    rtcpFeedback=[RTCRtcpFeedback(type=f["type"], parameter=f["parameter"] or None)
                                  for f in codec["rtcpFeedback"]])],
                encodings=[RTCRtpDecodingParameters(ssrc=parameters["encodings"][0]["ssrc"],
                                                     payloadType=codec["payloadType"])],
                rtcp=RTCRtcpParameters(cname=parameters["rtcp"]["cname"]),
            )
        )
        receiver._set_rtcp_ssrc(1234)
        return receiver, info

    def stats(self):
        return self.sfu.call("stats", room=ROOM, peer=self.name)


async def frames(track, count, timeout=10.0):
    """The numbers of the next @count video frames."""
    numbers = []
    deadline = time.monotonic() + timeout
    while len(numbers) < count:
        frame = await asyncio.wait_for(track.recv(), max(0.1, deadline - time.monotonic()))
        numbers.append(frame_number(frame))
    return numbers


async def loudness(track, count=25, timeout=10.0):
    peak = 0
    for _ in range(count):
        frame = await asyncio.wait_for(track.recv(), timeout)
        peak = max(peak, int(numpy.abs(frame.to_ndarray()).max()))
    return peak


async def nothing_within(track, seconds):
    """True when no frame comes within @seconds (after the ones already queued)."""
    while not track._queue.empty():
        track._queue.get_nowait()
    try:
        await asyncio.wait_for(track.recv(), seconds)
    except asyncio.TimeoutError:
        return True
    return False


async def frames_within(track, seconds):
    """The numbers of the frames that come within @seconds (after the ones already queued)."""
    while not track._queue.empty():
        track._queue.get_nowait()
    numbers = []
    deadline = time.monotonic() + seconds
    while True:
        try:
            frame = await asyncio.wait_for(track.recv(), max(0.0, deadline - time.monotonic()))
        except asyncio.TimeoutError:
            return numbers
        numbers.append(frame_number(frame))


class SfuPeerTest(unittest.TestCase):
    def setUp(self):
        self.sfu = Sfu()
        self.assertTrue(self.sfu.call("hello")["pid"])

    def tearDown(self):
        if self.sfu.process.poll() is None:
            self.sfu.close()

    def test_transport_options(self):
        alice = Client(self.sfu, "alice")
        caps = alice.joined["routerRtpCapabilities"]
        self.assertEqual([c["mimeType"] for c in caps["codecs"]], ["audio/opus", "video/VP8"])
        self.assertEqual(alice.joined["tracks"], [])
        ports = set()
        for options in alice.joined["transportOptions"]:
            self.assertTrue(options["iceParameters"]["iceLite"])
            self.assertGreaterEqual(len(options["iceParameters"]["password"]), 22)
            (candidate,) = options["iceCandidates"]
            self.assertEqual((candidate["ip"], candidate["protocol"], candidate["type"]), ("127.0.0.1", "udp", "host"))
            ports.add(candidate["port"])
            (fingerprint,) = options["dtlsParameters"]["fingerprints"]
            self.assertEqual(fingerprint["algorithm"], "sha-256")
            self.assertEqual(len(fingerprint["value"].split(":")), 32)
        self.assertEqual(len(ports), 2)
        self.assertNotEqual(alice.recv_options["id"], alice.send_options["id"])

    def test_refusals(self):
        alice = Client(self.sfu, "alice")
        cases = [
            ("connectTransport", dict(transportId=alice.send_options["id"],
                                      dtlsParameters={"role": "client", "fingerprints": [
                                          {"algorithm": "sha-1", "value": "AB:CD"}]}), "no sha-256 fingerprint"),
            ("connectTransport", dict(transportId="nope", dtlsParameters={}), "transport not found"),
            ("produce", dict(transportId=alice.recv_options["id"], kind="audio", rtpParameters={}),
             "transport not found"),
            ("produce", dict(transportId=alice.send_options["id"], kind="audio",
                             rtpParameters={"codecs": [{"mimeType": "audio/PCMU", "payloadType": 0}]}),
             "unsupported codec audio/PCMU"),
            ("produce", dict(transportId=alice.send_options["id"], kind="video",
                             rtpParameters={"codecs": [{"mimeType": "video/VP8", "payloadType": 96}] * 17}),
             "too many codecs"),
            ("consume", dict(transportId=alice.recv_options["id"], producerId="nope"), "producer not found"),
            ("restartIce", dict(transportId="nope"), "transport not found"),
        ]
        for op, args, error in cases:
            with self.subTest(op=op, error=error):
                answer = self.sfu.request(op, room=ROOM, peer="alice", **args)
                self.assertEqual((answer["ok"], answer["error"]), (False, error))
        self.assertEqual(self.sfu.request("stats", room=ROOM, peer="nobody")["error"], "peer not found")
        self.assertEqual(self.sfu.request("explode")["error"], "unknown op")
        # A malformed line is answered too, and the program goes on.
        self.sfu.file.write(b"{not json\n")
        self.sfu.file.flush()
        self.assertFalse(json.loads(self.sfu.file.readline())["ok"])
        self.assertTrue(self.sfu.call("hello"))

    def test_binding_requests_need_our_credentials(self):
        alice = Client(self.sfu, "alice")
        params = alice.send_options["iceParameters"]
        port = alice.send_options["iceCandidates"][0]["port"]
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sock.bind(("127.0.0.1", 0))
        sock.settimeout(5)
        cases = [
            ("ours", params["usernameFragment"], params["password"], stun.Class.RESPONSE),
            ("wrong password", params["usernameFragment"], "x" * 32, stun.Class.ERROR),
            ("unknown username", "someone", params["password"], stun.Class.ERROR),
        ]
        for name, ufrag, password, answer_class in cases:
            with self.subTest(name):
                request = stun.Message(message_method=stun.Method.BINDING, message_class=stun.Class.REQUEST)
                request.attributes["USERNAME"] = ufrag + ":client"
                request.attributes["ICE-CONTROLLING"] = 1
                request.add_message_integrity(password.encode())
                sock.sendto(bytes(request), ("127.0.0.1", port))
                answer = stun.parse_message(sock.recv(1500))
                self.assertEqual(answer.transaction_id, request.transaction_id)
                self.assertEqual(answer.message_class, answer_class)
                if answer_class == stun.Class.RESPONSE:
                    self.assertEqual(answer.attributes["XOR-MAPPED-ADDRESS"], sock.getsockname())
                    stun.parse_message(bytes(answer), integrity_key=params["password"].encode())  # signed by us
                else:
                    self.assertEqual(answer.attributes["ERROR-CODE"][0], 401)
        sock.close()
        # Only the answered request chose the client's address.
        self.assertEqual(alice.stats()["transports"][1]["iceRequests"], 1)

    def test_a_wrong_fingerprint_fails_the_transport(self):
        asyncio.run(self._wrong_fingerprint())

    async def _wrong_fingerprint(self):
        alice = Client(self.sfu, "alice")
        # The client announces another certificate's fingerprint than the one it shakes hands with.
        other = RTCCertificate.generateCertificate().getFingerprints()
        connect = asyncio.ensure_future(alice.connect("send", "client", announce=other))
        send = lambda: next(t for t in alice.stats()["transports"] if t["direction"] == "send")
        try:
            await asyncio.wait_for(self._until(lambda: send()["dtlsState"] == "failed"), 15)
        finally:
            connect.cancel()
            ice, dtls = alice.transports["send"]
            await dtls.stop()
            await ice.stop()
        self.assertTrue(send()["iceSelected"])  # ICE went through; DTLS refused the peer

    def test_media_flows_pauses_and_restarts(self):
        asyncio.run(self._media())

    async def _media(self):
        # A case that fails half-way still stops what it started: a receiver's decoder thread
        # left running keeps the interpreter from ending (the test then hung until its time-out).
        ends = []
        try:
            await self._media_flows(ends)
        except BaseException:
            for end in reversed(ends):
                try:
                    await end()
                except Exception:
                    pass
            raise

    async def _media_flows(self, ends):
        alice = Client(self.sfu, "alice")
        await alice.connect("send", "client")
        ends.extend([alice.transports["send"][0].stop, alice.transports["send"][1].stop])
        video = NumberedVideo()
        video_sender, video_track = await alice.produce(video, "video/VP8", 90000, 96)
        _, audio_track = await alice.produce(Tone(), "audio/opus", 48000, 111, channels=2)

        bob = Client(self.sfu, "bob")
        self.assertEqual(bob.joined["tracks"], [video_track, audio_track])
        # bob's receive transport takes the other DTLS role: the SFU is the DTLS client there.
        await bob.connect("recv", "server")
        ends.extend([bob.transports["recv"][0].stop, bob.transports["recv"][1].stop])
        receiver, consumer = await bob.consume(video_track["id"])
        ends.append(receiver.stop)
        audio_receiver, audio_consumer = await bob.consume(audio_track["id"])
        ends.append(audio_receiver.stop)
        self.assertEqual((consumer["peer"], consumer["kind"], consumer["producerPaused"]), ("alice", "video", False))
        self.assertEqual(consumer["rtpParameters"]["codecs"][0]["payloadType"], 101)
        self.assertEqual(audio_consumer["rtpParameters"]["codecs"][0]["payloadType"], 100)

        # Consumers start paused: nothing reaches bob until he resumes them.
        self.assertTrue(await nothing_within(receiver.track, 1.0))
        started = time.monotonic()
        resumed = self.sfu.call("resumeConsumers", room=ROOM, peer="bob", ids=[consumer["id"], audio_consumer["id"], "x"])
        self.assertEqual(resumed["ids"], [consumer["id"], audio_consumer["id"]])
        numbers = await frames(receiver.track, 30)
        first_frame = time.monotonic() - started
        self.assertLess(first_frame, 5.0)
        self.assertEqual(numbers, sorted(numbers))
        self.assertGreater(numbers[-1], numbers[0])
        self.assertGreater(await loudness(audio_receiver.track), 2000)

        # The producer paused: no frames; resumed: frames with later numbers.
        # Frames made before the pause took effect may still be on their way (on a busy machine
        # they come late): none made after it comes.
        self.sfu.call("pauseProducer", room=ROOM, peer="alice", id=video_track["id"])
        at_pause = video.number
        late = await frames_within(receiver.track, 1.0)
        self.assertTrue(all(number <= at_pause for number in late), (at_pause, late))
        before = video.number
        self.sfu.call("resumeProducer", room=ROOM, peer="alice", id=video_track["id"])
        later = await frames(receiver.track, 5)
        # The receiver's jitter buffer may still hand on the one frame it held from before the
        # pause (it completes a frame on the next packet, a retransmission on a busy machine).
        self.assertTrue(all(number > before for number in later[1:]), (before, later))

        # The consumer paused and resumed the same way.
        self.sfu.call("pauseConsumers", room=ROOM, peer="bob", ids=[consumer["id"]])
        at_pause = video.number
        late = await frames_within(receiver.track, 1.0)
        self.assertTrue(all(number <= at_pause for number in late), (at_pause, late))
        self.sfu.call("resumeConsumers", room=ROOM, peer="bob", ids=[consumer["id"]])
        self.assertGreater((await frames(receiver.track, 3))[0], later[-1])

        # ICE restart: new credentials; bob's transport checks with them and media goes on.
        old = bob.recv_options["iceParameters"]
        fresh = self.sfu.call("restartIce", room=ROOM, peer="bob", transportId=bob.recv_options["id"])["iceParameters"]
        self.assertNotEqual(fresh["usernameFragment"], old["usernameFragment"])
        self.assertNotEqual(fresh["password"], old["password"])
        self.assertTrue(fresh["iceLite"])
        ice = bob.transports["recv"][0]
        ice._connection.remote_username = fresh["usernameFragment"]
        ice._connection.remote_password = fresh["password"]
        recv_stats = lambda: next(t for t in bob.stats()["transports"] if t["direction"] == "recv")
        self.assertEqual((recv_stats()["iceUfrag"], recv_stats()["icePrevious"]), (fresh["usernameFragment"], True))
        # aioice checks consent every few seconds; the first check with the new credentials
        # retires the old ones.
        await asyncio.wait_for(self._until(lambda: not recv_stats()["icePrevious"]), 15)
        self.assertGreater(len(await frames(receiver.track, 3)), 0)

        # The SFU reports on alice's stream as a receiver does: her sender sees the report.
        async def remote_report():
            while True:
                report = await video_sender.getStats()
                remote = [r for r in report.values() if r.type == "remote-inbound-rtp"]
                if remote:
                    return remote[0]
                await asyncio.sleep(0.2)
        remote = await asyncio.wait_for(remote_report(), 10)
        self.assertEqual(remote.packetsLost, 0)

        stats = alice.stats()
        send = next(t for t in stats["transports"] if t["direction"] == "send")
        self.assertEqual((send["iceSelected"], send["dtlsState"]), (True, "connected"))
        self.assertGreater(next(p for p in stats["producers"] if p["kind"] == "video")["packets"], 30)

        # alice leaves: bob's consumers of her tracks are gone, and nothing arrives any more.
        self.sfu.call("leave", room=ROOM, peer="alice")
        self.assertEqual(bob.stats()["consumers"], [])
        self.assertEqual(Client(self.sfu, "carol").joined["tracks"], [])
        for direction in ("send",):
            ice, dtls = alice.transports[direction]
            await dtls.stop()
            await ice.stop()
        await receiver.stop()
        await audio_receiver.stop()
        ice, dtls = bob.transports["recv"]
        await dtls.stop()
        await ice.stop()

    async def _until(self, condition):
        while not condition():
            await asyncio.sleep(0.2)

    def test_ends_with_its_socket(self):
        self.assertEqual(self.sfu.close(), 0)


class RtcpFromClientsTest(unittest.TestCase):
    """A compound packet with a part aiortc cannot parse still yields the key-frame request."""

    def test_a_bad_part_is_left_out_alone(self):
        sys.path.insert(0, os.path.dirname(SFU))
        import sfu_peer

        pli = bytes(RtcpPsfbPacket(fmt=1, ssrc=1, media_ssrc=42))
        sender_report = bytes(RtcpSrPacket(ssrc=5, sender_info=RtcpSenderInfo(1, 2, 3, 4)))
        claims_a_block = bytes([sender_report[0] | 1]) + sender_report[1:]  # count 1, no block
        extended_report = bytes([0x80, 207, 0, 1]) + b"\0\0\0\1"
        cases = [
            ("alone", pli, [42]),
            ("after a bad report and an XR", claims_a_block + extended_report + pli, [42]),
            ("after a good report", sender_report + pli, [None, 42]),
            ("truncated", pli[:6], []),
        ]
        for name, data, expected in cases:
            with self.subTest(name):
                packets = sfu_peer.rtcp_packets(data)
                self.assertEqual([getattr(p, "media_ssrc", None) for p in packets], expected)


if __name__ == "__main__":
    unittest.main()
