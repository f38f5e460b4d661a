#pragma once

#include "ChatV2/Message.h"

#include <QObject>
#include <QString>

class ChatGlobalContext;
class MessageItem;

/// The rich-text preview line of a chat's newest message: the user's text escaped, the
/// deleted note in italics, or a service sentence with the names in the main text colour.
class MessagePreviewGenerator : public QObject
{
    Q_OBJECT

public:
    explicit MessagePreviewGenerator(const ChatGlobalContext& context);

    QString generate(const MessageItem& item) const;
    QString serviceMessage(const ChatV2::Message& message) const;
    QString userMessage(const MessageItem& item) const;

private:
    const ChatGlobalContext& m_context;
};
