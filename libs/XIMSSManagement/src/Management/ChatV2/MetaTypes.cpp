/*
 * Registers the chat value types and events with Qt's meta-type system at run time, each under its
 * fully qualified name. The types must be complete here, because Qt stores how to construct, copy
 * and destroy them; hence the includes of their full headers.
 */
#include "ChatV2/MetaTypes.h"

#include "ChatV2/ChatInfo.h"
#include "ChatV2/ChatState.h"
#include "ChatV2/ChatType.h"
#include "ChatV2/Events.h"
#include "ChatV2/Invitation.h"
#include "ChatV2/MemberRole.h"
#include "ChatV2/Message.h"

#include <QMetaType>

namespace ChatV2 {

void registerMetaTypes()
{
    // The string has to match the type as signal and slot signatures spell it, namespace included,
    // since queued string-based connections look up arguments by that text.
    qRegisterMetaType<ChatType>("ChatV2::ChatType");
    qRegisterMetaType<MemberRole>("ChatV2::MemberRole");
    qRegisterMetaType<Invitation>("ChatV2::Invitation");
    qRegisterMetaType<ChatState>("ChatV2::ChatState");
    qRegisterMetaType<GroupRights>("ChatV2::GroupRights");
    qRegisterMetaType<ConferenceData>("ChatV2::ConferenceData");
    qRegisterMetaType<MessageIds>("ChatV2::MessageIds");
    qRegisterMetaType<ChatInfo>("ChatV2::ChatInfo");
    qRegisterMetaType<Message>("ChatV2::Message");
    // Registering Message does not cover a list of it under this name, so the container gets its
    // own entry.
    qRegisterMetaType<QList<Message>>("QList<ChatV2::Message>");
    // A new event type that travels through queued signals belongs in this list as well.
    qRegisterMetaType<SessionDataEvent>("ChatV2::SessionDataEvent");
    qRegisterMetaType<ResponseEvent>("ChatV2::ResponseEvent");
    qRegisterMetaType<ChatListEvent>("ChatV2::ChatListEvent");
    qRegisterMetaType<ChatInfoEvent>("ChatV2::ChatInfoEvent");
    qRegisterMetaType<ChatRemovedEvent>("ChatV2::ChatRemovedEvent");
    qRegisterMetaType<ChatAddedEvent>("ChatV2::ChatAddedEvent");
    qRegisterMetaType<ChatUpdatedEvent>("ChatV2::ChatUpdatedEvent");
    qRegisterMetaType<DraftUpdatedEvent>("ChatV2::DraftUpdatedEvent");
    qRegisterMetaType<MessageEvent>("ChatV2::MessageEvent");
    qRegisterMetaType<MessageUpdatedEvent>("ChatV2::MessageUpdatedEvent");
    qRegisterMetaType<MessageRedactedEvent>("ChatV2::MessageRedactedEvent");
    qRegisterMetaType<MessagePinnedEvent>("ChatV2::MessagePinnedEvent");
    qRegisterMetaType<MessageRemovedEvent>("ChatV2::MessageRemovedEvent");
    qRegisterMetaType<MessagesEvent>("ChatV2::MessagesEvent");
    qRegisterMetaType<SettingsEvent>("ChatV2::SettingsEvent");
    qRegisterMetaType<UserStatusEvent>("ChatV2::UserStatusEvent");
    qRegisterMetaType<MessageInfoEvent>("ChatV2::MessageInfoEvent");
    qRegisterMetaType<PrefsUpdatedEvent>("ChatV2::PrefsUpdatedEvent");
}

} // namespace ChatV2
