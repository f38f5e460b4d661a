// The chat render target: received messages through what the feed and the composer make of
// them, beyond the reader of the records that the chat target covers.

#include "FuzzEntryPoints.h"

#include "ChatV2/Events/MessageEvents.h"
#include "ChatV2/FromJsonParser.h"
#include "ChatV2/Session.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/ChatV2/MessageItem.h"
#include "Forms/ChatV2/MessageItemHelper.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/TextObjects.h"

#include <QSqlDatabase>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz target chatrender: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

void check(bool condition, const std::string& what)
{
    if (!condition) {
        fail(what);
    }
}

/// An account's bridge of no server, with alice's session, one dialog and one group.
struct Reader
{
    Reader()
    {
        ChatViewModels::registerMetaTypes();
        bridge = std::make_unique<ChatManagerBridge>(nullptr, QSqlDatabase(), nullptr);
        ChatV2::Session session;
        session.setPeer(QStringLiteral("alice@example.test"));
        session.setRealName(QStringLiteral("Alice"));
        bridge->context().setSession(session);
        dialog = bridge->chatModel()->createItem(info(QStringLiteral("bob@example.test"), ChatV2::ChatType::Dialog));
        group = bridge->chatModel()->createItem(info(QStringLiteral("team@example.test"), ChatV2::ChatType::Group));
    }

    static ChatV2::ChatInfo info(const QString& name, ChatV2::ChatType type)
    {
        ChatV2::ChatInfo chat;
        chat.setChatName(name);
        chat.setChatType(type);
        return chat;
    }

    std::unique_ptr<ChatManagerBridge> bridge;
    ChatItem* dialog = nullptr;
    ChatItem* group = nullptr;
};

bool isAllowedAddress(const QString& address)
{
    const QString lower = address.toLower();
    return lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://"))
        || lower.startsWith(QLatin1String("mailto:")) || lower.startsWith(QLatin1String("mrln://"));
}

/// The rich form as the feed's rich-text engine reads it: no picture, no link of another
/// scheme; for an ordinary message, no more characters and lines than the feed's first part.
void checkRich(const MessageItem& item, const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            check(!format.isImageFormat(), "a picture in the rich form: " + html.left(2000).toStdString());
            if (format.isAnchor()) {
                check(isAllowedAddress(format.anchorHref()),
                    "a link of another scheme: " + format.anchorHref().left(200).toStdString());
            }
        }
    }
    if (item.isDeleted() || item.isServiceMessage()) {
        return;
    }
    // Each mention adds its "@"; the cut adds "…", a line break and "Show more".
    const QString shown = document.toPlainText();
    const int most = MessageItemHelper::ShownCharacters + item.objects().size() + 16;
    check(shown.size() <= most, "the rich form shows " + std::to_string(shown.size()) + " characters");
    const int lines = shown.count(QLatin1Char('\n'));
    check(lines <= MessageItemHelper::ShownLines + 1, "the rich form shows " + std::to_string(lines) + " lines");
}

/// The composer's document of an edit, read back: text objects inside their text.
void checkEdit(const MessageItem& item)
{
    QTextDocument document;
    MessageEditGenerator::Generate(&document, item);
    QString text;
    const QList<ChatV2::TextObject> objects = TextObjectGenerator::Generate(document, text);
    const qint64 size = text.toUtf8().size();
    for (const ChatV2::TextObject& object : objects) {
        check(
            object.offset >= 0 && object.length >= 0 && object.offset <= size && object.length <= size - object.offset,
            "an object outside its text: " + std::to_string(object.offset) + "+" + std::to_string(object.length)
                + " of " + std::to_string(size));
    }
}

} // namespace

namespace FuzzEntry {

void chatRender(const std::uint8_t* data, std::size_t size)
{
    static Reader reader;
    const ChatV2::FromJsonParser parser;
    const QJsonObject object
        = parser.parseObject(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    QList<ChatV2::Message> messages { parser.fromJson<ChatV2::Message>(object) };
    messages += parser.fromJson<ChatV2::MessagesEvent>(object).messages();
    const MessageItemHelper helper(reader.bridge->context());
    for (const ChatV2::Message& message : qAsConst(messages)) {
        for (ChatItem* chat : { reader.dialog, reader.group }) {
            const MessageItem item(*chat, message);
            const QString html = helper.content(item, MessageItemHelper::Html);
            const QString plain = helper.content(item, MessageItemHelper::Plain);
            checkRich(item, html);
            if (!item.isDeleted() && !item.isServiceMessage()) {
                check(plain == item.text().normalized(QString::NormalizationForm_C),
                    "the plain form is not the whole text");
            }
            // The quote and the preview read the plain form without the account.
            (void)MessageItemHelper().content(item, MessageItemHelper::Plain);
        }
        checkEdit(MessageItem(*reader.dialog, message));
    }
}

} // namespace FuzzEntry
