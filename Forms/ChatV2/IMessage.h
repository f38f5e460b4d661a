/*
 * Gives the feed one read interface over messages of different origin. Implementers supply the
 * content through pure virtual getters, while the send error is kept here in the base and works
 * alike for all of them.
 */
#pragma once

// The message behind a MessageItem: a received one, an outgoing one not yet on the server, or
// none. Holds the send error of the message.

#include "ChatV2/ServiceOperation.h"
#include "ChatV2/TextObject.h"
#include "ChatV2/User.h"
#include "Forms/ChatV2/DataClasses/File/FileEnums.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct WebSnippet;
class WebSnippetData;

class IMessage
{
public:
    virtual ~IMessage() = default;

    virtual QString chatName() const = 0;
    virtual ChatV2::User author() const = 0;
    virtual qint64 id() const = 0;
    virtual QDateTime date() const = 0;
    virtual QString text() const = 0;
    virtual qint64 replyId() const = 0;
    virtual ChatV2::User forwardAuthor() const = 0;
    virtual QString originalChatName() const = 0;
    virtual qint64 originalMessageID() const = 0;
    virtual QDateTime editDate() const = 0;
    virtual QList<ChatV2::TextObject> objects() const = 0;
    virtual ChatV2::ServiceOperation serviceOperation() const = 0;
    virtual bool isDeleted() const = 0;
    virtual bool isEdited() const = 0;
    virtual bool isPinned() const = 0;
    virtual bool isForward() const = 0;
    virtual bool isServiceMessage() const = 0;
    virtual bool hasReply() const = 0;
    // Const although it sets something, so it can be called through a pointer to const; an
    // implementer has to keep the snippet in mutable or separately held state.
    virtual void setWebSnippet(const WebSnippet& snippet) const = 0;
    virtual WebSnippetData* webSnippet() const = 0;

    MessageError::Value error() const { return m_error; }
    void setError(MessageError::Value error) { m_error = error; }

private:
    // Starts as NoError, so a message reports no failure until setError is called.
    MessageError::Value m_error = MessageError::Value::NoError;
};
