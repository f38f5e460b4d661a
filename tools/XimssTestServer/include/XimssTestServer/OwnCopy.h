#pragma once

#include <QVector>

namespace XimssTest {

/// A copy of @p shared with a block of its own, for a reader on another thread, made while the
/// writer's lock is held. A vector copied the plain way shares its block with the writer's,
/// which the writer then changes in place as soon as the reader has let go of it: Qt decides
/// that with a relaxed load of the share count, which orders nothing (and the sanitizer rightly
/// says so).
template <typename T>
QVector<T> ownCopy(const QVector<T>& shared)
{
    QVector<T> copy;
    copy.reserve(shared.size());
    for (const T& each : shared) {
        copy.append(each);
    }
    return copy;
}

} // namespace XimssTest
