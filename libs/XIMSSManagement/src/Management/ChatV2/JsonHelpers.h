#pragma once

// Tolerant readers of the chat service's JSON, and the one writer of its compact text.
//
// Qt's JSON classes carry integers through a double when they are built or written, so an id
// above 2^53 would lose its last digits. Ids are therefore read from the parsed document
// through QVariant (which keeps the parsed integer exact) and written from QCborValue
// (which holds 64-bit integers) by toCompactJson().

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace ChatV2 {

class JsonHelpers
{
public:
    /// A missing value gives @p defaultValue without a report. Otherwise numbers (rounded to
    /// the nearest integer), numeric text and booleans convert exactly; JSON null and values
    /// that do not convert are reported ("Convert %1 to %2 failed!") and give @p defaultValue.
    /// Never throws.
    static qint64 toQInt64(const QJsonValue& value, qint64 defaultValue);
    /// As toQInt64, unsigned, and empty wherever toQInt64 would give its default.
    static std::optional<quint64> toUnsignedInt64(const QJsonValue& value);

    /// Fills @p list from @p value: emptied first; an array gives one element per array element
    /// in order, a single object one element, anything else (a missing key too) none.
    /// @p reader turns one QJsonValue into an element.
    template <typename List, typename Reader>
    static void readArray(const QJsonValue& value, List& list, Reader reader)
    {
        list.clear();
        if (value.isArray()) {
            const QJsonArray array = value.toArray();
            list.reserve(array.size());
            for (const QJsonValue& element : array) {
                list.append(reader(element));
            }
        } else if (value.isObject()) {
            list.append(reader(value));
        }
    }

    /// The time of an RFC 2822 text with the offset written in it (UTC for +0000), as
    /// QDateTime::fromString(text, Qt::RFC2822Date) reads it; invalid when it does not read.
    /// The service's own form ("Tue, 29 Dec 2026 10:00:00 +0100") is read directly, every
    /// other text by Qt: Qt's reader costs several microseconds a date, and a history page
    /// holds thousands.
    static QDateTime toDateTime(const QString& text);

    /// The compact JSON text (UTF-8) of @p object: the text QJsonDocument::Compact gives (keys in
    /// ascending order, the same escapes and number forms) except that integers are written
    /// exactly, whatever their size.
    static QByteArray toCompactJson(const QCborMap& object);
    static QByteArray toCompactJson(const QCborValue& value);
};

} // namespace ChatV2
