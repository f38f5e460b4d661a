#include "Forms/ChatV2/Widgets/Utils/MessagePreviewGenerator.h"

#include "ChatV2/User.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/MessageItem.h"
#include "Forms/ChatV2/MessageItemHelper.h"
#include "Forms/ChatV2/ServiceMessageHelper.h"
#include "Utils/Gui/ThemeManager.h"

MessagePreviewGenerator::MessagePreviewGenerator(const ChatGlobalContext& context)
    : m_context(context)
{
}

TextRuns MessagePreviewGenerator::generate(const MessageItem& item) const
{
    if (item.isServiceMessage()) {
        return serviceMessage(item.toMessage());
    }
    return userMessage(item);
}

TextRuns MessagePreviewGenerator::serviceMessage(const ChatV2::Message& message) const
{
    // The sentence's pieces are plain text, each known for what it is: the names, "You" and the
    // message reference are set off in the main text colour, the rest (words, subjects, the raw
    // text of an operation this client does not know) takes the row's.
    const ServiceMessage::Pieces pieces
        = ServiceMessageHelper::ToPieces(m_context.session(), message, ServiceMessageHelper::PlainDecorators());
    const QColor name = ThemeManager::instance()->color(ColorName::TxtMain);
    TextRuns runs;
    for (const ServiceMessage::Piece& piece : pieces) {
        if (piece.text.isEmpty())
            continue;
        using ServiceMessage::Origin;
        const bool setOff
            = piece.origin == Origin::User || piece.origin == Origin::Self || piece.origin == Origin::MessageLink;
        const QColor colour = setOff ? name : QColor();
        if (!runs.isEmpty() && runs.last().colour == colour)
            runs.last().text += piece.text;
        else
            runs.append({ piece.text, colour, false });
    }
    return runs;
}

TextRuns MessagePreviewGenerator::userMessage(const MessageItem& item) const
{
    // One line of the row shows a few dozen characters: a text of megabytes is not handed to it.
    QString content = MessageItemHelper().content(item, MessageItemHelper::Plain);
    if (content.size() > PreviewCharacters) {
        content.truncate(PreviewCharacters - (content.at(PreviewCharacters - 1).isHighSurrogate() ? 1 : 0));
    }
    if (item.isDeleted()) {
        return { { content, {}, true } };
    }
    if (!content.isEmpty()) {
        return { { content, {}, false } };
    }
    return { { tr("(Message is empty)"), {}, false } };
}
