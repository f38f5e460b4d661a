#include "Forms/ChatV2/Widgets/Utils/MessagePreviewGenerator.h"

#include "ChatV2/User.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/MessageItem.h"
#include "Forms/ChatV2/MessageItemHelper.h"
#include "Forms/ChatV2/ServiceMessageHelper.h"
#include "Utils/Gui/ThemeManager.h"

namespace {

/// Where a name begins and ends in the sentence the service message helper writes.
const QChar NameStart(0xE000);
const QChar NameEnd(0xE001);

/// A name set off for the sentence: escaped as the helper escapes the sentence's other texts,
/// without the characters that set names off.
QString setOff(QString text)
{
    text.remove(NameStart);
    text.remove(NameEnd);
    return NameStart + text.toHtmlEscaped() + NameEnd;
}

/// The text toHtmlEscaped() was given.
QString unescaped(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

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
    // An operation this client does not know comes back as the message's raw text: it is
    // shown as text.
    if (message.serviceOperation.isValid()
        && message.serviceOperation.type() == ChatV2::ServiceOperation::Type::Unknown) {
        return { { ServiceMessageHelper::ToString(m_context.session(), message), {}, false } };
    }
    // The helper writes the sentence escaped, the names as the decorators give them: here set off
    // by two private characters, then the sentence is cut into runs and each run read back as
    // the plain text it was.
    const QString sentence = ServiceMessageHelper::ToString(
        m_context.session(), message, [](const ChatV2::User& user) { return setOff(user.displayName()); },
        [](const QString& self) { return setOff(self); },
        [](qint64, const QString& shown) { return setOff(unescaped(shown)); });
    const QColor name = ThemeManager::instance()->color(ColorName::TxtMain);
    TextRuns runs;
    bool inName = false;
    int from = 0;
    for (int i = 0; i <= sentence.size(); ++i) {
        const bool end = i == sentence.size();
        if (!end && sentence.at(i) != NameStart && sentence.at(i) != NameEnd)
            continue;
        if (i > from)
            runs.append({ unescaped(sentence.mid(from, i - from)), inName ? name : QColor(), false });
        if (!end)
            inName = sentence.at(i) == NameStart;
        from = i + 1;
    }
    return runs;
}

TextRuns MessagePreviewGenerator::userMessage(const MessageItem& item) const
{
    const QString content = MessageItemHelper().content(item, MessageItemHelper::Plain);
    if (item.isDeleted()) {
        return { { content, {}, true } };
    }
    if (!content.isEmpty()) {
        return { { content, {}, false } };
    }
    return { { tr("(Message is empty)"), {}, false } };
}
