/*
 * Fetches one attachment of a chat message and, when a path was given, stores it there. params()
 * names the chat and the attachment for the request, and complete() then either leaves the data in
 * memory or saves them, turning a file error into a download error.
 */
#include "ChatV2/Downloads/MessageAttachmentDownloader.h"

#include "ChatV2/ChatType.h"

#include <QSaveFile>

namespace ChatV2 {

MessageAttachmentDownloader::MessageAttachmentDownloader(
    const XIMSSConnectionInfo& info, const ChatInfo& chat, const Attachment& attachment)
    : MessageAttachmentDownloader(info, chat, attachment, QString())
{
}

MessageAttachmentDownloader::MessageAttachmentDownloader(
    const XIMSSConnectionInfo& info, const ChatInfo& chat, const Attachment& attachment, const QString& path)
    : IHttpApi(info, nullptr)
    , m_chat(chat)
    , m_attachment(attachment)
    , m_path(path)
{
    // Both constructors end here, so the size stated by the attachment is set with or without a
    // path.
    setSize(attachment.size);
}

QJsonObject MessageAttachmentDownloader::params() const
{
    QJsonObject params { { QStringLiteral("chatName"), m_chat.chatName() } };
    // For a chat of another type the "chatType" key is left out altogether.
    if (m_chat.type() == ChatType::Group) {
        params.insert(QStringLiteral("chatType"), ChatTypeHelper::toString(ChatType::Group));
    }
    params.insert(QStringLiteral("fileName"), m_attachment.name);
    params.insert(QStringLiteral("fileID"), m_attachment.fileId);
    params.insert(QStringLiteral("type"), m_attachment.type);
    return params;
}

std::optional<IHttpApi::Error> MessageAttachmentDownloader::complete()
{
    if (m_path.isEmpty()) {
        return std::nullopt;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Error { ErrorType::Http, file.errorString(), 0 };
    }
    const QByteArray bytes = receivedData();
    // The order matters: commit() runs only after a full write, so 500 bytes written of 800 never
    // replace the destination.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        // Read before cancelWriting(), so the text belongs to the failure that led here.
        const QString text = file.errorString();
        file.cancelWriting();
        return Error { ErrorType::Http, text, 0 };
    }
    return std::nullopt;
}

} // namespace ChatV2
