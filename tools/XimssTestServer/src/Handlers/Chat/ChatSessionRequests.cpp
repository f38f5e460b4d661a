/*
 * Keeps a login's meetings, opens one chat session per XIMSS session and runs the commands sent to
 * it. A client creates and activates a meeting, names it in sendIM to get a task reference, and
 * puts that reference on its taskSendEvent requests. The handlers share the chat store in the
 * server state. Malformed requests are failed through the context, while session data and command
 * answers are queued as asynchronous events.
 */
#include "Handlers/Chat/ChatSessionRequests.h"

#include "Handlers/Chat/ChatActions.h"
#include "Handlers/Chat/ChatCall.h"
#include "Handlers/Chat/ChatJson.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace XimssTest {

namespace {

const QString AsyncObjectNotFound = QStringLiteral("async Object not found");
const QString IllegalParameter = QStringLiteral("illegal command parameter");
/// The longest command body the service reads.
constexpr int MaxCommandBytes = 8 * 1024 * 1024;

// Fails the request itself, so a caller only has to return on false. The test is for a null name:
// one that is empty but not null leaves the service on.
bool chatServiceOn(RequestContext& context)
{
    if (context.state().messengerTaskName.isNull()) {
        context.fail(ServerErrors::UnknownRequest, QStringLiteral("unknown request"));
        return false;
    }
    return true;
}

// The key is login/set/name: login "ann", set "team" and meeting "m1" give "ann/team/m1". sendIM
// builds the same key from its JSON body, so both layouts must change together.
QString meetingKey(RequestContext& context)
{
    return context.session()->login + QLatin1Char('/') + context.request().attribute(QStringLiteral("meetingSet"))
        + QLatin1Char('/') + context.request().attribute(QStringLiteral("meetingName"));
}

bool meetingNamed(RequestContext& context)
{
    if (context.request().attribute(QStringLiteral("meetingName")).isEmpty()
        || context.request().attribute(QStringLiteral("meetingSet")).isEmpty()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("meetingName and meetingSet are required"));
        return false;
    }
    return true;
}

// Stores the meeting as false, not yet activated. Creating one that exists resets it, so it must
// be activated again before sendIM accepts it.
void taskCreateMeeting(RequestContext& context)
{
    if (!chatServiceOn(context) || !meetingNamed(context)) {
        return;
    }
    QMap<QString, bool>& meetings = context.state().chat.meetings;
    // The slash closes the login: without it "ann" would also match the keys of "anna", whose
    // meetings would then be counted and erased here.
    const QString prefix = context.session()->login + QLatin1Char('/');
    int own = 0;
    for (auto it = meetings.begin(); it != meetings.end();) {
        // Keeps the first MeetingsPerAccount - 1 of the login's keys in map order and erases the
        // rest, which leaves room for the insert below. With a limit of 3 and keys a, b, c, d, own
        // reaches 3 at c, so c and d go.
        if (it.key().startsWith(prefix) && ++own >= ChatStore::MeetingsPerAccount) {
            // The account's oldest meetings go first... in name order, which is good enough here.
            it = meetings.erase(it);
        } else {
            ++it;
        }
    }
    meetings.insert(meetingKey(context), false);
}

void taskActivateMeeting(RequestContext& context)
{
    if (!chatServiceOn(context) || !meetingNamed(context)) {
        return;
    }
    // Uses find because operator[] would add an unknown meeting.
    const auto meeting = context.state().chat.meetings.find(meetingKey(context));
    if (meeting == context.state().chat.meetings.end()) {
        context.fail(ServerErrors::NotFound, QStringLiteral("meeting not found"));
    } else if (meeting.value()) {
        context.fail(ServerErrors::WrongState, QStringLiteral("meeting is already activated"));
    } else {
        meeting.value() = true;
    }
}

void taskRemoveMeeting(RequestContext& context)
{
    if (!chatServiceOn(context) || !meetingNamed(context)) {
        return;
    }
    if (!context.state().chat.meetings.remove(meetingKey(context))) {
        context.fail(ServerErrors::NotFound, QStringLiteral("meeting not found"));
    }
}

void signalBind(RequestContext& context)
{
    context.session()->options.insert(QStringLiteral("signalBound"), QStringLiteral("yes"));
}

// Joins two 32-bit random numbers, each padded to 8 hex digits: 42 becomes 0000002a. Uniqueness is
// not checked here; sendIM draws again while the reference is taken.
QString newTaskRef()
{
    return QStringLiteral("chat-%1-%2")
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// Reports the failure as an event instead of failing the request; "sendid" carries the request's
// id so that the two can be matched.
void errorIm(RequestContext& context, const QString& text)
{
    XmlElement error(QStringLiteral("errorIM"));
    error.setAttribute(QStringLiteral("peer"), context.request().attribute(QStringLiteral("peer")));
    error.setAttribute(QStringLiteral("errorText"), text);
    error.setAttribute(QStringLiteral("signalCode"), QStringLiteral("500"));
    error.setAttribute(QStringLiteral("sendid"), context.id());
    context.queueAsync(error);
}

QJsonObject sessionData(ServerState& state, const ChatSession& session)
{
    const ChatStore& store = state.chat;
    const ChatLimits& limits = store.limits;
    return QJsonObject { { QStringLiteral("userName"), session.userName }, { QStringLiteral("version"), store.version },
        { QStringLiteral("confAvailable"), store.conferencesAvailable },
        { QStringLiteral("maxAttachmentSize"), limits.maxAttachmentSize },
        { QStringLiteral("maxChatPhotoSize"), limits.maxChatPhotoSize },
        { QStringLiteral("maxGroupDescrSize"), limits.maxGroupDescrSize },
        { QStringLiteral("maxGroupSubjectSize"), limits.maxGroupSubjectSize },
        { QStringLiteral("maxInvitesNumber"), limits.maxInvitesNumber },
        { QStringLiteral("maxMsgFilesNumber"), limits.maxMsgFilesNumber },
        { QStringLiteral("maxMsgObjectNumber"), limits.maxMsgObjectNumber },
        { QStringLiteral("maxMsgTextSize"), limits.maxMsgTextSize },
        { QStringLiteral("maxSessEventSize"), limits.maxSessEventSize },
        { QStringLiteral("maxUserChatsNumber"), limits.maxUserChatsNumber },
        { QStringLiteral("msgEditPeriod"), limits.msgEditPeriod } };
}

// The null check matters because a null QString equals an empty one: without it a request with no
// peer would match while the service is off.
bool isMessengerPeer(const ServerState& state, const QString& peer)
{
    return !state.messengerTaskName.isNull()
        && (peer == state.messengerTaskName || peer == state.messengerTaskName + QLatin1Char('@') + state.domain);
}

void sendIM(RequestContext& context)
{
    const XmlElement& request = context.request();
    if (!isMessengerPeer(context.state(), request.attribute(QStringLiteral("peer")))) {
        // Instant messages between users are not this server's.
        context.fail(ServerErrors::UnknownRequest, QStringLiteral("unknown request"));
        return;
    }
    const XmlElement* create = request.firstChild(QStringLiteral("createSession"));
    const QJsonDocument body = create ? QJsonDocument::fromJson(create->text().toUtf8()) : QJsonDocument();
    // False for a missing element, unreadable JSON and a JSON array alike, so one test covers them
    // all.
    if (!body.isObject()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("createSession is required"));
        return;
    }
    const QJsonObject json = body.object();
    ServerState& state = context.state();
    Session* ximss = context.session();
    const QString meeting = ximss->login + QLatin1Char('/') + json.value(QStringLiteral("setName")).toString()
        + QLatin1Char('/') + json.value(QStringLiteral("key")).toString();
    // Unknown and merely created meetings both read false and get the same error. The check
    // precedes the search for an existing session, so asking again also needs an activated
    // meeting.
    if (!state.chat.meetings.value(meeting, false)) {
        errorIm(context, QStringLiteral("meeting not found"));
        return;
    }
    const Account* account = context.account();
    ChatSession* existing = state.chat.sessionOfXimss(ximss->id);
    QJsonObject data;
    if (existing) {
        data = sessionData(state, *existing);
        data.insert(QStringLiteral("error"), QStringLiteral("session already exists"));
    } else {
        // What was kept for XIMSS sessions that have ended goes now.
        for (auto it = state.chat.keptReplies.begin(); it != state.chat.keptReplies.end();) {
            if (!state.findLiveSession(it.key())) {
                // The three maps share the XIMSS session id as key and must lose it together. The
                // erase comes last because it.key() refers to the entry being erased.
                state.chat.keptReplyOrder.remove(it.key());
                state.chat.keptReplyBytes.remove(it.key());
                it = state.chat.keptReplies.erase(it);
            } else {
                ++it;
            }
        }
        ChatSession session;
        do {
            session.taskRef = newTaskRef();
        } while (state.chat.sessions.contains(session.taskRef));
        session.ximssSessionId = ximss->id;
        session.login = account->login;
        session.userName
            = ChatActions::userName(state, account->userName.isEmpty() ? account->login : account->userName);
        // Points at the copy in the map, not at the local variable, which ends with this block.
        existing = &state.chat.sessions.insert(session.taskRef, session).value();
        data = sessionData(state, *existing);
    }
    context.queueAsync(chatTaskEvent(
        existing->taskRef, QStringLiteral("sessionData"), QJsonDocument(data).toJson(QJsonDocument::Compact)));
}

void queueAnswers(RequestContext& context, const QString& taskRef, const QVector<QPair<QString, QString>>& answers)
{
    for (const auto& answer : answers) {
        context.queueAsync(chatTaskEvent(taskRef, answer.first, answer.second.toUtf8()));
    }
}

// Covers the name as well as the body, so the same id and body under another name is a new
// command. The body is hashed as text: other spacing in equal JSON gives another hash.
QByteArray requestHash(const QString& name, const QString& text)
{
    return QCryptographicHash::hash((name + QLatin1Char(' ') + text).toUtf8(), QCryptographicHash::Sha1);
}

// Leaves keptReplyOrder alone; the caller has to take the id out of the queue.
void forgetAnswer(ChatStore& store, const QString& ximssSessionId, const QString& id)
{
    const ChatStore::KeptReply kept = store.keptReplies[ximssSessionId].take(id);
    store.keptReplyBytes[ximssSessionId] -= kept.bytes;
}

void keepAnswers(ChatStore& store, const QString& ximssSessionId, const QString& id, const QByteArray& request,
    const QVector<QPair<QString, QString>>& answers)
{
    QQueue<QString>& order = store.keptReplyOrder[ximssSessionId];
    // An id that comes again with another body replaces its old answer. Left in the queue twice,
    // its older place would reach the front first and drop the newer answer.
    if (store.keptReplies[ximssSessionId].contains(id)) {
        forgetAnswer(store, ximssSessionId, id);
        order.removeOne(id);
    }
    qint64 bytes = 0;
    for (const auto& answer : answers) {
        bytes += answer.first.size() + answer.second.size();
    }
    // An answer over the limit on its own is not kept, so a repeat runs the command again. Without
    // this return the loop below would throw out all the other answers for it. Sizes here are
    // QString lengths, not encoded bytes.
    if (bytes > ChatStore::KeptReplyBytesPerSession) {
        return;
    }
    store.keptReplies[ximssSessionId].insert(id, ChatStore::KeptReply { request, answers, bytes });
    store.keptReplyBytes[ximssSessionId] += bytes;
    order.enqueue(id);
    // Drops the oldest answers until both limits hold. If the byte limit were 100 and the queue
    // held 60 and 30, adding 40 makes 130; dropping the 60 leaves 70 and the loop ends.
    while (order.size() > ChatStore::KeptRepliesPerSession
        || store.keptReplyBytes.value(ximssSessionId) > ChatStore::KeptReplyBytesPerSession) {
        forgetAnswer(store, ximssSessionId, order.dequeue());
    }
}

void taskSendEvent(RequestContext& context)
{
    if (!chatServiceOn(context)) {
        return;
    }
    const XmlElement& request = context.request();
    ServerState& state = context.state();
    const QString taskRef = request.attribute(QStringLiteral("taskRef"));
    const QString name = request.attribute(QStringLiteral("eventName"));
    if (taskRef.isEmpty() || name.isEmpty() || request.text().size() > MaxCommandBytes) {
        context.fail(ServerErrors::BadRequest, IllegalParameter);
        return;
    }
    ChatSession* session = state.chat.findSession(taskRef);
    // A reference that belongs to another XIMSS session gets the same error as an unknown one.
    if (!session || session->ximssSessionId != context.session()->id) {
        context.fail(ServerErrors::ServerFailure, AsyncObjectNotFound);
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(request.text().toUtf8());
    const QJsonValue id = document.object().value(QStringLiteral("id"));
    if (!document.isObject() || !id.isString() || id.toString().isEmpty()) {
        context.fail(ServerErrors::BadRequest, IllegalParameter);
        return;
    }
    const QString commandId = id.toString();
    const QByteArray text = requestHash(name, request.text());
    // Comes before the counted overrides below, so a repeat neither runs the command twice nor
    // uses up a count. The same id with other content goes on as a new command.
    const auto keptBySession = state.chat.keptReplies.constFind(session->ximssSessionId);
    if (keptBySession != state.chat.keptReplies.constEnd()) {
        const auto kept = keptBySession->constFind(commandId);
        if (kept != keptBySession->constEnd() && kept->request == text) {
            queueAnswers(context, taskRef, kept->replies);
            return;
        }
    }
    const auto silence = state.chat.silences.find(name);
    if (silence != state.chat.silences.end()) {
        // A count of 2 swallows two commands and the entry is erased at 0, so the third is
        // answered. A count that starts at 0 is not changed and silences the command while the
        // entry stays. Nothing is kept for a silenced command, so its repeat is handled as new.
        if (*silence > 0 && --*silence == 0) {
            state.chat.silences.erase(silence);
        }
        return; // taken, never answered
    }
    const ChatCommandTable& commands = chatCommands();
    const auto command = commands.constFind(name);
    ChatCall call(state, *session, commandId, document.object());
    const auto refusal = state.chat.refusals.find(name);
    const auto scripted = state.chat.scriptedAnswers.find(name);
    // A scripted answer wins over a refusal, and both win over the command table, even for a name
    // the table lacks. When both are set, only the scripted count goes down. The erase comes after
    // the last use of the entry because it invalidates the iterator.
    if (scripted != state.chat.scriptedAnswers.end()) {
        call.reply(scripted->reply, scripted->data);
        if (scripted->count > 0 && --scripted->count == 0) {
            state.chat.scriptedAnswers.erase(scripted);
        }
    } else if (refusal != state.chat.refusals.end()) {
        call.fail(refusal->error);
        if (refusal->count > 0 && --refusal->count == 0) {
            state.chat.refusals.erase(refusal);
        }
    } else if (command == commands.constEnd()) {
        // Fails the call, not the request: the error travels with the answers and is kept for a
        // repeat like them.
        call.fail(QStringLiteral("unknown command"));
    } else {
        (*command.value())(call);
    }
    // Read only after the command has run. The outbox is flushed once the sender's answers are
    // queued; its events are not kept, so a repeat brings back the answers alone.
    const QVector<QPair<QString, QString>> answers = call.answers();
    const QString ximssSessionId = context.session()->id;
    keepAnswers(state.chat, ximssSessionId, commandId, text, answers);
    queueAnswers(context, taskRef, answers);
    call.outbox().flush();
}

} // namespace

void registerChatSessionRequests(HandlerTable& table)
{
    table.add(QStringLiteral("taskCreateMeeting"), taskCreateMeeting);
    table.add(QStringLiteral("taskActivateMeeting"), taskActivateMeeting);
    table.add(QStringLiteral("taskRemoveMeeting"), taskRemoveMeeting);
    table.add(QStringLiteral("sendIM"), sendIM);
    table.add(QStringLiteral("signalBind"), signalBind);
    table.add(QStringLiteral("taskSendEvent"), taskSendEvent);
}

} // namespace XimssTest
