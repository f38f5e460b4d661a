#pragma once

#include <QMetaType>

#include <optional>

namespace ChatV2 {

/// The limits of a chat session in the server's units; a field is empty when the server did
/// not send it.
struct SessionSettings
{
    std::optional<quint64> maxAttachmentSize;
    std::optional<quint64> maxChatPhotoSize;
    std::optional<quint64> maxGroupDescrSize;
    std::optional<quint64> maxGroupSubjectSize;
    std::optional<quint64> maxInvitesNumber;
    std::optional<quint64> maxMsgFilesNumber;
    std::optional<quint64> maxMsgObjectNumber;
    std::optional<quint64> maxMsgTextSize;
    std::optional<quint64> maxSessEventSize;
    std::optional<quint64> maxUserChatsNumber;
    /// Unsigned on the wire like the others; the stored form keeps it signed.
    std::optional<quint64> msgEditPeriod;

    bool operator==(const SessionSettings& other) const
    {
        return maxAttachmentSize == other.maxAttachmentSize && maxChatPhotoSize == other.maxChatPhotoSize
            && maxGroupDescrSize == other.maxGroupDescrSize && maxGroupSubjectSize == other.maxGroupSubjectSize
            && maxInvitesNumber == other.maxInvitesNumber && maxMsgFilesNumber == other.maxMsgFilesNumber
            && maxMsgObjectNumber == other.maxMsgObjectNumber && maxMsgTextSize == other.maxMsgTextSize
            && maxSessEventSize == other.maxSessEventSize && maxUserChatsNumber == other.maxUserChatsNumber
            && msgEditPeriod == other.msgEditPeriod;
    }
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::SessionSettings)
