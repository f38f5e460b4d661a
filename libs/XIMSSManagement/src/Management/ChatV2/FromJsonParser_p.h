#pragma once

// Reading rules shared by the record and the event readers of FromJsonParser.

#include "ChatV2/GroupRights.h"
#include "ChatV2/Ids.h"
#include "ChatV2/JsonHelpers.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace ChatV2::JsonRead {

inline QString text(const QJsonObject& object, QLatin1String key)
{
    return object.value(key).toString();
}

inline bool flag(const QJsonObject& object, QLatin1String key)
{
    return object.value(key).toBool(false);
}

inline qint64 int64(const QJsonObject& object, QLatin1String key, qint64 defaultValue = 0)
{
    return JsonHelpers::toQInt64(object.value(key), defaultValue);
}

/// RFC 2822 text with its own offset; invalid when missing or unreadable.
inline QDateTime date(const QJsonValue& value)
{
    return JsonHelpers::toDateTime(value.toString());
}

inline QDateTime date(const QJsonObject& object, QLatin1String key)
{
    return date(object.value(key));
}

/// The ids of an array (or of a single value read as one id), each with @p defaultValue.
inline MessageIds ids(const QJsonValue& value, qint64 defaultValue)
{
    MessageIds result;
    JsonHelpers::readArray(value, result,
        [defaultValue](const QJsonValue& element) { return JsonHelpers::toQInt64(element, defaultValue); });
    return result;
}

/// The rights named by the keys of @p value; the values are not read.
inline GroupRights restrictions(const QJsonValue& value)
{
    GroupRights rights;
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        rights |= GroupRightHelper::rightFromString(it.key());
    }
    return rights;
}

} // namespace ChatV2::JsonRead
