/*
 * Keeps what the request handlers share: accounts, sessions, scripted replies, faults and the log
 * of requests. A session opened for an account goes through addSession, which fills in its missing
 * ids and stores it, and leaves through endSession, which also tells others about a changed
 * presence. Scripts and faults are used up as they are taken, and the log is numbered without gaps
 * so that an entry can be found by arithmetic. Pointers and references handed out lead into the
 * containers themselves.
 */
#include "XimssTestServer/ServerState.h"

#include "Handlers/BuiltinHandlers.h"
#include "Handlers/Chat/ChatActions.h"
#include "Handlers/Contacts/RosterRequests.h"
#include "Store/StateFile.h"

#include <QDebug>

#include <QRandomGenerator>

#include <algorithm>

namespace XimssTest {

namespace {

// Draws from the global generator, so the texts differ from run to run.
QString randomText(int length, bool withDigits = true)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    static const QString alphanumerics = letters + QStringLiteral("0123456789");
    const QString& alphabet = withDigits ? alphanumerics : letters;
    QString text;
    for (int i = 0; i < length; ++i) {
        text += alphabet.at(QRandomGenerator::global()->bounded(alphabet.size()));
    }
    return text;
}

} // namespace

ServerState::ServerState()
{
    registerBuiltinHandlers(handlers);
}

// The login is the key and is tried first, so it wins over another account's equal user name.
// Accounts with an empty user name are passed over, otherwise an empty @p name would find one of
// them.
Account* ServerState::findAccount(const QString& name)
{
    const auto byLogin = accounts.find(name);
    if (byLogin != accounts.end()) {
        return &byLogin.value();
    }
    for (Account& account : accounts) {
        if (!account.userName.isEmpty() && account.userName == name) {
            return &account;
        }
    }
    return nullptr;
}

// A session that is stored but no longer live counts as not found.
Session* ServerState::findLiveSession(const QString& id)
{
    const auto it = sessions.find(id);
    return it != sessions.end() && it->live ? &it.value() : nullptr;
}

Session* ServerState::findByAdminId(const QString& adminId)
{
    for (Session& session : sessions) {
        if (session.adminId == adminId) {
            return &session;
        }
    }
    return nullptr;
}

QString ServerState::newSessionId()
{
    // The form the client expects: a run of digits, a dash, anything, a dash
    // and word characters.
    QString id;
    // endSession leaves the ids of ended sessions in the set, so an old id can't come back for a
    // new session. The running number already sets generated ids apart; the check matters for ids
    // that a caller of addSession chose.
    do {
        id = QStringLiteral("%1-%2-%3").arg(m_nextSessionNumber++).arg(randomText(12)).arg(randomText(4));
    } while (m_knownSessionIds.contains(id));
    return id;
}

// The session is stored even if a second factor is still due; the flag then makes sessionElement
// add the offer.
Session& ServerState::openSession(const Account& account, const QString& loginAddress)
{
    Session session;
    session.login = account.login;
    session.loginAddress = loginAddress;
    session.loginTime = QDateTime::currentDateTimeUtc();
    session.secondFactorPending = !account.secondFactor.isEmpty();
    return addSession(session);
}

// An id or admin id that the caller set is kept, while the random text is always new. A session
// stored under an id in use replaces the earlier one.
Session& ServerState::addSession(Session session)
{
    if (session.id.isEmpty()) {
        session.id = newSessionId();
    }
    if (session.adminId.isEmpty()) {
        do {
            session.adminId = randomText(10, false);
        } while (findByAdminId(session.adminId));
    }
    session.random = randomText(16);
    m_knownSessionIds.insert(session.id);
    return sessions[session.id] = session;
}

bool ServerState::endSession(const QString& id)
{
    const auto session = sessions.constFind(id);
    if (session == sessions.constEnd()) {
        return false;
    }
    // Read before the removal, which makes the iterator invalid. The announcement follows the
    // removal so that it starts from a state without the ended session.
    const bool published = session->live && (session->presenceBound || !session->presence.isEmpty());
    const QString login = session->login;
    sessions.remove(id);
    ChatActions::ximssSessionEnded(*this, id);
    if (const Account* account = published ? findAccount(login) : nullptr) {
        announcePresence(*this, *account);
    }
    return true;
}

bool ServerState::queueMessage(const QString& sessionId, const XmlElement& message)
{
    Session* session = findLiveSession(sessionId);
    if (!session) {
        return false;
    }
    session->queued.append(message);
    return true;
}

XmlElement ServerState::sessionElement(const Session& session) const
{
    XmlElement element(QStringLiteral("session"));
    const auto account = accounts.constFind(session.login);
    element.setAttribute(QStringLiteral("urlID"), session.id);
    element.setAttribute(QStringLiteral("userName"), account == accounts.constEnd() ? QString() : account->userName);
    element.setAttribute(QStringLiteral("realName"), account == accounts.constEnd() ? QString() : account->realName);
    element.setAttribute(QStringLiteral("version"), protocolVersion);
    element.setAttribute(QStringLiteral("random"), session.random);
    // Past this point the account exists, which the loop over its methods relies on.
    if (!session.secondFactorPending || account == accounts.constEnd()) {
        return element;
    }

    // The offer: one "subKey" per method, keyed by its type, holding its
    // properties as keyed "subKey" elements; several addresses as "subValue"s.
    XmlElement offer(QStringLiteral("x2auth"));
    const auto property = [](const QString& key, const QString& text) {
        return XmlElement(QStringLiteral("subKey")).setAttribute(QStringLiteral("key"), key).setText(text);
    };
    for (const SecondFactorMethod& method : account->secondFactor) {
        XmlElement item(QStringLiteral("subKey"));
        item.setAttribute(QStringLiteral("key"), method.type);
        // A method without addresses gets no "address" property at all.
        if (method.addresses.size() == 1) {
            item.addChild(property(QStringLiteral("address"), method.addresses.first()));
        } else if (method.addresses.size() > 1) {
            XmlElement addresses = property(QStringLiteral("address"), QString());
            for (const QString& address : method.addresses) {
                addresses.addChild(XmlElement(QStringLiteral("subValue")).setText(address));
            }
            item.addChild(addresses);
        }
        if (!method.humanName.isEmpty()) {
            item.addChild(property(QStringLiteral("humanName"), method.humanName));
        }
        if (!method.humanTag.isEmpty()) {
            item.addChild(property(QStringLiteral("humanTag"), method.humanTag));
        }
        if (!method.icon.isEmpty()) {
            item.addChild(property(QStringLiteral("icon"), method.icon));
        }
        offer.addChild(item);
    }
    element.addChild(offer);
    return element;
}

// A reply with a count of 2 is given twice and then makes way for the next. A count of 0 or less
// is never used up, so that reply stays in front of those behind it.
std::optional<ScriptedReply> ServerState::takeScript(const QString& tag)
{
    auto it = scripts.find(tag);
    if (it == scripts.end() || it->isEmpty()) {
        return std::nullopt;
    }
    ScriptedReply& next = it->first();
    // Copied because removeFirst() destroys the element that next refers to; the copy still has
    // the count from before this use.
    const ScriptedReply reply = next;
    if (next.count > 0 && --next.count == 0) {
        it->removeFirst();
    }
    return reply;
}

// A condition left unset matches anything, and those that are set must all hold. The first match
// in list order is taken, and only its count goes down.
std::optional<Fault> ServerState::takeFault(
    Endpoint endpoint, const QString& sessionId, const QStringList& requestTags, const QVector<XmlElement>& requests)
{
    // Tag and attribute must meet in the same request; a tag in one and the attribute value in
    // another is no match.
    const auto holdsRequest = [&requests](const Fault& fault) {
        return std::any_of(requests.cbegin(), requests.cend(), [&fault](const XmlElement& request) {
            return request.name() == fault.requestTag
                && request.attribute(fault.requestAttribute) == fault.requestAttributeValue;
        });
    };
    for (int i = 0; i < faults.size(); ++i) {
        Fault& fault = faults[i];
        if ((fault.endpoint && *fault.endpoint != endpoint)
            || (!fault.sessionId.isEmpty() && fault.sessionId != sessionId)
            || (!fault.requestTag.isEmpty() && !requestTags.contains(fault.requestTag))
            || (!fault.requestAttribute.isEmpty() && !holdsRequest(fault))) {
            continue;
        }
        const Fault taken = fault;
        if (fault.count > 0 && --fault.count == 0) {
            faults.removeAt(i);
        }
        return taken;
    }
    return std::nullopt;
}

// Numbers go on rising when old entries are dropped. A negative limit keeps everything, 0 keeps
// nothing, and 100 drops the oldest entry once there are 101.
int ServerState::record(RecordedRequest entry)
{
    entry.sequence = m_nextRequestSequence++;
    requestLog.append(entry);
    if (requestLogLimit >= 0 && requestLog.size() > requestLogLimit) {
        requestLog.remove(0, requestLog.size() - requestLogLimit);
    }
    return entry.sequence;
}

// Without a state file there is nothing to write, which counts as success.
bool ServerState::persist() const
{
    if (stateFile.isEmpty()) {
        return true;
    }
    QString error;
    if (!StateFile::save(*this, stateFile, &error)) {
        qWarning().noquote() << "XimssTestServer: cannot keep the state:" << error;
        return false;
    }
    return true;
}

RecordedRequest* ServerState::recorded(int sequence)
{
    // Sequences grow by one, so the entry sits at a known distance from the end.
    if (requestLog.isEmpty()) {
        return nullptr;
    }
    // With entries 8, 9 and 10, a search for 9 gives 3 - 1 - (10 - 9) = 1. A dropped 5 gives -3
    // and a future 12 gives 4, both outside the log. This holds as long as entries are removed
    // only from the front, as record does.
    const int index = requestLog.size() - 1 - (requestLog.last().sequence - sequence);
    return index >= 0 && index < requestLog.size() ? &requestLog[index] : nullptr;
}

} // namespace XimssTest
