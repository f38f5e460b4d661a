#pragma once

// A message item as the user sees it: rich text (a small HTML subset for QML's rich text) or
// plain text. The text is escaped before any markup; text objects (links, mentions and the
// four styles) address it by UTF-8 byte offsets, and objects outside the text are dropped.
// Links get an address only for http, https, mailto and the internal "mrln" scheme; mention
// links carry the percent-encoded user and display names. Deleted messages read as a fixed
// sentence, service messages as their sentence (which needs the account context).

#include "ChatV2/Message.h"
#include "Forms/ChatV2/MessageItem.h"

#include <QObject>
#include <QString>

class ChatGlobalContext;

class MessageItemHelper : public QObject
{
    Q_OBJECT

public:
    enum ContentType { Plain = 0, Html = 1 };

    /// Without a context: must not be asked for a service message's sentence.
    MessageItemHelper();
    explicit MessageItemHelper(const ChatGlobalContext& context);

    QString content(const MessageItem& item, ContentType type) const;
    QString contentHtml(const MessageItem& item) const;
    QString contentPlainText(const MessageItem& item) const;
    QString serviceMessage(const ChatV2::Message& message) const;

    /// "&", ">", "<" as entities and line breaks as "<br>".
    static QString escapeHtml(const QString& text);
    /// The user as a mention link ("mrln://mention?userName=…&displayName=…").
    static QString decorateUser(const ChatV2::User& user);

private:
    const ChatGlobalContext* m_context = nullptr;
};
