/*
 * Runs calls between the sessions of this server and keeps their logs. signalBind marks a session
 * as able to ring; callStart stores a ServerCall in state.calls and sends "callIncoming" to the
 * callee's marked sessions, or lets a fixture peer react. The later requests find that call again
 * by session id and leg name, change it and queue an event for the other side. A call leaves the
 * store through endCall(), which tells the remaining legs and writes the logs, whether a request,
 * the ring timeout or a server cut ends it. "balance" then reads those logs back.
 */
#include "Handlers/Calls/CallControl.h"

#include "XimssTestServer/CallStore.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/MediaRelay.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>
#include <QVector>

#include <algorithm>

namespace XimssTest {

namespace {

// Session option written by signalBind() and read by callStart(); only the value "yes" lets a
// session ring.
const QString Callable = QStringLiteral("callable");
// The format has no zone and no milliseconds: dateKey() converts to UTC before writing, and
// requestDate() marks what it read as UTC.
const QString DateFormat = QStringLiteral("yyyyMMdd'T'HHmmss");
/// The most records one call-log answer lists.
constexpr int MaxLogAnswer = 1000;

/// The code of a call the server itself cut (a server that went down under it).
constexpr int CutByServerCode = 503;

// Callee names that the server plays itself. Echo connects at once, Busy ends the call with 486,
// and Silent reports progress but is never answered; None means an ordinary callee.
enum class FixturePeer { None, Echo, Busy, Silent };

/// The bare name of an address of this server's domain ("bob" for "bob@example.test").
QString localName(const ServerState& state, const QString& address)
{
    // The domain is compared without regard to case; an address of another domain comes back
    // whole.
    const QString suffix = QLatin1Char('@') + state.domain;
    return address.endsWith(suffix, Qt::CaseInsensitive) ? address.left(address.size() - suffix.size()) : address;
}

FixturePeer fixturePeer(const QString& name)
{
    if (name == QLatin1String("echo")) {
        return FixturePeer::Echo;
    }
    if (name == QLatin1String("busy")) {
        return FixturePeer::Busy;
    }
    if (name == QLatin1String("silent")) {
        return FixturePeer::Silent;
    }
    return FixturePeer::None;
}

// The stored address wins. The fallback also serves names without an account, such as "echo", so
// events and log records still show a full address.
QString addressOf(ServerState& state, const QString& login)
{
    const Account* account = state.findAccount(login);
    if (account && !account->userName.isEmpty()) {
        return account->userName;
    }
    return login + QLatin1Char('@') + state.domain;
}

QString realNameOf(ServerState& state, const QString& login)
{
    const Account* account = state.findAccount(login);
    return account ? account->realName : QString();
}

// The text goes with a code both in events and in the log's dialogError; a client may send a code
// not listed here, which gets the general text.
QString reasonOf(int code)
{
    switch (code) {
    case 404:
        return QStringLiteral("Not Found");
    case 408:
        return QStringLiteral("Request Timeout");
    case 480:
        return QStringLiteral("Temporarily Unavailable");
    case 486:
        return QStringLiteral("Busy Here");
    case 487:
        return QStringLiteral("Request Terminated");
    case 488:
        return QStringLiteral("Not Acceptable Here");
    case CutByServerCode:
        return QStringLiteral("Service Unavailable");
    case 603:
        return QStringLiteral("Decline");
    default:
        return QStringLiteral("Call Failed");
    }
}

// The event is taken by value because each receiver knows the call by its own leg name, which is
// set on this copy alone.
void queueTo(ServerState& state, const CallLegRef& leg, XmlElement event)
{
    event.setAttribute(QStringLiteral("callLeg"), leg.leg);
    state.queueMessage(leg.sessionId, event);
}

// Code 0 stands for a normal hang-up and leaves the event without "signalCode" and "errorText".
XmlElement disconnected(int code)
{
    XmlElement event(QStringLiteral("callDisconnected"));
    if (code != 0) {
        event.setAttribute(QStringLiteral("signalCode"), QString::number(code));
        event.setAttribute(QStringLiteral("errorText"), reasonOf(code));
    }
    return event;
}

// A null pointer and a null element both leave the event as it is, so callers can pass an optional
// description without testing it first.
XmlElement withSdp(XmlElement event, const XmlElement* sdp)
{
    if (sdp && !sdp->isNull()) {
        event.addChild(*sdp);
    }
    return event;
}

/// Writes the call, ended at @p ended, into the caller's and the callee's call logs.
void logCall(ServerState& state, const ServerCall& call, int code, const QDateTime& ended)
{
    CallLogRecord record;
    record.callId = call.callId;
    record.started = call.started;
    record.connected = call.connected;
    record.disconnected = ended;
    // Only a call that never connected gets an error text, such as "404 Not Found"; one cut by the
    // server after the answer is logged without it, with its connected time instead.
    record.dialogError
        = call.connected.isValid() || code == 0 ? QString() : QStringLiteral("%1 %2").arg(code).arg(reasonOf(code));

    CallLogRecord outgoing = record;
    outgoing.peer = addressOf(state, call.calleeLogin);
    outgoing.realName = realNameOf(state, call.calleeLogin);
    state.calls.logs[call.callerLogin].append(outgoing);
    // The callee side may have no account (an unknown name, or a fixture peer), and then only the
    // caller's log gets a record.
    if (state.findAccount(call.calleeLogin)) {
        CallLogRecord incoming = record;
        incoming.incoming = true;
        incoming.peer = addressOf(state, call.callerLogin);
        incoming.realName = realNameOf(state, call.callerLogin);
        state.calls.logs[call.calleeLogin].append(incoming);
    }
}

/// Ends the call: every leg but @p except gets "callDisconnected": the caller and the leg
/// that answered with @p code, callee legs that still ring with 487. The call logs take it as
/// ended at @p ended (now when invalid).
void endCall(ServerState& state, const QString& callId, int code, const CallLegRef& except, const QDateTime& ended = {})
{
    // A call that is no longer stored gives no events and no second log record.
    const auto found = state.calls.calls.find(callId);
    if (found == state.calls.calls.end()) {
        return;
    }
    const ServerCall call = found.value();
    state.calls.calls.erase(found);
    if (state.calls.relay) {
        state.calls.relay->endCall(callId);
    }
    // An empty @p except equals no real leg, so everybody is told; the handlers pass the leg that
    // asked for the end, which needs no event.
    if (!(call.caller == except)) {
        queueTo(state, call.caller, disconnected(code));
    }
    for (const CallLegRef& leg : call.ringing) {
        // With two legs ringing, a timeout sends 408 to the caller and 487 to both legs. Once
        // connected, callAccept() has left only the answering leg in the list, and that one gets
        // the real code.
        if (!(leg == except)) {
            queueTo(state, leg, disconnected(call.isConnected() ? code : 487));
        }
    }
    logCall(state, call, code, ended.isValid() ? ended : QDateTime::currentDateTimeUtc());
}

/// The other leg of a connected call, seen from @p own.
CallLegRef otherLeg(const ServerCall& call, const CallLegRef& own)
{
    // Meaningful only once the call is connected, since before that the answered leg is still
    // empty.
    return own == call.caller ? call.answered : call.caller;
}

struct LegInCall
{
    // Null when the request has already been failed, so a handler must test it and return without
    // a second answer.
    ServerCall* call = nullptr;
    CallLegRef leg;
};

/// The call of the request's "callLeg" in this session; fails the request when there is none.
LegInCall requestLeg(RequestContext& context)
{
    LegInCall result;
    // The session id is part of the key: a client reaches only legs of its own session, even if
    // another session uses the same leg name.
    result.leg = { context.session()->id, context.request().attribute(QStringLiteral("callLeg")) };
    result.call = context.state().calls.findByLeg(result.leg.sessionId, result.leg.leg);
    if (!result.call) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown call leg"));
    }
    return result;
}

// Adds to the handler registered before it instead of replacing it.
void signalBind(const RequestHandler& previous, RequestContext& context)
{
    if (previous) {
        previous(context);
    }
    // A failed bind leaves the option as it was. A successful one without "sdp" sets "no", so a
    // session that binds again without media stops ringing.
    if (context.errorNum() == 0 && context.session()) {
        const bool offersMedia = context.request().firstChild(QStringLiteral("sdp")) != nullptr;
        context.session()->options.insert(Callable, offersMedia ? QStringLiteral("yes") : QStringLiteral("no"));
    }
}

// The call is stored before its fate is known, because endCall() works on stored calls: this way a
// busy, unknown or unreachable callee also gives the caller a "callDisconnected" and a log record.
void callStart(RequestContext& context)
{
    ServerState& state = context.state();
    const QString leg = context.request().attribute(QStringLiteral("callLeg"));
    const QString callee = localName(state, context.request().attribute(QStringLiteral("peer")));
    if (leg.isEmpty()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("callLeg is required"));
        return;
    }
    ServerCall call;
    // The counter goes up with each call, so ids under one run mark do not repeat.
    call.callId = QStringLiteral("call-%1-%2").arg(state.calls.runMark).arg(state.calls.nextCall++);
    call.callerLogin = context.session()->login;
    call.caller = { context.session()->id, leg };
    call.started = QDateTime::currentDateTimeUtc();
    // A negative timeout counts as 0: the call then expires at the next endUnansweredCalls().
    call.ringsUntil = call.started.addMSecs(qMax(0, state.calls.ringTimeoutMs));
    if (const XmlElement* sdp = context.request().firstChild(QStringLiteral("sdp"))) {
        call.offer = *sdp;
    }
    const Account* account = state.findAccount(callee);
    // The account's own login is kept, since session lookup and logs go by it; without an account
    // the dialled name stays, so the caller's log still shows who was meant.
    call.calleeLogin = account ? account->login : callee;
    // The store holds a copy. Later changes have to be made to the stored call, while the local
    // one only serves for reading values that stay the same.
    state.calls.calls.insert(call.callId, call);

    // Fixture names are tested before the account is, so they need no account and win over one of
    // the same name.
    switch (fixturePeer(callee)) {
    case FixturePeer::Busy:
        endCall(state, call.callId, 486, {});
        return;
    case FixturePeer::Silent:
        // No leg rings, but ringsUntil stays set: unless the caller gives up first, the call ends
        // with 408 when it expires.
        queueTo(state, call.caller, XmlElement(QStringLiteral("callProvisioned")));
        return;
    case FixturePeer::Echo: {
        // The echo answers with the caller's own description: the caller's media come back
        // to its own ports.
        ServerCall& echo = state.calls.calls[call.callId];
        // An invalid time takes the call out of hasRingingCalls() and endUnansweredCalls().
        echo.ringsUntil = QDateTime();
        // No session stands behind this leg; callUpdate() and callSendDTMF() recognise it by the
        // session id "echo" and queue nothing for it.
        echo.answered = { QStringLiteral("echo"), QStringLiteral("echo") };
        echo.connected = QDateTime::currentDateTimeUtc();
        queueTo(state, call.caller, XmlElement(QStringLiteral("callProvisioned")));
        queueTo(state, call.caller,
            withSdp(XmlElement(QStringLiteral("callConnected"))
                        .setAttribute(QStringLiteral("peer"), addressOf(state, callee))
                        .setAttribute(QStringLiteral("callId"), call.callId),
                &call.offer));
        return;
    }
    case FixturePeer::None:
        break;
    }
    if (!account) {
        endCall(state, call.callId, 404, {});
        return;
    }
    // The stored call, not the local copy: the legs added below must be found by findByLeg() when
    // the callee answers.
    ServerCall& ringing = state.calls.calls[call.callId];
    // Through the relay, the callee sends its media to the relay's port instead of the caller's.
    const XmlElement offer = state.calls.relay ? state.calls.relay->rewriteOffer(call.callId, call.offer) : call.offer;
    // Counts only the sessions that ring: for the call "call-7-3" the legs are "in-call-7-3-1",
    // "in-call-7-3-2" and so on.
    int legNumber = 0;
    // All live sessions of the callee that can take calls ring at the same time; the first to
    // accept gets the call.
    for (Session& session : state.sessions) {
        if (!session.live || session.login != account->login
            || session.options.value(Callable) != QLatin1String("yes")) {
            continue;
        }
        const CallLegRef calleeLeg { session.id, QStringLiteral("in-%1-%2").arg(call.callId).arg(++legNumber) };
        ringing.ringing.append(calleeLeg);
        XmlElement incoming(QStringLiteral("callIncoming"));
        incoming.setAttribute(QStringLiteral("peer"), addressOf(state, call.callerLogin));
        const QString realName = realNameOf(state, call.callerLogin);
        if (!realName.isEmpty()) {
            incoming.setAttribute(QStringLiteral("peerName"), realName);
        }
        incoming.setAttribute(QStringLiteral("callId"), call.callId);
        queueTo(state, calleeLeg, withSdp(incoming, &offer));
    }
    // The account exists but none of its sessions can ring, hence 480 and not 404.
    if (ringing.ringing.isEmpty()) {
        endCall(state, call.callId, 480, {});
    }
}

// Tells the caller that a callee leg is making progress, with early media if it sent a
// description. After the answer the request succeeds without any event.
void callProvision(RequestContext& context)
{
    const LegInCall own = requestLeg(context);
    if (own.call && !own.call->isConnected()) {
        queueTo(context.state(), own.call->caller,
            withSdp(
                XmlElement(QStringLiteral("callProvisioned")), context.request().firstChild(QStringLiteral("sdp"))));
    }
}

void callAccept(RequestContext& context)
{
    const LegInCall own = requestLeg(context);
    if (!own.call) {
        return;
    }
    ServerCall& call = *own.call;
    // The caller cannot answer its own call. A leg that lost the race is no longer in the ringing
    // list and already fails in requestLeg(), so the first test catches the winning leg accepting
    // twice.
    if (call.isConnected() || own.leg == call.caller) {
        context.fail(ServerErrors::WrongState, QStringLiteral("call is already answered"));
        return;
    }
    call.answered = own.leg;
    call.connected = QDateTime::currentDateTimeUtc();
    // Stops the ring timeout; the call now lasts until a side hangs up or the server cuts it.
    call.ringsUntil = QDateTime();
    for (const CallLegRef& leg : call.ringing) {
        if (!(leg == own.leg)) {
            queueTo(context.state(), leg, disconnected(487));
        }
    }
    // The winning leg has to stay in this list: findByLeg() searches the caller and the ringing
    // legs, not the answered one, so without it the callee could no longer hang up, update or send
    // digits.
    call.ringing = { own.leg };
    const QString calleeAddress = addressOf(context.state(), call.calleeLogin);
    XmlElement answer;
    if (const XmlElement* sdp = context.request().firstChild(QStringLiteral("sdp"))) {
        // The answer takes the same way through the relay as the offer did in callStart(). Without
        // "sdp" in the request the caller's event carries no description.
        answer = context.state().calls.relay ? context.state().calls.relay->rewriteAnswer(call.callId, *sdp) : *sdp;
    }
    // Each side learns the other's real name with the connection, as the callee did with the ring.
    XmlElement toCaller(QStringLiteral("callConnected"));
    toCaller.setAttribute(QStringLiteral("peer"), calleeAddress);
    toCaller.setAttribute(QStringLiteral("callId"), call.callId);
    if (const QString name = realNameOf(context.state(), call.calleeLogin); !name.isEmpty()) {
        toCaller.setAttribute(QStringLiteral("peerName"), name);
    }
    queueTo(context.state(), call.caller, withSdp(toCaller, &answer));
    XmlElement toCallee(QStringLiteral("callConnected"));
    toCallee.setAttribute(QStringLiteral("peer"), addressOf(context.state(), call.callerLogin));
    toCallee.setAttribute(QStringLiteral("callId"), call.callId);
    if (const QString name = realNameOf(context.state(), call.callerLogin); !name.isEmpty()) {
        toCallee.setAttribute(QStringLiteral("peerName"), name);
    }
    // The callee already has the caller's description from "callIncoming", so none is sent here.
    queueTo(context.state(), own.leg, toCallee);
}

// One refusal ends the call for all legs: if one of two ringing legs rejects with 486, the caller
// gets 486 and the other leg 487.
void callReject(RequestContext& context)
{
    const LegInCall own = requestLeg(context);
    if (!own.call) {
        return;
    }
    bool ok = false;
    const int code = context.request().attribute(QStringLiteral("signalCode")).toInt(&ok);
    // A missing, unreadable, zero or negative code becomes 603. Zero must not get through, as it
    // would mean a normal hang-up to disconnected() and logCall().
    endCall(context.state(), own.call->callId, ok && code > 0 ? code : 603, own.leg);
}

// Either side may send this, and the sender itself gets no event. Code 0 leaves the other side's
// event plain and the log without an error, while 487 is logged as "487 Request Terminated".
void callKill(RequestContext& context)
{
    const LegInCall own = requestLeg(context);
    if (!own.call) {
        return;
    }
    // Before the answer the caller gives up (487 to the callee's legs); after it the call ends.
    endCall(context.state(), own.call->callId, own.call->isConnected() ? 0 : 487, own.leg);
}

// Passes a new media description to the other side of a connected call; the result comes back
// through answerUpdate().
void callUpdate(RequestContext& context)
{
    const LegInCall own = requestLeg(context);
    if (!own.call) {
        return;
    }
    if (!own.call->isConnected()) {
        context.fail(ServerErrors::WrongState, QStringLiteral("call is not connected"));
        return;
    }
    // Remembers who asked, because the answering request names only its own leg.
    own.call->updateFrom = own.leg;
    const CallLegRef other = otherLeg(*own.call, own.leg);
    XmlElement request(QStringLiteral("callUpdateRequest"));
    request.setAttribute(QStringLiteral("callId"), own.call->callId);
    // The tag is handed on unchanged, and only if the request has one.
    if (context.request().hasAttribute(QStringLiteral("tag"))) {
        request.setAttribute(QStringLiteral("tag"), context.request().attribute(QStringLiteral("tag")));
    }
    // There is no client that could answer, so the update is finished here and not left pending.
    if (other.sessionId == QLatin1String("echo")) {
        // The echo accepts every update with the same description.
        own.call->updateFrom = {};
        queueTo(context.state(), own.leg,
            withSdp(XmlElement(QStringLiteral("callUpdated")), context.request().firstChild(QStringLiteral("sdp"))));
        return;
    }
    queueTo(context.state(), other, withSdp(request, context.request().firstChild(QStringLiteral("sdp"))));
}

/// "callUpdateAccept" and "callUpdateReject": the answer goes to the leg that asked; with no
/// update pending an accept is an acknowledgement and nothing is sent.
void answerUpdate(RequestContext& context, bool accepted)
{
    const LegInCall own = requestLeg(context);
    if (!own.call) {
        return;
    }
    const CallLegRef asker = own.call->updateFrom;
    // The second test keeps the asking leg from answering its own update, which therefore stays
    // pending for the other side.
    if (asker.sessionId.isEmpty() || asker == own.leg) {
        if (!accepted) {
            context.fail(ServerErrors::WrongState, QStringLiteral("no update is pending"));
        }
        return;
    }
    // Cleared before the answer goes out, so that a repeated answer counts as one with no update
    // pending.
    own.call->updateFrom = {};
    XmlElement updated(QStringLiteral("callUpdated"));
    if (accepted) {
        updated = withSdp(updated, context.request().firstChild(QStringLiteral("sdp")));
    } else {
        bool ok = false;
        const int code = context.request().attribute(QStringLiteral("signalCode")).toInt(&ok);
        // As in callReject(), only a positive number is taken from the client; here the default is
        // 488.
        const int signalCode = ok && code > 0 ? code : 488;
        updated.setAttribute(QStringLiteral("signalCode"), QString::number(signalCode));
        updated.setAttribute(QStringLiteral("errorText"), reasonOf(signalCode));
    }
    queueTo(context.state(), asker, updated);
}

void callSendDTMF(RequestContext& context)
{
    const LegInCall own = requestLeg(context);
    if (!own.call) {
        return;
    }
    if (!own.call->isConnected()) {
        context.fail(ServerErrors::WrongState, QStringLiteral("call is not connected"));
        return;
    }
    const CallLegRef other = otherLeg(*own.call, own.leg);
    // Digits for the echo are dropped and the request still succeeds.
    if (other.sessionId != QLatin1String("echo")) {
        queueTo(context.state(), other, XmlElement(QStringLiteral("callDTMF")).setText(context.request().text()));
    }
}

// Builds one entry of the keyed answer that "balance" gives; textKey() and dateKey() fill it with
// plain text or a "date" child.
XmlElement subKey(const QString& key)
{
    XmlElement element(QStringLiteral("subKey"));
    element.setAttribute(QStringLiteral("key"), key);
    return element;
}

XmlElement textKey(const QString& key, const QString& text)
{
    XmlElement element = subKey(key);
    element.setText(text);
    return element;
}

XmlElement dateKey(const QString& key, const QDateTime& time)
{
    XmlElement element = subKey(key);
    element.addChild(XmlElement(QStringLiteral("date")).setText(time.toUTC().toString(DateFormat)));
    return element;
}

// Keys without a value are left out instead of being sent empty: a call that was never answered
// has no "connected". "To" names the other side for both directions, and "direction" tells which
// one it was.
XmlElement recordElement(const CallLogRecord& record)
{
    XmlElement value(QStringLiteral("subValue"));
    value.addChild(textKey(QStringLiteral("Call-ID"), record.callId));
    value.addChild(textKey(QStringLiteral("To"), record.peer));
    if (!record.realName.isEmpty()) {
        value.addChild(textKey(QStringLiteral("RealName"), record.realName));
    }
    value.addChild(
        textKey(QStringLiteral("direction"), record.incoming ? QStringLiteral("inp") : QStringLiteral("out")));
    if (!record.dialogError.isEmpty()) {
        value.addChild(textKey(QStringLiteral("dialogError"), record.dialogError));
    }
    if (!record.dialogApp.isEmpty()) {
        value.addChild(textKey(QStringLiteral("dialogApp"), record.dialogApp));
    }
    value.addChild(dateKey(QStringLiteral("started"), record.started));
    if (record.connected.isValid()) {
        value.addChild(dateKey(QStringLiteral("connected"), record.connected));
    }
    value.addChild(dateKey(QStringLiteral("disconnected"), record.disconnected));
    return value;
}

/// The date of the request's "subKey" of @p key, or an invalid one.
QDateTime requestDate(const XmlElement& request, const QString& key)
{
    for (const XmlElement& child : request.children()) {
        if (child.name() == QLatin1String("subKey") && child.attribute(QStringLiteral("key")) == key) {
            if (const XmlElement* date = child.firstChild(QStringLiteral("date"))) {
                QDateTime time = QDateTime::fromString(date->text(), DateFormat);
                // Sets the zone without moving the clock: "20240501T120000" becomes 12:00 UTC,
                // whatever the machine's zone. Text that cannot be read stays invalid and so sets
                // no bound.
                time.setTimeSpec(Qt::UTC);
                return time;
            }
        }
    }
    return QDateTime();
}

// A value may stand in a "number" child or directly as the key's text. A missing key gives an
// empty string, which balance() refuses as "op" and replaces with the default as "limit".
QString requestKeyText(const XmlElement& request, const QString& key)
{
    for (const XmlElement& child : request.children()) {
        if (child.name() == QLatin1String("subKey") && child.attribute(QStringLiteral("key")) == key) {
            if (const XmlElement* number = child.firstChild(QStringLiteral("number"))) {
                return number->text();
            }
            return child.text();
        }
    }
    return QString();
}

/// "balance" with "op" = "calllog": the records from "timeFrom" (when given) up to
/// "timeTill", newest last, at most "limit" of the newest.
void balance(RequestContext& context)
{
    const XmlElement& request = context.request();
    if (requestKeyText(request, QStringLiteral("op")) != QLatin1String("calllog")) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("unknown balance operation"));
        return;
    }
    const QDateTime from = requestDate(request, QStringLiteral("timeFrom"));
    const QDateTime till = requestDate(request, QStringLiteral("timeTill"));
    bool ok = false;
    int limit = requestKeyText(request, QStringLiteral("limit")).toInt(&ok);
    // A limit that is missing, unreadable, not positive or above the maximum becomes 1000.
    if (!ok || limit <= 0 || limit > MaxLogAnswer) {
        limit = MaxLogAnswer;
    }
    QVector<CallLogRecord> chosen;
    for (const CallLogRecord& record : context.state().calls.logs.value(context.session()->login)) {
        // The log's times are whole seconds, as the request's are.
        const QDateTime started = record.started.addMSecs(-record.started.time().msec());
        // Both bounds are included. A call begun at 12:00:05.400 counts as 12:00:05, so a
        // "timeTill" of 12:00:05 still lists it.
        if ((from.isValid() && started < from) || (till.isValid() && started > till)) {
            continue;
        }
        chosen.append(record);
    }
    // Records are appended as calls end, so the newest are at the back: of 1200 chosen with a
    // limit of 1000, the first 200 go.
    if (chosen.size() > limit) {
        chosen = chosen.mid(chosen.size() - limit);
    }
    XmlElement data(QStringLiteral("balanceData"));
    XmlElement amount = subKey(QStringLiteral("amount"));
    // Counts the records listed in this answer, after the limit was applied.
    amount.addChild(XmlElement(QStringLiteral("number")).setText(QString::number(chosen.size())));
    data.addChild(amount);
    XmlElement log = subKey(QStringLiteral("calllog"));
    for (const CallLogRecord& record : chosen) {
        log.addChild(recordElement(record));
    }
    data.addChild(log);
    context.addData(data);
}

} // namespace

// Goes through all calls and gives a pointer into the store, so handlers change the call itself;
// it holds only as long as the call is stored.
ServerCall* CallStore::findByLeg(const QString& sessionId, const QString& leg)
{
    const CallLegRef wanted { sessionId, leg };
    for (ServerCall& call : calls) {
        if (call.caller == wanted || call.ringing.contains(wanted)) {
            return &call;
        }
    }
    return nullptr;
}

// Goes by ringsUntil alone, so code that connects a call must clear that time.
bool CallStore::hasRingingCalls() const
{
    for (const ServerCall& call : calls) {
        if (call.ringsUntil.isValid()) {
            return true;
        }
    }
    return false;
}

bool endUnansweredCalls(ServerState& state, const QDateTime& now)
{
    // The ids are collected first because endCall() removes calls from the container this loop
    // walks.
    QStringList expired;
    for (const ServerCall& call : qAsConst(state.calls.calls)) {
        // A call whose time is exactly @p now has expired too.
        if (!call.isConnected() && call.ringsUntil.isValid() && call.ringsUntil <= now) {
            expired.append(call.callId);
        }
    }
    for (const QString& callId : qAsConst(expired)) {
        endCall(state, callId, 408, {});
    }
    // Tells the caller of this function whether anything changed.
    return !expired.isEmpty();
}

void endCallsCutByServer(ServerState& state, const QDateTime& lastKnown)
{
    // They end together: into the logs in the order they began.
    QVector<ServerCall> cut = state.calls.calls.values().toVector();
    std::stable_sort(
        cut.begin(), cut.end(), [](const ServerCall& a, const ServerCall& b) { return a.started < b.started; });
    // Walks copies, since endCall() takes each call out of the store.
    for (const ServerCall& call : qAsConst(cut)) {
        // The end must not lie before the start: a call begun at 10:05 with 10:03 as the last
        // known time is logged as ended at 10:05. If neither time is valid, endCall() takes the
        // current one.
        const bool knownLater = lastKnown.isValid() && (!call.started.isValid() || lastKnown > call.started);
        endCall(state, call.callId, CutByServerCode, {}, knownLater ? lastKnown : call.started);
    }
}

// Appends made-up records to the login's log. The same arguments give the same records, as long as
// the order and number of the random draws stay unchanged.
void CallStore::generateLog(const QString& login, int count, const QDateTime& end, quint32 seed)
{
    QRandomGenerator random(seed);
    QVector<CallLogRecord>& log = logs[login];
    for (int i = 0; i < count; ++i) {
        CallLogRecord record;
        record.callId = QStringLiteral("gen-%1-%2").arg(seed).arg(i);
        const int peer = random.bounded(50);
        record.peer = QStringLiteral("peer%1@example.test").arg(peer);
        record.realName = QStringLiteral("Peer %1").arg(peer);
        record.incoming = random.bounded(2) == 0;
        // One call a minute, oldest first as in a real log: with a count of 3 and an end of 12:00
        // they start at 11:57, 11:58 and 11:59.
        record.started = end.addSecs(-60 * (count - i)).toUTC();
        // About one call in three is missed: always incoming, whatever was drawn above, and ended
        // after 20 seconds.
        if (random.bounded(3) == 0) {
            record.incoming = true;
            record.dialogError = QStringLiteral("487 Request Terminated");
            record.disconnected = record.started.addSecs(20);
        } else {
            record.connected = record.started.addSecs(5);
            // The upper bound is exclusive, so talk lasts 1 to 49 seconds; with 5 seconds of
            // ringing a call takes at most 54 and ends before the next begins.
            record.disconnected = record.connected.addSecs(random.bounded(1, 50));
        }
        log.append(record);
    }
}

void registerCallRequests(HandlerTable& table)
{
    // Fetched before add() registers the new handler under the same name. Whatever else handles
    // "signalBind" must therefore be registered before this function runs; if nothing is,
    // signalBind() gets an empty handler and skips it.
    const RequestHandler* bind = table.find(QStringLiteral("signalBind"), HandlerScope::Session);
    const RequestHandler previous = bind ? *bind : RequestHandler();
    table.add(QStringLiteral("signalBind"), [previous](RequestContext& context) { signalBind(previous, context); });
    table.add(QStringLiteral("callStart"), callStart);
    table.add(QStringLiteral("callProvision"), callProvision);
    table.add(QStringLiteral("callAccept"), callAccept);
    table.add(QStringLiteral("callReject"), callReject);
    table.add(QStringLiteral("callKill"), callKill);
    table.add(QStringLiteral("callUpdate"), callUpdate);
    table.add(QStringLiteral("callUpdateAccept"), [](RequestContext& context) { answerUpdate(context, true); });
    table.add(QStringLiteral("callUpdateReject"), [](RequestContext& context) { answerUpdate(context, false); });
    table.add(QStringLiteral("callSendDTMF"), callSendDTMF);
    table.add(QStringLiteral("balance"), balance);
}

} // namespace XimssTest
