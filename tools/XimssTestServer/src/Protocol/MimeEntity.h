#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

namespace XimssTest {

/// A mail address with its display name, as a header lists it.
struct MailAddress
{
    QString realName;
    QString address;
};

/// One MIME entity of a stored message, read by the server's own small
/// parser: its headers (unfolded, undecoded), its media type and parameters,
/// its body still in its transfer encoding, and for multipart and
/// message/rfc822 entities the entities inside. Part ids follow the IMAP
/// numbering: the children of a multipart are "1", "2", ..., their children
/// "2.1", "2.2", ...; a single-part message's body is part "1".
///
/// The parser never fails: text it cannot make sense of becomes a text/plain
/// body. Nesting is cut off at a fixed depth.
class MimeEntity
{
public:
    using Header = QPair<QByteArray, QByteArray>;

    /// Parses a whole message (or entity) text.
    static MimeEntity parse(const QByteArray& raw);
    /// Parses only the header block of a message, for reports.
    static MimeEntity parseHeaders(const QByteArray& raw);

    QList<Header> headers;
    QString type = QStringLiteral("text"); ///< lower case
    QString subtype = QStringLiteral("plain"); ///< lower case
    QMap<QString, QString> params; ///< Content-Type parameters, lower-case names, decoded values
    QString disposition; ///< lower case, empty when absent
    QMap<QString, QString> dispositionParams;
    QByteArray body; ///< in its transfer encoding
    QByteArray rawText; ///< the entity's whole text, headers included
    QString partId;
    QVector<MimeEntity> children;

    /// The unfolded raw value of the first header of that name, or a null array.
    QByteArray header(const QByteArray& name) const;
    QList<QByteArray> headerValues(const QByteArray& name) const;
    /// The header's value with RFC 2047 words decoded.
    QString decodedHeader(const QByteArray& name) const;
    bool isMultipart() const { return type == QLatin1String("multipart"); }
    bool isMessage() const { return type == QLatin1String("message") && subtype == QLatin1String("rfc822"); }
    QString charset() const { return params.value(QStringLiteral("charset")); }
    QString contentId() const;
    /// The file name of the disposition, else the Content-Type "name".
    QString fileName() const;
    /// The body with its transfer encoding undone.
    QByteArray decodedBody() const;
    /// A text body decoded to Unicode with its charset (UTF-8 when unknown).
    QString text() const;
    /// The entity of that part id, or null.
    const MimeEntity* findPart(const QString& partId) const;

private:
    void parseInto(const QByteArray& raw, const QString& partId, int depth, bool headersOnly);
};

/// Decodes RFC 2047 encoded words of a header value; bytes outside them are
/// taken as UTF-8.
QString decodeHeaderValue(const QByteArray& value);
/// Encodes a header value for the wire: unchanged when it is printable
/// ASCII, else one or more "=?utf-8?B?...?=" words.
QByteArray encodeHeaderValue(const QString& value);
/// Splits an address list header ("A <a@x>, b@y, \"C, D\" <c@z>").
QVector<MailAddress> parseAddressList(const QString& value);
/// Formats an address for a header, the name quoted and encoded as needed.
QByteArray formatAddress(const MailAddress& address);
/// Reads an RFC 5322 date; invalid when it is not one. The result keeps the
/// date's own offset from UTC.
QDateTime parseRfc5322Date(const QString& text);
QByteArray formatRfc5322Date(const QDateTime& dateTime);

} // namespace XimssTest
