#include "Forms/ChatV2/MessageItemHelper.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ServiceMessageHelper.h"
#include "Utils/Gui/ThemeManager.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>
#include <QUrl>

namespace {

QString themeColor(ColorName role)
{
    return ThemeManager::instance()->colorString(role);
}

QString percent(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString mentionAddress(const QString& userName, const QString& displayName)
{
    return QStringLiteral("mrln://mention?userName=%1&displayName=%2").arg(percent(userName), percent(displayName));
}

QString decorateSelf(const QString& text)
{
    return QStringLiteral("<span style=\"color: #F16822; font-weight: 500\">%1</span>").arg(text);
}

QString decorateMessageLink(qint64 id, const QString& text)
{
    return QStringLiteral(
        "<a href=\"mrln://message/%1\" style=\"font-weight: 500; color: %3; text-decoration: none;\">%2</a>")
        .arg(QString::number(id), text, themeColor(ColorName::Link));
}

/// The schemes a link may lead to; any other link shows as its text alone.
bool isFollowable(const QString& address)
{
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")
        || scheme == QLatin1String("mrln");
}

/// Decodes @p bytes from @p from to @p to, up to a zero byte.
QString decode(const QByteArray& bytes, int from, int to)
{
    const QByteArray part = bytes.mid(from, to - from);
    const int zero = part.indexOf('\0');
    return QString::fromUtf8(zero == -1 ? part : part.left(zero));
}

bool isBoundary(const QByteArray& bytes, qint64 position)
{
    return position == bytes.size() || (uchar(bytes.at(int(position))) & 0xC0) != 0x80;
}

struct Tags
{
    QString open;
    QString close;
};

Tags tagsOf(const ChatV2::TextObject& object, const QByteArray& bytes)
{
    switch (object.type) {
    case ChatV2::TextObject::link:
        if (!isFollowable(object.src)) {
            return {};
        }
        return { QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: none;\">")
                     .arg(object.src.toHtmlEscaped(), themeColor(ColorName::Link)),
            QStringLiteral("</a>") };
    case ChatV2::TextObject::mention: {
        const QString covered = decode(bytes, int(object.offset), int(object.offset + object.length));
        return { QStringLiteral("<a href=\"%1\" style=\"color: %2; background-color: %3; text-decoration: none\">@")
                     .arg(mentionAddress(object.src, covered).toHtmlEscaped(), themeColor(ColorName::Link),
                         themeColor(ColorName::Accent10)),
            QStringLiteral("</a>") };
    }
    case ChatV2::TextObject::bold:
        return { QStringLiteral("<span style=\"font-weight: 500\">"), QStringLiteral("</span>") };
    case ChatV2::TextObject::italic:
        return { QStringLiteral("<span style=\"font-style: italic\">"), QStringLiteral("</span>") };
    case ChatV2::TextObject::underline:
        return { QStringLiteral("<span style=\"text-decoration: underline\">"), QStringLiteral("</span>") };
    case ChatV2::TextObject::strike:
        return { QStringLiteral("<span style=\"text-decoration: line-through\">"), QStringLiteral("</span>") };
    default:
        return {};
    }
}

} // namespace

MessageItemHelper::MessageItemHelper() = default;

MessageItemHelper::MessageItemHelper(const ChatGlobalContext& context)
    : m_context(&context)
{
}

QString MessageItemHelper::escapeHtml(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return escaped;
}

QString MessageItemHelper::decorateUser(const ChatV2::User& user)
{
    const QString shown = user.displayName();
    return QStringLiteral("<a href=\"%1\" style=\"font-weight: 500; color: %2; text-decoration: none;\">%3</a>")
        .arg(
            mentionAddress(user.userName(), shown).toHtmlEscaped(), themeColor(ColorName::Link), shown.toHtmlEscaped());
}

QString MessageItemHelper::content(const MessageItem& item, ContentType type) const
{
    if (item.isDeleted()) {
        const QString sentence = QCoreApplication::translate("QObject", "This message was deleted");
        return type == Html ? QStringLiteral("<i>%1</i>").arg(sentence) : sentence;
    }
    if (item.isServiceMessage()) {
        return serviceMessage(item.toMessage());
    }
    return type == Html ? contentHtml(item) : contentPlainText(item);
}

QString MessageItemHelper::contentPlainText(const MessageItem& item) const
{
    return item.text().normalized(QString::NormalizationForm_C);
}

QString MessageItemHelper::contentHtml(const MessageItem& item) const
{
    const QByteArray bytes = item.text().toUtf8();
    QMap<qint64, QStringList> marks;
    for (const ChatV2::TextObject& object : item.objects()) {
        const qint64 end = object.offset + object.length;
        if (object.offset < 0 || object.length < 0 || end > bytes.size() || !isBoundary(bytes, object.offset)
            || !isBoundary(bytes, end)) {
            continue;
        }
        const Tags tags = tagsOf(object, bytes);
        if (tags.open.isEmpty() && tags.close.isEmpty()) {
            continue;
        }
        marks[object.offset] << tags.open;
        marks[end] << tags.close;
    }
    QString result;
    int previous = 0;
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        result += escapeHtml(decode(bytes, previous, int(it.key())));
        result += it.value().join(QString());
        previous = int(it.key());
    }
    result += escapeHtml(decode(bytes, previous, bytes.size()));
    return result.normalized(QString::NormalizationForm_C);
}

QString MessageItemHelper::serviceMessage(const ChatV2::Message& message) const
{
    const ChatV2::Session session = m_context ? m_context->session() : ChatV2::Session();
    return ServiceMessageHelper::ToString(
        session, message, &MessageItemHelper::decorateUser, decorateSelf, decorateMessageLink);
}
