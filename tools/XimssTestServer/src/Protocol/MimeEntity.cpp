/*
 * Splits raw message text into a tree of MIME entities, and converts header values, address lists
 * and dates between their wire form and Qt types. The recursive parseInto() does the parsing: it
 * cuts off the header block, reads type and disposition parameters from it, then turns the body
 * into children that go through the same steps. The lookup methods read only what parseInto() left
 * in the entity, so parsing has to come first. Encoded words are undone in one place,
 * decodeHeaderValue(), which parameters, header lookups and address names share. The free
 * functions keep no state between calls beyond constant tables and patterns.
 */
#include "Protocol/MimeEntity.h"

#include <QRegularExpression>
#include <QTextCodec>

namespace XimssTest {

namespace {

/// Deeper nesting than this is kept as an opaque body.
constexpr int MaxDepth = 20;

// The position of the blank line that ends the header block, and where the
// body starts; -1 when the text has no body.
int headerEnd(const QByteArray& raw, int* bodyStart)
{
    // A text that opens with a blank line has no headers at all, and the loop below would miss
    // this because it looks for a blank line only after a line feed.
    if (raw.startsWith("\r\n") || raw.startsWith('\n')) {
        *bodyStart = raw.startsWith("\r\n") ? 2 : 1;
        return 0;
    }
    // Checks what follows each line feed, so LF and CRLF texts both work. For "A: b\r\n\r\nhi" the
    // feed at 5 is followed by CRLF at 6: the result is 6 and the body starts at 8.
    int pos = 0;
    while (true) {
        const int lf = raw.indexOf('\n', pos);
        // With no blank line the whole text counts as headers, and bodyStart equals the size, so
        // the caller's mid() gives an empty body.
        if (lf < 0) {
            *bodyStart = raw.size();
            return raw.size();
        }
        const int next = lf + 1;
        if (next < raw.size() && raw.at(next) == '\n') {
            *bodyStart = next + 1;
            return next;
        }
        if (next + 1 < raw.size() && raw.at(next) == '\r' && raw.at(next + 1) == '\n') {
            *bodyStart = next + 2;
            return next;
        }
        pos = next;
    }
}

// Keeps the fields in their original order with duplicates, which header() and headerValues() rely
// on.
QList<MimeEntity::Header> parseHeaderBlock(const QByteArray& block)
{
    QList<MimeEntity::Header> headers;
    for (QByteArray line : block.split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.isEmpty()) {
            continue;
        }
        // A folded line is joined to the field before it with a single space: "Subject: a"
        // followed by "  b" gives "a b".
        if ((line.at(0) == ' ' || line.at(0) == '\t') && !headers.isEmpty()) {
            headers.last().second += ' ' + line.trimmed();
            continue;
        }
        const int colon = line.indexOf(':');
        // Lines without a colon, or with nothing before it, are not fields and are dropped.
        if (colon <= 0) {
            continue;
        }
        headers.append(qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
    }
    return headers;
}

// Splits "value; a=b; c=\"d\"" into the value and its parameters (RFC 2045,
// with the single-part RFC 2231 form name*=charset''text).
QString parseParameters(const QByteArray& header, QMap<QString, QString>& params)
{
    const QString text = decodeHeaderValue(header);
    QStringList pieces;
    QString current;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Quotes switch the mode and are not copied. In "multipart/mixed; boundary=\"a;b\"" the
        // second semicolon is therefore kept, and the pieces are "multipart/mixed" and "
        // boundary=a;b".
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char('\\') && quoted && i + 1 < text.size()) {
            // An escaped character is taken as it is and skipped by the loop, so an escaped quote
            // does not end the quoted text.
            current += text.at(++i);
            continue;
        }
        if (c == QLatin1Char(';') && !quoted) {
            pieces.append(current);
            current.clear();
        } else if (c != QLatin1Char('"')) {
            current += c;
        }
    }
    pieces.append(current);
    for (int i = 1; i < pieces.size(); ++i) {
        const int equals = pieces.at(i).indexOf(QLatin1Char('='));
        if (equals <= 0) {
            continue;
        }
        QString name = pieces.at(i).left(equals).trimmed().toLower();
        QString value = pieces.at(i).mid(equals + 1).trimmed();
        // The starred form is stored under the plain name, so callers look up "filename" for
        // either. For "utf-8''a%20b" the quotes are at 5 and 6, and the rest from 7 decodes to "a
        // b".
        if (name.endsWith(QLatin1Char('*'))) {
            name.chop(1);
            const int quote = value.indexOf(QLatin1Char('\''));
            const int second = quote < 0 ? -1 : value.indexOf(QLatin1Char('\''), quote + 1);
            if (second > 0) {
                value = QString::fromUtf8(QByteArray::fromPercentEncoding(value.mid(second + 1).toLatin1()));
            }
        }
        // When a name occurs twice, the later value replaces the earlier one.
        params.insert(name, value);
    }
    // The value and the parameter names are lowered for comparison, but parameter values keep
    // their case, which matters for a boundary.
    return pieces.first().trimmed().toLower();
}

// Works on bytes, and leaves the character set to decodeBytes(). A "=" that starts neither a line
// break nor two hex digits is copied unchanged, so malformed input loses nothing.
QByteArray decodeQuotedPrintable(const QByteArray& in, bool headerForm)
{
    QByteArray out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        // In encoded words an underscore stands for a space; in a body it is an ordinary
        // character.
        if (headerForm && c == '_') {
            out += ' ';
        } else if (c == '=' && i + 1 < in.size() && (in.at(i + 1) == '\n' || in.at(i + 1) == '\r')) {
            // A soft line break.
            i += in.at(i + 1) == '\r' && i + 2 < in.size() && in.at(i + 2) == '\n' ? 2 : 1;
        } else if (c == '=' && i + 2 < in.size() && isxdigit(uchar(in.at(i + 1))) && isxdigit(uchar(in.at(i + 2)))) {
            // Both digits were checked above, so fromHex() yields exactly one byte and at(0) is in
            // range. "=3D" gives "=".
            out += char(QByteArray::fromHex(in.mid(i + 1, 2)).at(0));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

QString decodeBytes(const QByteArray& bytes, const QString& charset)
{
    // A missing charset, or one Qt has no codec for, falls back to UTF-8 instead of failing.
    QTextCodec* codec = charset.isEmpty() ? nullptr : QTextCodec::codecForName(charset.toLatin1());
    return codec ? codec->toUnicode(bytes) : QString::fromUtf8(bytes);
}

} // namespace

MimeEntity MimeEntity::parse(const QByteArray& raw)
{
    MimeEntity entity;
    entity.parseInto(raw, QString(), 0, false);
    // A message with a single body has that body addressed as part "1". A multipart root keeps the
    // empty id, and its children become "1", "2" and so on.
    if (!entity.isMultipart() && !entity.isMessage()) {
        entity.partId = QStringLiteral("1");
    }
    return entity;
}

// Fills headers, type and disposition only: the raw text, the body and the children stay empty,
// and no part id is assigned.
MimeEntity MimeEntity::parseHeaders(const QByteArray& raw)
{
    MimeEntity entity;
    entity.parseInto(raw, QString(), 0, true);
    return entity;
}

void MimeEntity::parseInto(const QByteArray& raw, const QString& id, int depth, bool headersOnly)
{
    rawText = headersOnly ? QByteArray() : raw;
    partId = id;
    int bodyStart = 0;
    const int end = headerEnd(raw, &bodyStart);
    headers = parseHeaderBlock(raw.left(end));
    const QByteArray contentType = header("Content-Type");
    if (!contentType.isEmpty()) {
        const QString mediaType = parseParameters(contentType, params);
        const int slash = mediaType.indexOf(QLatin1Char('/'));
        // Both sides of the slash must be present; otherwise type and subtype keep the values they
        // had before.
        if (slash > 0 && slash < mediaType.size() - 1) {
            type = mediaType.left(slash);
            subtype = mediaType.mid(slash + 1);
        }
    }
    const QByteArray dispositionHeader = header("Content-Disposition");
    if (!dispositionHeader.isEmpty()) {
        disposition = parseParameters(dispositionHeader, dispositionParams);
    }
    if (headersOnly) {
        return;
    }
    body = raw.mid(bodyStart);
    // The limit bounds the recursion on nested input. An entity at this depth still has its
    // headers and body, but gets no children.
    if (depth >= MaxDepth) {
        return;
    }

    // Children extend the parent's id: under "2" they are "2.1", "2.2", while under the root they
    // carry the bare number.
    const QString prefix = id.isEmpty() ? QString() : id + QLatin1Char('.');
    if (isMultipart()) {
        const QByteArray boundary = params.value(QStringLiteral("boundary")).toUtf8();
        // Without a boundary the parts cannot be told apart, so the body stays whole and there are
        // no children.
        if (boundary.isEmpty()) {
            return;
        }
        const QByteArray delimiter = "--" + boundary;
        // Walk the body line by line: a line that is the delimiter (trailing
        // blanks allowed) starts a part, the delimiter with "--" ends them.
        int partStart = -1;
        int pos = 0;
        int number = 1;
        while (pos <= body.size()) {
            int lf = body.indexOf('\n', pos);
            const int lineEnd = lf < 0 ? body.size() : lf;
            QByteArray line = body.mid(pos, lineEnd - pos);
            if (line.endsWith('\r')) {
                line.chop(1);
            }
            line = line.trimmed();
            if (line.startsWith(delimiter)) {
                const bool last = line.mid(delimiter.size()).startsWith("--");
                // A line that merely begins with the delimiter is content: with boundary "a", the
                // line "--ab" is not a delimiter. This keeps an outer boundary from matching a
                // longer inner one.
                if (line.size() == delimiter.size() || last) {
                    // A part is closed by the delimiter after it. At the first delimiter partStart
                    // is still -1, so the text before it is not made into a part.
                    if (partStart >= 0) {
                        // The line break before the delimiter belongs to it.
                        int partEnd = pos;
                        // In "--b\nhi\r\n--b--" the part starts at 4 and the closing line at 8;
                        // dropping LF and CR moves the end to 6, which leaves "hi". The
                        // comparisons with partStart protect an empty part.
                        if (partEnd > partStart && body.at(partEnd - 1) == '\n') {
                            --partEnd;
                        }
                        if (partEnd > partStart && body.at(partEnd - 1) == '\r') {
                            --partEnd;
                        }
                        MimeEntity child;
                        child.parseInto(body.mid(partStart, partEnd - partStart), prefix + QString::number(number++),
                            depth + 1, false);
                        children.append(child);
                    }
                    // Text after the closing delimiter is not read.
                    if (last) {
                        break;
                    }
                    partStart = lf < 0 ? body.size() : lf + 1;
                }
            }
            if (lf < 0) {
                break;
            }
            pos = lf + 1;
        }
    } else if (isMessage()) {
        MimeEntity inner;
        // The transfer encoding is undone first, since the inner message has to be parsed from its
        // real text. The inner entity gets the outer id for now, so that its own parts are
        // numbered below it.
        inner.parseInto(decodedBody(), id.isEmpty() ? QStringLiteral("1") : id, depth + 1, false);
        // For a message at "2", a single inner body becomes "2.1". An inner multipart shares the
        // id "2" and its parts are "2.1", "2.2".
        if (!inner.isMultipart() && !inner.isMessage()) {
            inner.partId = prefix + QStringLiteral("1");
        } else {
            inner.partId = id;
        }
        children.append(inner);
    }
}

// Names match without regard to case and the first match wins. An absent field and an empty one
// both give an empty array.
QByteArray MimeEntity::header(const QByteArray& name) const
{
    for (const Header& entry : headers) {
        if (qstricmp(entry.first.constData(), name.constData()) == 0) {
            return entry.second;
        }
    }
    return QByteArray();
}

QList<QByteArray> MimeEntity::headerValues(const QByteArray& name) const
{
    QList<QByteArray> values;
    for (const Header& entry : headers) {
        if (qstricmp(entry.first.constData(), name.constData()) == 0) {
            values.append(entry.second);
        }
    }
    return values;
}

QString MimeEntity::decodedHeader(const QByteArray& name) const
{
    return decodeHeaderValue(header(name));
}

QString MimeEntity::contentId() const
{
    QString id = decodedHeader("Content-ID").trimmed();
    if (id.startsWith(QLatin1Char('<')) && id.endsWith(QLatin1Char('>'))) {
        id = id.mid(1, id.size() - 2);
    }
    return id;
}

QString MimeEntity::fileName() const
{
    // The disposition's name takes precedence over the "name" parameter of the content type.
    const QString name = dispositionParams.value(QStringLiteral("filename"));
    return name.isEmpty() ? params.value(QStringLiteral("name")) : name;
}

// Decodes anew on each call, so keep the result when it is needed repeatedly. Encodings other than
// the two handled here return the body as it stands.
QByteArray MimeEntity::decodedBody() const
{
    const QByteArray encoding = header("Content-Transfer-Encoding").trimmed().toLower();
    if (encoding == "base64") {
        return QByteArray::fromBase64(body);
    }
    if (encoding == "quoted-printable") {
        return decodeQuotedPrintable(body, false);
    }
    return body;
}

QString MimeEntity::text() const
{
    return decodeBytes(decodedBody(), charset());
}

// Searches depth first and tests the entity before its children, so when a message and its inner
// multipart share an id the outer one is returned. The pointer refers into this tree and is valid
// only as long as the tree is neither changed nor destroyed.
const MimeEntity* MimeEntity::findPart(const QString& id) const
{
    if (partId == id) {
        return this;
    }
    for (const MimeEntity& child : children) {
        if (const MimeEntity* found = child.findPart(id)) {
            return found;
        }
    }
    return nullptr;
}

QString decodeHeaderValue(const QByteArray& value)
{
    static const QRegularExpression word(QStringLiteral("=\\?([^?\\s]+)\\?([bBqQ])\\?([^?\\s]*)\\?="));
    const QString text = QString::fromUtf8(value);
    if (!value.contains("=?")) {
        return text; // no encoded word; most header values are plain
    }
    QString out;
    int pos = 0;
    bool lastWasEncoded = false;
    QRegularExpressionMatchIterator it = word.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // The text since the previous word. "=?utf-8?Q?a?= =?utf-8?Q?b?=" gives "ab", but a blank
        // between a word and plain text is kept.
        const QString between = text.mid(pos, match.capturedStart() - pos);
        // White space between two encoded words is dropped.
        if (!(lastWasEncoded && between.trimmed().isEmpty())) {
            out += between;
        }
        QString charset = match.captured(1);
        const int star = charset.indexOf(QLatin1Char('*')); // RFC 2231 language suffix
        if (star >= 0) {
            charset.truncate(star);
        }
        const QByteArray data = match.captured(3).toLatin1();
        const QByteArray bytes = match.captured(2).compare(QLatin1String("b"), Qt::CaseInsensitive) == 0
            ? QByteArray::fromBase64(data)
            : decodeQuotedPrintable(data, true);
        out += decodeBytes(bytes, charset);
        pos = match.capturedEnd();
        lastWasEncoded = true;
    }
    out += text.mid(pos);
    return out;
}

QByteArray encodeHeaderValue(const QString& value)
{
    bool plain = true;
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
            plain = false;
            break;
        }
    }
    // Plain text containing "=?" is encoded too, as decodeHeaderValue() could otherwise take it
    // for an encoded word.
    if (plain && !value.contains(QLatin1String("=?"))) {
        return value.toLatin1();
    }
    // Words of at most 45 bytes of UTF-8, cut between characters.
    QByteArray out;
    // 45 bytes make 60 base64 characters; with the 12 of the frame a word is 72 long, within the
    // 75 that RFC 2047 allows.
    QByteArray chunk;
    const auto flush = [&]() {
        if (!chunk.isEmpty()) {
            if (!out.isEmpty()) {
                // The separating space is not part of the value: decodeHeaderValue() drops it
                // between two words.
                out += ' ';
            }
            out += "=?utf-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
    };
    for (int i = 0; i < value.size(); ++i) {
        // A surrogate pair is converted as a unit, because half of one has no UTF-8 form. Each
        // word can then be decoded by itself.
        int length = value.at(i).isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
        const QByteArray bytes = value.mid(i, length).toUtf8();
        if (chunk.size() + bytes.size() > 45) {
            flush();
        }
        chunk += bytes;
        i += length - 1;
    }
    flush();
    return out;
}

QVector<MailAddress> parseAddressList(const QString& value)
{
    // Split at commas outside quotes, angle brackets and comments; drop group
    // names ("team: a@x, b@y;").
    QStringList items;
    QString current;
    bool quoted = false;
    int angle = 0;
    int comment = 0;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // The pair is copied with its backslash, so an escaped quote does not switch the mode. The
        // name's escapes are removed later, once its outer quotes are off.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            current += c;
            current += value.at(++i);
            continue;
        }
        if (c == QLatin1Char('"') && comment == 0) {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == QLatin1Char('(')) {
                // Comments are counted, not flagged, because they may nest.
                ++comment;
            } else if (c == QLatin1Char(')') && comment > 0) {
                --comment;
            } else if (c == QLatin1Char('<') && comment == 0) {
                ++angle;
            } else if (c == QLatin1Char('>') && angle > 0 && comment == 0) {
                --angle;
            } else if ((c == QLatin1Char(',') || c == QLatin1Char(';')) && angle == 0 && comment == 0) {
                items.append(current);
                current.clear();
                continue;
            } else if (c == QLatin1Char(':') && angle == 0 && comment == 0) {
                // "team: a@x, b@y;" loses "team" here; the comma and the semicolon then close the
                // two addresses, and the empty rest is skipped below.
                current.clear(); // a group's name
                continue;
            }
        }
        current += c;
    }
    items.append(current);

    QVector<MailAddress> addresses;
    for (QString item : qAsConst(items)) {
        item = item.trimmed();
        if (item.isEmpty()) {
            continue;
        }
        MailAddress address;
        // The last bracket is used because a quoted name may contain one as well, as in "\"a<b\"
        // <c@d>".
        const int open = item.lastIndexOf(QLatin1Char('<'));
        const int close = item.lastIndexOf(QLatin1Char('>'));
        if (open >= 0 && close > open) {
            address.address = item.mid(open + 1, close - open - 1).trimmed();
            QString name = item.left(open).trimmed();
            if (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')) && name.size() >= 2) {
                name = name.mid(1, name.size() - 2);
                name.replace(QLatin1String("\\\""), QLatin1String("\""));
                name.replace(QLatin1String("\\\\"), QLatin1String("\\"));
            }
            address.realName = decodeHeaderValue(name.toUtf8());
        } else {
            // "a@x (Name)"
            const int paren = item.indexOf(QLatin1Char('('));
            if (paren > 0 && item.endsWith(QLatin1Char(')'))) {
                // For "a@x (Name)" the parenthesis is at 4 and the size is 10, so 4 characters
                // from 5 are the name.
                address.realName = decodeHeaderValue(item.mid(paren + 1, item.size() - paren - 2).toUtf8());
                item = item.left(paren).trimmed();
            }
            address.address = item;
        }
        // An entry with no address, such as "<>", is left out of the result.
        if (!address.address.isEmpty()) {
            addresses.append(address);
        }
    }
    return addresses;
}

QByteArray formatAddress(const MailAddress& address)
{
    if (address.realName.isEmpty()) {
        return address.address.toUtf8();
    }
    QByteArray name = encodeHeaderValue(address.realName);
    // An encoded word must stay outside quotes, where readers would not decode it. Names returned
    // as plain text never start with "=?", so the test tells the two apart.
    if (!name.startsWith("=?")) {
        static const QByteArray specials = "()<>[]:;@\\,.\"";
        bool needsQuotes = false;
        for (const char c : qAsConst(name)) {
            needsQuotes = needsQuotes || specials.contains(c);
        }
        if (needsQuotes) {
            // Backslashes are doubled first; in the other order the ones added before quotes would
            // be doubled as well.
            name.replace('\\', "\\\\");
            name.replace('"', "\\\"");
            name = '"' + name + '"';
        }
    }
    return name + " <" + address.address.toUtf8() + '>';
}

QDateTime parseRfc5322Date(const QString& input)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*(?:[A-Za-z]{3},\\s*)?(\\d{1,2})\\s+([A-Za-z]{3})\\s+(\\d{2,4})\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?"
        "\\s*([+-]\\d{4}|[A-Za-z]{1,5})?"));
    const QRegularExpressionMatch match = pattern.match(input);
    if (!match.hasMatch()) {
        return QDateTime();
    }
    static const QStringList months { QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
        QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"),
        QStringLiteral("aug"), QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"),
        QStringLiteral("dec") };
    // An unknown month gives -1 + 1 = 0, which the validity check below rejects.
    const int month = months.indexOf(match.captured(2).toLower()) + 1;
    int year = match.captured(3).toInt();
    // Short years are expanded: 49 becomes 2049, 50 becomes 1950 and 103 becomes 2003.
    if (year < 50) {
        year += 2000;
    } else if (year < 1000) {
        year += 1900;
    }
    const QDate date(year, month, match.captured(1).toInt());
    // Seconds are optional; a missing group is an empty string, which toInt() reads as 0.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (month == 0 || !date.isValid() || !time.isValid()) {
        return QDateTime();
    }
    int offset = 0;
    const QString zone = match.captured(7);
    if (zone.startsWith(QLatin1Char('+')) || zone.startsWith(QLatin1Char('-'))) {
        // "-0330" gives (3 * 3600 + 30 * 60) * -1 = -12600 seconds.
        offset = (zone.mid(1, 2).toInt() * 3600 + zone.mid(3, 2).toInt() * 60) * (zone.startsWith('-') ? -1 : 1);
    } else {
        static const QMap<QString, int> names { { QStringLiteral("EST"), -5 }, { QStringLiteral("EDT"), -4 },
            { QStringLiteral("CST"), -6 }, { QStringLiteral("CDT"), -5 }, { QStringLiteral("MST"), -7 },
            { QStringLiteral("MDT"), -6 }, { QStringLiteral("PST"), -8 }, { QStringLiteral("PDT"), -7 } };
        // A missing zone or a name not in the table yields 0, so the time is taken as UTC.
        offset = names.value(zone.toUpper()) * 3600;
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, offset);
}

// Needs a valid date-time: for an invalid one the weekday and month are 0, and the table indexes
// would be -1.
QByteArray formatRfc5322Date(const QDateTime& dateTime)
{
    // Fixed English names, because the header format does not follow the user's locale. Qt counts
    // weekdays from Monday as 1, hence this order.
    static const char* const days[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    static const char* const months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const int offset = dateTime.offsetFromUtc();
    const QDateTime local = dateTime.toOffsetFromUtc(offset);
    // The sign is written separately, so the digits come from the absolute value: -12600 seconds
    // is 210 minutes, printed as "-0330".
    const int absolute = qAbs(offset) / 60;
    return QByteArray(days[local.date().dayOfWeek() - 1]) + ", " + QByteArray::number(local.date().day()) + ' '
        + months[local.date().month() - 1] + ' ' + QByteArray::number(local.date().year()) + ' '
        + local.time().toString(QStringLiteral("HH:mm:ss")).toLatin1() + ' ' + (offset < 0 ? '-' : '+')
        + QByteArray::number(absolute / 60).rightJustified(2, '0')
        + QByteArray::number(absolute % 60).rightJustified(2, '0');
}

} // namespace XimssTest
