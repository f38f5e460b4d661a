#pragma once

// A file already in the account's file storage, sent by reference: nothing is transferred.

#include "ChatV2/MessageOut.h"
#include "Forms/ChatV2/DataClasses/File/IAttachment.h"

class ChatItem;

class StorageAttachment : public IAttachment
{
    Q_OBJECT

public:
    /// Looks the source up in the account's file storage: found as a file, Upload; else Fail.
    StorageAttachment(const ChatItem* chat, const ChatV2::AttachmentOut& description);

    QString name() const override { return m_description.name; }
    qint64 size() const override { return m_size; }
    QString id() const override { return m_id; }
    QString path() const override { return m_description.source; }
    QString type() const override { return m_description.mimeType; }
    QSize resolution() const override { return m_description.size.value_or(QSize()); }
    bool isVoiceMessage() const override { return m_description.voiceMessage.value_or(false); }
    /// Success at once, whatever the state.
    void start(const QString& path) override;
    bool isNull() const override { return false; }

    ChatV2::AttachmentOut attachment() const { return m_description; }

private:
    const ChatItem* m_chat;
    ChatV2::AttachmentOut m_description;
    QString m_id;
    qint64 m_size = 0;
};
