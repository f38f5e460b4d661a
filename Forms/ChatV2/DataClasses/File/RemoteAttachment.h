#pragma once

// A file of a message of the chat service, downloaded from the chat helper page into a local
// path on request. Reports through stateChanged, progressChanged and the stored error only.

#include "ChatV2/Attachment.h"
#include "Forms/ChatV2/DataClasses/File/IAttachment.h"

class ChatItem;

class RemoteAttachment : public IAttachment
{
    Q_OBJECT

public:
    RemoteAttachment(const ChatItem* chat, const ChatV2::Attachment& attachment);

    QString name() const override { return m_attachment.name; }
    qint64 size() const override { return m_attachment.size; }
    QString id() const override { return m_attachment.fileId; }
    QString path() const override { return m_transferPath; }
    QString type() const override { return m_attachment.type; }
    QSize resolution() const override { return m_attachment.dimensions.value_or(QSize()); }
    bool isVoiceMessage() const override { return m_attachment.audioMessage.value_or(false); }
    /// Downloads into @p path; an empty path names this attachment's own place in the private
    /// download folder (DownloadTarget).
    void start(const QString& path) override;
    void retry() override { start(m_transferPath); }
    void stop() override;
    bool isNull() const override { return false; }

    ChatV2::Attachment attachment() const { return m_attachment; }

private Q_SLOTS:
    void onProgress(qulonglong received, qulonglong total);
    void onSuccess();
    void onFail(int code, const QString& error);

private:
    const ChatItem* m_chat;
    ChatV2::Attachment m_attachment;
};
