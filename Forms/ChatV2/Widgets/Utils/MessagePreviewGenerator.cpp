#include "Forms/ChatV2/Widgets/Utils/MessagePreviewGenerator.h"

#include "ChatV2/User.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/MessageItem.h"
#include "Forms/ChatV2/MessageItemHelper.h"
#include "Forms/ChatV2/ServiceMessageHelper.h"
#include "Utils/Gui/ThemeManager.h"

namespace {

QString decorate(const QString& text)
{
    return QStringLiteral("<span style='color: %2; text-decoration: none;'>%1</span>")
        .arg(text, ThemeManager::instance()->colorString(ColorName::TxtMain));
}

/// Names and texts from the server are data: they are escaped before they meet the markup.
QString DecorateUser(const ChatV2::User& user)
{
    return decorate(user.displayName().toHtmlEscaped());
}

QString DecorateSelf(const QString& text)
{
    return decorate(text.toHtmlEscaped());
}

/// The service sentence hands the pinned message's text in already escaped.
QString DecorateMessageLink(qint64 messageId, const QString& text)
{
    Q_UNUSED(messageId)
    return decorate(text);
}

} // namespace

MessagePreviewGenerator::MessagePreviewGenerator(const ChatGlobalContext& context)
    : m_context(context)
{
}

QString MessagePreviewGenerator::generate(const MessageItem& item) const
{
    if (item.isServiceMessage()) {
        return serviceMessage(item.toMessage());
    }
    return userMessage(item);
}

QString MessagePreviewGenerator::serviceMessage(const ChatV2::Message& message) const
{
    // An operation this client does not know comes back as the message's raw text: it is
    // shown as text, never as markup.
    if (message.serviceOperation.isValid()
        && message.serviceOperation.type() == ChatV2::ServiceOperation::Type::Unknown) {
        return ServiceMessageHelper::ToString(
            m_context.session(), message, &DecorateUser, &DecorateSelf, &DecorateMessageLink)
            .toHtmlEscaped();
    }
    return ServiceMessageHelper::ToString(
        m_context.session(), message, &DecorateUser, &DecorateSelf, &DecorateMessageLink);
}

QString MessagePreviewGenerator::userMessage(const MessageItem& item) const
{
    const QString escaped = MessageItemHelper().content(item, MessageItemHelper::Plain).toHtmlEscaped();
    if (item.isDeleted()) {
        return QStringLiteral("<i>") + escaped + QStringLiteral("</i>");
    }
    if (!escaped.isEmpty()) {
        return escaped;
    }
    return tr("(Message is empty)");
}
