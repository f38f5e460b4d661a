#pragma once

// Between the fronts' plain lists of values and the table template's vectors of shared rows.

#include <QList>
#include <QSharedPointer>
#include <QVector>

namespace SharedPointerUtils {

/// Fresh shared copies of @p values, in order.
template <typename T>
QVector<QSharedPointer<T>> Wrap(const QList<T>& values)
{
    QVector<QSharedPointer<T>> wrapped;
    wrapped.reserve(values.size());
    for (const T& value : values) {
        wrapped.append(QSharedPointer<T>::create(value));
    }
    return wrapped;
}

/// Plain copies of the rows of @p rows, in order; null rows are skipped.
template <typename T>
QList<T> Unwrap(const QVector<QSharedPointer<T>>& rows)
{
    QList<T> values;
    values.reserve(rows.size());
    for (const QSharedPointer<T>& row : rows) {
        if (row) {
            values.append(*row);
        }
    }
    return values;
}

} // namespace SharedPointerUtils
