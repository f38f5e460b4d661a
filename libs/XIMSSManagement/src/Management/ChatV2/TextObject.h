#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace ChatV2 {

/// One formatted span of a message or draft body. Offset and length count positions in the
/// body in the server's unit; the records pass them on unchanged.
struct TextObject
{
    enum Type : qint32 { none = 0, link = 1, mention = 2, bold = 3, italic = 4, underline = 5, strike = 6 };

    Type type = none;
    /// The target of a link or mention; empty for plain styles.
    QString src;
    qint64 offset = 0;
    qint64 length = 0;

    /// The service word of @p type; a null QString for none and unknown values.
    static QString typeToString(Type type);
    /// The type of @p word (exact, with case); none for any other text.
    static Type typeFromString(const QString& word);

    bool operator==(const TextObject& other) const
    {
        return type == other.type && src == other.src && offset == other.offset && length == other.length;
    }
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::TextObject)
