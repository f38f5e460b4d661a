/*
 * Carries instant messages between accounts and gives clients access to the history files in which
 * they are kept. Each handler wraps the one registered earlier for the same request and hands on
 * what is not its own concern. A message sent to a user is written to both accounts' files through
 * historyRecord and appendHistory, then queued for the sessions that "signalBind" marked as
 * readers. Messages to a room address leave for the room service, which uses the same two
 * functions for its histories. The file handlers work on the account's file map and on the
 * attributes kept beside it under the same path.
 */
#include "Handlers/Messenger/MessengerRequests.h"

#include "Handlers/Contacts/RosterRequests.h"
#include "Handlers/Messenger/RoomService.h"
#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/XmlElement.h"

namespace XimssTest {

namespace {

const QString HistoryDirectory = QStringLiteral("private/IM/");
// The session option that signalBind sets and readingSessions tests.
const QString ReadsIM = QStringLiteral("messengerReadIM");
const QStringList TypingStates { QStringLiteral("composing"), QStringLiteral("paused"), QStringLiteral("active"),
    QStringLiteral("gone") };

/// The text of a "fileData" as markup: a reader folds a raw CR LF into LF, so a carriage
/// return is written as a character reference (the element writer keeps it raw).
class FileText : public XmlElement::Content
{
public:
    // The ampersand must be replaced first, or it would be escaped again inside the references
    // made by the later steps. The text "a<b" followed by CR LF becomes "a&lt;b&#13;" and a plain
    // LF.
    explicit FileText(QString text)
    {
        text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
        text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
        text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
        text.replace(QLatin1Char('\r'), QStringLiteral("&#13;"));
        m_markup = text.toUtf8();
    }
    const QByteArray& markup() const override { return m_markup; }
    QVector<XmlElement> children() const override { return {}; }

private:
    QByteArray m_markup;
};

bool isHistoryFile(const QString& path)
{
    return path.startsWith(HistoryDirectory) && path.size() > HistoryDirectory.size()
        && !path.midRef(HistoryDirectory.size()).contains(QLatin1Char('/')) && !path.contains(QLatin1String(".."));
}

Account* accountOfAddress(ServerState& state, const QString& address)
{
    const int at = address.indexOf(QLatin1Char('@'));
    if (at > 0 && address.mid(at + 1).compare(state.domain, Qt::CaseInsensitive) == 0) {
        if (Account* account = state.findAccount(address.left(at).toLower())) {
            return account;
        }
    }
    return state.findAccount(address);
}

/// The sessions of @p login that read instant messages, but @p except.
QList<Session*> readingSessions(ServerState& state, const QString& login, const QString& except = QString())
{
    QList<Session*> sessions;
    // The pointers lead into the state's own sessions, so use them at once, before sessions are
    // added or removed.
    for (Session& session : state.sessions) {
        if (session.live && session.login == login && session.id != except
            && session.options.value(ReadsIM) == QLatin1String("yes")) {
            sessions.append(&session);
        }
    }
    return sessions;
}

// The earlier handler runs first, and its error number decides: after a failed bind the session is
// neither marked as a reader nor announced.
void signalBind(const RequestHandler& previous, RequestContext& context)
{
    if (previous) {
        previous(context);
    }
    if (context.errorNum() == 0 && context.session()
        && context.request().attribute(QStringLiteral("readIM")) == QLatin1String("1")) {
        context.session()->options.insert(ReadsIM, QStringLiteral("yes"));
    }
    // A session bound for presence is present from now on: its watchers learn it at once.
    if (context.errorNum() == 0 && context.session() && !context.session()->presenceBound
        && context.request().attribute(QStringLiteral("presence")) == QLatin1String("yes")) {
        // The flag limits the announcement to the first such bind of a session; repeating the
        // request does not announce it again.
        context.session()->presenceBound = true;
        announcePresence(context);
    }
}

// The order of the checks matters: the chat service and session requests go to the earlier
// handler, room addresses to the room service, and only what remains is looked up as an account.
void sendIM(const RequestHandler& previous, RequestContext& context)
{
    const XmlElement& request = context.request();
    const QString peer = request.attribute(QStringLiteral("peer"));
    ServerState& state = context.state();
    // A null QString equals an empty one, so without the null test an empty peer would count as
    // the chat service whenever no task name is set.
    const bool toChatService = !state.messengerTaskName.isNull()
        && (peer == state.messengerTaskName || peer == state.messengerTaskName + QLatin1Char('@') + state.domain);
    if (toChatService || request.firstChild(QStringLiteral("createSession"))) {
        if (previous) {
            previous(context);
        }
        return;
    }
    if (isRoomAddress(context, peer)) {
        roomSendIM(context);
        return;
    }
    Account* sender = context.account();
    Account* target = accountOfAddress(state, peer);
    // An unknown peer does not fail the request itself. The error is queued as a message of its
    // own, and "sendid" carries the request's id so that the client can tell which message it
    // concerns.
    if (!target) {
        XmlElement failure(QStringLiteral("errorIM"));
        failure.setAttribute(QStringLiteral("peer"), peer);
        failure.setAttribute(QStringLiteral("errorText"), QStringLiteral("unknown user"));
        failure.setAttribute(QStringLiteral("signalCode"), QStringLiteral("404"));
        failure.setAttribute(QStringLiteral("sendid"), context.id());
        context.queueAsync(failure);
        return;
    }
    const QString senderAddress = accountAddress(state, *sender);
    const QString targetAddress = accountAddress(state, *target);
    XmlElement message(QStringLiteral("readIM"));
    message.setAttribute(QStringLiteral("peer"), senderAddress);
    message.setAttribute(QStringLiteral("peerName"), sender->realName);
    message.setAttribute(QStringLiteral("type"), QStringLiteral("chat"));
    const XmlElement* body = request.firstChild(QStringLiteral("body"));
    // Typing states are passed on as empty elements and leave no trace in the history; only a body
    // is stored.
    for (const QString& typing : TypingStates) {
        if (request.firstChild(typing)) {
            message.addChild(XmlElement(typing));
        }
    }
    if (body) {
        message.addChild(XmlElement(QStringLiteral("body")).setText(body->text()));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The file is named after the account's resolved address, not after the peer as typed, so
        // differently written addresses of one user lead to one file. Own records carry no author.
        appendHistory(
            *sender, targetAddress, historyRecord(now, true, QString(), body->text()), QStringLiteral("chat"));
        const QString author = sender->realName.isEmpty()
            ? senderAddress
            : QStringLiteral("%1 <%2>").arg(sender->realName, senderAddress);
        // The peer's copy has the same time but is marked as received, and its file is named after
        // the sender. A user writing to their own address thus gets both records in one file.
        appendHistory(*target, senderAddress, historyRecord(now, false, author, body->text()), QStringLiteral("chat"));
    }
    for (Session* session : readingSessions(state, target->login)) {
        session->queued.append(message);
    }
    const XmlElement carbons = sender->prefs.value(QStringLiteral("IMCarbons"));
    // Carbons are made for bodies only, not for typing states. The sending session is left out,
    // since it already knows the message.
    if (body && carbons.text() == QLatin1String("YES")) {
        XmlElement copy(QStringLiteral("readIM"));
        copy.setAttribute(QStringLiteral("peer"), targetAddress);
        copy.setAttribute(QStringLiteral("peerName"), target->realName);
        copy.setAttribute(QStringLiteral("type"), QStringLiteral("chat"));
        // This is the session id up to its first dash, or the whole id when it has none.
        copy.setAttribute(QStringLiteral("carbonFromInstance"), context.session()->id.section(QLatin1Char('-'), 0, 0));
        copy.addChild(XmlElement(QStringLiteral("body")).setText(body->text()));
        for (Session* session : readingSessions(state, sender->login, context.session()->id)) {
            session->queued.append(copy);
        }
    }
}

// Adds just one failure, for a single history file that does not exist. Listing the directory
// itself does not count as a history file and reaches the earlier handler.
void fileList(const RequestHandler& previous, RequestContext& context)
{
    const QString name = context.request().attribute(QStringLiteral("fileName"));
    if (isHistoryFile(name) && !context.account()->files.contains(name)) {
        context.fail(599, QStringLiteral("file is not found"));
        return;
    }
    if (previous) {
        previous(context);
    }
}

// Position and limit count bytes of the stored UTF-8, not characters. Both must be given as
// numbers of zero or more, and a missing one fails the request. A position equal to the size is
// allowed and yields an empty slice, so a client can ask again from the end for new records.
void fileRead(const RequestHandler& previous, RequestContext& context)
{
    const XmlElement& request = context.request();
    const QString name = request.attribute(QStringLiteral("fileName"));
    if (!isHistoryFile(name)) {
        if (previous) {
            previous(context);
        }
        return;
    }
    const auto file = context.account()->files.constFind(name);
    if (file == context.account()->files.constEnd()) {
        context.fail(599, QStringLiteral("file is not found"));
        return;
    }
    const QByteArray bytes = file->contents();
    bool positionOk = false;
    bool limitOk = false;
    const qint64 position = request.attribute(QStringLiteral("position")).toLongLong(&positionOk);
    const qint64 limit = request.attribute(QStringLiteral("limit")).toLongLong(&limitOk);
    if (!positionOk || !limitOk || position < 0 || limit < 0 || position > bytes.size()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid position"));
        return;
    }
    qint64 end = std::min<qint64>(bytes.size(), position + limit);
    // The text holds whole characters only: a slice that would end inside one ends before it.
    while (end > position && end < bytes.size() && (uchar(bytes.at(int(end))) & 0xC0) == 0x80) {
        --end;
    }
    XmlElement data(QStringLiteral("fileData"));
    data.setAttribute(QStringLiteral("fileName"), name);
    data.setAttribute(QStringLiteral("position"), QString::number(position));
    // The slice is the number of bytes really returned, which may be below the limit. The next
    // read has to start at position plus slice, not at position plus limit.
    data.setAttribute(QStringLiteral("slice"), QString::number(end - position));
    data.setAttribute(QStringLiteral("size"), QString::number(bytes.size()));
    // The text goes in as prepared markup instead of through setText, so that the CR of each
    // record's line end survives parsing and the client's byte count stays right.
    data.setContent(
        QSharedPointer<const FileText>::create(QString::fromUtf8(bytes.mid(int(position), int(end - position)))));
    context.addData(data);
}

// Clients can create a history file but not fill it. Asking for a new file that already exists
// succeeds and leaves its records untouched.
void fileWrite(const RequestHandler& previous, RequestContext& context)
{
    const QString name = context.request().attribute(QStringLiteral("fileName"));
    if (!isHistoryFile(name)) {
        if (previous) {
            previous(context);
        }
        return;
    }
    if (context.request().attribute(QStringLiteral("position")) != QLatin1String("new")) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("history files are written by the server"));
        return;
    }
    if (!context.account()->files.contains(name)) {
        context.account()->files.insert(name, StoredFile(QByteArray(), QDateTime::currentDateTimeUtc()));
    }
}

/// The history file that the request names and the account holds; empty when the request is
/// not for a history file (then handed on to @p previous) or names none that exists (failed).
QString storedHistoryFile(const RequestHandler& previous, RequestContext& context)
{
    const QString name = context.request().attribute(QStringLiteral("fileName"));
    if (!isHistoryFile(name)) {
        if (previous) {
            previous(context);
        }
        return QString();
    }
    if (!context.account()->files.contains(name)) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown file"));
        return QString();
    }
    return name;
}

void fileAttrRead(const RequestHandler& previous, RequestContext& context)
{
    // An empty name means that the request has already failed or been handed on, so nothing may be
    // added to the answer.
    const QString name = storedHistoryFile(previous, context);
    if (name.isEmpty()) {
        return;
    }
    // Reading through value() yields an empty map for a file without attributes and does not
    // create an entry for it.
    const QMap<QString, QString> attributes = context.account()->chatFileAttributes.value(name);
    XmlElement data(QStringLiteral("fileAttrData"));
    data.setAttribute(QStringLiteral("fileName"), name);
    // The text of each child names an attribute the client wants. One that is not set is left out
    // of the answer instead of failing the request.
    for (const XmlElement& field : context.request().children()) {
        if (field.text() == QLatin1String("chatType") && attributes.contains(QStringLiteral("chatType"))) {
            data.addChild(XmlElement(QStringLiteral("chatType")).setText(attributes.value(QStringLiteral("chatType"))));
        } else if (field.text() == QLatin1String("chatParams")
            && (attributes.contains(QStringLiteral("subject")) || attributes.contains(QStringLiteral("hidden")))) {
            // Subject and hidden travel as a pair: if only one is set, the other is sent empty.
            XmlElement params(QStringLiteral("chatParams"));
            params.setAttribute(QStringLiteral("subject"), attributes.value(QStringLiteral("subject")));
            params.setAttribute(QStringLiteral("hidden"), attributes.value(QStringLiteral("hidden")));
            data.addChild(params);
        }
    }
    context.addData(data);
}

void fileAttrWrite(const RequestHandler& previous, RequestContext& context)
{
    const QString name = storedHistoryFile(previous, context);
    if (name.isEmpty()) {
        return;
    }
    // Here the lookup creates the entry if needed. Attributes that the request does not mention
    // keep their values, but "chatParams" always replaces or removes both of its parts.
    QMap<QString, QString>& attributes = context.account()->chatFileAttributes[name];
    for (const XmlElement& child : context.request().children()) {
        const bool remove = child.attribute(QStringLiteral("mode")) == QLatin1String("delete");
        if (child.name() == QLatin1String("chatType")) {
            if (remove) {
                attributes.remove(QStringLiteral("chatType"));
            } else {
                attributes.insert(QStringLiteral("chatType"), child.text());
            }
        } else if (child.name() == QLatin1String("chatParams")) {
            if (remove) {
                attributes.remove(QStringLiteral("subject"));
                attributes.remove(QStringLiteral("hidden"));
            } else {
                attributes.insert(QStringLiteral("subject"), child.attribute(QStringLiteral("subject")));
                attributes.insert(QStringLiteral("hidden"), child.attribute(QStringLiteral("hidden")));
            }
        }
    }
}

// The earlier handler is copied into the new one before the table entry is set, because the found
// pointer leads into the table. Without an earlier handler the copy is empty, which is why callers
// test it before the call.
void chain(HandlerTable& table, const QString& tag, void (*handler)(const RequestHandler&, RequestContext&))
{
    const RequestHandler* found = table.find(tag, HandlerScope::Session);
    const RequestHandler previous = found ? *found : RequestHandler();
    table.add(tag, [previous, handler](RequestContext& context) { handler(previous, context); });
}

} // namespace

// This address serves as the peer in messages and as the name of the history file, so both must
// come from here to match.
QString accountAddress(const ServerState& state, const Account& account)
{
    return account.userName.isEmpty() ? account.login + QLatin1Char('@') + state.domain : account.userName;
}

// Builds one line of a history file. The pair CR LF is replaced before the single characters,
// otherwise one line break would turn into two "\e" marks. An own text of "hi", a line break and
// "you" ends up as ">", two tabs around the empty author, and "hi\eyou" in quotes.
QByteArray historyRecord(const QDateTime& time, bool own, const QString& author, const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\\e"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("\\e"));
    escaped.replace(QLatin1Char('\r'), QStringLiteral("\\e"));
    const QString line = time.toUTC().toString(QStringLiteral("yyyyMMddTHHmmss")) + QLatin1Char('\t')
        + (own ? QLatin1Char('>') : QLatin1Char('<')) + QLatin1Char('\t') + (own ? QString() : author)
        + QLatin1Char('\t') + QLatin1Char('"') + escaped + QLatin1Char('"') + QStringLiteral("\r\n");
    return line.toUtf8();
}

void appendHistory(Account& owner, const QString& peer, const QByteArray& record, const QString& chatType)
{
    const QString path = HistoryDirectory + peer + QStringLiteral(".log");
    auto file = owner.files.find(path);
    if (file == owner.files.end()) {
        file = owner.files.insert(path, StoredFile(QByteArray(), QDateTime::currentDateTimeUtc()));
    }
    // The present contents are read before the disk reference is dropped, and the joined bytes
    // then stand in data. Each call builds the whole file anew, so many records are better joined
    // by the caller and passed at once.
    file->data = file->contents() + record;
    file->disk.reset();
    file->modified = QDateTime::currentDateTimeUtc();
    QMap<QString, QString>& attributes = owner.chatFileAttributes[path];
    // The first append sets the chat type and later ones keep it, including a value written by
    // "fileAttrWrite". If a client deletes it, the next append sets it again.
    if (!attributes.contains(QStringLiteral("chatType"))) {
        attributes.insert(QStringLiteral("chatType"), chatType);
    }
}

// Each call wraps the handler in place at that moment, so the handlers to be extended must already
// be in the table.
void registerMessengerRequests(HandlerTable& table)
{
    chain(table, QStringLiteral("signalBind"), signalBind);
    chain(table, QStringLiteral("sendIM"), sendIM);
    chain(table, QStringLiteral("fileList"), fileList);
    chain(table, QStringLiteral("fileRead"), fileRead);
    chain(table, QStringLiteral("fileWrite"), fileWrite);
    chain(table, QStringLiteral("fileAttrRead"), fileAttrRead);
    chain(table, QStringLiteral("fileAttrWrite"), fileAttrWrite);
    registerRoomService(table);
}

} // namespace XimssTest
