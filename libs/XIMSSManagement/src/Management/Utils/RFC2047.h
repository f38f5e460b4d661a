#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

/// Decodes MIME encoded-words ("=?charset?Q|B?text?=", RFC 2047) in header
/// values: display names, subjects, "filename" parameters. Holds no data; any
/// thread may use its own instance.
class RFC2047
{
public:
    enum class ContentEncoding {
        Unknown = 0, ///< any other letter
        QEncoding = 1, ///< "Q" or "q"
        Base64 = 2, ///< "B" or "b"
    };

    /// The header text with every decodable encoded-word replaced by its text.
    /// Plain text around and between encoded-words is kept; only white space
    /// between two adjacent decoded words is dropped. Adjacent words of one
    /// character set are joined before conversion, so a character split across
    /// two words survives. An encoded-word whose character set is unknown stays
    /// as it stands (and a warning is logged). The result is trimmed.
    QString decode(const QString& text) const;

    /// The encoding named by its letter; Unknown for any other text.
    ContentEncoding contentEncodingType(const QString& letter) const;
    /// "Unknown", "QEncoding" or "Base64"; empty for a value outside the enumeration.
    static QString toQString(ContentEncoding type);

    /// A function that decodes the encoded text of one word of that encoding and
    /// character set. For Unknown it returns an empty string; for a character set
    /// that no codec knows it returns a null string.
    std::function<QString(const QString&)> contentDecoder(ContentEncoding type, const QString& charset) const;

    /// Quoted-printable decoding of a body (RFC 2045): "=XX" becomes its byte,
    /// "=" before a line end is a soft break; a malformed sequence stays as it
    /// is. Underscores are kept: only the Q encoding of encoded-words reads them
    /// as blanks.
    QByteArray fromQuotePrintable(const QByteArray& data) const;

    /// Whether a codec of that name or alias exists (case ignored); false for
    /// an empty name.
    bool isSupportedCharacterSet(const QString& charset) const;
};
