#pragma once

// How the chat tables read an integer column: NULL gives @p whenNull (the field's fresh value),
// a value that does not convert gives 0.

#include <QVariant>

namespace ChatDatabase {

inline qint64 integerOr(const QVariant& value, qint64 whenNull = 0)
{
    if (value.isNull()) {
        return whenNull;
    }
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? number : 0;
}

} // namespace ChatDatabase
