#include "Utils/RFC2047.h"

#include <QDebug>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QTextCodec>
#include <QVector>

#include <algorithm>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The codec of an encoded-word's character set. RFC 2231 lets the name carry a
// language after '*' ("utf-8*en"), which does not choose the codec.
QTextCodec* codecFor(const QString& charset)
{
    const QString name = charset.section(QLatin1Char('*'), 0, 0);
    if (name.isEmpty()) {
        return nullptr;
    }
    return QTextCodec::codecForName(name.toLatin1());
}

QString toText(QTextCodec* codec, const QByteArray& bytes)
{
    return codec ? codec->toUnicode(bytes) : QString();
}

// The ISO-2022 character sets switch between character sets with escape sequences, and
// each encoded-word ends by switching back to ASCII (RFC 1468). Joined, the words would hold
// a switch back to ASCII right before the next switch away from it, which the converter
// reads as an error; each word is a whole text of its own, so they are decoded one by one.
bool decodesWordByWord(QTextCodec* codec)
{
    QList<QByteArray> names = codec->aliases();
    names.prepend(codec->name());
    return std::any_of(names.cbegin(), names.cend(), [](const QByteArray& name) {
        return QLatin1String(name).startsWith(QLatin1String("ISO-2022"), Qt::CaseInsensitive);
    });
}

// One encoded-word of a header text.
struct EncodedWord
{
    int start = 0;
    int end = 0;
    QTextCodec* codec = nullptr; ///< null when the word cannot be decoded
    QByteArray bytes; ///< the decoded bytes, still in the word's character set
};

bool isLinearWhiteSpace(QStringView text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            return false;
        }
    }
    return true;
}

} // namespace

QString RFC2047::decode(const QString& text) const
{
    const QString source = text.trimmed();
    if (!source.contains(QLatin1String("=?"))) {
        return source;
    }

    // An encoded-word holds no white space and no '?' inside its parts.
    static const QRegularExpression wordExpression(
        QStringLiteral(R"(=\?(?<charset>[^?\s]+)\?(?<encoding>[qQbB])\?(?<encodedtext>[^?\s]*)\?=)"));

    QVector<EncodedWord> words;
    for (auto it = wordExpression.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        EncodedWord word;
        word.start = match.capturedStart();
        word.end = match.capturedEnd();
        const QString charset = match.captured(QStringLiteral("charset"));
        word.codec = codecFor(charset);
        if (!word.codec) {
            qWarning() << "Encoded word with the unsupported charset" << charset << "is kept as it stands";
        } else {
            const QByteArray encoded = match.captured(QStringLiteral("encodedtext")).toUtf8();
            if (contentEncodingType(match.captured(QStringLiteral("encoding"))) == ContentEncoding::QEncoding) {
                QByteArray qText = encoded;
                qText.replace('_', ' ');
                word.bytes = fromQuotePrintable(qText);
            } else {
                word.bytes = QByteArray::fromBase64(encoded);
            }
        }
        words.append(word);
    }

    QString result;
    int position = 0;
    for (int i = 0; i < words.size(); ++i) {
        const EncodedWord& word = words.at(i);
        const QStringView before = QStringView(source).mid(position, word.start - position);
        const bool adjacentToDecoded = i > 0 && words.at(i - 1).codec && word.codec;
        if (!(adjacentToDecoded && isLinearWhiteSpace(before))) {
            result += before;
        }
        if (!word.codec) {
            result += QStringView(source).mid(word.start, word.end - word.start);
            position = word.end;
            continue;
        }
        // Join the bytes of the following adjacent words of the same character
        // set: senders do split one multi-byte character across two words.
        QByteArray bytes = word.bytes;
        int last = i;
        while (!decodesWordByWord(word.codec) && last + 1 < words.size()) {
            const EncodedWord& next = words.at(last + 1);
            const QStringView gap = QStringView(source).mid(words.at(last).end, next.start - words.at(last).end);
            if (next.codec != word.codec || !isLinearWhiteSpace(gap)) {
                break;
            }
            bytes += next.bytes;
            ++last;
        }
        result += toText(word.codec, bytes);
        position = words.at(last).end;
        i = last;
    }
    result += QStringView(source).mid(position);
    return result.trimmed();
}

RFC2047::ContentEncoding RFC2047::contentEncodingType(const QString& letter) const
{
    if (letter.compare(QLatin1String("q"), Qt::CaseInsensitive) == 0) {
        return ContentEncoding::QEncoding;
    }
    if (letter.compare(QLatin1String("b"), Qt::CaseInsensitive) == 0) {
        return ContentEncoding::Base64;
    }
    return ContentEncoding::Unknown;
}

QString RFC2047::toQString(ContentEncoding type)
{
    switch (type) {
    case ContentEncoding::Unknown:
        return QStringLiteral("Unknown");
    case ContentEncoding::QEncoding:
        return QStringLiteral("QEncoding");
    case ContentEncoding::Base64:
        return QStringLiteral("Base64");
    }
    return {};
}

std::function<QString(const QString&)> RFC2047::contentDecoder(ContentEncoding type, const QString& charset) const
{
    QTextCodec* codec = codecFor(charset);
    switch (type) {
    case ContentEncoding::QEncoding:
        // The function may outlive this object: it holds a copy, not `this`.
        return [decoder = *this, codec](const QString& encoded) {
            QByteArray bytes = encoded.toUtf8();
            bytes.replace('_', ' ');
            return toText(codec, decoder.fromQuotePrintable(bytes));
        };
    case ContentEncoding::Base64:
        return [codec](const QString& encoded) { return toText(codec, QByteArray::fromBase64(encoded.toUtf8())); };
    case ContentEncoding::Unknown:
        break;
    }
    return [](const QString&) { return QString(QLatin1String("")); };
}

QByteArray RFC2047::fromQuotePrintable(const QByteArray& data) const
{
    QByteArray result;
    result.reserve(data.size());
    const int size = data.size();
    for (int i = 0; i < size; ++i) {
        const char c = data.at(i);
        if (c == '=' && i + 1 < size && data.at(i + 1) == '\n') {
            i += 1; // soft line break "=\n", also as the last bytes of a body
            continue;
        }
        if (c != '=' || i + 2 >= size) {
            result.append(c);
            continue;
        }
        const char first = data.at(i + 1);
        const char second = data.at(i + 2);
        if (first == '\r' && second == '\n') {
            i += 2; // soft line break "=\r\n"
            continue;
        }
        const int high = hexValue(first);
        const int low = hexValue(second);
        if (high >= 0 && low >= 0) {
            result.append(static_cast<char>(high * 16 + low));
        } else {
            result.append(data.constData() + i, 3);
        }
        i += 2;
    }
    return result;
}

bool RFC2047::isSupportedCharacterSet(const QString& charset) const
{
    return codecFor(charset) != nullptr;
}
