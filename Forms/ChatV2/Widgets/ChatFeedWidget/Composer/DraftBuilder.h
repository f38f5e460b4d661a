#pragma once

// Builds a chat's draft from the composer's state: the chat, the message answered (only a
// message of the service counts) and a private copy of the text field's document.

#include "ChatV2/Draft.h"
#include "ChatV2/Message.h"

#include <QString>

#include <memory>

class QTextDocument;

class DraftBuilder
{
public:
    DraftBuilder();
    ~DraftBuilder();
    DraftBuilder(const DraftBuilder&) = delete;
    DraftBuilder& operator=(const DraftBuilder&) = delete;

    DraftBuilder& setChatName(const QString& name);
    DraftBuilder& setReply(const ChatV2::Message& message);
    /// Keeps a copy of @p document; the caller's document is not kept.
    DraftBuilder& setText(const QTextDocument* document);
    ChatV2::Draft build() const;

    QString chatName() const { return m_chatName; }

private:
    QString m_chatName;
    ChatV2::Message m_reply;
    std::unique_ptr<QTextDocument> m_document;
};
