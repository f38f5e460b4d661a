#pragma once

// A file on this computer that belongs to an outgoing message: uploaded (its thumbnail
// first, when it has one) to the session's upload address before the message is sent.

#include "ChatV2/MessageOut.h"
#include "Forms/ChatV2/DataClasses/File/IAttachment.h"

class ChatItem;
class UploadManager;

class LocalAttachment : public IAttachment
{
    Q_OBJECT

public:
    LocalAttachment(const ChatItem* chat, const ChatV2::AttachmentOut& description);

    QString name() const override { return m_description.name; }
    qint64 size() const override { return m_size; }
    QString id() const override { return m_id; }
    /// The local file until the upload succeeds, the server's upload id after.
    QString path() const override { return m_description.uploadId; }
    /// Every start uploads the local file (and thumbnail) again, also after a success: an
    /// upload the server no longer knows (a new session) is replaced by a new one.
    QString type() const override { return m_description.mimeType; }
    QSize resolution() const override { return m_description.size.value_or(QSize()); }
    bool isVoiceMessage() const override { return m_description.voiceMessage.value_or(false); }
    void start(const QString& path) override;
    void retry() override { start(QString()); }
    void stop() override;
    bool isNull() const override { return false; }

    /// The description, carrying the upload ids once uploaded.
    ChatV2::AttachmentOut attachment() const { return m_description; }

private Q_SLOTS:
    void onProgress(qulonglong received, qulonglong total);
    void onSuccess(const QString& uploadId);
    void onSuccessThumbnail(const QString& uploadId);

private:
    void uploadThumbnail();
    void uploadFile();
    UploadManager* newUpload();

    const ChatItem* m_chat;
    ChatV2::AttachmentOut m_description;
    /// The local file and thumbnail, kept when the upload ids replace them in the description.
    QString m_localPath;
    QString m_localThumbnail;
    QString m_id;
    qint64 m_size = 0;
};
