/*
 * Converts between stored mail text and the XML elements exchanged with the client. For reading,
 * reportContent() gives selected header fields and detailsElement() the headers with the whole
 * MIME tree; both leave their result on the message and use it again while the text is still the
 * same buffer. For writing, buildMessage() makes the message headers itself and leaves the body to
 * MessageBuilder, which buildPart() uses for a single part. Failures in writing come back as an
 * empty optional with a text in the error argument.
 */
#include "Protocol/MessageForms.h"

#include "Protocol/MimeEntity.h"
#include "XimssTestServer/MailStore.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace XimssTest {

namespace {

const QByteArray CrLf = "\r\n";

XmlElement textElement(const QString& name, const QString& text)
{
    return XmlElement(name).setText(text);
}

XmlElement addressElement(const QString& name, const MailAddress& address)
{
    XmlElement element(name);
    if (!address.realName.isEmpty()) {
        element.setAttribute(QStringLiteral("realName"), address.realName);
    }
    return element.setText(address.address);
}

QStringList messageIds(const QString& text)
{
    // Anything between the bracketed IDs is dropped: "<a@x> (note) <b@x>" gives "<a@x>" and
    // "<b@x>". Text without brackets is kept whole as one ID, and blank text gives none.
    static const QRegularExpression id(QStringLiteral("<[^<>\\s]+>"));
    QStringList ids;
    QRegularExpressionMatchIterator it = id.globalMatch(text);
    while (it.hasNext()) {
        ids.append(it.next().captured());
    }
    if (ids.isEmpty() && !text.trimmed().isEmpty()) {
        ids.append(text.trimmed());
    }
    return ids;
}

// Only the first digit of "X-Priority" counts, so "1 (Highest)" is high. High is tested first and
// wins when the two headers disagree. Normal or missing priority gives an empty string, for which
// the callers write no "Pty".
QString priorityWord(const MimeEntity& headers)
{
    const QByteArray priority = headers.header("X-Priority").trimmed();
    const QByteArray importance = headers.header("Importance").trimmed().toLower();
    if (priority.startsWith('1') || priority.startsWith('2') || importance == "high") {
        return QStringLiteral("High");
    }
    if (priority.startsWith('4') || priority.startsWith('5') || importance == "low") {
        return QStringLiteral("Low");
    }
    return QString();
}

void addAddresses(QVector<XmlElement>& out, const QString& name, const MimeEntity& headers, const QByteArray& header)
{
    // A header that occurs several times is read in all its occurrences, and each address in it
    // becomes an element of its own.
    for (const QByteArray& value : headers.headerValues(header)) {
        for (const MailAddress& address : parseAddressList(QString::fromUtf8(value))) {
            out.append(addressElement(name, address));
        }
    }
}

// One "MIME" element for the entity, with its children and, while the
// budget lasts, its text.
XmlElement mimeElement(const MimeEntity& entity, qint64& budget);

// The header children of a message element, then its MIME tree.
XmlElement emailElement(const MimeEntity& message, qint64& budget)
{
    XmlElement email(QStringLiteral("EMail"));
    QVector<XmlElement> children;
    addAddresses(children, QStringLiteral("From"), message, "From");
    addAddresses(children, QStringLiteral("Sender"), message, "Sender");
    addAddresses(children, QStringLiteral("To"), message, "To");
    addAddresses(children, QStringLiteral("Cc"), message, "Cc");
    addAddresses(children, QStringLiteral("Bcc"), message, "Bcc");
    addAddresses(children, QStringLiteral("Reply-To"), message, "Reply-To");
    if (!message.header("Subject").isNull()) {
        children.append(textElement(QStringLiteral("Subject"), message.decodedHeader("Subject")));
    }
    const QDateTime date = parseRfc5322Date(message.decodedHeader("Date"));
    if (date.isValid()) {
        XmlElement element(QStringLiteral("Date"));
        // The text is the date's own clock time, not UTC, and "timeShift" is its offset in
        // seconds: 10:30 at +0200 gives "T103000" after the day and a shift of 7200.
        element.setAttribute(QStringLiteral("timeShift"), QString::number(date.offsetFromUtc()));
        element.setText(date.toString(QStringLiteral("yyyyMMddTHHmmss")));
        children.append(element);
    }
    if (!message.header("Message-ID").isNull()) {
        children.append(textElement(QStringLiteral("Message-ID"), message.decodedHeader("Message-ID").trimmed()));
    }
    for (const QString& id : messageIds(message.decodedHeader("References"))) {
        children.append(textElement(QStringLiteral("References"), id));
    }
    for (const QString& id : messageIds(message.decodedHeader("In-Reply-To"))) {
        children.append(textElement(QStringLiteral("In-Reply-To"), id));
    }
    addAddresses(children, QStringLiteral("Disposition-Notification-To"), message, "Disposition-Notification-To");
    for (const char* name : { "X-Special-Delivery", "X-Mailer" }) {
        if (!message.header(name).isNull()) {
            children.append(textElement(QString::fromLatin1(name), message.decodedHeader(name)));
        }
    }
    const QString priority = priorityWord(message);
    if (!priority.isEmpty()) {
        children.append(textElement(QStringLiteral("Pty"), priority));
    }
    for (const XmlElement& child : qAsConst(children)) {
        email.addChild(child);
    }
    // The message itself is the root of its MIME tree. The budget goes down by reference, so an
    // embedded message draws on the same amount as the mail around it.
    email.addChild(mimeElement(message, budget));
    return email;
}

// Adds the XML form of a calendar object ("<iCalendar>...") or of a card ("<vCard>...",
// "<vCardGroup>...") as the part's child.
bool embeddedCalendar(XmlElement& element, const QByteArray& data)
{
    const QByteArray trimmed = data.trimmed();
    // Calendar data in its usual "BEGIN:VCALENDAR" form stops here and is later sent as plain
    // text. The prefix "<vCard" also covers "<vCardGroup".
    if (!trimmed.startsWith("<iCalendar") && !trimmed.startsWith("<vCard")) {
        return false;
    }
    QString error;
    const XmlElement calendar = XmlElement::parse(data, &error);
    // XML that does not parse leaves the element as it was, so the caller goes on to report the
    // part as text.
    if (!error.isEmpty()) {
        return false;
    }
    element.addChild(calendar);
    return true;
}

// An embedded text/calendar entity without a sender: a changed occurrence that a calendar
// keeps beside its series (a forwarded invitation is a mail, with its own From).
bool isChangedOccurrence(const MimeEntity& inner)
{
    return inner.type == QLatin1String("text") && inner.subtype == QLatin1String("calendar")
        && inner.header("From").isNull();
}

// Describes one entity and recurses: a multipart into its children, an embedded message through
// emailElement(), which comes back here for its own tree. The order of the walk matters, because
// earlier texts use up the budget of later ones.
XmlElement mimeElement(const MimeEntity& entity, qint64& budget)
{
    XmlElement element(QStringLiteral("MIME"));
    element.setAttribute(QStringLiteral("type"), entity.type);
    element.setAttribute(QStringLiteral("subtype"), entity.subtype);
    if (!entity.charset().isEmpty()) {
        element.setAttribute(QStringLiteral("charset"), entity.charset());
    }
    if (!entity.disposition.isEmpty()) {
        element.setAttribute(QStringLiteral("disposition"), entity.disposition);
    }
    const QString dispositionName = entity.dispositionParams.value(QStringLiteral("filename"));
    if (!dispositionName.isEmpty()) {
        element.setAttribute(QStringLiteral("Disposition-filename"), dispositionName);
    }
    const QString typeName = entity.params.value(QStringLiteral("name"));
    if (!typeName.isEmpty()) {
        element.setAttribute(QStringLiteral("Type-name"), typeName);
    }
    // The body is decoded once, for the size as well as for the content. A multipart has no body
    // of its own, so it gets no "estimatedSize".
    const QByteArray data = entity.isMultipart() ? QByteArray() : entity.decodedBody();
    if (!entity.isMultipart()) {
        element.setAttribute(QStringLiteral("estimatedSize"), QString::number(data.size()));
    }
    if (!entity.contentId().isEmpty()) {
        element.setAttribute(QStringLiteral("contentID"), entity.contentId());
    }
    if (!entity.partId.isEmpty()) {
        element.setAttribute(QStringLiteral("partID"), entity.partId);
    }
    if (entity.isMultipart()) {
        for (const MimeEntity& child : entity.children) {
            if (child.type == QLatin1String("application")
                && (child.subtype == QLatin1String("pkcs7-signature")
                    || child.subtype == QLatin1String("x-pkcs7-signature"))) {
                // A detached signature is reported as a bare marker, without type, size or partID,
                // and its bytes are not sent.
                element.addChild(XmlElement(QStringLiteral("SMIMESignature")));
            } else {
                element.addChild(mimeElement(child, budget));
            }
        }
    } else if (entity.isMessage() && !entity.children.isEmpty() && isChangedOccurrence(entity.children.first())) {
        // A changed occurrence of a stored series is no mail: its parts without "EMail".
        element.addChild(mimeElement(entity.children.first(), budget));
    } else if (entity.isMessage() && !entity.children.isEmpty()) {
        element.addChild(emailElement(entity.children.first(), budget));
    } else if (entity.type == QLatin1String("text")
        && (entity.subtype == QLatin1String("calendar") || entity.subtype == QLatin1String("directory"))
        && embeddedCalendar(element, data)) {
        // A calendar object or a card stored in its XML form is reported as elements.
    } else if (entity.type == QLatin1String("text")) {
        // A negative budget means no limit. With 1000 left and texts of 600, 500 and 300 bytes,
        // the first leaves 400, the second is left out without charge and the third still fits. A
        // part left out keeps its attributes, so its size is still reported.
        if (budget < 0 || data.size() <= budget) {
            element.setText(entity.text());
            if (budget >= 0) {
                budget -= data.size();
            }
        }
    }
    return element;
}

// A random boundary or id part.
QByteArray randomToken(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray token;
    for (int i = 0; i < length; ++i) {
        // sizeof counts the terminating null of the string, hence the minus one; bounded()
        // excludes its upper limit, so the index stays within the 62 characters.
        token += alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))];
    }
    return token;
}

QByteArray wrapBase64(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    // Sized once: appending line by line would grow the buffer by exactly one line each time.
    QByteArray out;
    // Room for the text and two bytes of line end per line: 100 bytes of data encode to 136
    // characters, and 136 + (1 + 1) * 2 = 140 holds the lines of 76 and 60 characters exactly. The
    // last line gets its line end too, and empty data gives empty output.
    out.reserve(encoded.size() + (encoded.size() / 76 + 1) * 2);
    for (int i = 0; i < encoded.size(); i += 76) {
        out.append(encoded.constData() + i, qMin(76, encoded.size() - i));
        out.append(CrLf);
    }
    return out;
}

QByteArray quotedPrintable(const QByteArray& data)
{
    QByteArray out;
    int lineLength = 0;
    // A piece is one character or one whole "=XX" escape and is never split. The soft break comes
    // before a piece that would pass 75 characters, which leaves room for the "=" within the 76
    // that quoted-printable allows per line.
    const auto put = [&](const QByteArray& piece) {
        if (lineLength + piece.size() > 75) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += piece;
        lineLength += piece.size();
    };
    for (int i = 0; i < data.size(); ++i) {
        const uchar c = uchar(data.at(i));
        // Line ends are written from LF alone and CR is skipped, so text with LF and text with
        // CRLF both come out with one CRLF per line.
        if (c == '\n') {
            out += CrLf;
            lineLength = 0;
        } else if (c == '\r') {
            continue;
        } else if ((c == ' ' || c == '\t')
            && (i + 1 == data.size() || data.at(i + 1) == '\n' || data.at(i + 1) == '\r')) {
            // Blanks at the end of a line or of the data must be escaped, since mail transport may
            // strip them: "a " before a line end becomes "a=20".
            put("=" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0'));
        } else if (c >= 33 && c <= 126 && c != '=') {
            put(QByteArray(1, char(c)));
        } else if (c == ' ' || c == '\t') {
            put(QByteArray(1, char(c)));
        } else {
            // Works on bytes, not characters: an "é" in UTF-8 becomes "=C3=A9". The "=" itself
            // comes here too, as it would otherwise read as the start of an escape.
            put("=" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0'));
        }
    }
    return out;
}

// Judges by form alone: only characters of the base64 alphabet or white space, and a length
// divisible by 4 once the white space is gone. "SGVsbG8=" has 8 characters and passes, "Hello" has
// 5 and fails; empty text fails too.
bool looksLikeBase64(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9+/=\\s]+$"));
    QString compact = text;
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    return !compact.isEmpty() && compact.size() % 4 == 0 && pattern.match(text).hasMatch();
}

QByteArray parameter(const QByteArray& name, const QString& value)
{
    const QByteArray encoded = encodeHeaderValue(value);
    QByteArray quoted = encoded;
    // Backslashes have to be doubled before the quotes are escaped. The other way round, the
    // backslash just put before a quote would itself be doubled and the quote would end the value.
    quoted.replace('\\', "\\\\");
    quoted.replace('"', "\\\"");
    return "; " + name + "=\"" + quoted + '"';
}

// Whether an attribute can go into a header as it is: no line breaks or
// other control characters, no quotes or angle brackets that end a value.
bool isHeaderSafe(const QString& value)
{
    // The semicolon is refused because it would start another parameter. An empty value passes, so
    // a part may leave out optional attributes.
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('"') || c == QLatin1Char('<')
            || c == QLatin1Char('>') || c == QLatin1Char(';')) {
            return false;
        }
    }
    return true;
}

// Writes a part and the parts below it as MIME text. The first failure sets the error and returns
// a null array, which entity() passes up through the enclosing multiparts, so a failure deep in
// the tree stops the whole build.
class MessageBuilder
{
public:
    MessageBuilder(const PartSources& sources)
        : m_sources(sources)
    {
    }

    // Holds a reason only after entity() has returned a null array.
    QString error;

    // The headers and body of one part, or a null array on error.
    QByteArray entity(const XmlElement& element)
    {
        if (element.name() == QLatin1String("copyMIME")) {
            const QString folder = element.attribute(QStringLiteral("folder"));
            bool ok = false;
            const int uid = element.attribute(QStringLiteral("UID")).toInt(&ok);
            const QString partId = element.attribute(QStringLiteral("partID"));
            // A missing or non-numeric UID leaves "ok" false, and then the source is not asked. An
            // unset callback ends in the same "not found" error.
            const std::optional<QByteArray> copied
                = ok && m_sources.copiedPart ? m_sources.copiedPart(folder, uid, partId) : std::nullopt;
            if (!copied) {
                error = QStringLiteral("copied part not found");
                return QByteArray();
            }
            // An empty partID stands for the whole message, which needs a message/rfc822 header to
            // become a part. A copied part is used as it is, so it has to bring its own headers.
            return partId.isEmpty() ? "Content-Type: message/rfc822\r\n\r\n" + *copied : *copied;
        }
        // These values go into headers without encoding, here and in fileEntity(), so the check
        // has to come before both branches. File names are not in the list because parameter()
        // encodes and quotes them.
        for (const char* name : { "type", "subtype", "disposition", "contentID", "charset" }) {
            if (!isHeaderSafe(element.attribute(QString::fromLatin1(name)))) {
                error = QStringLiteral("malformed %1 of a part").arg(QString::fromLatin1(name));
                return QByteArray();
            }
        }
        if (element.hasAttribute(QStringLiteral("uploadID")) || element.hasAttribute(QStringLiteral("fileName"))) {
            return fileEntity(element);
        }
        const QString type = element.attribute(QStringLiteral("type"), QStringLiteral("text")).toLower();
        QString subtype = element.attribute(QStringLiteral("subtype"), QStringLiteral("plain")).toLower();
        if (subtype.isEmpty()) {
            subtype = type == QLatin1String("text") ? QStringLiteral("plain") : QStringLiteral("octet-stream");
        }
        QByteArray headers = "Content-Type: " + type.toUtf8() + '/' + subtype.toUtf8();
        if (type == QLatin1String("multipart")) {
            // Each multipart draws its own boundary, so nested ones differ. The sequence "=_"
            // cannot occur in base64 or quoted-printable text, which keeps the boundary apart from
            // content encoded that way.
            const QByteArray boundary = "=_part_" + randomToken(20);
            headers += "; boundary=\"" + boundary + "\"" + CrLf;
            QByteArray body;
            int parts = 0;
            for (const XmlElement& child : element.children()) {
                // Other children are skipped and not counted, so a multipart that has only such
                // children fails as empty below.
                if (child.name() != QLatin1String("MIME") && child.name() != QLatin1String("copyMIME")) {
                    continue;
                }
                const QByteArray part = entity(child);
                if (part.isNull()) {
                    return QByteArray();
                }
                // The line end after the part belongs to the next delimiter, not to the part;
                // without it, a part whose text has no final line end would run into the boundary.
                body += "--" + boundary + CrLf + part + CrLf;
                ++parts;
            }
            if (parts == 0) {
                error = QStringLiteral("empty multipart");
                return QByteArray();
            }
            body += "--" + boundary + "--" + CrLf;
            // The headers already end their last line, so this additional line end is the blank
            // line before the body.
            return headers + CrLf + body;
        }

        const QString dispositionName = element.attribute(QStringLiteral("Disposition-filename"));
        QString charset = element.attribute(QStringLiteral("charset"));
        if (type == QLatin1String("text")) {
            charset = QStringLiteral("utf-8"); // the text arrives as XML, so it is Unicode now
            headers += "; charset=utf-8";
        }
        if (!dispositionName.isEmpty()) {
            headers += parameter("name", dispositionName);
        }
        headers += CrLf;
        const QString disposition = element.attribute(QStringLiteral("disposition"));
        // A file name alone is enough to make the part an attachment. A part with neither a name
        // nor a disposition gets no "Content-Disposition" at all.
        if (!disposition.isEmpty() || !dispositionName.isEmpty()) {
            headers
                += "Content-Disposition: " + (disposition.isEmpty() ? QByteArray("attachment") : disposition.toUtf8());
            if (!dispositionName.isEmpty()) {
                headers += parameter("filename", dispositionName);
            }
            headers += CrLf;
        }
        const QString contentId = element.attribute(QStringLiteral("contentID"));
        if (!contentId.isEmpty()) {
            headers += "Content-ID: <" + contentId.toUtf8() + '>' + CrLf;
        }

        // Embedded XML (a calendar object written as elements) is its own text.
        QString text = element.text();
        if (text.isEmpty() && !element.children().isEmpty()) {
            for (const XmlElement& child : element.children()) {
                text += QString::fromUtf8(child.toXml());
            }
        }
        if (type == QLatin1String("text") || type == QLatin1String("message")) {
            const QByteArray data = text.toUtf8();
            // 7bit is chosen only if the data is pure ASCII and has no line above 900 bytes, which
            // stays below the 998 that mail allows per line. One "é" or one line of 901 bytes
            // switches the whole part to quoted-printable.
            bool plain = true;
            int lineLength = 0;
            for (const char c : data) {
                lineLength = c == '\n' ? 0 : lineLength + 1;
                plain = plain && uchar(c) < 0x80 && lineLength <= 900;
            }
            if (plain) {
                QByteArray body = data;
                // Everything is brought to LF first. Replacing LF directly would turn an existing
                // CRLF into CR CR LF.
                body.replace("\r\n", "\n");
                body.replace('\n', CrLf);
                return headers + "Content-Transfer-Encoding: 7bit" + CrLf + CrLf + body;
            }
            return headers + "Content-Transfer-Encoding: quoted-printable" + CrLf + CrLf + quotedPrintable(data);
        }
        // Content that arrives in base64 is decoded first, so that it is not encoded twice:
        // "SGVsbG8=" becomes the 5 bytes "Hello" and goes out as the same 8 characters. Any other
        // text is sent as its UTF-8 bytes.
        const QByteArray data = looksLikeBase64(text) ? QByteArray::fromBase64(text.toLatin1()) : text.toUtf8();
        return headers + "Content-Transfer-Encoding: base64" + CrLf + CrLf + wrapBase64(data);
    }

private:
    // A part that names an upload or a stored file: that file's bytes, base64.
    QByteArray fileEntity(const XmlElement& element)
    {
        // If an element has both attributes, "fileName" wins and the upload is not looked at.
        const bool stored = element.hasAttribute(QStringLiteral("fileName"));
        const QString key = element.attribute(stored ? QStringLiteral("fileName") : QStringLiteral("uploadID"));
        const FileResolver& resolve = stored ? m_sources.storedFile : m_sources.upload;
        // An empty key or an unset resolver counts as an unknown file, and no lookup is made.
        const std::optional<AttachedFile> file = !key.isEmpty() && resolve ? resolve(key) : std::nullopt;
        if (!file) {
            error = stored ? QStringLiteral("unknown stored file") : QStringLiteral("unknown upload");
            return QByteArray();
        }
        const QString type = element.attribute(QStringLiteral("type")).toLower();
        const QString subtype = element.attribute(QStringLiteral("subtype")).toLower();
        QByteArray contentType = (type + QLatin1Char('/') + subtype).toUtf8();
        // A multipart type cannot describe the bytes of a single file, which are sent in base64
        // below, so it is treated like a missing type.
        if (type.isEmpty() || subtype.isEmpty() || type == QLatin1String("multipart")) {
            // The client could not tell the type from the name: what the upload said, without parameters.
            contentType = file->contentType.split(';').first().trimmed().toLower();
            // An upload type "Image/PNG; name=a" has become "image/png" by now. One that is empty,
            // has no slash or is a multipart falls back to the general binary type.
            if (contentType.isEmpty() || !contentType.contains('/') || contentType.startsWith("multipart/")) {
                contentType = "application/octet-stream";
            }
        }
        QString name = element.attribute(QStringLiteral("Disposition-filename"));
        if (name.isEmpty()) {
            name = file->name;
        }
        QByteArray headers = "Content-Type: " + contentType;
        if (!name.isEmpty()) {
            headers += parameter("name", name);
        }
        headers += CrLf;
        const QString disposition = element.attribute(QStringLiteral("disposition"));
        // Unlike in entity(), this header is always written: a file is an attachment unless the
        // element says otherwise.
        headers += "Content-Disposition: " + (disposition.isEmpty() ? QByteArray("attachment") : disposition.toUtf8());
        if (!name.isEmpty()) {
            headers += parameter("filename", name);
        }
        headers += CrLf;
        const QString contentId = element.attribute(QStringLiteral("contentID"));
        if (!contentId.isEmpty()) {
            headers += "Content-ID: <" + contentId.toUtf8() + '>' + CrLf;
        }
        // Text files are sent in base64 as well, so their line ends and charset stay exactly as
        // stored.
        return headers + "Content-Transfer-Encoding: base64" + CrLf + CrLf + wrapBase64(file->data);
    }

    // Only a reference, so the sources must live as long as the builder. Both users create the
    // builder on the stack, within the call that received the sources.
    const PartSources& m_sources;
};

MailAddress addressOf(const XmlElement& element)
{
    return MailAddress { element.attribute(QStringLiteral("realName")), element.text().trimmed() };
}

} // namespace

QString ximssDate(const QDateTime& dateTime)
{
    const QDateTime utc = dateTime.toUTC();
    const QDate date = utc.date();
    // The fixed buffer below has room for four digits of the year, so other years take the slower
    // formatter. So does an invalid date, for which only the "Z" remains.
    if (!utc.isValid() || date.year() < 1 || date.year() > 9999) {
        return utc.toString(QStringLiteral("yyyyMMddTHHmmss")) + QLatin1Char('Z');
    }
    // Every report carries one; the locale-aware formatter costs more than the rest of it.
    const QTime time = utc.time();
    char text[17];
    // Fills the digits from right to left and so adds leading zeros: put(4, 3, 2) writes '3' at 5
    // and '0' at 4. A value with more digits than asked for would lose its leading ones.
    const auto put = [&text](int at, int value, int digits) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10) {
            text[i] = char('0' + value % 10);
        }
    };
    put(0, date.year(), 4);
    put(4, date.month(), 2);
    put(6, date.day(), 2);
    text[8] = 'T';
    put(9, time.hour(), 2);
    put(11, time.minute(), 2);
    put(13, time.second(), 2);
    text[15] = 'Z';
    text[16] = 0;
    return QString::fromLatin1(text, 16);
}

// The length selects the form: 16 characters with a final "Z", 15 without it, or 8 for a day
// alone, which means midnight. Any other text gives an invalid date, which buildMessage() replaces
// by the current time.
QDateTime parseXimssDate(const QString& text)
{
    QDateTime result;
    if (text.size() == 16 && text.endsWith(QLatin1Char('Z'))) {
        result = QDateTime::fromString(text.left(15), QStringLiteral("yyyyMMddTHHmmss"));
    } else if (text.size() == 15) {
        result = QDateTime::fromString(text, QStringLiteral("yyyyMMddTHHmmss"));
    } else if (text.size() == 8) {
        result = QDateTime(QDate::fromString(text, QStringLiteral("yyyyMMdd")), QTime(0, 0));
    }
    if (result.isValid()) {
        // fromString() yields a local time. Changing the time spec keeps the clock reading and
        // only declares it as UTC, so 08:00 stays 08:00; a conversion would shift it. The forms
        // without "Z" are thus read as UTC too.
        result.setTimeSpec(Qt::UTC);
    }
    return result;
}

namespace {

// Separates the fields that can change while the text stays the same from those that can be cached
// with it. A name added here also needs its own case in attributeField(), whose last return covers
// "ORIGUID".
bool isAttributeField(const QString& field)
{
    return field == QLatin1String("INTERNALDATE") || field == QLatin1String("FLAGS")
        || field == QLatin1String("ORIGUID");
}

// The elements that the text gives each requested field, in the order asked for; the fields
// that follow the stored attributes (flags, internal date, origin) are left empty.
QVector<QVector<XmlElement>> headerFields(const QByteArray& raw, const QStringList& fields)
{
    // Parsing the headers is enough, since no field needs the body; "SIZE" is taken from the raw
    // text.
    const MimeEntity headers = MimeEntity::parseHeaders(raw);
    QVector<QVector<XmlElement>> perField;
    perField.reserve(fields.size());
    for (const QString& field : fields) {
        // Each requested field gets an entry, even if it stays empty, because the callers match
        // entries to field names by index.
        perField.append(QVector<XmlElement>());
        QVector<XmlElement>& out = perField.last();
        if (field == QLatin1String("E-From")) {
            addAddresses(out, field, headers, "From");
        } else if (field == QLatin1String("E-To")) {
            addAddresses(out, field, headers, "To");
        } else if (field == QLatin1String("E-Cc")) {
            addAddresses(out, field, headers, "Cc");
        } else if (field == QLatin1String("Bcc")) {
            addAddresses(out, field, headers, "Bcc");
        } else if (field == QLatin1String("E-Reply-To")) {
            addAddresses(out, field, headers, "Reply-To");
        } else if (isAttributeField(field)) {
            // From the stored attributes, which change without the text.
        } else if (field == QLatin1String("SIZE")) {
            out.append(textElement(field, QString::number(raw.size())));
        } else if (field == QLatin1String("Date")) {
            const QDateTime date = parseRfc5322Date(headers.decodedHeader("Date"));
            if (date.isValid()) {
                out.append(textElement(field, ximssDate(date)));
            }
        } else if (field == QLatin1String("Pty")) {
            const QString priority = priorityWord(headers);
            if (!priority.isEmpty()) {
                out.append(textElement(field, priority));
            }
        } else if (field == QLatin1String("Content-Type")) {
            out.append(textElement(field, headers.type + QLatin1Char('/') + headers.subtype));
        } else if (field == QLatin1String("References") || field == QLatin1String("In-Reply-To")) {
            for (const QString& id : messageIds(headers.decodedHeader(field.toLatin1()))) {
                out.append(textElement(field, id));
            }
        } else if (field == QLatin1String("Message-ID")) {
            if (!headers.header("Message-ID").isNull()) {
                out.append(textElement(field, headers.decodedHeader("Message-ID").trimmed()));
            }
        } else if (field == QLatin1String("UID") || field == QLatin1String("RECALL")) {
            // The UID is the report's attribute; this store keeps no recall state.
        } else if (!headers.header(field.toLatin1()).isNull()) {
            // Any other name is taken as a header name; if the message has no such header, the
            // entry stays empty.
            out.append(textElement(field, headers.decodedHeader(field.toLatin1())));
        }
    }
    return perField;
}

// Whether a kept form was made from this very text: a changed text is a different buffer.
bool isSameText(const QByteArray& kept, const QByteArray& text)
{
    // Comparing addresses costs the same for any length of text. Equal text in another buffer
    // counts as changed, which only means that the form is made again. constData() matters here,
    // because data() could detach the array and move it.
    return kept.constData() == text.constData() && kept.size() == text.size();
}

// The element of a field that follows the stored attributes rather than the text.
XmlElement attributeField(const StoredMessage& message, const QString& field)
{
    if (field == QLatin1String("INTERNALDATE")) {
        return textElement(field, ximssDate(message.internalDate));
    }
    if (field == QLatin1String("FLAGS")) {
        return textElement(field, message.flagsText());
    }
    return textElement(field, QString::number(message.stableUid()));
}

} // namespace

/// What a message's text gives the fields of its reports, kept with the message for the text
/// and the fields it was made from: the field elements' markup, one field after another.
struct ReportFieldCache
{
    QByteArray raw; ///< the text it was made from (held, so its buffer stays)
    QStringList fields;
    /// Null when an element cannot be written directly; field i's part ends at ends[i].
    QByteArray markup;
    // Offsets add up over the fields: parts of 40, 0 and 25 bytes give 40, 40 and 65. An empty
    // field repeats the offset before it.
    QVector<int> ends;
};

namespace {

std::shared_ptr<const ReportFieldCache> reportFieldCache(const StoredMessage& message, const QStringList& fields)
{
    // Holding the text it was made of makes a changed text a different buffer, so a kept
    // entry only matches the very text (and fields) it was made from.
    std::shared_ptr<const ReportFieldCache> kept = message.reportFields;
    // A message keeps one entry only, so a request with other fields, or with the same ones in
    // another order, replaces it. Reports made from the old entry still hold it through their
    // shared pointer.
    if (kept && isSameText(kept->raw, message.raw) && kept->fields == fields) {
        return kept;
    }
    auto fresh = std::make_shared<ReportFieldCache>();
    fresh->raw = message.raw;
    fresh->fields = fields;
    // Empty but not null: null is the sign for "cannot be written", and a message that gives none
    // of the fields must not look like that.
    fresh->markup = QByteArray("", 0);
    fresh->ends.reserve(fields.size());
    bool written = true;
    for (const QVector<XmlElement>& elements : headerFields(message.raw, fields)) {
        for (const XmlElement& element : elements) {
            // After the first failure nothing more is written, and the offsets no longer fit. That
            // does no harm, as the markup is set to null below and the offsets are not read then.
            written = written && element.appendXml(fresh->markup);
        }
        fresh->ends.append(fresh->markup.size());
    }
    if (!written) {
        fresh->markup = QByteArray();
    }
    message.reportFields = fresh;
    return fresh;
}

/// A report's field children: the kept markup of what the text gives, with the fields of
/// the stored attributes as they are now.
class ReportContent : public XmlElement::Content
{
public:
    // Takes the flags, date and origin from the message now and keeps no reference to it. Later
    // changes to the message therefore do not alter a report already made.
    ReportContent(const StoredMessage& message, std::shared_ptr<const ReportFieldCache> kept)
        : m_kept(std::move(kept))
    {
        const QStringList& fields = m_kept->fields;
        bool written = !m_kept->markup.isNull();
        m_markup = QByteArray("", 0);
        if (written) {
            m_markup.reserve(m_kept->markup.size() + 256);
        }
        for (int i = 0; i < fields.size() && written; ++i) {
            if (isAttributeField(fields.at(i))) {
                m_attributeFields.append(attributeField(message, fields.at(i)));
                written = m_attributeFields.last().appendXml(m_markup);
            } else {
                // With ends of 40, 40 and 65, field 2 starts at 40 and copies 25 bytes, while
                // field 1 starts and ends at 40 and copies nothing.
                const int start = i == 0 ? 0 : m_kept->ends.at(i - 1);
                m_markup.append(m_kept->markup.constData() + start, m_kept->ends.at(i) - start);
            }
        }
        if (!written) {
            // Written through the children, which are then made now (the message may change).
            m_markup = QByteArray();
            // The loop may have stopped halfway, which leaves the list of attribute fields
            // incomplete. For that reason children() goes by the null markup and returns this full
            // list instead.
            m_children = makeChildren(message);
        }
    }

    // Null if an element could not be written directly; the content is then found in children()
    // alone.
    const QByteArray& markup() const override { return m_markup; }

    // Makes the text's elements again from the kept text at each call, so that the usual way over
    // the markup needs no element tree. The attribute fields are those from construction, which
    // keeps the result in step with the markup.
    QVector<XmlElement> children() const override
    {
        if (m_markup.isNull()) {
            return m_children;
        }
        QVector<XmlElement> out;
        const QVector<QVector<XmlElement>> perField = headerFields(m_kept->raw, m_kept->fields);
        int attribute = 0;
        for (int i = 0; i < perField.size(); ++i) {
            if (isAttributeField(m_kept->fields.at(i))) {
                // The constructor added these in field order, so a running index finds the right
                // one.
                out.append(m_attributeFields.at(attribute++));
            } else {
                out += perField.at(i);
            }
        }
        return out;
    }

private:
    QVector<XmlElement> makeChildren(const StoredMessage& message) const
    {
        QVector<XmlElement> out;
        const QVector<QVector<XmlElement>> perField = headerFields(m_kept->raw, m_kept->fields);
        for (int i = 0; i < perField.size(); ++i) {
            const QString& field = m_kept->fields.at(i);
            if (isAttributeField(field)) {
                out.append(attributeField(message, field));
            } else {
                out += perField.at(i);
            }
        }
        return out;
    }

    std::shared_ptr<const ReportFieldCache> m_kept;
    QByteArray m_markup;
    QVector<XmlElement> m_attributeFields; ///< in field order
    QVector<XmlElement> m_children; ///< only when the markup could not be made
};

} // namespace

QSharedPointer<const XmlElement::Content> reportContent(const StoredMessage& message, const QStringList& fields)
{
    return QSharedPointer<const ReportContent>::create(message, reportFieldCache(message, fields));
}

// The full XML form of a message together with the text and size limit it was made for. A message
// keeps one of these, so a request with another limit replaces it.
struct DetailsCache
{
    QByteArray raw; ///< the text the element was made from (held, so its buffer stays)
    qint64 totalSizeLimit = -1;
    XmlElement email;
};

XmlElement detailsElement(const StoredMessage& message, qint64 totalSizeLimit)
{
    // All negative limits mean "no limit" and become -1, so that requests with -1 and -5 share one
    // kept form.
    const qint64 limit = totalSizeLimit < 0 ? -1 : totalSizeLimit;
    // As with the report fields: a changed text is a different buffer, so the kept form is
    // only used for the very text (and limit) it was made from.
    const std::shared_ptr<const DetailsCache> kept = message.details;
    if (kept && isSameText(kept->raw, message.raw) && kept->totalSizeLimit == limit) {
        return kept->email;
    }
    auto fresh = std::make_shared<DetailsCache>();
    fresh->raw = message.raw;
    fresh->totalSizeLimit = limit;
    // A separate variable, because emailElement() counts it down, while the original limit is
    // needed for the comparison at the next request.
    qint64 budget = limit;
    fresh->email = emailElement(MimeEntity::parse(message.raw), budget);
    // Each read of the message sends this form again: its text is made once.
    fresh->email.keepMarkup();
    message.details = fresh;
    return fresh->email;
}

// Writes the headers in a fixed order, collects the recipients along the way and adds the body
// last. A missing sender, a missing body or a part that cannot be made ends it with a text in the
// error argument, which must not be null.
std::optional<BuiltMessage> buildMessage(
    const XmlElement& emailIn, const PartSources& sources, const QString& domain, QString* error)
{
    // An encrypted submission carries the message once more inside "EMail";
    // this server does not encrypt, so the inner copy is the message.
    const XmlElement* inner = emailIn.firstChild(QStringLiteral("EMail"));
    const XmlElement& email = inner ? *inner : emailIn;

    BuiltMessage built;
    QByteArray headers;
    // "listed" writes the header, with all addresses of the tag joined by commas; "recipients"
    // adds the bare addresses to the delivery list. Elements without an address are skipped, and
    // an address named twice is listed twice.
    const auto addressHeader = [&](const char* tag, const char* header, bool listed, bool recipients) {
        QList<QByteArray> formatted;
        for (const XmlElement& child : email.children()) {
            if (child.name() == QLatin1String(tag) && !child.text().trimmed().isEmpty()) {
                formatted.append(formatAddress(addressOf(child)));
                if (recipients) {
                    built.recipients.append(child.text().trimmed());
                }
            }
        }
        if (listed && !formatted.isEmpty()) {
            headers += QByteArray(header) + ": " + formatted.join(", ") + CrLf;
        }
    };
    const XmlElement* from = email.firstChild(QStringLiteral("From"));
    if (!from || from->text().trimmed().isEmpty()) {
        *error = QStringLiteral("the message has no sender");
        return std::nullopt;
    }
    addressHeader("From", "From", true, false);
    addressHeader("To", "To", true, true);
    addressHeader("Cc", "Cc", true, true);
    // Bcc addresses are delivered to but not written into the text, where the other recipients
    // could read them.
    addressHeader("Bcc", "Bcc", false, true);
    addressHeader("Reply-To", "Reply-To", true, false);
    const XmlElement* subject = email.firstChild(QStringLiteral("Subject"));
    headers += "Subject: " + encodeHeaderValue(subject ? subject->text() : QString()) + CrLf;
    const XmlElement* date = email.firstChild(QStringLiteral("Date"));
    QDateTime when = date ? parseXimssDate(date->text()) : QDateTime();
    // Covers a missing date as well as one that parseXimssDate() cannot read.
    if (!when.isValid()) {
        when = QDateTime::currentDateTimeUtc();
    }
    headers += "Date: " + formatRfc5322Date(when) + CrLf;
    const XmlElement* messageId = email.firstChild(QStringLiteral("Message-ID"));
    QString id = messageId ? messageId->text().trimmed() : QString();
    // A message without an ID gets 24 random characters before the given domain, so that replies
    // can refer to it.
    if (id.isEmpty()) {
        id = QStringLiteral("<%1@%2>").arg(QString::fromLatin1(randomToken(24)), domain);
    }
    headers += "Message-ID: " + id.toUtf8() + CrLf;
    for (const char* name : { "References", "In-Reply-To" }) {
        QStringList ids;
        for (const XmlElement& child : email.children()) {
            if (child.name() == QLatin1String(name) && !child.text().trimmed().isEmpty()) {
                ids.append(child.text().trimmed());
            }
        }
        // Several elements become one header with the IDs separated by spaces, the form that
        // messageIds() splits again when the message is read.
        if (!ids.isEmpty()) {
            headers += QByteArray(name) + ": " + ids.join(QLatin1Char(' ')).toUtf8() + CrLf;
        }
    }
    for (const char* name : { "Disposition-Notification-To", "X-Special-Delivery", "X-Mailer" }) {
        if (const XmlElement* child = email.firstChild(QString::fromLatin1(name))) {
            headers += QByteArray(name) + ": " + encodeHeaderValue(child->text()) + CrLf;
        }
    }
    if (const XmlElement* priority = email.firstChild(QStringLiteral("Pty"))) {
        // Other words write no header. The values written here are ones priorityWord() reads back
        // as the same word.
        if (priority->text() == QLatin1String("High")) {
            headers += "X-Priority: 1 (Highest)\r\nImportance: High\r\n";
        } else if (priority->text() == QLatin1String("Low")) {
            headers += "X-Priority: 5 (Lowest)\r\nImportance: Low\r\n";
        }
    }
    headers += "MIME-Version: 1.0\r\n";

    QVector<const XmlElement*> parts;
    for (const XmlElement& child : email.children()) {
        if (child.name() == QLatin1String("MIME") || child.name() == QLatin1String("copyMIME")) {
            parts.append(&child);
        }
    }
    if (parts.isEmpty()) {
        *error = QStringLiteral("the message has no body");
        return std::nullopt;
    }
    MessageBuilder builder(sources);
    QByteArray body;
    // A single part becomes the body directly, so its content headers simply continue those of the
    // message. Several parts are first wrapped in a multipart/mixed element, which the builder
    // treats like one sent by the client.
    if (parts.size() == 1) {
        body = builder.entity(*parts.first());
    } else {
        XmlElement mixed(QStringLiteral("MIME"));
        mixed.setAttribute(QStringLiteral("type"), QStringLiteral("multipart"));
        mixed.setAttribute(QStringLiteral("subtype"), QStringLiteral("mixed"));
        for (const XmlElement* part : qAsConst(parts)) {
            mixed.addChild(*part);
        }
        body = builder.entity(mixed);
    }
    if (body.isNull()) {
        *error = builder.error;
        return std::nullopt;
    }
    // No blank line is added between the two: the built body begins with its own headers and
    // brings the blank line that ends the header block.
    built.raw = headers + body;
    return built;
}

// Goes through the same builder as a whole message, so a part made alone follows the same rules
// for types, encodings and errors; only the message headers are absent.
std::optional<QByteArray> buildPart(const XmlElement& part, const PartSources& sources, QString* error)
{
    MessageBuilder builder(sources);
    const QByteArray entity = builder.entity(part);
    if (entity.isNull()) {
        *error = builder.error;
        return std::nullopt;
    }
    return entity;
}

} // namespace XimssTest
