/*
 * Translates the conference operations of a client into requests to the forwarding program and
 * turns the results into events. Most operations go through one helper that adds the room and the
 * peer name, sends the request and fails the call when there is no result, so the handlers only
 * pass success or failure on. Results that concern the whole chat go out through toPeers, and
 * those for the asking client go through toSender. Nothing is kept here between calls: the link
 * lives in the server state, and rooms, transports and tracks are known by the names and ids sent
 * along.
 */
#include "Handlers/Conference/SfuRouter.h"

#include "Handlers/Chat/ChatCall.h"
#include "Handlers/Conference/RouterEvents.h"
#include "Handlers/Conference/SfuPeerLink.h"
#include "XimssTestServer/ServerState.h"

#include <QJsonArray>

namespace XimssTest::SfuRouter {

using RouterEvents::shortName;

namespace {

/// At most this many tracks are consumed by one "recvTracks".
constexpr int MaxTracksPerRequest = 64;

// Returns the program's result, or nullopt after the call has already been failed, so a caller
// must not fail it again. The request blocks until the answer, an error or the timeout.
std::optional<QJsonObject> ask(ChatCall& call, const Chat& chat, const QString& op, QJsonObject args)
{
    QString error;
    SfuPeerLink* link = SfuPeerLink::of(call.state(), &error);
    if (!link) {
        call.fail(QStringLiteral("sfu: %1").arg(error));
        return std::nullopt;
    }
    // Room and peer come from the chat and the logged-in user and overwrite equal keys in the
    // arguments, so a client cannot act for another participant through its own fields.
    args.insert(QStringLiteral("room"), chat.name);
    args.insert(QStringLiteral("peer"), shortName(call.user()));
    std::optional<QJsonObject> result = link->request(op, args, &error);
    if (!result) {
        call.fail(error);
    }
    return result;
}

// Takes the object by value, so the result it came from keeps its content while the copy gains a
// "type".
QJsonObject typed(const QString& type, QJsonObject info)
{
    info.insert(QStringLiteral("type"), type);
    return info;
}

} // namespace

bool chosen(ChatCall& call)
{
    // The comparison is exact, so another spelling or case of the option does not select this
    // router.
    return call.state().conferenceRouter == QLatin1String("sfu");
}

// The first use may start the program and wait for its hello. After that this only finds the
// stored link, so true means that the link exists, not that the program still answers.
bool prepare(ChatCall& call)
{
    QString error;
    if (!SfuPeerLink::of(call.state(), &error)) {
        return call.fail(QStringLiteral("sfu: %1").arg(error));
    }
    return true;
}

void joined(ChatCall& call, const Chat& chat)
{
    const std::optional<QJsonObject> joined = ask(call, chat, QStringLiteral("join"), QJsonObject());
    // The call has been failed by then, and no "peerJoined" is sent.
    if (!joined) {
        return;
    }
    call.outbox().toUser(call.user(), QStringLiteral("peerJoined"),
        QJsonObject { { QStringLiteral("chatName"), chat.name }, { QStringLiteral("info"), *joined } });
}

// Returns true when the operation succeeded and false once the call has been failed. The branches
// compare the operation name exactly, and an unlisted name ends in the failure at the bottom.
bool event(ChatCall& call, const Chat& chat, const QJsonObject& info)
{
    const QString op = info.value(QStringLiteral("op")).toString();
    if (op == QLatin1String("rtpCapabilities")) {
        // Only success matters here. An optional holding an empty object still converts to true,
        // so an empty result is not taken for a failure.
        return bool(ask(call, chat, op,
            QJsonObject { { QStringLiteral("rtpCapabilities"), info.value(QStringLiteral("rtpCapabilities")) } }));
    }
    if (op == QLatin1String("connectTransport")) {
        // The client calls the transport "id", while the program expects "transportId".
        return bool(ask(call, chat, op,
            QJsonObject { { QStringLiteral("transportId"), info.value(QStringLiteral("id")) },
                { QStringLiteral("dtlsParameters"), info.value(QStringLiteral("dtlsParameters")) } }));
    }
    if (op == QLatin1String("sendTrack")) {
        // The paused flag sits inside the client's "appData". When it or "appData" is missing,
        // toBool() gives false and the track starts unpaused.
        const std::optional<QJsonObject> track = ask(call, chat, QStringLiteral("produce"),
            QJsonObject { { QStringLiteral("transportId"), info.value(QStringLiteral("transportId")) },
                { QStringLiteral("kind"), info.value(QStringLiteral("kind")) },
                { QStringLiteral("rtpParameters"), info.value(QStringLiteral("rtpParameters")) },
                { QStringLiteral("paused"),
                    info.value(QStringLiteral("appData")).toObject().value(QStringLiteral("paused")).toBool() } });
        if (track) {
            RouterEvents::toPeers(call, chat, QStringLiteral("confEvent"),
                QJsonObject {
                    { QStringLiteral("type"), QStringLiteral("trackAdded") }, { QStringLiteral("track"), *track } });
        }
        return bool(track);
    }
    if (op == QLatin1String("recvTracks")) {
        QJsonArray consumers;
        const QJsonArray ids = info.value(QStringLiteral("ids")).toArray();
        // Ids beyond the limit are ignored without an error: of 70 ids, the first 64 are
        // requested.
        for (int i = 0; i < ids.size() && i < MaxTracksPerRequest; ++i) {
            QString error;
            SfuPeerLink* link = SfuPeerLink::of(call.state(), &error);
            // The link is used directly because ask() would fail the whole call for one refused
            // track. Here a refusal only shortens the list, and "consumerInfo" is sent even when
            // the list is empty.
            std::optional<QJsonObject> consumer = link
                ? link->request(QStringLiteral("consume"),
                    QJsonObject { { QStringLiteral("room"), chat.name },
                        { QStringLiteral("peer"), shortName(call.user()) },
                        { QStringLiteral("transportId"), info.value(QStringLiteral("transportId")) },
                        { QStringLiteral("producerId"), ids.at(i) } },
                    &error)
                : std::nullopt;
            if (consumer) { // a track that is gone meanwhile is left out
                consumers.append(*consumer);
            }
        }
        RouterEvents::toSender(call, chat,
            QJsonObject { { QStringLiteral("type"), QStringLiteral("consumerInfo") },
                { QStringLiteral("consumerOptions"), consumers } });
        return true;
    }
    if (op == QLatin1String("pauseConsumers") || op == QLatin1String("resumeConsumers")) {
        const std::optional<QJsonObject> changed
            = ask(call, chat, op, QJsonObject { { QStringLiteral("ids"), info.value(QStringLiteral("ids")) } });
        if (changed && op == QLatin1String("pauseConsumers")) {
            // A resume is answered by the reply; the client pauses on this event.
            RouterEvents::toSender(call, chat, typed(QStringLiteral("consumersPaused"), *changed));
        }
        return bool(changed);
    }
    if (op == QLatin1String("pauseTrack") || op == QLatin1String("resumeTrack")) {
        // The client speaks of tracks and the program of producers, so both the operation and the
        // event name are chosen from this flag.
        const bool pause = op == QLatin1String("pauseTrack");
        const std::optional<QJsonObject> track
            = ask(call, chat, pause ? QStringLiteral("pauseProducer") : QStringLiteral("resumeProducer"),
                QJsonObject { { QStringLiteral("id"), info.value(QStringLiteral("id")) } });
        if (track) {
            RouterEvents::toPeers(call, chat, QStringLiteral("confEvent"),
                QJsonObject {
                    { QStringLiteral("type"), pause ? QStringLiteral("trackPaused") : QStringLiteral("trackResumed") },
                    { QStringLiteral("track"),
                        QJsonObject { { QStringLiteral("id"), track->value(QStringLiteral("id")) },
                            { QStringLiteral("peer"), track->value(QStringLiteral("peer")) } } } });
        }
        return bool(track);
    }
    if (op == QLatin1String("restartIce")) {
        // Kept as received, so the event carries the same id that the client asked about.
        const QJsonValue id = info.value(QStringLiteral("transportId"));
        const std::optional<QJsonObject> restarted
            = ask(call, chat, op, QJsonObject { { QStringLiteral("transportId"), id } });
        if (restarted) {
            RouterEvents::toSender(call, chat,
                QJsonObject { { QStringLiteral("type"), QStringLiteral("iceParameters") },
                    { QStringLiteral("transportId"), id },
                    { QStringLiteral("iceParameters"), restarted->value(QStringLiteral("iceParameters")) } });
        }
        return bool(restarted);
    }
    return call.fail(QStringLiteral("unknown op"));
}

void left(ChatCall& call, const Chat& chat, const QSet<QString>& leavers)
{
    QString error;
    if (SfuPeerLink* link = SfuPeerLink::of(call.state(), &error)) {
        // Errors are not looked at: a leaver the program refuses must not stop the others from
        // being removed. The announcement below goes out even when there is no link at all.
        for (const QString& user : leavers) {
            link->request(QStringLiteral("leave"),
                QJsonObject { { QStringLiteral("room"), chat.name }, { QStringLiteral("peer"), shortName(user) } },
                &error);
        }
    }
    RouterEvents::announceLeft(call, chat, leavers);
}

} // namespace XimssTest::SfuRouter
