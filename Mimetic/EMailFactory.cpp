#include "Mimetic/EMailFactory.h"

#include "Mail/MIME.h"
#include "Types/Mail/Address.h"
#include "Utils/RFC2047.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextCodec>

namespace {

using Kestrune::Mail::MIME;

// Nesting deeper than this is read as an opaque attachment.
constexpr int MaximumDepth = 8;

struct Entity
{
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& header : headers) {
            if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
                return header.second;
            }
        }
        return {};
    }
};

Entity split(const QByteArray& raw)
{
    Entity entity;
    int end = raw.indexOf("\r\n\r\n");
    int bodyStart = end + 4;
    const int lf = raw.indexOf("\n\n");
    if (lf >= 0 && (end < 0 || lf < end)) {
        end = lf;
        bodyStart = lf + 2;
    }
    if (raw.startsWith("\r\n") || raw.startsWith("\n")) {
        end = 0;
        bodyStart = raw.startsWith("\r\n") ? 2 : 1;
    }
    const QByteArray head = end < 0 ? raw : raw.left(end);
    entity.body = end < 0 ? QByteArray() : raw.mid(bodyStart);
    for (QByteArray line : head.split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if ((line.startsWith(' ') || line.startsWith('\t')) && !entity.headers.isEmpty()) {
            entity.headers.last().second += ' ' + line.trimmed();
            continue;
        }
        const int colon = line.indexOf(':');
        if (colon > 0) {
            entity.headers.append(qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
        }
    }
    return entity;
}

QString decoded(const QByteArray& value)
{
    return RFC2047().decode(QString::fromUtf8(value));
}

/// The value of a header without its parameters, lower case.
QString mainValue(const QByteArray& value)
{
    const int end = value.indexOf(';');
    return QString::fromLatin1(end < 0 ? value : value.left(end)).trimmed().toLower();
}

/// A parameter of a structured header (quotes removed; RFC 2231 "name*=charset''value" read).
QString parameter(const QByteArray& value, const QString& name)
{
    const QString text = QString::fromUtf8(value);
    const QRegularExpression plain(
        QStringLiteral(";\\s*%1\\s*=\\s*(\"([^\"]*)\"|[^;\\s]+)").arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = plain.match(text);
    if (match.hasMatch()) {
        return decoded((match.captured(2).isNull() ? match.captured(1) : match.captured(2)).toUtf8());
    }
    const QRegularExpression extended(
        QStringLiteral(";\\s*%1\\*\\s*=\\s*([^']*)'[^']*'([^;\\s]+)").arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    const auto ext = extended.match(text);
    if (ext.hasMatch()) {
        return QString::fromUtf8(QByteArray::fromPercentEncoding(ext.captured(2).toLatin1()));
    }
    return {};
}

QByteArray undoTransferEncoding(const Entity& entity)
{
    const QString encoding = mainValue(entity.header("Content-Transfer-Encoding"));
    if (encoding == QLatin1String("base64")) {
        return QByteArray::fromBase64(entity.body);
    }
    if (encoding == QLatin1String("quoted-printable")) {
        return RFC2047().fromQuotePrintable(entity.body);
    }
    return entity.body;
}

MIME readPart(const QByteArray& raw, const QString& partId, int depth)
{
    const Entity entity = split(raw);
    const QByteArray contentType = entity.header("Content-Type");
    QString type = mainValue(contentType);
    if (type.isEmpty() || !type.contains(QLatin1Char('/'))) {
        type = QStringLiteral("text/plain");
    }
    const QString major = type.section(QLatin1Char('/'), 0, 0);
    const QString minor = type.section(QLatin1Char('/'), 1);
    const QString charset = parameter(contentType, QStringLiteral("charset"));

    const QString boundary = parameter(contentType, QStringLiteral("boundary"));
    if (major == QLatin1String("multipart") && !boundary.isEmpty() && depth < MaximumDepth) {
        MIME container = MIME::asData(MimeType::Multipart, MIME::subtypeFromString(minor), {}, QString(), 0, QString(),
            QString(), partId, QString(), QString(), QString());
        const QByteArray delimiter = "--" + boundary.toUtf8();
        QList<QByteArray> pieces;
        QByteArray current;
        bool inside = false;
        for (const QByteArray& line : entity.body.split('\n')) {
            const QByteArray bare = line.endsWith('\r') ? line.left(line.size() - 1) : line;
            if (bare.startsWith(delimiter)) {
                if (inside) {
                    pieces << current;
                }
                current.clear();
                inside = !bare.mid(delimiter.size()).startsWith("--");
                if (!inside) {
                    break;
                }
                continue;
            }
            if (inside) {
                current += line + '\n';
            }
        }
        if (inside) {
            pieces << current;
        }
        int index = 0;
        for (QByteArray piece : qAsConst(pieces)) {
            // The line break before a delimiter belongs to the delimiter.
            if (piece.endsWith("\r\n")) {
                piece.chop(2);
            } else if (piece.endsWith('\n')) {
                piece.chop(1);
            }
            ++index;
            const QString childId
                = partId.isEmpty() ? QString::number(index) : partId + QLatin1Char('.') + QString::number(index);
            container.appendChild(readPart(piece, childId, depth + 1));
        }
        return container;
    }

    const QByteArray disposition = entity.header("Content-Disposition");
    QString fileName = parameter(disposition, QStringLiteral("filename"));
    if (fileName.isEmpty()) {
        fileName = parameter(contentType, QStringLiteral("name"));
    }
    // Kept with its angle brackets, as the server reports it.
    const QString contentId = QString::fromUtf8(entity.header("Content-ID")).trimmed();
    QByteArray bytes = undoTransferEncoding(entity);
    if (major == QLatin1String("message") && minor == QLatin1String("rfc822") && depth < MaximumDepth) {
        // A forwarded message: its own tree below the message part, as the server reports it.
        MIME message = MIME::asData(MimeType::Message, MimeSubtype::Rfc822, {}, QString(), bytes.size(),
            mainValue(disposition), fileName, partId, contentId, QString(), QString());
        message.appendChild(
            readPart(bytes, partId.isEmpty() ? QStringLiteral("1") : partId + QStringLiteral(".1"), depth + 1));
        return message;
    }
    QString textCharset = charset;
    if (major == QLatin1String("text")) {
        // Text parts are kept as UTF-8, as the server hands them out.
        QTextCodec* codec = charset.isEmpty() ? nullptr : QTextCodec::codecForName(charset.toLatin1());
        if (codec) {
            bytes = codec->toUnicode(bytes).toUtf8();
        }
        textCharset = QStringLiteral("utf-8");
    }
    const MimeType mimeType = MIME::typeFromString(major);
    MimeSubtype subtype = MIME::subtypeFromString(minor);
    if (subtype == MimeSubtype::None) {
        subtype = MimeSubtype::Data;
    }
    return MIME::asData(mimeType == MimeType::None ? MimeType::Application : mimeType, subtype, bytes, textCharset,
        bytes.size(), mainValue(disposition), fileName, partId.isEmpty() ? QStringLiteral("1") : partId, contentId,
        QString(), QString());
}

} // namespace

Kestrune::Mail::EMail EMailFactory::create(const QByteArray& data)
{
    using Kestrune::Mail::Address;
    const Entity entity = split(data);
    Kestrune::Mail::EMail email;
    email.setSubject(decoded(entity.header("Subject")));
    const QString from = decoded(entity.header("From"));
    if (!from.isEmpty()) {
        email.setFrom(Address::createFrom(from));
    }
    email.setTo(decoded(entity.header("To")));
    email.setCc(decoded(entity.header("Cc")));
    const QByteArray replyTo = entity.header("Reply-To");
    if (!replyTo.isEmpty()) {
        email.setReplyTo(decoded(replyTo));
    }
    QByteArray date = entity.header("Date").trimmed();
    // The day-of-week and a trailing comment ("(UTC)") are optional in the header.
    if (const int comment = date.indexOf('('); comment >= 0) {
        date = date.left(comment).trimmed();
    }
    QDateTime when = QDateTime::fromString(QString::fromLatin1(date), Qt::RFC2822Date);
    if (when.isValid()) {
        email.setDateTime(when);
    }
    email.setMessageId(QString::fromUtf8(entity.header("Message-ID")).trimmed());
    email.setContentType(mainValue(entity.header("Content-Type")));
    email.appendMime(readPart(data, QString(), 0));
    email.generatePlainText();
    email.setMailboxName(QStringLiteral("FAKE_MAILBOX"));
    email.setObjectState(Kestrune::Environment::osIgnoreSync);
    return email;
}
