#pragma once

// The entry points of the fuzz targets. The libFuzzer programs (built with
// -DMAERLUNE_FUZZ=ON and clang) and the corpus replay test call the same
// functions, so an input that once broke a target keeps being checked in every
// ordinary test run.
//
// Each function takes any bytes, never throws, and ends the process with a
// message on stderr (std::abort) when an invariant of the code under test
// fails. They need a QApplication (the HTML helpers lay out text, the sanitiser
// parses in a web page) on the offscreen platform; FuzzEntry::initialise() makes
// one when none exists.

#include <cstddef>
#include <cstdint>

namespace FuzzEntry {

/// Makes the application object and the quiet logging the entry points need.
void initialise(int* argc, char*** argv);

/// Parse, write unformatted, parse again, write again: both parses succeed and
/// both texts are equal. The indented writer runs on every parsed document.
void xmlLayer(const std::uint8_t* data, std::size_t size);

/// A package through the account's transport (parse, the registry of incoming
/// messages, every message filled), with verbose logging on. The session id
/// and the password of the account are marker secrets that no log may show.
void incomingMessages(const std::uint8_t* data, std::size_t size);

/// RFC 2047 words, quoted-printable, the HTML squeezer and helpers, mailto
/// links, and the safe file names (never a separator, never "." or "..").
void textHelpers(const std::uint8_t* data, std::size_t size);

/// XIMSS date texts in server zone names: a date that is read writes back as
/// 16 characters and reads back as the same moment.
void dateHelpers(const std::uint8_t* data, std::size_t size);

/// The test server's HTTP request parser, fed in two pieces.
void httpParser(const std::uint8_t* data, std::size_t size);

/// Received HTML through the sanitiser of the mail view: what comes out runs nothing
/// and loads nothing (no script elements or handlers, no script addresses, no source
/// or inline style that names anything but "data:" or "cid:"), as the web engine
/// reads it.
void htmlSanitizer(const std::uint8_t* data, std::size_t size);

/// The link rewriter of the mail view followed by the sanitiser, as the view runs
/// them: the same promise, whatever the rewriter made of the markup.
void linkRewriter(const std::uint8_t* data, std::size_t size);

/// "mailto:" links: any link parses without harm, and values put into a link
/// percent-encoded come back exactly once decoded, never as fields of their own
/// (the bytes are cut at their first NUL into a subject and a body).
void mailtoLinks(const std::uint8_t* data, std::size_t size);

/// Internet messages (.eml) through the MIME parser: any bytes give a message with one
/// root part, the tree stays within the parser's depth and part limits, and no file name
/// of a part holds a path separator once made an attachment record.
void emlParser(const std::uint8_t* data, std::size_t size);

/// Session descriptions read as the server sends them: whatever is read keeps the bounds
/// (media, codecs, payload types 0 to 127, remote ports 1 to 65535), and a valid one writes
/// and reads back equal.
void sdpReader(const std::uint8_t* data, std::size_t size);

/// The bytes as the children and attributes of every call event, through the registry of
/// incoming messages: codes stay in 0 to 999 and the descriptions keep their bounds.
void callEvents(const std::uint8_t* data, std::size_t size);

/// RTP datagrams through the readers of the RTP header, the VP8 descriptor and the VP8
/// frame start: nothing is read past the datagram and the sizes say what the flags claim.
void rtpHeaders(const std::uint8_t* data, std::size_t size);
/// The bytes as a run of RTP datagrams (each behind a two-byte length) through the VP8
/// depacketiser: frames stay within the reassembly bound and announced sizes within
/// 4096 x 4096.
void vp8Depacker(const std::uint8_t* data, std::size_t size);
/// The bytes as one RTCP datagram from the peer: a NACK asks for at most 17 packets.
void rtcpReader(const std::uint8_t* data, std::size_t size);
/// The bytes as a run of RTP datagrams (as for vp8Depacker) through the video jitter buffer:
/// it delivers each sequence number after its predecessor and never more than it was given.
void jitterBuffer(const std::uint8_t* data, std::size_t size);
/// iCalendar text through the import's reader: any bytes give at most one event per VEVENT,
/// each changed occurrence hung on one series at most.
void icalReader(const std::uint8_t* data, std::size_t size);

/// The XML form of a VTODO (a task list's folder message) through the task reader, and its
/// iTIP method; a task that is read writes and reads back with the same UID and summary.
void taskXml(const std::uint8_t* data, std::size_t size);

/// The XML iCalendar form of an event through the event record: its fields, its last day
/// and its changed occurrences (the walk of a recurrence is bounded; libFuzzer's time-out
/// catches one that is not).
void eventXml(const std::uint8_t* data, std::size_t size);

/// vCard text (2.1, 3.0, 4.0) through the card reader and its conversion to contact records.
void vcardReader(const std::uint8_t* data, std::size_t size);

/// A "rule" element of the server's mail rules through the rule reader, and its XML form
/// read again.
void ruleReader(const std::uint8_t* data, std::size_t size);

/// A chat service document through the reader of the chat records and events, every kind.
void chatJson(const std::uint8_t* data, std::size_t size);

/// A chat message, or a page of them, as received, through what the feed shows of it (the
/// rich and plain forms of the message item, in a dialog and a group) and the composer's
/// document for editing it: the rich form holds no picture and no link of another scheme and
/// keeps the feed's bounds; the edited document's objects lie inside its text.
void chatRender(const std::uint8_t* data, std::size_t size);

/// "fileInfo" elements of a storage listing through the listing's message reader: a listed
/// name is what the element says, and its size is never negative.
void storageListing(const std::uint8_t* data, std::size_t size);

} // namespace FuzzEntry
