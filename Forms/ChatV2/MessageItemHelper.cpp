/*
 * Turns a message into the text or HTML that is shown. content() picks the form: a fixed sentence
 * for a deleted message, ServiceMessageHelper for a service message, otherwise plain text or
 * contentHtml. The HTML path cuts a long text, checks each text object against the UTF-8 bytes of
 * what is left, and weaves opening and closing tags between escaped runs of text. Object offsets
 * count bytes, so Unicode normalisation has to wait until the tags are placed.
 */
#include "Forms/ChatV2/MessageItemHelper.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ServiceMessageHelper.h"
#include "Utils/Gui/ThemeManager.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>
#include <QUrl>

namespace {

const QString WholeTextPrefix = QStringLiteral("mrln://text/");

QString themeColor(ColorName role)
{
    return ThemeManager::instance()->colorString(role);
}

QString percent(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Percent-encoding keeps "&" and "=" in a name from splitting the query: "a&b" becomes "a%26b".
// Both values go into one arg() call, because a second call could take a "%26" from the first
// value for a placeholder.
QString mentionAddress(const QString& userName, const QString& displayName)
{
    return QStringLiteral("mrln://mention?userName=%1&displayName=%2").arg(percent(userName), percent(displayName));
}

QString decorateSelf(const QString& text)
{
    return QStringLiteral("<span style=\"color: #F16822; font-weight: 500\">%1</span>").arg(text);
}

// The colour is the third argument although its placeholder comes before that of the text.
QString decorateMessageLink(qint64 id, const QString& text)
{
    return QStringLiteral(
        "<a href=\"mrln://message/%1\" style=\"font-weight: 500; color: %3; text-decoration: none;\">%2</a>")
        .arg(QString::number(id), text, themeColor(ColorName::Link));
}

/// The schemes a link may lead to; any other link shows as its text alone.
bool isFollowable(const QString& address)
{
    const QStringView text(address);
    const auto starts = [text](QLatin1String scheme) { return text.startsWith(scheme, Qt::CaseInsensitive); };
    return starts(QLatin1String("http://")) || starts(QLatin1String("https://")) || starts(QLatin1String("mailto:"))
        || starts(QLatin1String("mrln://"));
}

/// Decodes @p bytes from @p from to @p to, up to a zero byte.
QString decode(const QByteArray& bytes, int from, int to)
{
    // The positions are byte offsets. What follows a zero byte is dropped from this run only; the
    // next run is decoded as usual.
    const QByteArray part = bytes.mid(from, to - from);
    const int zero = part.indexOf('\0');
    return QString::fromUtf8(zero == -1 ? part : part.left(zero));
}

/// True when @p object lies inside a text of @p size bytes (0 <= offset <= size and
/// 0 <= length <= size - offset, so that offset + length cannot overflow).
bool coversText(const ChatV2::TextObject& object, qint64 size)
{
    return object.offset >= 0 && object.length >= 0 && object.offset <= size && object.length <= size - object.offset;
}

// False inside a multi-byte UTF-8 character, whose later bytes have the form 10xxxxxx. For "é" (C3
// A9) positions 0 and 2 are boundaries and 1 is not. The position must lie within 0 to size, so
// callers run coversText first; the end itself is accepted before at() could read past it.
bool isBoundary(const QByteArray& bytes, qint64 position)
{
    return position == bytes.size() || (uchar(bytes.at(int(position))) & 0xC0) != 0x80;
}

struct Tags
{
    QString open;
    QString close;
};

// Gives the markup to put before and after the covered text, which itself stays in the body. An
// empty pair means no markup, and contentHtml then skips the object. The object must have passed
// coversText, since the mention case decodes its range.
Tags tagsOf(const ChatV2::TextObject& object, const QByteArray& bytes)
{
    switch (object.type) {
    case ChatV2::TextObject::link:
        if (!isFollowable(object.src)) {
            return {};
        }
        return { QLatin1String("<a href=\"") + object.src.toHtmlEscaped() + QLatin1String("\" style=\"color: ")
                + themeColor(ColorName::Link) + QLatin1String("; text-decoration: none;\">"),
            QStringLiteral("</a>") };
    case ChatV2::TextObject::mention: {
        const QString covered = decode(bytes, int(object.offset), int(object.offset + object.length));
        // The "@" belongs to the opening tag, so a covered "Ann" is shown as "@Ann". The address
        // is escaped as well because its "&" stands inside an attribute.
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

// Quotes are left alone, so the result suits text between tags; attribute values in this code go
// through toHtmlEscaped instead.
QString MessageItemHelper::escapeHtml(const QString& text)
{
    // One pass, copying the runs between special characters whole; the same result as
    // replacing "&", ">", "<" and line breaks in turn.
    QString escaped;
    int run = 0;
    const int size = text.size();
    const QChar* data = text.constData();
    for (int i = 0; i < size; ++i) {
        const ushort c = data[i].unicode();
        if (c != '&' && c != '<' && c != '>' && c != '\n') {
            continue;
        }
        // A null string means no special character has been met yet; if that holds to the end, the
        // input is returned without building a copy.
        if (escaped.isNull()) {
            escaped.reserve(size + 16);
        }
        escaped.append(data + run, i - run);
        escaped += c == '&' ? QLatin1String("&amp;")
            : c == '<'      ? QLatin1String("&lt;")
            : c == '>'      ? QLatin1String("&gt;")
                            : QLatin1String("<br>");
        // The next run starts behind the replaced character. For "a<b" the loop appends "a" and
        // the entity, sets run to 2, and the tail after the loop adds "b".
        run = i + 1;
    }
    if (escaped.isNull()) {
        return text;
    }
    escaped.append(data + run, size - run);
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
    // Tested before the service case, so a deleted service message also shows only this sentence.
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

// Counts UTF-16 units, not bytes. The text ends before the line break that completes ShownLines:
// if that were 3, "a\nb\nc\nd" would give 5, which is "a\nb\nc".
int MessageItemHelper::shownLength(const QString& text)
{
    const int size = text.size();
    int limit = qMin(size, ShownCharacters);
    int lines = 0;
    const QChar* data = text.constData();
    for (int i = 0; i < limit; ++i) {
        const ushort c = data[i].unicode();
        if ((c == '\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) && ++lines == ShownLines) {
            limit = i;
            break;
        }
    }
    // Never between the two halves of a character.
    if (limit < size && limit > 0 && data[limit - 1].isHighSurrogate() && data[limit].isLowSurrogate()) {
        --limit;
    }
    return limit;
}

// MessageItem uses this to collect links, passing the whole body, so a link beyond the part that
// contentHtml shows still counts. coversText must come first, as isBoundary indexes the bytes.
bool MessageItemHelper::showsSpan(const ChatV2::TextObject& object, const QByteArray& body)
{
    return object.length > 0 && coversText(object, body.size()) && isBoundary(body, object.offset)
        && isBoundary(body, object.offset + object.length);
}

QString MessageItemHelper::wholeTextAddress(qint64 id)
{
    return WholeTextPrefix + QString::number(id);
}

QString MessageItemHelper::contentHtml(const MessageItem& item) const
{
    // A long text shows its first part, then a link to the whole text: the feed lays out and
    // draws every character it is given, so a text of megabytes or of thousands of lines
    // would hold the window and its memory.
    const QString whole = item.text();
    const int shown = shownLength(whole);
    const bool cut = shown < whole.size();
    const QString text = cut ? whole.left(shown) : whole;
    const QString more = cut
        ? QStringLiteral("\u2026<br><a href=\"%1\" style=\"color: %2; text-decoration: none;\">%3</a>")
              .arg(wholeTextAddress(item.id()), themeColor(ColorName::Link),
                  QCoreApplication::translate("MessageItemHelper", "Show more"))
        : QString();
    const QList<ChatV2::TextObject> objects = item.objects();
    if (objects.isEmpty()) {
        return escapeHtml(text.normalized(QString::NormalizationForm_C)) + more;
    }
    // Objects count UTF-8 bytes: in "é b" the "b" is at byte 3 but at character 2.
    const QByteArray bytes = text.toUtf8();
    const qint64 size = bytes.size();
    // Tags by byte position. The map iterates in ascending order, so the text can be written front
    // to back; tags at one position keep the order in which they were added.
    QMap<qint64, QStringList> marks;
    for (ChatV2::TextObject object : objects) {
        // Offsets and lengths come from the sender: checked so that no sum can overflow. In a
        // first part, a span that runs past it ends with it.
        if (cut && object.offset >= 0 && object.offset <= size && object.length > size - object.offset) {
            // With 10 bytes shown, a span at offset 8 of length 5 is shortened to 2. One that
            // starts beyond the shown bytes is left as it is and fails coversText.
            object.length = size - object.offset;
        }
        if (!coversText(object, size)) {
            continue;
        }
        const qint64 end = object.offset + object.length;
        if (!isBoundary(bytes, object.offset) || !isBoundary(bytes, end)) {
            continue;
        }
        const Tags tags = tagsOf(object, bytes);
        if (tags.open.isEmpty() && tags.close.isEmpty()) {
            continue;
        }
        // Both tags are stored only after all the checks, so a rejected object never leaves one
        // without the other. For "Hi Bob" with bold at 3 and length 3, the opening tag goes to 3
        // and the closing tag to 6, and the loop writes "Hi ", the opening tag, "Bob", the closing
        // tag.
        marks[object.offset] << tags.open;
        marks[end] << tags.close;
    }
    QString result;
    result.reserve(text.size() * 2);
    int previous = 0;
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        result += escapeHtml(decode(bytes, previous, int(it.key())));
        for (const QString& mark : it.value()) {
            result += mark;
        }
        previous = int(it.key());
    }
    // Writes what follows the last tag, or the whole text when every object was skipped.
    result += escapeHtml(decode(bytes, previous, bytes.size()));
    // Normalising earlier would shift the offsets: "e" with a combining acute accent takes 3
    // bytes, the composed "é" only 2.
    return result.normalized(QString::NormalizationForm_C) + more;
}

QString MessageItemHelper::serviceMessage(const ChatV2::Message& message) const
{
    // A helper made without a context works with a default session. The three functions passed on
    // do the markup for other users, the own user and message links.
    const ChatV2::Session session = m_context ? m_context->session() : ChatV2::Session();
    return ServiceMessageHelper::ToString(
        session, message, &MessageItemHelper::decorateUser, decorateSelf, decorateMessageLink);
}
