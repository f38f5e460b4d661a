// The chat manager's sorting of incoming messages: which are the chat service's, which
// future a reply feeds, which signal an event raises.

#include "ChatV2/ChatManager.h"

#include "ChatV2/Commands/NetworkCommandBase.h"
#include "ChatV2/FromJsonParser.h"
#include "Transactions/OwnThread.h"
#include "Transactions/PresenceMessages.h"
#include "Transactions/TaskServiceMessages.h"

#include <QJsonArray>
#include <QMutexLocker>

namespace ChatV2 {

using namespace Literals;

namespace {

const QString IdKey = QStringLiteral("id");

bool isKnownReply(const QString& name)
{
    static const QStringList names { QStringLiteral("chatList"), QStringLiteral("chatInfo"), QStringLiteral("chatName"),
        QStringLiteral("messages"), QStringLiteral("settings"), QStringLiteral("prefs"), QStringLiteral("groupRights"),
        QStringLiteral("groupParams"), QStringLiteral("messageInfo"), QStringLiteral("inviteInfo"),
        QStringLiteral("members"), QStringLiteral("response") };
    return names.contains(name);
}

bool isKnownEvent(const QString& name)
{
    static const QStringList names { QStringLiteral("sessionData"), QStringLiteral("chatRemoved"),
        QStringLiteral("chatAdded"), QStringLiteral("chatUpdated"), QStringLiteral("message"),
        QStringLiteral("messageUpdated"), QStringLiteral("messageRemoved"), QStringLiteral("userStatus"),
        QStringLiteral("prefsUpdated"), QStringLiteral("peerJoined"), QStringLiteral("confEvent"),
        QStringLiteral("peerDisconnected"), QStringLiteral("ping") };
    return names.contains(name);
}

QJsonValue nullsAsFalseValue(const QJsonValue& value)
{
    if (value.isNull()) {
        return false;
    }
    if (value.isObject()) {
        return ChatManager::nullsAsFalse(value.toObject());
    }
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : value.toArray()) {
            array.append(nullsAsFalseValue(item));
        }
        return array;
    }
    return value;
}

} // namespace

QJsonObject ChatManager::nullsAsFalse(const QJsonObject& object)
{
    QJsonObject result;
    for (auto it = object.begin(); it != object.end(); ++it) {
        result.insert(it.key(), nullsAsFalseValue(it.value()));
    }
    return result;
}

bool ChatManager::isBelow105() const
{
    // An unknown (empty) version counts as below.
    return QVersionNumber::compare(m_session.version(), "1.0.5"_version) < 0;
}

bool ChatManager::processInMessage(QSharedPointer<InMessageBase> message)
{
    // The agent's worker thread: decide here, act on the manager's thread.
    if (auto iqRead = message.dynamicCast<InMsg_IqRead>()) {
        const QString iqId = iqRead->id();
        {
            QMutexLocker locker(&m_routeMutex);
            // Only the answer to one of the manager's own vCard requests, by its request id.
            if (!m_routeVCardIds.remove(iqId)) {
                return false;
            }
        }
        const QByteArray avatar = iqRead->avatar();
        const bool hasVCard = iqRead->hasVCard();
        onOwnThread(this, [this, iqId, avatar, hasVCard]() { onUserPhotoAnswered(iqId, avatar, hasVCard); });
        return true;
    }
    if (auto errorIm = message.dynamicCast<InMsg_ErrorIm>()) {
        const QString sendId = errorIm->sendId();
        const QString code = errorIm->signalCode();
        const QString text = errorIm->errorText();
        onOwnThread(this, [this, sendId, code, text]() { processErrorIm(sendId, code, text); });
        // Other plug-ins may have sent the instant message.
        return false;
    }
    auto event = message.dynamicCast<InMsg_TaskEvent>();
    if (!event) {
        return false;
    }
    const QByteArray text = event->value().toUtf8();
    if (text.size() > FromJsonParser::MaxDocumentSize) {
        KLOG_WARNING(m_logger, "Failed to parse TaskEvent JSON due to {}", QStringLiteral("its size"));
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        KLOG_WARNING(m_logger, "Failed to parse TaskEvent JSON due to {}", error.errorString());
        return false;
    }
    const QString name = event->eventName();
    const QString taskRef = event->taskRef();
    const bool reply = document.object().contains(IdKey);
    {
        QMutexLocker locker(&m_routeMutex);
        // A reply of the session given up last may still end a command taken back into the
        // queue; the manager's thread tells (dispatchTaskEvent).
        const bool ours = (!m_routeTaskRef.isEmpty() && taskRef == m_routeTaskRef)
            || (reply && !m_routeEndedTaskRef.isEmpty() && taskRef == m_routeEndedTaskRef);
        const bool newSession = !reply && name == QLatin1String("sessionData") && m_routeAcceptsNewSession;
        if (!ours && !newSession) {
            // Another task's event, or one of a session already given up.
            return false;
        }
        if (!(reply ? isKnownReply(name) : isKnownEvent(name))) {
            KLOG_INFO(m_logger, "Unknown event {} received!", name);
            return false;
        }
        if (newSession) {
            // Events of the new session may follow before the manager's thread takes it in.
            m_routeTaskRef = taskRef;
            m_routeAcceptsNewSession = false;
        }
    }
    onOwnThread(this, [this, taskRef, name, document, text]() { dispatchTaskEvent(taskRef, name, document, text); });
    return true;
}

void ChatManager::dispatchTaskEvent(
    const QString& taskRef, const QString& name, const QJsonDocument& document, const QByteArray& text)
{
    Q_UNUSED(text)
    const QJsonObject object = document.object();
    if (object.contains(IdKey)) {
        // A reply to a command of a session given up in the meantime counts for a command still
        // waiting for its answer (its answer was on its way when the connection went): taken
        // back into the queue, or with its request not yet ended (on a busy machine the
        // request's end may come after its answer). It has been carried out, and must not go
        // again to the next session. Ids are unique in the process: a reply to a command that
        // had its answer has no future left and is dropped.
        const QString id = object.value(IdKey).isString() ? object.value(IdKey).toString() : QString();
        const bool awaited = !id.isEmpty() && m_pending.contains(id);
        if (taskRef == m_taskRef || awaited) {
            processSyncResponse(name, object);
        }
        return;
    }
    processAsyncEvent(taskRef, name, object);
}

bool ChatManager::processSyncResponse(const QString& name, const QJsonObject& object)
{
    const FromJsonParser parser(m_session);
    // A number as "id" is no command id of ours.
    const QString id = object.value(IdKey).isString() ? object.value(IdKey).toString() : QString();
    if (name == QLatin1String("chatList")) {
        const ChatListEvent reply = parser.fromJson<ChatListEvent>(object);
        for (const ChatListEvent::Data& entry : reply.data()) {
            const Message& last = entry.lastMessage;
            if (!last.chatName.isEmpty() && last.id > 0 && entry.chat.pointers().userAckId < last.id) {
                (void)ackMessage(last);
            }
        }
        m_pending.report(id, reply.data());
    } else if (name == QLatin1String("chatInfo")) {
        m_pending.report(id, parser.fromJson<ChatInfoEvent>(object).data());
    } else if (name == QLatin1String("chatName")) {
        const QString chatName = parser.fromJson<ChatNameEvent>(object).name();
        m_pending.report(id, chatName);
        if (isBelow105()) {
            m_pending.report(id, std::variant<Pre105::InviteInfo, QString>(std::in_place_index<1>, chatName));
        }
    } else if (name == QLatin1String("messages")) {
        m_pending.report(id, parser.fromJson<MessagesEvent>(object).messages());
    } else if (name == QLatin1String("settings")) {
        m_pending.report(id, parser.fromJson<SettingsEvent>(object).settings());
    } else if (name == QLatin1String("prefs")) {
        const Prefs prefs = parser.fromJson<PrefsEvent>(object).prefs();
        m_prefManager->setPrefs(prefs);
        m_pending.report(id, prefs);
    } else if (name == QLatin1String("groupRights")) {
        m_pending.report(id, parser.fromJson<GroupRightsEvent>(object));
    } else if (name == QLatin1String("groupParams")) {
        m_pending.report(id, parser.fromJson<GroupParamsEvent>(object));
    } else if (name == QLatin1String("messageInfo")) {
        m_pending.report(id, parser.fromJson<MessageInfoEvent>(object).data());
    } else if (name == QLatin1String("inviteInfo")) {
        if (isBelow105()) {
            m_pending.report(id,
                std::variant<Pre105::InviteInfo, QString>(
                    std::in_place_index<0>, parser.fromJson<Pre105::InviteInfoEvent>(object).inviteInfo()));
        } else {
            m_pending.report(id, parser.fromJson<InviteInfoEvent>(object).inviteInfo());
        }
    } else if (name == QLatin1String("members")) {
        m_pending.report(id, parser.fromJson<MembersEvent>(object).members());
    } else if (name == QLatin1String("response")) {
        const ResponseEvent reply = parser.fromJson<ResponseEvent>(object);
        if (reply.hasError()) {
            m_pending.reject(id, reply.error());
        }
        m_pending.finish(id);
        forgetAnswered(id);
    } else {
        KLOG_INFO(m_logger, "Unknown event {} received!", name);
        return false;
    }
    return true;
}

bool ChatManager::processAsyncEvent(const QString& taskRef, const QString& name, const QJsonObject& object)
{
    const FromJsonParser parser(m_session);
    if (name == QLatin1String("sessionData")) {
        if (m_sessionStatus == MessengerSessionStatus::Connecting) {
            onSessionEstablished(taskRef, parser.fromJson<SessionDataEvent>(object));
        }
        return true;
    }
    if (taskRef != m_taskRef) {
        // An event of a session the manager no longer has.
        return true;
    }
    if (name == QLatin1String("chatRemoved")) {
        Q_EMIT chatRemove(parser.fromJson<ChatRemovedEvent>(object));
    } else if (name == QLatin1String("chatAdded")) {
        Q_EMIT chatAdd(parser.fromJson<ChatAddedEvent>(object));
    } else if (name == QLatin1String("chatUpdated")) {
        if (object.contains(QStringLiteral("draft"))) {
            Q_EMIT draftUpdate(parser.fromJson<DraftUpdatedEvent>(object));
        } else {
            Q_EMIT chatUpdate(parser.fromJson<ChatUpdatedEvent>(object));
        }
    } else if (name == QLatin1String("message")) {
        const MessageEvent event = parser.fromJson<MessageEvent>(object);
        if (event.message().sender.userName() != m_session.userName()) {
            (void)ackMessage(event.message());
        }
        Q_EMIT message(event);
    } else if (name == QLatin1String("messageUpdated")) {
        if (object.contains(QStringLiteral("pinned"))) {
            Q_EMIT messagePin(parser.fromJson<MessagePinnedEvent>(object));
        } else if (object.contains(QStringLiteral("deleted"))) {
            Q_EMIT messageRedact(parser.fromJson<MessageRedactedEvent>(object));
        } else {
            Q_EMIT messageUpdate(parser.fromJson<MessageUpdatedEvent>(object));
        }
    } else if (name == QLatin1String("messageRemoved")) {
        Q_EMIT messageRemove(parser.fromJson<MessageRemovedEvent>(object));
    } else if (name == QLatin1String("userStatus")) {
        Q_EMIT userStatus(parser.fromJson<UserStatusEvent>(object));
    } else if (name == QLatin1String("prefsUpdated")) {
        const PrefsUpdatedEvent event = parser.fromJson<PrefsUpdatedEvent>(object);
        m_prefManager->updatePrefs(event.prefs());
        Q_EMIT prefsUpdated(event);
    } else if (name == QLatin1String("peerJoined") || name == QLatin1String("confEvent")
        || name == QLatin1String("peerDisconnected")) {
        // On the parsed values: a text that holds ":null" stays as it is.
        const QJsonObject json = nullsAsFalse(object);
        if (name == QLatin1String("peerJoined")) {
            Q_EMIT peerJoined(json);
        } else if (name == QLatin1String("confEvent")) {
            Q_EMIT confEvent(json);
        } else {
            Q_EMIT peerDisconnected(json);
        }
    } else if (name == QLatin1String("ping")) {
        (void)pong();
    } else {
        KLOG_INFO(m_logger, "Unknown event {} received!", name);
        return false;
    }
    return true;
}

} // namespace ChatV2
