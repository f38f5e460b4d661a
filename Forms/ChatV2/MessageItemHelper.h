#pragma once

// A message item as the user sees it: rich text (a small HTML subset for QML's rich text) or
// plain text. The text is escaped before any markup; text objects (links, mentions and the
// four styles) address it by UTF-8 byte offsets, and objects outside the text are dropped.
// Links get an address only for http, https, mailto and the internal "mrln" scheme; mention
// links carry the percent-encoded user and display names. Deleted messages read as a fixed
// sentence, service messages as their sentence (which needs the account context). The rich
// form of a long text is its first part (bounded in characters and lines) and a link to the
// whole; the plain form is always the whole text.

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

    /// The most characters and line breaks of a message's text that the rich form shows; a
    /// longer text shows its first part, "…" and a "Show more" link to wholeTextAddress().
    static constexpr int ShownCharacters = 4000;
    static constexpr int ShownLines = 40;

    QString content(const MessageItem& item, ContentType type) const;
    QString contentHtml(const MessageItem& item) const;
    QString contentPlainText(const MessageItem& item) const;
    QString serviceMessage(const ChatV2::Message& message) const;

    /// The units of @p text that the rich form shows: at most ShownCharacters, and only what
    /// comes before the ShownLines-th line break ("\n", U+2028, U+2029); never half a character.
    static int shownLength(const QString& text);
    /// "mrln://text/<id>": the link that asks for the whole text of message @p id.
    static QString wholeTextAddress(qint64 id);

    /// Whether the rich form shows @p object over the UTF-8 text @p body: it covers at least one
    /// byte inside it, starting and ending between characters (offsets from the sender are
    /// checked without overflow). A link that it does not show is never followed or previewed.
    static bool showsSpan(const ChatV2::TextObject& object, const QByteArray& body);

    /// "&", ">", "<" as entities and line breaks as "<br>".
    static QString escapeHtml(const QString& text);
    /// The user as a mention link ("mrln://mention?userName=…&displayName=…").
    static QString decorateUser(const ChatV2::User& user);

private:
    const ChatGlobalContext* m_context = nullptr;
};
