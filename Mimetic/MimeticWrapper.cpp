#include "Mimetic/MimeticWrapper.h"

#include "Mimetic/MimeHeaderValues.h"
#include "Utils/RFC2047.h"

#include <QTextCodec>
#include <QVector>

#include <mimetic/mimetic.h>

#include <string>

using Kestrune::Mail::MIME;

namespace {

/// A header line longer than this is cut: mimetic's field reader slows down badly on
/// megabyte lines, and no field of use is that long.
constexpr int MaxHeaderLine = MimeticWrapper::MaxHeaderLine;

bool isValidUtf8(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

/// Base64 as RFC 2045 reads it: characters outside the alphabet are skipped, and the data
/// ends at its padding ("=") so that text after it is not read as more data.
QByteArray fromBase64(const char* data, int size)
{
    // Written through a pointer: bodies of attachments run to megabytes, a byte at a time.
    QByteArray clean(size + 3, Qt::Uninitialized);
    char* out = clean.data();
    int length = 0;
    for (int i = 0; i < size; ++i) {
        const char c = data[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/') {
            out[length++] = c;
        } else if (c == '=') {
            // Padding completes the last group of four; what follows is not data.
            while (length % 4 != 0) {
                out[length++] = '=';
            }
            break;
        }
    }
    clean.truncate(length);
    return QByteArray::fromBase64(clean);
}

QByteArray decoded(const QByteArray& body, const QString& mechanism)
{
    if (mechanism == QLatin1String("base64")) {
        return fromBase64(body.constData(), body.size());
    }
    if (mechanism == QLatin1String("quoted-printable")) {
        return RFC2047().fromQuotePrintable(body);
    }
    return body; // 7bit, 8bit, binary, none and unknown mechanisms: as they are
}

/// Text in UTF-8: converted from its charset; without one (or with one no codec knows),
/// valid UTF-8 stays and anything else is read as 8-bit text (CP1251 or Windows-1252).
QByteArray textAsUtf8(const QByteArray& bytes, const QString& charset)
{
    if (charset.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0
        || charset.compare(QLatin1String("us-ascii"), Qt::CaseInsensitive) == 0) {
        return bytes;
    }
    QTextCodec* codec = charset.isEmpty() ? nullptr : QTextCodec::codecForName(charset.toLatin1());
    if (!codec) {
        return isValidUtf8(bytes) ? bytes : MimeHeaderValues::eightBitText(bytes).toUtf8();
    }
    return codec->toUnicode(bytes).toUtf8();
}

} // namespace

/// One MIME entity inside the message's bytes: its header fields and where its body lies.
struct MimeticWrapper::Entity
{
    const QByteArray* data = nullptr;
    int begin = 0; ///< start of the header
    int bodyBegin = 0;
    int end = 0;
    /// Lower-case names with their unfolded values, in message order.
    QVector<QPair<QString, QString>> fields;

    QString field(const QString& name) const
    {
        for (const auto& field : fields) {
            if (field.first == name) {
                return field.second;
            }
        }
        return {};
    }
    QByteArray body() const { return data->mid(bodyBegin, end - bodyBegin); }
    QByteArray whole() const { return data->mid(begin, end - begin); }

    /// Reads the entity of @p data between @p from and @p to.
    static Entity read(const QByteArray& data, int from, int to)
    {
        Entity entity;
        entity.data = &data;
        entity.begin = from;
        entity.end = to;
        // The header runs to the first empty line; a first line that is no field (not
        // "name:") means there is no header at all.
        int pos = from;
        std::string header;
        bool first = true;
        while (pos < to) {
            int eol = data.indexOf('\n', pos);
            if (eol < 0 || eol >= to) {
                eol = to;
            }
            int lineEnd = eol;
            if (lineEnd > pos && data.at(lineEnd - 1) == '\r') {
                --lineEnd;
            }
            const int length = lineEnd - pos;
            if (length == 0) {
                pos = eol + 1;
                break;
            }
            if (first) {
                first = false;
                const bool mbox = data.mid(pos, 5) == "From ";
                const int colon = data.indexOf(':', pos);
                bool isField = colon > pos && colon < lineEnd;
                for (int i = pos; isField && i < colon; ++i) {
                    const char c = data.at(i);
                    isField = c > 32 && c < 127;
                }
                if (mbox) {
                    pos = eol + 1;
                    first = true;
                    continue;
                }
                if (!isField) {
                    break; // no header: the whole entity is body
                }
            }
            header.append(data.constData() + pos, size_t(qMin(length, MaxHeaderLine)));
            header += "\r\n";
            pos = eol + 1;
        }
        entity.bodyBegin = qMin(pos, to);
        if (header.empty()) {
            return entity;
        }
        header += "\r\n";
        const mimetic::MimeEntity parsed(header.begin(), header.end(), mimetic::imBody | mimetic::imChildParts);
        const mimetic::Header& fields = parsed.header();
        entity.fields.reserve(int(fields.size()));
        for (const mimetic::Field& field : fields) {
            const std::string& name = field.name();
            const std::string value = field.value();
            entity.fields.append({ QString::fromLatin1(name.data(), int(name.size())).toLower(),
                MimeHeaderValues::headerText(QByteArray::fromRawData(value.data(), int(value.size()))).trimmed() });
        }
        return entity;
    }
};

MimeticWrapper::MimeticWrapper(const QByteArray& data)
{
    const Entity top = Entity::read(data, 0, data.size());
    for (const auto& field : top.fields) {
        processHeaderField(field.first, field.second);
    }
    m_contentType = MimeHeaderValues::parseParameterizedValue(top.field(QStringLiteral("content-type"))).value;
    m_mimes.append(parseMime(top, QString(), 0));
}

void MimeticWrapper::processHeaderField(const QString& name, const QString& value)
{
    if (name == QLatin1String("date")) {
        m_date = MimeHeaderValues::parseDate(value);
    } else if (name == QLatin1String("from")) {
        m_from = MimeHeaderValues::parseAddress(value);
    } else if (name == QLatin1String("to")) {
        m_to = MimeHeaderValues::parseAddressList(value);
    } else if (name == QLatin1String("cc")) {
        m_cc = MimeHeaderValues::parseAddressList(value);
    } else if (name == QLatin1String("bcc")) {
        m_bcc = MimeHeaderValues::parseAddressList(value);
    } else if (name == QLatin1String("reply-to")) {
        m_replyTo = MimeHeaderValues::parseAddressList(value);
    } else if (name == QLatin1String("subject")) {
        m_subject = RFC2047().decode(value);
    } else if (name == QLatin1String("x-priority")) {
        bool ok = false;
        const int priority = value.section(QLatin1Char(' '), 0, 0).toInt(&ok);
        m_priority = ok ? priority : 0;
    } else if (name == QLatin1String("status")) {
        m_status = value;
    } else if (name == QLatin1String("message-id")) {
        m_messageId = value;
    }
}

MIME MimeticWrapper::parseMime(const Entity& entity, const QString& partId, int depth)
{
    ++m_parts;
    const auto type = MimeHeaderValues::parseParameterizedValue(entity.field(QStringLiteral("content-type")));
    const auto disposition
        = MimeHeaderValues::parseParameterizedValue(entity.field(QStringLiteral("content-disposition")));
    const QString mechanism = entity.field(QStringLiteral("content-transfer-encoding")).trimmed().toLower();
    const QString contentId = entity.field(QStringLiteral("content-id"));
    QString fileName = disposition.parameter(QStringLiteral("filename"));
    if (fileName.isEmpty()) {
        fileName = type.parameter(QStringLiteral("name"));
    }
    const QString ownId = partId.isEmpty() ? QStringLiteral("1") : partId;

    // No Content-Type is text/plain (RFC 2045 5.2).
    const QString typeText = type.value.isEmpty() ? QStringLiteral("text/plain") : type.value;
    const QString major = typeText.section(QLatin1Char('/'), 0, 0);
    const QString minor = typeText.section(QLatin1Char('/'), 1);

    if (major == QLatin1String("multipart")) {
        const QString boundary = type.parameter(QStringLiteral("boundary"));
        if (depth >= MaxDepth) {
            // Too deep to take apart: the whole entity as it stands.
            const QByteArray bytes = entity.whole();
            return MIME::asData(MimeType::Application, MimeSubtype::OctetStream, bytes, QString(), bytes.size(),
                QStringLiteral("attachment"), QStringLiteral("nested-parts.eml"), ownId, contentId, QString(),
                QString());
        }
        if (!boundary.isEmpty()) {
            return parseMultipart(entity, boundary, partId, depth);
        }
    }

    QByteArray bytes = decoded(entity.body(), mechanism);
    MimeType mimeType = MIME::typeFromString(major);
    MimeSubtype subtype = MIME::subtypeFromString(minor);
    if (mimeType == MimeType::None) {
        mimeType = MimeType::Application;
    }
    if (subtype == MimeSubtype::None) {
        subtype = MimeSubtype::Data;
    }
    QString charset = type.parameter(QStringLiteral("charset"));
    // Text shown as the message's body is kept as UTF-8; a text file attached keeps its bytes
    // (it is saved as it was sent).
    const bool attachedFile
        = disposition.value.compare(QLatin1String("attachment"), Qt::CaseInsensitive) == 0 || !fileName.isEmpty();
    if (mimeType == MimeType::Text && !attachedFile) {
        bytes = textAsUtf8(bytes, charset);
        charset = QStringLiteral("utf-8");
    }
    return MIME::asData(mimeType, subtype, bytes, charset, bytes.size(), disposition.value, fileName, ownId, contentId,
        QString(), QString());
}

MIME MimeticWrapper::parseMultipart(const Entity& entity, const QString& boundary, const QString& partId, int depth)
{
    const auto type = MimeHeaderValues::parseParameterizedValue(entity.field(QStringLiteral("content-type")));
    const QString minor = type.value.section(QLatin1Char('/'), 1);
    MimeSubtype subtype = MIME::subtypeFromString(minor);
    if (subtype == MimeSubtype::None) {
        subtype = MimeSubtype::Mixed;
    }
    MIME container = MIME::asData(MimeType::Multipart, subtype, QByteArray(), QString(), 0, QString(), QString(),
        partId, entity.field(QStringLiteral("content-id")), QString(), QString());

    const QByteArray& data = *entity.data;
    const QByteArray delimiter = "--" + boundary.toUtf8();
    // Delimiter lines: "--boundary" at the start of a line with nothing but blanks after it
    // (or "--" and blanks for the last), so "--outer2" never ends a part of "outer".
    struct Line
    {
        int start; ///< the line break before the delimiter (or the delimiter itself)
        int next; ///< first byte after the delimiter line
        bool closing;
    };
    const auto findDelimiter = [&](int from, Line* line) {
        int at = from;
        while ((at = data.indexOf(delimiter, at)) >= 0 && at < entity.end) {
            if (at == entity.bodyBegin || (at > entity.bodyBegin && data.at(at - 1) == '\n')) {
                int pos = at + delimiter.size();
                bool closing = false;
                if (pos + 1 < entity.end && data.at(pos) == '-' && data.at(pos + 1) == '-') {
                    closing = true;
                    pos += 2;
                }
                while (pos < entity.end && (data.at(pos) == ' ' || data.at(pos) == '\t' || data.at(pos) == '\r')) {
                    ++pos;
                }
                if (pos >= entity.end || data.at(pos) == '\n') {
                    int start = at;
                    if (start > entity.bodyBegin && data.at(start - 1) == '\n') {
                        --start;
                        if (start > entity.bodyBegin && data.at(start - 1) == '\r') {
                            --start;
                        }
                    }
                    *line = { start, qMin(pos + 1, entity.end), closing };
                    return true;
                }
            }
            at += delimiter.size();
        }
        return false;
    };

    Line line {};
    if (!findDelimiter(entity.bodyBegin, &line)) {
        return container; // no part at all
    }
    int index = 0;
    while (!line.closing) {
        const int partBegin = line.next;
        Line nextLine {};
        const bool found = findDelimiter(partBegin, &nextLine);
        const int partEnd = found ? nextLine.start : entity.end;
        ++index;
        const QString childId
            = partId.isEmpty() ? QString::number(index) : partId + QLatin1Char('.') + QString::number(index);
        if (m_parts >= MaxParts) {
            // Past the part limit: the rest of this multipart as one opaque attachment.
            const QByteArray rest = data.mid(partBegin, entity.end - partBegin);
            container.appendChild(MIME::asData(MimeType::Application, MimeSubtype::OctetStream, rest, QString(),
                rest.size(), QStringLiteral("attachment"), QStringLiteral("remaining-parts.bin"), childId, QString(),
                QString(), QString()));
            ++m_parts;
            break;
        }
        container.appendChild(parseMime(Entity::read(data, partBegin, partEnd), childId, depth + 1));
        if (!found) {
            break;
        }
        line = nextLine;
    }
    return container;
}
