/*
 * Takes requests from the HTTP connections, records them, answers them through the handlers and
 * holds long polls until there is something to deliver. handleRequest() asks the state for an
 * injected fault, then lets route() or startPoll() produce the answer, and deliver() sends it,
 * delays it or cuts it off. Packages of XIMSS requests go through answerPackage(), which joins the
 * answers into one reply. The state is shared under one recursive mutex, since the methods that
 * lock it call each other. After each answered request servicePolls() releases the polls whose
 * session now has messages or has ended.
 */
#include "Transport/ServerCore.h"

#include "Handlers/Account/CertificateDownload.h"
#include "Handlers/Chat/ChatHelperPage.h"
#include "Handlers/Mail/MimeDownload.h"
#include "Handlers/Messenger/GroupChatPage.h"
#include "Handlers/Session/HttpSideRequests.h"
#include "Handlers/Session/LoginEndpoint.h"
#include "Handlers/Session/SessionAdminPage.h"
#include "Handlers/Storage/FileRequests.h"
#include "Handlers/Storage/RangedDownload.h"
#include "Handlers/Storage/SharedLinks.h"
#include "Handlers/Storage/WebFiles.h"
#include "Transport/HttpConnection.h"
#include "Transport/LogMasker.h"
#include "Transport/TlsTcpServer.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QLoggingCategory>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QSet>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcXimssTestServer, "ximss.testserver")

namespace XimssTest {

namespace {

const QString XimssRoot = QStringLiteral("XIMSS");
const QByteArray EmptyReply = "<XIMSS/>";
/// Bodies are logged up to this many characters (after masking).
constexpr int MaxLoggedBodyChars = 16384;
/// The longest a poll is held, whatever "maxWait" asks.
constexpr int MaxPollWaitSeconds = 3600;

/// Requests that change nothing the server keeps across a restart (they read, or change
/// only the session); a package of these alone leaves the state file as it is.
bool keepsDurableState(const QStringList& tags)
{
    // A request name missing here counts as changing the state, so a package of "noop" and
    // "folderRead" is not saved, while one unlisted name among them causes a save. An empty
    // package has nothing to save either. Add a name only if its handler leaves alone all that
    // StateFile keeps.
    static const QSet<QString> readers { QStringLiteral("noop"), QStringLiteral("bye"), QStringLiteral("readSession"),
        QStringLiteral("getSessionData"), QStringLiteral("setSessionData"), QStringLiteral("setSessionOption"),
        QStringLiteral("listFeatures"), QStringLiteral("x2AuthStart"), QStringLiteral("x2AuthComplete"),
        QStringLiteral("folderOpen"), QStringLiteral("folderReopen"), QStringLiteral("folderBrowse"),
        QStringLiteral("folderSync"), QStringLiteral("folderRead"), QStringLiteral("folderSearch"),
        QStringLiteral("folderClose"), QStringLiteral("mailboxList"), QStringLiteral("mailboxSubList"),
        QStringLiteral("mailboxACLList"), QStringLiteral("readStatus"), QStringLiteral("prefsRead"),
        QStringLiteral("presenceSet"), QStringLiteral("listKnownValues"), QStringLiteral("fileList"),
        QStringLiteral("SMIMEUnlock"), QStringLiteral("SMIMELock") };
    return std::all_of(tags.cbegin(), tags.cend(), [](const QString& tag) { return readers.contains(tag); });
}

HttpResponse unknownSession()
{
    return HttpResponse::error(UnknownSessionStatus, UnknownSessionReason);
}

// A body for the log: masked first, so that a cut never splits a secret out
// of its mask.
QString loggedBody(const LogMasker& masker, const QByteArray& body)
{
    const QString masked = masker.maskText(QString::fromUtf8(body));
    if (masked.size() <= MaxLoggedBodyChars) {
        return masked;
    }
    // The cut counts characters of the masked text, whereas the note gives the bytes of the body
    // before masking.
    return masked.left(MaxLoggedBodyChars) + QStringLiteral("... (%1 bytes)").arg(body.size());
}

} // namespace

ServerCore::ServerCore(ServerState& state, QRecursiveMutex& mutex)
    : m_state(state)
    , m_mutex(mutex)
    , m_server(new TlsTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &ServerCore::acceptConnections);
}

ServerCore::~ServerCore()
{
    close();
}

bool ServerCore::listen(quint16 port, const QSslCertificate& certificate, const QSslKey& key, QString* error)
{
    // Listening again first drops every connection and held poll of the earlier port.
    close();
    if (certificate.isNull()) {
        m_server->clearTls();
    } else {
        m_server->setTls(certificate, key);
    }
    // Bound to the loopback address, so that only this machine can connect. Port 0 lets the system
    // choose a free one, which port() then tells.
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        if (error) {
            *error = m_server->errorString();
        }
        return false;
    }
    return true;
}

void ServerCore::close()
{
    m_server->close();
    // The timers go before the connections, so that none can fire for a poll whose connection is
    // being deleted.
    for (HeldPoll& poll : m_polls) {
        delete poll.timer;
    }
    m_polls.clear();
    // The connections are this object's direct children; the list is a copy, so deleting them does
    // not disturb the loop.
    const QList<HttpConnection*> connections = findChildren<HttpConnection*>(QString(), Qt::FindDirectChildrenOnly);
    for (HttpConnection* connection : connections) {
        delete connection;
    }
}

quint16 ServerCore::port() const
{
    return m_server->serverPort();
}

void ServerCore::acceptConnections()
{
    // One newConnection signal may stand for several waiting clients.
    while (m_server->hasPendingConnections()) {
        auto* connection = new HttpConnection(
            m_server->nextPendingConnection(), m_nextConnectionId++, m_server->isTls(), m_quickAcknowledgements, this);
        // No request is lost by setting this and connecting only now: for bytes that are already
        // there, the connection's constructor queues the reading for a later turn of the event
        // loop.
        connection->setLargestUpload(m_largestUpload);
        connect(connection, &HttpConnection::requestReceived, this, &ServerCore::handleRequest);
        connect(connection, &HttpConnection::closed, this, &ServerCore::forgetPollsOf);
    }
}

void ServerCore::handleRequest(HttpConnection* connection, const HttpRequest& request)
{
    QMutexLocker locker(&m_mutex);
    RecordedRequest entry;
    entry.connectionId = connection->id();
    entry.tls = connection->isTls();
    entry.endpoint = endpointForPath(request.path, &entry.sessionId);
    entry.request = request;
    // Recorded before anything can fail or be held back, so a request given no answer is on record
    // too. The number joins the later reply to it, in the record as in the log.
    entry.sequence = m_state.record(entry);
    logRequest(entry);
    if (m_announceRequests) {
        Q_EMIT requestRecorded(entry);
    }

    XmlElement package;
    QString parseError;
    QStringList tags;
    // Only these two endpoints carry a package. For the others the package stays null and the tags
    // empty, both for the choice of a fault and for the save below.
    if ((entry.endpoint == Endpoint::Sync || entry.endpoint == Endpoint::PreSession) && request.method == "POST") {
        package = XmlElement::parse(request.body, &parseError);
        for (const XmlElement& element : package.children()) {
            tags.append(element.name());
        }
    }

    // Three kinds of fault act here, in place of the handler, so the request is recorded but not
    // carried out. The other kinds travel with the reply to deliver() and act after the request
    // has done its work.
    const std::optional<Fault> fault = m_state.takeFault(entry.endpoint, entry.sessionId, tags, package.children());
    if (fault && fault->kind == Fault::Kind::NoAnswer) {
        // As reply() is never called, the connection stays busy: later requests on it wait, and
        // isSettled() stays false until it closes.
        logReply(entry.sequence, HttpResponse(), QStringLiteral("not answered (injected fault)"));
        return;
    }
    if (fault && fault->kind == Fault::Kind::HttpStatus) {
        HttpResponse response = HttpResponse::error(fault->httpStatus, fault->reasonPhrase);
        response.headers = fault->extraHeaders;
        response.body = fault->body;
        // The fault has had its effect, so it is not passed on to deliver().
        deliver(connection, entry.sequence, response, std::nullopt);
        return;
    }
    if (fault && fault->kind == Fault::Kind::NotXimss) {
        HttpResponse response;
        response.setHeader("Content-Type", "text/html; charset=utf-8");
        response.body = fault->body;
        deliver(connection, entry.sequence, response, std::nullopt);
        return;
    }

    if (entry.endpoint == Endpoint::Poll && request.method == "GET") {
        // A poll is not saved, and may get its reply long after this call has returned.
        startPoll(connection, entry, fault);
    } else {
        const HttpResponse response = route(connection, entry, package, parseError);
        // What a request changed is kept before it is answered, as a server that stores its
        // data does: a server killed after this point has done the request.
        if (!package.isNull() && !keepsDurableState(tags)) {
            m_state.persist();
        }
        deliver(connection, entry.sequence, response, fault);
    }
    // A request may have queued messages or ended sessions that polls wait on.
    servicePolls();
}

HttpResponse ServerCore::route(
    HttpConnection* connection, const RecordedRequest& entry, const XmlElement& package, const QString& parseError)
{
    const HttpRequest& request = entry.request;
    // Returns a copy, as the lambda's return type is deduced without the reference that
    // setHeader() gives: the temporary response it refers to is gone after the return.
    const auto onlyPost = []() { return HttpResponse::error(405, "Method Not Allowed").setHeader("Allow", "POST"); };
    switch (entry.endpoint) {
    case Endpoint::Login:
        return handleLogin(m_state, request, connection->peerAddress());
    case Endpoint::PreSession:
        return request.method == "POST" ? answerPackage(package, parseError, nullptr) : onlyPost();
    case Endpoint::Sync: {
        if (request.method != "POST") {
            return onlyPost();
        }
        // Looked up for every request, so a session that has ended in the meantime is answered as
        // unknown. The pointer is not kept beyond the request.
        Session* session = m_state.findLiveSession(entry.sessionId);
        return session ? answerPackage(package, parseError, session) : unknownSession();
    }
    case Endpoint::Poll:
        // A GET goes to startPoll() and does not come here.
        return HttpResponse::error(405, "Method Not Allowed").setHeader("Allow", "GET");
    case Endpoint::SessionAdmin:
        return handleSessionAdmin(m_state, request, entry.sessionId);
    case Endpoint::SessionResource: {
        Session* session = m_state.findLiveSession(entry.sessionId);
        if (!session) {
            return unknownSession();
        }
        const QString prefix = QStringLiteral("/Session/%1/").arg(entry.sessionId);
        const QString rest = request.path.mid(prefix.size());
        if (request.method == "PUT") {
            const HttpResponse upload = handleFileUpload(*session, rest, request);
            // Status 0 is how the file handlers say that the path is not theirs. It must not reach
            // the client, so it becomes a 404 here.
            return upload.status != 0 ? upload : HttpResponse::error(404, "Not Found");
        }
        if (request.method != "GET") {
            return HttpResponse::error(404, "Not Found");
        }
        // The handlers are asked in this order, and the first with a status other than 0 wins. A
        // refusal such as 403 would count as an answer too and end the search.
        HttpResponse download = handleMimeDownload(m_state, *session, rest);
        if (download.status == 0) {
            download = withRequestedRange(request, handleWebFile(m_state, *session, rest));
        }
        if (download.status == 0) {
            download = handleCertificateDownload(*m_state.findAccount(session->login), *session, rest, request);
        }
        if (download.status == 0) {
            download = withRequestedRange(request, handleFileDownload(m_state, *session, rest));
        }
        return download.status != 0 ? download : HttpResponse::error(404, "Not Found");
    }
    case Endpoint::ChatHelper:
        return handleChatHelper(m_state, request);
    case Endpoint::GroupChatAdmin:
        return handleGroupChatAdmin(m_state, request);
    case Endpoint::SkinFile:
        return request.method == "GET"
            ? handleSkinFile(m_state, request.path, request.header("Sec-CH-Prefers-Color-Scheme"))
            : HttpResponse::error(405, "Method Not Allowed").setHeader("Allow", "GET");
    case Endpoint::SharedLink:
        return handleSharedLink(m_state, request);
    case Endpoint::Other:
        break;
    }
    return HttpResponse::error(404, "Not Found");
}

// Answers the requests of one package in their order. A null session stands for the pre-session
// endpoint: handlers are then looked up in that scope, no answers are kept for repeats, and the
// reply bears no respSeq.
HttpResponse ServerCore::answerPackage(const XmlElement& package, const QString& parseError, Session* session)
{
    if (package.isNull() || package.name() != XimssRoot) {
        HttpResponse response = HttpResponse::error(400, "Bad Request");
        response.body = (parseError.isEmpty() ? QStringLiteral("the root element must be XIMSS") : parseError).toUtf8();
        return response;
    }
    const HandlerScope scope = session ? HandlerScope::Session : HandlerScope::PreSession;
    // Copied now, as the id is needed after the loop to end the session.
    const QString sessionId = session ? session->id : QString();
    QVector<XmlElement::Run> runs;
    runs.reserve(package.children().size());
    bool endSession = false;
    for (const XmlElement& request : package.children()) {
        if (session && request.hasAttribute(QStringLiteral("id"))) {
            // A request sent again, as after a lost reply, gets the answer it had the first time;
            // its handler does not run twice. Without an id a repeat can't be recognised, so such
            // a request is carried out each time.
            if (const XmlElement::Run* kept = session->keptAnswer(request)) {
                runs.append(*kept);
                continue;
            }
        }
        RequestContext context(m_state, request, session);
        // A script goes before the handler, which then doesn't run. Its data may be followed by an
        // error; error number 0 means success.
        if (const std::optional<ScriptedReply> script = m_state.takeScript(request.name())) {
            for (XmlElement element : script->data) {
                // A data element can name the request's id in an attribute of its own
                // (an "iqRead" answering its "iqSend" by "iqid", say).
                const QVector<XmlElement::Attribute> attributes = element.attributes();
                // Walks over a copy, as setAttribute() changes the element. For a request with the
                // id "7", an attribute holding the RequestId marker becomes "7".
                for (const XmlElement::Attribute& attribute : attributes) {
                    if (attribute.second == ScriptedReply::RequestId) {
                        element.setAttribute(attribute.first, request.attribute(QStringLiteral("id")));
                    }
                }
                context.addData(element);
            }
            if (script->errorNum != 0) {
                context.fail(script->errorNum, script->errorText);
            }
        } else if (const RequestHandler* handler = m_state.handlers.find(request.name(), scope)) {
            (*handler)(context);
        } else {
            // An unknown request fails alone; the others in the package are still answered.
            context.fail(ServerErrors::UnknownRequest, QStringLiteral("unknown request"));
        }
        // Written out at once: the reply is made of the answers' markup.
        runs.append(XmlElement::run(context.answer()));
        if (session) {
            // Scripted and failed answers are kept as well, so a repeat sees the same outcome.
            session->keepAnswer(request, runs.last());
        }
        endSession = endSession || context.endsSession();
    }
    if (runs.isEmpty()) {
        // An empty package uses up no respSeq.
        return HttpResponse::xml(EmptyReply);
    }
    XmlElement reply(XimssRoot);
    if (session) {
        reply.setAttribute(QStringLiteral("respSeq"), QString::number(session->nextRespSeq()));
    }
    if (endSession) {
        // Ended only now: the requests after a "bye" in the same package, keepAnswer() and
        // nextRespSeq() all still use the session.
        m_state.endSession(sessionId);
    }
    return HttpResponse::xml(XmlElement::toXml(reply, runs));
}

// Answers a poll at once if its session is gone, has messages to deliver or the client doesn't
// want to wait; otherwise parks it in m_polls until servicePolls() or its timer answers it. The
// caller holds the mutex.
void ServerCore::startPoll(HttpConnection* connection, const RecordedRequest& entry, const std::optional<Fault>& fault)
{
    const QString& sessionId = entry.sessionId;
    Session* session = m_state.findLiveSession(sessionId);
    if (!session) {
        deliver(connection, entry.sequence, unknownSession(), fault);
        return;
    }
    // Marks the session as one whose client polls: from now on isSettled() wants to see a poll of
    // it waiting.
    m_polling.insert(sessionId);
    bool ok = false;
    const int ackSeq = entry.request.queryValue(QStringLiteral("ackSeq")).toInt(&ok);
    // A missing or malformed ackSeq acknowledges nothing, rather than counting as 0.
    if (ok) {
        session->acknowledge(ackSeq);
    }
    // A missing, malformed or negative maxWait gives 0, an answer at once; 5000 is cut to 3600
    // seconds. The limit also keeps the milliseconds below, at most 3600000, within an int.
    const int maxWait = qBound(0, entry.request.queryValue(QStringLiteral("maxWait")).toInt(), MaxPollWaitSeconds);

    // One poll per session: a newer poll releases the one still held, empty,
    // so that nothing is handed out twice.
    if (m_polls.contains(sessionId)) {
        // Taken out of the map before it is answered, so that neither its timer nor servicePolls()
        // can answer it again.
        const HeldPoll older = m_polls.take(sessionId);
        older.timer->stop();
        older.timer->deleteLater();
        if (older.connection) {
            // The older poll goes out with the fault that was drawn for it, not with that of the
            // new one.
            deliver(older.connection, older.sequence, HttpResponse::xml(EmptyReply), older.fault);
        }
    }
    if (session->hasDelivery() || maxWait == 0) {
        deliver(connection, entry.sequence, HttpResponse::xml(pollReply(*session)), fault);
        return;
    }
    HeldPoll poll;
    poll.connection = connection;
    poll.sequence = entry.sequence;
    poll.fault = fault;
    poll.timer = new QTimer(this);
    poll.timer->setSingleShot(true);
    // The capture copies the session id, although the name here is a reference into the caller's
    // entry, which is gone when the timer fires. The timer runs outside handleRequest(), so it
    // takes the mutex itself.
    connect(poll.timer, &QTimer::timeout, this, [this, sessionId]() {
        QMutexLocker locker(&m_mutex);
        answerPoll(sessionId);
    });
    poll.timer->start(maxWait * 1000);
    m_polls.insert(sessionId, poll);
}

void ServerCore::answerPoll(const QString& sessionId)
{
    // For a session without a held poll this gives an empty entry, and the call does nothing.
    const HeldPoll poll = m_polls.take(sessionId);
    if (poll.timer) {
        poll.timer->stop();
        // Not deleted directly, since this may be running inside that timer's own timeout signal.
        poll.timer->deleteLater();
    }
    if (!poll.connection) {
        return;
    }
    // A poll may outlast its session; its client then learns that the session is unknown. If time
    // ran out with nothing to deliver, pollReply() gives the empty reply.
    Session* session = m_state.findLiveSession(sessionId);
    deliver(poll.connection, poll.sequence, session ? HttpResponse::xml(pollReply(*session)) : unknownSession(),
        poll.fault);
}

QByteArray ServerCore::pollReply(Session& session)
{
    if (!session.hasDelivery()) {
        return EmptyReply;
    }
    // Drawn only when there is something to deliver, from the same counter as the replies to
    // packages. The messages are taken under the number that the reply carries.
    const int seq = session.nextRespSeq();
    XmlElement reply(XimssRoot);
    reply.setAttribute(QStringLiteral("respSeq"), QString::number(seq));
    for (const XmlElement& message : session.takeDelivery(seq)) {
        reply.addChild(message);
    }
    return reply.toXml();
}

void ServerCore::servicePolls()
{
    QMutexLocker locker(&m_mutex);
    // A copy of the keys, because answerPoll() removes entries from the map during the loop.
    const QStringList waiting = m_polls.keys();
    for (const QString& sessionId : waiting) {
        const Session* session = m_state.findLiveSession(sessionId);
        if (!session || session->hasDelivery()) {
            answerPoll(sessionId);
        }
    }
}

// Tells whether nothing is under way for the session, or for all of them if the id is empty: no
// connection is at work, no reply held back, no message undelivered, and each client that polls is
// waiting in a poll again. The connections are checked as a whole, whichever session they serve.
bool ServerCore::isSettled(const QString& sessionId) const
{
    QMutexLocker locker(&m_mutex);
    QSet<HttpConnection*> parked;
    for (const HeldPoll& poll : m_polls) {
        // The connection of a held poll is busy by nature, so it is left out of the idle check.
        parked.insert(poll.connection.data());
    }
    const QList<HttpConnection*> connections = findChildren<HttpConnection*>(QString(), Qt::FindDirectChildrenOnly);
    for (const HttpConnection* connection : connections) {
        if (!parked.contains(const_cast<HttpConnection*>(connection)) && !connection->isIdle()) {
            return false;
        }
    }
    // Replies before a session (a login's) count for every session.
    if (sessionId.isEmpty() ? !m_heldBack.isEmpty()
                            : m_heldBack.contains(sessionId) || m_heldBack.contains(QString())) {
        return false;
    }
    QStringList sessions { sessionId };
    if (sessionId.isEmpty()) {
        sessions = m_state.sessions.keys();
    }
    for (const QString& id : qAsConst(sessions)) {
        const Session* session = m_state.findLiveSession(id);
        if (!session) {
            continue;
        }
        if (session->hasDelivery()) {
            return false;
        }
        const auto poll = m_polls.constFind(id);
        // A client that has polled but has no poll waiting is still handling the last reply or
        // about to ask again, so the session is not at rest yet.
        if (m_polling.contains(id) && (poll == m_polls.constEnd() || !poll->connection)) {
            return false;
        }
    }
    return true;
}

// Sends a reply, or holds it back if the fault says so. Each reply held back is counted in
// m_heldBack under its session, and sent later through this method without a fault, so it is not
// held a second time. The record gets its status and body only when the reply really goes out.
void ServerCore::deliver(
    HttpConnection* connection, int sequence, const HttpResponse& response, const std::optional<Fault>& fault)
{
    if (fault && fault->kind == Fault::Kind::Hold) {
        QMutexLocker locker(&m_mutex);
        const RecordedRequest* entry = m_state.recorded(sequence);
        // Empty for requests outside a session, a login's among them; isSettled() counts these for
        // every session.
        const QString sessionId = entry ? entry->sessionId : QString();
        ++m_heldBack[sessionId];
        m_held.append(HeldReply { connection, sequence, response, sessionId });
        return;
    }
    if (fault && fault->kind == Fault::Kind::Delay) {
        QMutexLocker locker(&m_mutex);
        const RecordedRequest* entry = m_state.recorded(sequence);
        const QString sessionId = entry ? entry->sessionId : QString();
        ++m_heldBack[sessionId];
        QPointer<HttpConnection> target(connection);
        // Bound to the core, so the count goes down also when the connection went meanwhile.
        QTimer::singleShot(fault->delayMs, this, [this, target, sequence, response, sessionId]() {
            {
                QMutexLocker locker(&m_mutex);
                // An entry is removed at zero, as isSettled() looks only at whether one is there.
                if (--m_heldBack[sessionId] <= 0) {
                    m_heldBack.remove(sessionId);
                }
            }
            if (target) {
                deliver(target, sequence, response, std::nullopt);
            }
        });
        return;
    }
    QMutexLocker locker(&m_mutex);
    const bool breakOff = fault && fault->kind == Fault::Kind::CloseMidReply;
    if (RecordedRequest* entry = m_state.recorded(sequence)) {
        // A reply that is cut off is recorded whole, although the client gets just a part.
        entry->replyStatus = response.status;
        entry->replyBody = response.body;
    }
    logReply(sequence, response, breakOff ? QStringLiteral("cut off mid-reply (injected fault)") : QString());
    if (breakOff) {
        connection->replyAndBreak(response);
    } else {
        connection->reply(response);
    }
}

// Sends the replies held by a Hold fault, in the order in which they were held. Delayed ones are
// not among them; their own timers send them.
void ServerCore::releaseHeld()
{
    QList<HeldReply> held;
    {
        QMutexLocker locker(&m_mutex);
        // Emptied in one step, so heldCount() is 0 from here on, and a reply held during the
        // sending below waits for the next release.
        held.swap(m_held);
        for (const HeldReply& reply : qAsConst(held)) {
            if (--m_heldBack[reply.sessionId] <= 0) {
                m_heldBack.remove(reply.sessionId);
            }
        }
    }
    for (const HeldReply& reply : qAsConst(held)) {
        // The client may have closed the connection in the meantime; its reply is dropped, but its
        // count has gone down above.
        if (reply.connection) {
            deliver(reply.connection, reply.sequence, reply.response, std::nullopt);
        }
    }
}

int ServerCore::heldCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_held.size();
}

// Runs when a connection closes, so that no timer is left to answer a client that has gone. The
// session lives on and stays in m_polling: isSettled() is false for it until its client polls
// again or the session ends.
void ServerCore::forgetPollsOf(HttpConnection* connection)
{
    QMutexLocker locker(&m_mutex);
    for (auto it = m_polls.begin(); it != m_polls.end();) {
        if (it->connection == connection || !it->connection) {
            delete it->timer;
            it = m_polls.erase(it);
        } else {
            ++it;
        }
    }
}

void ServerCore::logRequest(const RecordedRequest& entry) const
{
    if (!m_verbose) {
        return;
    }
    // Built anew for each entry, so that it covers session ids issued since the last one.
    const LogMasker masker(m_state.knownSessionIds());
    QString text = QStringLiteral("--> #%1 %2 %3 (%4, connection %5%6)")
                       .arg(entry.sequence)
                       .arg(QString::fromLatin1(entry.request.method),
                           masker.maskText(QString::fromUtf8(entry.request.target)), endpointName(entry.endpoint))
                       .arg(entry.connectionId)
                       .arg(entry.tls ? QStringLiteral(", TLS") : QString());
    for (const HttpRequest::Header& header : entry.request.headers) {
        text += QStringLiteral("\n    ") + masker.maskHeader(header.first, header.second);
    }
    if (!entry.request.body.isEmpty()) {
        text += QStringLiteral("\n    ") + loggedBody(masker, entry.request.body);
    }
    // Without noquote() the text would be logged in quotation marks, with its line breaks escaped.
    qCInfo(lcXimssTestServer).noquote() << text;
}

void ServerCore::logReply(int sequence, const HttpResponse& response, const QString& note) const
{
    if (!m_verbose) {
        return;
    }
    const LogMasker masker(m_state.knownSessionIds());
    QString text = QStringLiteral("<-- #%1 ").arg(sequence);
    // With no reply sent, the response passed is only a placeholder, so the note stands alone.
    if (response.status == 0 || note.startsWith(QLatin1String("not answered"))) {
        text += note;
    } else {
        text += QStringLiteral("%1 %2").arg(response.status).arg(QString::fromLatin1(response.reason));
        if (!note.isEmpty()) {
            text += QStringLiteral(" ") + note;
        }
        for (const HttpResponse::Header& header : response.headers) {
            text += QStringLiteral("\n    ") + masker.maskHeader(header.first, header.second);
        }
        if (!response.body.isEmpty()) {
            text += QStringLiteral("\n    ") + loggedBody(masker, response.body);
        }
    }
    qCInfo(lcXimssTestServer).noquote() << text;
}

} // namespace XimssTest
