#pragma once

// A message attachment from the chat helper page ("getMsgAttachment"), in memory or into a
// file. A file is written whole beside its destination and renamed when complete: a file
// that cannot be opened or written fails the download, and a failed download leaves no file.

#include "Agent/Connection/IHttpApi.h"
#include "ChatV2/Attachment.h"
#include "ChatV2/ChatInfo.h"

namespace ChatV2 {

class MessageAttachmentDownloader : public IHttpApi
{
    Q_OBJECT

public:
    MessageAttachmentDownloader(const XIMSSConnectionInfo& info, const ChatInfo& chat, const Attachment& attachment);
    MessageAttachmentDownloader(
        const XIMSSConnectionInfo& info, const ChatInfo& chat, const Attachment& attachment, const QString& path);

    Attachment attachment() const { return m_attachment; }
    QByteArray data() const { return receivedData(); }

protected:
    QString operation() const override { return QStringLiteral("getMsgAttachment"); }
    QJsonObject params() const override;
    std::optional<Error> complete() override;

private:
    ChatInfo m_chat;
    Attachment m_attachment;
    QString m_path;
};

} // namespace ChatV2
