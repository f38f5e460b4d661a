#pragma once

// The reader of the chat service's JSON into records and events.
//
// Reading is lenient and never throws: a missing key gives the empty value or the stated
// default, optional keys are tested by presence (a JSON null counts as present), 64-bit ids
// and counts are read exactly from numbers or numeric text, dates are RFC 2822 texts, and a
// value of the wrong type reads as the empty value of the wanted one. Bare user and chat
// names are completed with the domain of the session's own address.

#include "ChatV2/Attachment.h"
#include "ChatV2/ChatInfo.h"
#include "ChatV2/ChatState.h"
#include "ChatV2/ConferenceData.h"
#include "ChatV2/Draft.h"
#include "ChatV2/Events.h"
#include "ChatV2/Invitation.h"
#include "ChatV2/Member.h"
#include "ChatV2/Message.h"
#include "ChatV2/ServiceOperation.h"
#include "ChatV2/Session.h"
#include "ChatV2/Settings.h"
#include "ChatV2/TextObject.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace ChatV2 {

class FromJsonParser
{
public:
    /// The largest document text parseObject() reads; a task event's text comes from outside.
    static constexpr qsizetype MaxDocumentSize = 64 * 1024 * 1024;

    /// Without a session: names are taken as they come.
    FromJsonParser() = default;
    explicit FromJsonParser(const Session& session);

    /// @p name with "@" and the session's domain appended when the session is not null, the
    /// name is not empty and holds no "@"; otherwise @p name unchanged.
    QString appendDomain(const QString& name) const;

    /// The object of a task event's JSON text; an empty object for text that is too large or
    /// does not parse (logged on the account's network logger) or holds no object.
    [[nodiscard]] QJsonObject parseObject(const QByteArray& text) const;
    [[nodiscard]] QJsonObject parseObject(const QString& text) const;

    /// The record of type T read from @p object (instances below).
    template <typename T>
    [[nodiscard]] T fromJson(const QJsonObject& object) const;
    /// The record read from the document's object (an empty object when it holds none).
    template <typename T>
    [[nodiscard]] T fromJsonDocument(const QJsonDocument& document) const
    {
        return fromJson<T>(document.object());
    }

private:
    Session m_session;
    /// "@" and the session's domain, or empty when names stay as they come.
    QString m_domainSuffix;
};

// Records.
template <>
TextObject FromJsonParser::fromJson<TextObject>(const QJsonObject& object) const;
template <>
Draft FromJsonParser::fromJson<Draft>(const QJsonObject& object) const;
template <>
Invitation FromJsonParser::fromJson<Invitation>(const QJsonObject& object) const;
template <>
ConferenceData FromJsonParser::fromJson<ConferenceData>(const QJsonObject& object) const;
template <>
ChatState FromJsonParser::fromJson<ChatState>(const QJsonObject& object) const;
template <>
Attachment FromJsonParser::fromJson<Attachment>(const QJsonObject& object) const;
template <>
ServiceOperation FromJsonParser::fromJson<ServiceOperation>(const QJsonObject& object) const;
template <>
Message FromJsonParser::fromJson<Message>(const QJsonObject& object) const;
template <>
ChatInfo FromJsonParser::fromJson<ChatInfo>(const QJsonObject& object) const;
template <>
PendingInvitation FromJsonParser::fromJson<PendingInvitation>(const QJsonObject& object) const;
template <>
QList<PendingInvitation> FromJsonParser::fromJson<QList<PendingInvitation>>(const QJsonObject& object) const;
template <>
Settings FromJsonParser::fromJson<Settings>(const QJsonObject& object) const;
template <>
QList<Member> FromJsonParser::fromJson<QList<Member>>(const QJsonObject& object) const;
template <>
ChatData FromJsonParser::fromJson<ChatData>(const QJsonObject& object) const;

// Replies.
template <>
ResponseEvent FromJsonParser::fromJson<ResponseEvent>(const QJsonObject& object) const;
template <>
ChatListEvent FromJsonParser::fromJson<ChatListEvent>(const QJsonObject& object) const;
template <>
ChatInfoEvent FromJsonParser::fromJson<ChatInfoEvent>(const QJsonObject& object) const;
template <>
ChatNameEvent FromJsonParser::fromJson<ChatNameEvent>(const QJsonObject& object) const;
template <>
MessagesEvent FromJsonParser::fromJson<MessagesEvent>(const QJsonObject& object) const;
template <>
SettingsEvent FromJsonParser::fromJson<SettingsEvent>(const QJsonObject& object) const;
template <>
PrefsEvent FromJsonParser::fromJson<PrefsEvent>(const QJsonObject& object) const;
template <>
GroupRightsEvent FromJsonParser::fromJson<GroupRightsEvent>(const QJsonObject& object) const;
template <>
GroupParamsEvent FromJsonParser::fromJson<GroupParamsEvent>(const QJsonObject& object) const;
template <>
MessageInfoEvent FromJsonParser::fromJson<MessageInfoEvent>(const QJsonObject& object) const;
template <>
InviteInfoEvent FromJsonParser::fromJson<InviteInfoEvent>(const QJsonObject& object) const;
template <>
Pre105::InviteInfoEvent FromJsonParser::fromJson<Pre105::InviteInfoEvent>(const QJsonObject& object) const;
template <>
MembersEvent FromJsonParser::fromJson<MembersEvent>(const QJsonObject& object) const;

// Events.
template <>
SessionDataEvent FromJsonParser::fromJson<SessionDataEvent>(const QJsonObject& object) const;
template <>
ChatRemovedEvent FromJsonParser::fromJson<ChatRemovedEvent>(const QJsonObject& object) const;
template <>
ChatAddedEvent FromJsonParser::fromJson<ChatAddedEvent>(const QJsonObject& object) const;
template <>
ChatUpdatedEvent FromJsonParser::fromJson<ChatUpdatedEvent>(const QJsonObject& object) const;
template <>
DraftUpdatedEvent FromJsonParser::fromJson<DraftUpdatedEvent>(const QJsonObject& object) const;
template <>
MessageEvent FromJsonParser::fromJson<MessageEvent>(const QJsonObject& object) const;
template <>
MessageUpdatedEvent FromJsonParser::fromJson<MessageUpdatedEvent>(const QJsonObject& object) const;
template <>
MessagePinnedEvent FromJsonParser::fromJson<MessagePinnedEvent>(const QJsonObject& object) const;
template <>
MessageRedactedEvent FromJsonParser::fromJson<MessageRedactedEvent>(const QJsonObject& object) const;
template <>
MessageRemovedEvent FromJsonParser::fromJson<MessageRemovedEvent>(const QJsonObject& object) const;
template <>
UserStatusEvent FromJsonParser::fromJson<UserStatusEvent>(const QJsonObject& object) const;
template <>
PrefsUpdatedEvent FromJsonParser::fromJson<PrefsUpdatedEvent>(const QJsonObject& object) const;

} // namespace ChatV2
