/*
 * Plays a conference router's signalling from fixture options and fixed values, with no media
 * behind it. joinError gives the reason to refuse a join, joined sends the newcomer the router's
 * description and the known tracks, event handles the operations that follow, and left drops the
 * leavers' tracks and announces them. What lasts between calls is a process-wide table of tracks
 * and a track counter, both used under one mutex.
 */
#include "Handlers/Conference/ScriptedRouter.h"

#include "Handlers/Chat/ChatCall.h"
#include "Handlers/Conference/RouterEvents.h"
#include "XimssTestServer/Account.h"
#include "XimssTestServer/ServerState.h"

#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QUuid>

namespace XimssTest::ScriptedRouter {

using RouterEvents::shortName;
using RouterEvents::toPeers;

namespace {

/// The tracks announced in each conference, by server state and chat (the state's lock
/// orders the handlers; the mutex only guards the table against two servers in one process).
QMutex tracksMutex;
// Hands out a reference to the shared table, so the caller must hold tracksMutex for as long as it
// uses it. The state's address in the key keeps chats of the same name on two servers apart.
QHash<QPair<const void*, QString>, QJsonArray>& tracksTable()
{
    static QHash<QPair<const void*, QString>, QJsonArray> table;
    return table;
}
// One counter serves all chats and servers in the process, so track ids do not start again at 1 in
// a new conference. It needs tracksMutex too.
int& trackCounter()
{
    static int counter = 0;
    return counter;
}

// An unknown account or a fixture without the entry gives an empty object, which the callers read
// as the default behaviour.
QJsonObject routerOptions(ChatCall& call)
{
    const Account* account = call.state().findAccount(call.user());
    return account ? account->fixture.value(QStringLiteral("conferenceRouter")).toObject() : QJsonObject();
}

QJsonObject defaultCapabilities()
{
    return QJsonObject {
        { QStringLiteral("codecs"),
            QJsonArray { QJsonObject { { QStringLiteral("kind"), QStringLiteral("audio") },
                             { QStringLiteral("mimeType"), QStringLiteral("audio/opus") },
                             { QStringLiteral("preferredPayloadType"), 100 }, { QStringLiteral("clockRate"), 48000 },
                             { QStringLiteral("channels"), 2 } },
                QJsonObject { { QStringLiteral("kind"), QStringLiteral("video") },
                    { QStringLiteral("mimeType"), QStringLiteral("video/VP8") },
                    { QStringLiteral("preferredPayloadType"), 101 }, { QStringLiteral("clockRate"), 90000 } } } },
        { QStringLiteral("headerExtensions"), QJsonArray() },
    };
}

// Draws new random values at each call, so the two transports of a join differ and "restartIce"
// hands out fresh ones. Id128 is 32 hex digits without braces or dashes; the user name fragment is
// the first 16.
QJsonObject iceParameters()
{
    return QJsonObject { { QStringLiteral("usernameFragment"), QUuid::createUuid().toString(QUuid::Id128).left(16) },
        { QStringLiteral("password"), QUuid::createUuid().toString(QUuid::Id128) },
        { QStringLiteral("iceLite"), true } };
}

// Only the id and the ICE parameters vary; the candidate and the fingerprint are the same for each
// transport.
QJsonObject transport(const QString& id)
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("iceParameters"), iceParameters() },
        { QStringLiteral("iceCandidates"),
            QJsonArray { QJsonObject { { QStringLiteral("foundation"), QStringLiteral("udpcandidate") },
                { QStringLiteral("ip"), QStringLiteral("127.0.0.1") }, { QStringLiteral("port"), 40000 },
                { QStringLiteral("priority"), 1076302079 }, { QStringLiteral("protocol"), QStringLiteral("udp") },
                { QStringLiteral("type"), QStringLiteral("host") } } } },
        { QStringLiteral("dtlsParameters"),
            QJsonObject { { QStringLiteral("role"), QStringLiteral("auto") },
                { QStringLiteral("fingerprints"),
                    QJsonArray { QJsonObject { { QStringLiteral("algorithm"), QStringLiteral("sha-256") },
                        { QStringLiteral("value"),
                            QStringLiteral(
                                "AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:"
                                "EF:01:23:45:67:89") } } } } } },
    };
}

// Can be worked out again from chat, user and side, so no transport has to be stored: side "recv",
// chat "room@host" and user "ann@host" give "recv-room-ann". "restartIce" relies on this to
// recognise the sender's own transports.
QString transportId(const Chat& chat, const QString& user, const char* side)
{
    return QStringLiteral("%1-%2-%3").arg(QLatin1String(side), shortName(chat.name), shortName(user));
}

} // namespace

QString joinError(ChatCall& call)
{
    return routerOptions(call).value(QStringLiteral("joinError")).toString();
}

// Sends "peerJoined" to the newcomer alone; the other participants hear nothing from here.
void joined(ChatCall& call, const Chat& chat)
{
    const QJsonObject options = routerOptions(call);
    QJsonObject event { { QStringLiteral("chatName"), chat.name } };
    if (options.value(QStringLiteral("malformedPeerJoined")).toBool()) {
        event.insert(QStringLiteral("info"), QStringLiteral("not an object"));
    } else {
        QJsonArray tracks;
        {
            QMutexLocker locker(&tracksMutex);
            // Copied under the lock so that the event can be built without it. value, unlike
            // operator[], adds no entry for a chat without tracks.
            tracks = tracksTable().value({ &call.state(), chat.name });
        }
        // Tests for presence, not content: an empty object in the fixture replaces the defaults
        // with no capabilities at all.
        const QJsonObject capabilities = options.contains(QStringLiteral("routerRtpCapabilities"))
            ? options.value(QStringLiteral("routerRtpCapabilities")).toObject()
            : defaultCapabilities();
        // The receive transport comes first in "transportOptions", the send transport second.
        event.insert(QStringLiteral("info"),
            QJsonObject { { QStringLiteral("routerRtpCapabilities"), capabilities },
                { QStringLiteral("transportOptions"),
                    QJsonArray { transport(transportId(chat, call.user(), "recv")),
                        transport(transportId(chat, call.user(), "send")) } },
                { QStringLiteral("tracks"), tracks } });
    }
    call.outbox().toUser(call.user(), QStringLiteral("peerJoined"), event);
}

// Returns true when the operation was taken, even if it sends nothing. The failing branches return
// what call.fail gives, so the call already carries its error.
bool event(ChatCall& call, const Chat& chat, const QJsonObject& info)
{
    const QString op = info.value(QStringLiteral("op")).toString();
    const QString peer = shortName(call.user());
    if (op == QLatin1String("rtpCapabilities") || op == QLatin1String("connectTransport")) {
        return true;
    }
    if (op == QLatin1String("restartIce")) {
        const QString id = info.value(QStringLiteral("transportId")).toString();
        // Ids are compared with those of the sender, so naming another participant's transport
        // fails as not found.
        if (id != transportId(chat, call.user(), "recv") && id != transportId(chat, call.user(), "send")) {
            return call.fail(QStringLiteral("transport not found"));
        }
        call.outbox().toUser(call.user(), QStringLiteral("confEvent"),
            QJsonObject { { QStringLiteral("chatName"), chat.name },
                { QStringLiteral("info"),
                    QJsonObject { { QStringLiteral("type"), QStringLiteral("iceParameters") },
                        { QStringLiteral("transportId"), id },
                        { QStringLiteral("iceParameters"), iceParameters() } } } });
        return true;
    }
    if (op == QLatin1String("sendTrack")) {
        const QString kind = info.value(QStringLiteral("kind")).toString();
        if (kind != QLatin1String("audio") && kind != QLatin1String("video")) {
            return call.fail(QStringLiteral("unknown kind"));
        }
        QJsonObject track;
        {
            QMutexLocker locker(&tracksMutex);
            // The id is drawn and the track stored under one lock, so two servers cannot get the
            // same number. The first track in the process is "track-1".
            track = QJsonObject { { QStringLiteral("id"), QStringLiteral("track-%1").arg(++trackCounter()) },
                { QStringLiteral("peer"), peer }, { QStringLiteral("kind"), kind } };
            tracksTable()[{ &call.state(), chat.name }].append(track);
        }
        // Sent after the lock is released, to everyone in conferencePeers; the sender is not left
        // out.
        toPeers(call, chat, QStringLiteral("confEvent"),
            QJsonObject {
                { QStringLiteral("type"), QStringLiteral("trackAdded") }, { QStringLiteral("track"), track } });
        return true;
    }
    if (op == QLatin1String("pauseTrack") || op == QLatin1String("resumeTrack")) {
        // The id goes out as it came and the table is not touched, so someone who joins later gets
        // the track without word of the pause.
        const QJsonObject track { { QStringLiteral("id"), info.value(QStringLiteral("id")).toString() },
            { QStringLiteral("peer"), peer } };
        toPeers(call, chat, QStringLiteral("confEvent"),
            QJsonObject { { QStringLiteral("type"),
                              op == QLatin1String("pauseTrack") ? QStringLiteral("trackPaused")
                                                                : QStringLiteral("trackResumed") },
                { QStringLiteral("track"), track } });
        return true;
    }
    return call.fail(QStringLiteral("unknown op"));
}

// Expects conferencePeers to be without the leavers already: the list decides whether the
// conference is over and who hears of the departure.
void left(ChatCall& call, const Chat& chat, const QSet<QString>& leavers)
{
    {
        QMutexLocker locker(&tracksMutex);
        // A reference into the shared hash, valid only under the lock. operator[] adds an empty
        // entry for a chat that had no tracks.
        QJsonArray& tracks = tracksTable()[{ &call.state(), chat.name }];
        QJsonArray kept;
        for (const QJsonValue& track : tracks) {
            // Tracks carry the short name, so each leaver is shortened before comparing. With
            // tracks of ann and bob and the leaver "ann@host", only bob's is kept.
            const bool gone = std::any_of(leavers.cbegin(), leavers.cend(), [&](const QString& user) {
                return track.toObject().value(QStringLiteral("peer")).toString() == shortName(user);
            });
            if (!gone) {
                kept.append(track);
            }
        }
        // Once nobody is left all tracks go, whoever announced them, so the next conference in
        // this chat starts with none.
        tracks = chat.conferencePeers.isEmpty() ? QJsonArray() : kept;
    }
    // Runs outside the block above, so the mutex is free again while the events are sent.
    RouterEvents::announceLeft(call, chat, leavers);
}

} // namespace XimssTest::ScriptedRouter
