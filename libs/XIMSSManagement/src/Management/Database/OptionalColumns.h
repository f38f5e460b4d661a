#pragma once

// Nullable columns that hold an optional value: NULL reads as no value, and no value is
// written as a NULL of the column's type.

#include <QVariant>

#include <optional>

namespace OptionalColumns {

/// An unsigned column: NULL leaves @p target as it is (unset in a record being read).
inline void read(const QVariant& value, std::optional<quint32>& target)
{
    if (!value.isNull()) {
        target = quint32(value.toULongLong());
    }
}

inline QVariant value(const std::optional<quint32>& source)
{
    return source ? QVariant(*source) : QVariant(QVariant::UInt);
}

} // namespace OptionalColumns
