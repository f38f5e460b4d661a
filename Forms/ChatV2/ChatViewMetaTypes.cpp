/*
 * Enters the chat view models' types in Qt's meta-type system, after those of the ChatV2 layer.
 * The names matter as much as the types: queued signal connections find their argument types by
 * the spelling used in the signal's declaration, so a changed spelling there needs the same change
 * here.
 */
#include "Forms/ChatV2/ChatViewMetaTypes.h"

#include "ChatV2/MemberRole.h"
#include "ChatV2/MessageInfoAtom.h"
#include "ChatV2/MetaTypes.h"
#include "Forms/ChatV2/Capabilities.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/ChatV2/DataClasses/File/ChatAttachmentItemModel.h"
#include "Forms/ChatV2/DataClasses/File/FileEnums.h"
#include "Forms/ChatV2/MessageItem.h"
#include "Forms/ChatV2/MessageStatus.h"
#include "Forms/ChatV2/SourceMessageModel.h"
#include "Forms/ChatV2/WebSnippet/WebSnippet.h"
#include "Forms/ChatV2/WebSnippet/WebSnippetData.h"

#include <QMetaType>

namespace ChatViewModels {

void registerMetaTypes()
{
    ChatV2::registerMetaTypes();
    qRegisterMetaType<Capabilities>("Capabilities");
    qRegisterMetaType<const ChatItem*>("const ChatItem *");
    qRegisterMetaType<ChatItem::SyncState>("ChatItem::SyncState");
    qRegisterMetaType<ChatMemberItem*>("ChatMemberItem *");
    qRegisterMetaType<ChatV2::MemberRole>("ChatV2::MemberRole");
    qRegisterMetaType<MessageStatus::Value>("MessageStatus::Value");
    qRegisterMetaType<FileState::Value>("FileState::Value");
    qRegisterMetaType<FileError::Value>("FileError::Value");
    qRegisterMetaType<MessageError::Value>("MessageError::Value");
    qRegisterMetaType<IAttachment::State>("IAttachment::State");
    qRegisterMetaType<MessageItem>("MessageItem");
    qRegisterMetaType<WebSnippet>("WebSnippet");
    qRegisterMetaType<WebSnippetData*>("WebSnippetData *");
    qRegisterMetaType<SourceMessageModel*>("SourceMessageModel *");
    qRegisterMetaType<ChatAttachmentItemModel*>("ChatAttachmentItemModel *");
    // MessageId and AttachmentId are registered as further names for qlonglong and QString, so
    // signal arguments declared with those names resolve to the built-in types.
    qRegisterMetaType<qlonglong>("ChatV2::MessageId");
    qRegisterMetaType<QString>("ChatV2::AttachmentId");
    // A delivery record reads as its user's display name where a text is asked for.
    static const bool converter = QMetaType::registerConverter<ChatV2::MessageInfoAtom, QString>(
        [](const ChatV2::MessageInfoAtom& atom) { return atom.user.displayName(); });
    // The variable exists so that its initialiser runs on the first call only; Qt refuses a second
    // converter for the same pair of types and prints a warning.
    Q_UNUSED(converter)
}

} // namespace ChatViewModels
