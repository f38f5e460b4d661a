#pragma once

#include "ChatV2/Message.h"
#include "Forms/UtilityClasses/TextRun.h"

#include <QObject>
#include <QString>

class ChatGlobalContext;
class MessageItem;

/// The preview line of a chat's newest message as plain text runs: the user's text, the deleted
/// note in italics, or a service sentence with the names in the main text colour. Runs without a
/// colour take the row's.
class MessagePreviewGenerator : public QObject
{
    Q_OBJECT

public:
    /// The most characters of a user's text that the preview holds (never half a character).
    static constexpr int PreviewCharacters = 300;

    explicit MessagePreviewGenerator(const ChatGlobalContext& context);

    TextRuns generate(const MessageItem& item) const;
    TextRuns serviceMessage(const ChatV2::Message& message) const;
    TextRuns userMessage(const MessageItem& item) const;

private:
    const ChatGlobalContext& m_context;
};
