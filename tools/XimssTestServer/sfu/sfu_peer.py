#!/usr/bin/python3
"""The test server's selective forwarding unit: a conference router with real media.

The test server starts this program with one end of a socket pair as file descriptor
``--fd`` and drives it with JSON lines: each request ``{"seq": n, "op": ..., ...}`` gets one
answer ``{"seq": n, "ok": true, "result": {...}}`` or ``{"seq": n, "ok": false, "error": text}``,
in order. When the socket closes, the program ends.

Every participant ("peer" of a "room") has a receive and a send transport: an ICE-lite
server on one UDP port of 127.0.0.1 (it answers the client's binding requests, never sends
its own) under DTLS-SRTP (aiortc's DTLS transport, sha-256 fingerprints checked). A producer
is one RTP receiver on a send transport; a consumer is one RTP sender on a receive
transport. Packets are forwarded as they come (SSRC, payload type and sequence number
rewritten per consumer), never decoded: key frames are asked of the producer with PLI when a
consumer starts or its receiver asks, a consumer's receiver is answered from a short history
when it NACKs, and producers get receiver reports (with a REMB for video) twice a second.
"""

import argparse
import asyncio
import json
import logging
import os
import random
import secrets
import socket
import struct
import sys
import time
import uuid

import aioice.stun as stun
from aiortc.rtcdtlstransport import (
    RTCCertificate,
    RTCDtlsFingerprint,
    RTCDtlsParameters,
    RTCDtlsTransport,
)
from aiortc.rtp import (
    RTCP_PSFB_APP,
    RTCP_PSFB_PLI,
    RtcpPacket,
    RtcpPsfbPacket,
    RtcpReceiverInfo,
    RtcpRrPacket,
    RtcpRtpfbPacket,
    RtcpSrPacket,
    pack_remb_fci,
)

LOG = logging.getLogger("sfu")

# Bounds on what a client may hand us.
MAX_CODECS = 16
MAX_ENCODINGS = 8
MAX_HEADER_EXTENSIONS = 32
MAX_FINGERPRINTS = 8
MAX_LINE = 1 << 20
HISTORY = 512  # packets kept per video consumer for retransmission
FEEDBACK_INTERVAL = 0.5  # seconds between our receiver reports to the producers
REMB_BITRATE = 3000000  # what we tell video producers they may send

ROUTER_CODECS = [
    {
        "kind": "audio",
        "mimeType": "audio/opus",
        "preferredPayloadType": 100,
        "clockRate": 48000,
        "channels": 2,
        "parameters": {},
        "rtcpFeedback": [],
    },
    {
        "kind": "video",
        "mimeType": "video/VP8",
        "preferredPayloadType": 101,
        "clockRate": 90000,
        "parameters": {},
        "rtcpFeedback": [
            {"type": "nack", "parameter": ""},
            {"type": "nack", "parameter": "pli"},
            {"type": "ccm", "parameter": "fir"},
            {"type": "goog-remb", "parameter": ""},
        ],
    },
]


class SfuError(Exception):
    pass


def router_codec(mime_type):
    for codec in ROUTER_CODECS:
        if codec["mimeType"].lower() == str(mime_type).lower():
            return codec
    return None


def new_ssrc():
    return random.randint(0x10000, 0xFFFFFFF0)


class IceLite(asyncio.DatagramProtocol):
    """The ICE-lite server side of one transport on 127.0.0.1.

    Answers binding requests that name our username fragment and carry our password's
    integrity; the address of the last request with USE-CANDIDATE (or of the first valid one)
    becomes the client's. Other datagrams are taken only from that address. Implements what
    aiortc's DTLS transport asks of an ICE transport (role, _recv, _send)."""

    role = "controlled"

    def __init__(self):
        self.ufrag, self.password = self._credentials()
        self._previous = None
        self._udp = None
        self._remote = None
        self._remote_known = asyncio.Event()
        self._queue = asyncio.Queue()
        self._closed = False
        self.silent = False  # a test's way to make the client's ICE fail
        self.drop_records = False  # a test's way to leave the client's DTLS unanswered
        self.requests = 0
        self.last_request = time.monotonic()  # the client's last binding request (consent)

    @staticmethod
    def _credentials():
        return secrets.token_hex(8), secrets.token_hex(16)

    async def open(self):
        loop = asyncio.get_running_loop()
        await loop.create_datagram_endpoint(lambda: self, local_addr=("127.0.0.1", 0))

    def connection_made(self, transport):
        self._udp = transport

    @property
    def port(self):
        return self._udp.get_extra_info("sockname")[1]

    @property
    def previous_answered(self):
        """True after a restart until the client checks with the new credentials."""
        return self._previous is not None

    @property
    def selected(self):
        return self._remote is not None

    def parameters(self):
        return {"usernameFragment": self.ufrag, "password": self.password, "iceLite": True}

    def candidates(self):
        return [
            {
                "foundation": "udpcandidate",
                "ip": "127.0.0.1",
                "port": self.port,
                "priority": 1076302079,
                "protocol": "udp",
                "type": "host",
            }
        ]

    def restart(self):
        # Requests still signed with the old credentials are answered until the client
        # has moved on to the new ones.
        self._previous = (self.ufrag, self.password)
        self.ufrag, self.password = self._credentials()
        return self.parameters()

    def datagram_received(self, data, addr):
        if self._closed or not data:
            return
        if data[0] < 2 and len(data) >= 20:
            self._stun(data, addr)
        elif addr == self._remote and not self.drop_records:
            self._queue.put_nowait(data)

    def _password_for(self, username):
        local = username.split(":", 1)[0]
        if local == self.ufrag:
            return self.password
        if self._previous and local == self._previous[0]:
            return self._previous[1]
        return None

    def _stun(self, data, addr):
        try:
            message = stun.parse_message(data)
        except ValueError:
            return
        if message.message_method != stun.Method.BINDING or message.message_class != stun.Class.REQUEST:
            return
        self.last_request = time.monotonic()
        password = self._password_for(message.attributes.get("USERNAME", ""))
        try:
            if password is None:
                raise ValueError("unknown username")
            stun.parse_message(data, integrity_key=password.encode("utf8"))
        except ValueError:
            self._answer_error(message, addr, (401, "Unauthorized"))
            return
        if self.silent:
            return
        self.requests += 1
        response = stun.Message(
            message_method=stun.Method.BINDING,
            message_class=stun.Class.RESPONSE,
            transaction_id=message.transaction_id,
        )
        response.attributes["XOR-MAPPED-ADDRESS"] = addr
        response.add_message_integrity(password.encode("utf8"))
        self._udp.sendto(bytes(response), addr)
        if password == self.password and self._previous:
            self._previous = None
        if "USE-CANDIDATE" in message.attributes or self._remote is None:
            if self._remote != addr:
                LOG.debug("ICE: client at %s", addr)
            self._remote = addr
            self._remote_known.set()

    def _answer_error(self, message, addr, error):
        response = stun.Message(
            message_method=stun.Method.BINDING,
            message_class=stun.Class.ERROR,
            transaction_id=message.transaction_id,
        )
        response.attributes["ERROR-CODE"] = error
        self._udp.sendto(bytes(response), addr)

    # What aiortc's DTLS transport calls.
    async def _recv(self):
        if self._closed:
            raise ConnectionError("transport closed")
        data = await self._queue.get()
        if data is None:
            raise ConnectionError("transport closed")
        return data

    async def _send(self, data):
        if not self._remote_known.is_set():
            await self._remote_known.wait()
        self.send_now(data)

    def send_now(self, data):
        if self._closed:
            raise ConnectionError("transport closed")
        if self._remote is not None:
            self._udp.sendto(data, self._remote)

    def close(self):
        if not self._closed:
            self._closed = True
            self._queue.put_nowait(None)
            self._remote_known.set()
            if self._udp:
                self._udp.close()


class ForwardingDtls(RTCDtlsTransport):
    """aiortc's DTLS-SRTP transport whose decrypted packets go to our router, undecoded."""

    def __init__(self, ice, certificate, owner):
        super().__init__(ice, [certificate])
        self.owner = owner

    async def _handle_rtp_data(self, data, arrival_time_ms):
        self.owner.on_rtp(data)

    async def _handle_rtcp_data(self, data):
        self.owner.on_rtcp(data)

    def send_srtp(self, data, rtcp=False):
        """Protects and sends at once; False when the transport is not connected yet."""
        if self.state != "connected":
            return False
        try:
            protected = self._tx_srtp.protect_rtcp(data) if rtcp else self._tx_srtp.protect(data)
            self.transport.send_now(protected)
        except (ConnectionError, OSError):
            return False
        return True


def rtcp_packets(data):
    """The packets of a compound RTCP packet that parse; one that does not is left out alone,
    so that a client's report of a kind aiortc does not know never hides a key-frame request."""
    packets = []
    pos = 0
    while pos + 4 <= len(data):
        length = (struct.unpack_from("!H", data, pos + 2)[0] + 1) * 4
        try:
            packets.extend(RtcpPacket.parse(data[pos : pos + length]))
        except ValueError:
            pass
        pos += length
    return packets


class Transport:
    def __init__(self, router, peer, direction):
        self.router = router
        self.peer = peer
        self.direction = direction
        self.id = str(uuid.uuid4())
        self.ice = IceLite()
        self.certificate = RTCCertificate.generateCertificate()
        self.dtls = ForwardingDtls(self.ice, self.certificate, self)
        self.rtcp_ssrc = new_ssrc()
        self.connected = False
        self.producers = []  # send side
        self.consumers = {}  # receive side, by ssrc
        self.packets_in = 0
        self.packets_out = 0
        self._task = None
        self.dtls.on("statechange", self._dtls_state)
        # Tests: a peer that answers ICE but never DTLS (it drops the client's records and
        # never starts its own handshake).
        self.silent_dtls = router.silent_dtls
        self.ice.drop_records = self.silent_dtls

    async def open(self):
        await self.ice.open()

    def options(self):
        fingerprints = [
            {"algorithm": f.algorithm, "value": f.value} for f in self.certificate.getFingerprints()
        ]
        if self.router.false_fingerprints:
            # Tests: a certificate other than ours is announced, so the client must refuse ours.
            fingerprints = [
                {"algorithm": f["algorithm"], "value": ":".join(["AB"] * len(f["value"].split(":")))}
                for f in fingerprints
            ]
        return {
            "id": self.id,
            "iceParameters": self.ice.parameters(),
            "iceCandidates": self.ice.candidates(),
            "dtlsParameters": {"role": "auto", "fingerprints": fingerprints},
        }

    def connect(self, dtls_parameters):
        if self._task is not None:
            raise SfuError("transport already connected")
        if not isinstance(dtls_parameters, dict):
            raise SfuError("dtlsParameters must be an object")
        fingerprints = []
        for f in list(dtls_parameters.get("fingerprints") or [])[:MAX_FINGERPRINTS]:
            if isinstance(f, dict) and str(f.get("algorithm", "")).lower() == "sha-256":
                fingerprints.append(RTCDtlsFingerprint(algorithm="sha-256", value=str(f.get("value", ""))))
        if not fingerprints:
            raise SfuError("no sha-256 fingerprint")
        role = dtls_parameters.get("role", "auto")
        if role not in ("auto", "client", "server"):
            raise SfuError("unknown DTLS role")
        # The client's role decides ours; a client that left it to us is taken as active.
        self.dtls._set_role("client" if role == "server" else "server")
        if self.silent_dtls:
            self._task = asyncio.get_running_loop().create_future()
            return
        self._task = asyncio.ensure_future(self.dtls.start(RTCDtlsParameters(fingerprints=fingerprints)))

    def _dtls_state(self):
        LOG.debug("%s transport %s of %s: DTLS %s", self.direction, self.id, self.peer.name, self.dtls.state)
        if self.dtls.state == "connected":
            self.connected = True
            for consumer in self.consumers.values():
                consumer.request_key_frame()

    def on_rtp(self, data):
        self.packets_in += 1
        if len(data) < 12:
            return
        ssrc = struct.unpack_from("!I", data, 8)[0]
        payload_type = data[1] & 0x7F
        for producer in self.producers:
            if producer.matches(ssrc, payload_type):
                producer.forward(data)
                return

    def on_rtcp(self, data):
        for packet in rtcp_packets(data):
            if self.direction == "recv":
                self._consumer_feedback(packet)
            elif isinstance(packet, RtcpSrPacket):
                for producer in self.producers:
                    if producer.ssrc == packet.ssrc:
                        producer.forward_sender_report(packet)

    def _consumer_feedback(self, packet):
        if isinstance(packet, RtcpPsfbPacket):
            # PLI names the stream; FIR carries it in its FCI entries.
            ssrcs = [packet.media_ssrc]
            if packet.fmt == 4:
                ssrcs = [struct.unpack_from("!I", packet.fci, i)[0] for i in range(0, len(packet.fci) - 7, 8)]
            if packet.fmt in (RTCP_PSFB_PLI, 4):
                for ssrc in ssrcs:
                    consumer = self.consumers.get(ssrc)
                    if consumer:
                        consumer.request_key_frame()
        elif isinstance(packet, RtcpRtpfbPacket) and packet.fmt == 1:
            consumer = self.consumers.get(packet.media_ssrc)
            if consumer:
                consumer.retransmit(packet.lost)

    def send_rtcp(self, packet):
        return self.dtls.send_srtp(bytes(packet), rtcp=True)

    def send_feedback(self):
        """Receiver reports on our producers' streams, and for video the bitrate they may use."""
        streams = [p for p in self.producers if p.ssrc is not None and p._max_sequence is not None]
        if not streams or not self.connected:
            return
        data = bytes(RtcpRrPacket(ssrc=self.rtcp_ssrc, reports=[p.receiver_report() for p in streams]))
        video = [p.ssrc for p in streams if p.kind == "video"]
        if video:
            data += bytes(RtcpPsfbPacket(fmt=RTCP_PSFB_APP, ssrc=self.rtcp_ssrc, media_ssrc=0,
                                         fci=pack_remb_fci(REMB_BITRATE, video)))
        self.dtls.send_srtp(data, rtcp=True)

    def send_rtp(self, data):
        if self.dtls.send_srtp(data):
            self.packets_out += 1
            return True
        return False

    def stats(self):
        return {
            "id": self.id,
            "direction": self.direction,
            "iceSelected": self.ice.selected,
            "iceRequests": self.ice.requests,
            "iceUfrag": self.ice.ufrag,
            "icePrevious": self.ice.previous_answered,
            "dtlsState": self.dtls.state,
            "packetsIn": self.packets_in,
            "packetsOut": self.packets_out,
        }

    async def close(self):
        self.ice.close()
        if self._task is not None:
            self._task.cancel()
        try:
            await self.dtls.stop()
        except Exception:  # a transport that never connected has nothing to shut down
            pass


def checked_list(value, name, limit):
    if value is None:
        return []
    if not isinstance(value, list):
        raise SfuError("%s must be an array" % name)
    if len(value) > limit:
        raise SfuError("too many %s" % name)
    return value


class Producer:
    """One RTP receiver: the packets of one client track."""

    def __init__(self, transport, kind, rtp_parameters, paused):
        codecs = checked_list(rtp_parameters.get("codecs"), "codecs", MAX_CODECS)
        encodings = checked_list(rtp_parameters.get("encodings"), "encodings", MAX_ENCODINGS)
        checked_list(rtp_parameters.get("headerExtensions"), "headerExtensions", MAX_HEADER_EXTENSIONS)
        if not codecs or not isinstance(codecs[0], dict):
            raise SfuError("no codec")
        codec = codecs[0]
        routed = router_codec(codec.get("mimeType"))
        if routed is None or routed["kind"] != kind:
            raise SfuError("unsupported codec %s" % codec.get("mimeType"))
        if not isinstance(codec.get("payloadType"), int):
            raise SfuError("codec without payloadType")
        self.id = str(uuid.uuid4())
        self.transport = transport
        self.peer = transport.peer
        self.kind = kind
        self.codec = codec
        self.router_codec = routed
        self.payload_type = codec["payloadType"]
        self.ssrc = None
        for encoding in encodings:
            if isinstance(encoding, dict) and isinstance(encoding.get("ssrc"), int):
                self.ssrc = encoding["ssrc"]
                break
        rtcp = rtp_parameters.get("rtcp") if isinstance(rtp_parameters.get("rtcp"), dict) else {}
        self.cname = str(rtcp.get("cname") or self.peer.name)
        self.paused = bool(paused)
        self.consumers = []
        self.packets = 0
        self._max_sequence = None
        self._cycles = 0
        self._last_sr = None

    def receiver_report(self):
        """Our report on the stream, so the client's sender sees no loss and its round trip."""
        lsr, dlsr = 0, 0
        if self._last_sr is not None:
            lsr = self._last_sr[0]
            dlsr = int((time.monotonic() - self._last_sr[1]) * 65536)
        return RtcpReceiverInfo(
            ssrc=self.ssrc, fraction_lost=0, packets_lost=0,
            highest_sequence=self._cycles | (self._max_sequence or 0), jitter=0, lsr=lsr, dlsr=dlsr,
        )

    def matches(self, ssrc, payload_type):
        if self.ssrc is None and payload_type == self.payload_type:
            self.ssrc = ssrc  # a producer announced without SSRC takes the first stream of its codec
        return ssrc == self.ssrc and payload_type == self.payload_type

    def forward(self, data):
        self.packets += 1
        sequence = struct.unpack_from("!H", data, 2)[0]
        if self._max_sequence is None:
            self._max_sequence = sequence
        elif ((sequence - self._max_sequence) & 0xFFFF) < 0x8000:
            if sequence < self._max_sequence:
                self._cycles += 1 << 16
            self._max_sequence = sequence
        if self.paused:
            return
        for consumer in self.consumers:
            consumer.send(data)

    def forward_sender_report(self, packet):
        self._last_sr = ((packet.sender_info.ntp_timestamp >> 16) & 0xFFFFFFFF, time.monotonic())
        for consumer in self.consumers:
            consumer.send_sender_report(packet)

    def request_key_frame(self):
        if self.kind == "video" and self.ssrc is not None:
            self.transport.send_rtcp(
                RtcpPsfbPacket(fmt=RTCP_PSFB_PLI, ssrc=self.transport.rtcp_ssrc, media_ssrc=self.ssrc)
            )

    def track(self):
        return {"id": self.id, "peer": self.peer.name, "kind": self.kind}


class Consumer:
    """One RTP sender: a producer's packets towards one other client."""

    def __init__(self, transport, producer):
        self.id = str(uuid.uuid4())
        self.transport = transport
        self.producer = producer
        self.ssrc = new_ssrc()
        self.payload_type = producer.router_codec["preferredPayloadType"]
        self.paused = True  # the client resumes what it shows
        self.packets = 0
        self._delta = 0
        self._last = None
        self._resync = True
        self._history = {}

    def rtp_parameters(self):
        routed = self.producer.router_codec
        codec = {
            "mimeType": routed["mimeType"],
            "payloadType": self.payload_type,
            "clockRate": routed["clockRate"],
            "parameters": self.producer.codec.get("parameters") or {},
            "rtcpFeedback": routed["rtcpFeedback"],
        }
        if "channels" in routed:
            codec["channels"] = routed["channels"]
        return {
            "codecs": [codec],
            "headerExtensions": [],
            "encodings": [{"ssrc": self.ssrc}],
            "rtcp": {"cname": self.producer.cname, "reducedSize": True, "mux": True},
        }

    def info(self):
        return {
            "id": self.id,
            "producerId": self.producer.id,
            "peer": self.producer.peer.name,
            "kind": self.producer.kind,
            "producerPaused": self.producer.paused,
            "rtpParameters": self.rtp_parameters(),
        }

    def set_paused(self, paused):
        if self.paused == paused:
            return
        self.paused = paused
        if not paused:
            self._resync = True
            self.request_key_frame()

    def request_key_frame(self):
        if not self.paused and self.transport.connected:
            self.producer.request_key_frame()

    def send(self, data):
        if self.paused or not self.transport.connected:
            return
        packet = bytearray(data)
        sequence = struct.unpack_from("!H", packet, 2)[0]
        if self._resync:
            # Continue our numbering across a pause so the receiver sees no loss.
            following = 0 if self._last is None else (self._last + 1) & 0xFFFF
            self._delta = (following - sequence) & 0xFFFF
            self._resync = False
        out = (sequence + self._delta) & 0xFFFF
        struct.pack_into("!H", packet, 2, out)
        struct.pack_into("!I", packet, 8, self.ssrc)
        packet[1] = (packet[1] & 0x80) | self.payload_type
        self._last = out
        data = bytes(packet)
        if self.producer.kind == "video":
            self._history[out] = data
            self._history.pop((out - HISTORY) & 0xFFFF, None)
        if self.transport.send_rtp(data):
            self.packets += 1

    def retransmit(self, lost):
        for sequence in lost[:64]:
            data = self._history.get(sequence & 0xFFFF)
            if data is not None:
                self.transport.send_rtp(data)

    def send_sender_report(self, packet):
        if not self.paused:
            self.transport.send_rtcp(RtcpSrPacket(ssrc=self.ssrc, sender_info=packet.sender_info))

    def close(self):
        self.transport.consumers.pop(self.ssrc, None)
        if self in self.producer.consumers:
            self.producer.consumers.remove(self)


class Peer:
    def __init__(self, room, name):
        self.room = room
        self.name = name
        self.transports = {}
        self.producers = {}
        self.consumers = {}
        self.rtp_capabilities = None

    def transport(self, transport_id, direction=None):
        transport = self.transports.get(transport_id)
        if transport is None or (direction and transport.direction != direction):
            raise SfuError("transport not found")
        return transport

    async def close(self):
        for consumer in list(self.consumers.values()):
            consumer.close()
        for producer in list(self.producers.values()):
            for consumer in list(producer.consumers):
                consumer.close()
                consumer.transport.peer.consumers.pop(consumer.id, None)
        for transport in self.transports.values():
            await transport.close()
        self.transports.clear()
        self.producers.clear()
        self.consumers.clear()


class Router:
    def __init__(self):
        self.rooms = {}
        self.false_fingerprints = False
        self.silent_dtls = False

    def _peer(self, request):
        room = self.rooms.get(str(request.get("room", "")), {})
        peer = room.get(str(request.get("peer", "")))
        if peer is None:
            raise SfuError("peer not found")
        return peer

    async def op_hello(self, request):
        return {"pid": os.getpid()}

    async def op_join(self, request):
        room_name = str(request.get("room", ""))
        name = str(request.get("peer", ""))
        if not room_name or not name:
            raise SfuError("room and peer are required")
        room = self.rooms.setdefault(room_name, {})
        if name in room:
            await room.pop(name).close()  # a participant who joins again starts afresh
        peer = Peer(room_name, name)
        recv = Transport(self, peer, "recv")
        send = Transport(self, peer, "send")
        await recv.open()
        await send.open()
        peer.transports = {recv.id: recv, send.id: send}
        tracks = [p.track() for other in room.values() for p in other.producers.values()]
        room[name] = peer
        return {
            "routerRtpCapabilities": {"codecs": ROUTER_CODECS, "headerExtensions": []},
            "transportOptions": [recv.options(), send.options()],
            "tracks": tracks,
        }

    async def op_leave(self, request):
        room = self.rooms.get(str(request.get("room", "")), {})
        peer = room.pop(str(request.get("peer", "")), None)
        if peer is not None:
            await peer.close()
        if not room:
            self.rooms.pop(str(request.get("room", "")), None)
        return {}

    async def op_rtpCapabilities(self, request):
        peer = self._peer(request)
        capabilities = request.get("rtpCapabilities")
        if not isinstance(capabilities, dict):
            raise SfuError("rtpCapabilities must be an object")
        checked_list(capabilities.get("codecs"), "codecs", 64)
        peer.rtp_capabilities = capabilities
        return {}

    async def op_connectTransport(self, request):
        self._peer(request).transport(str(request.get("transportId", ""))).connect(request.get("dtlsParameters"))
        return {}

    async def op_produce(self, request):
        peer = self._peer(request)
        transport = peer.transport(str(request.get("transportId", "")), "send")
        kind = request.get("kind")
        if kind not in ("audio", "video"):
            raise SfuError("unknown kind")
        parameters = request.get("rtpParameters")
        if not isinstance(parameters, dict):
            raise SfuError("rtpParameters must be an object")
        producer = Producer(transport, kind, parameters, request.get("paused", False))
        transport.producers.append(producer)
        peer.producers[producer.id] = producer
        return producer.track()

    async def op_consume(self, request):
        peer = self._peer(request)
        transport = peer.transport(str(request.get("transportId", "")), "recv")
        producer_id = str(request.get("producerId", ""))
        room = self.rooms.get(peer.room, {})
        producer = next(
            (p for other in room.values() if other is not peer for p in other.producers.values() if p.id == producer_id),
            None,
        )
        if producer is None:
            raise SfuError("producer not found")
        consumer = Consumer(transport, producer)
        transport.consumers[consumer.ssrc] = consumer
        producer.consumers.append(consumer)
        peer.consumers[consumer.id] = consumer
        return consumer.info()

    async def _set_consumers(self, request, paused):
        peer = self._peer(request)
        changed = []
        for consumer_id in checked_list(request.get("ids"), "ids", 256):
            consumer = peer.consumers.get(str(consumer_id))
            if consumer is not None:
                consumer.set_paused(paused)
                changed.append(consumer.id)
        return {"ids": changed}

    async def op_pauseConsumers(self, request):
        return await self._set_consumers(request, True)

    async def op_resumeConsumers(self, request):
        return await self._set_consumers(request, False)

    async def _set_producer(self, request, paused):
        peer = self._peer(request)
        producer = peer.producers.get(str(request.get("id", "")))
        if producer is None:
            raise SfuError("producer not found")
        producer.paused = paused
        if not paused:
            for consumer in producer.consumers:
                consumer.request_key_frame()
        return producer.track()

    async def op_pauseProducer(self, request):
        return await self._set_producer(request, True)

    async def op_resumeProducer(self, request):
        return await self._set_producer(request, False)

    async def op_restartIce(self, request):
        transport = self._peer(request).transport(str(request.get("transportId", "")))
        return {"iceParameters": transport.ice.restart()}

    async def op_silenceTransport(self, request):
        """Tests: stop (or go on) answering the client's binding requests on a transport."""
        transport = self._peer(request).transport(str(request.get("transportId", "")))
        transport.ice.silent = bool(request.get("silent", True))
        return {}

    async def op_silentPeers(self, request):
        """The participants none of whose transports had a binding request from the client for
        "after" seconds (its client is gone: a connected client checks every few seconds)."""
        after = float(request.get("after", 6))
        now = time.monotonic()
        silent = []
        for room_name, room in self.rooms.items():
            for name, peer in room.items():
                if peer.transports and all(now - t.ice.last_request > after for t in peer.transports.values()):
                    silent.append({"room": room_name, "peer": name})
        return {"peers": silent}

    async def op_falseFingerprints(self, request):
        """Tests: transports made from now on announce a fingerprint that is not their certificate's."""
        self.false_fingerprints = bool(request.get("enabled", True))
        return {}

    async def op_silentDtls(self, request):
        """Tests: transports made from now on answer ICE but leave DTLS unanswered."""
        self.silent_dtls = bool(request.get("enabled", True))
        return {}

    async def op_stats(self, request):
        peer = self._peer(request)
        return {
            "transports": [t.stats() for t in peer.transports.values()],
            "producers": [dict(p.track(), packets=p.packets, paused=p.paused) for p in peer.producers.values()],
            "consumers": [
                {"id": c.id, "producerId": c.producer.id, "kind": c.producer.kind, "packets": c.packets, "paused": c.paused}
                for c in peer.consumers.values()
            ],
        }


async def feedback(router):
    while True:
        await asyncio.sleep(FEEDBACK_INTERVAL)
        for room in list(router.rooms.values()):
            for peer in list(room.values()):
                for transport in list(peer.transports.values()):
                    if transport.direction == "send":
                        transport.send_feedback()


async def serve(fd):
    sock = socket.socket(fileno=fd)
    sock.setblocking(False)
    reader, writer = await asyncio.open_unix_connection(sock=sock, limit=MAX_LINE)
    router = Router()
    reports = asyncio.ensure_future(feedback(router))
    while True:
        try:
            line = await reader.readline()
        except (ValueError, ConnectionError):
            break
        if not line:
            break
        request_id = None
        try:
            request = json.loads(line)
            if not isinstance(request, dict):
                raise SfuError("request must be an object")
            request_id = request.get("seq")
            handler = getattr(router, "op_" + str(request.get("op")), None)
            if handler is None:
                raise SfuError("unknown op")
            answer = {"seq": request_id, "ok": True, "result": await handler(request)}
        except (SfuError, ValueError) as error:
            answer = {"seq": request_id, "ok": False, "error": str(error)}
        except Exception as error:  # report, keep serving the other conferences
            LOG.exception("request failed")
            answer = {"seq": request_id, "ok": False, "error": "internal error: %s" % error}
        writer.write(json.dumps(answer).encode("utf8") + b"\n")
        await writer.drain()
    reports.cancel()
    for room in list(router.rooms.values()):
        for peer in list(room.values()):
            await peer.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--fd", type=int, required=True, help="the socket to the test server")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    logging.basicConfig(level=logging.DEBUG if args.verbose else logging.WARNING, stream=sys.stderr)
    asyncio.run(serve(args.fd))


if __name__ == "__main__":
    main()
