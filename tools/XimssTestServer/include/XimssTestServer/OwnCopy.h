#pragma once

namespace XimssTest {

/// A copy of @p shared with a block of its own, for a reader on another thread, made while the
/// writer's lock is held. A vector copied the plain way shares its block with the writer's,
/// which the writer then changes in place as soon as the reader has let go of it: Qt decides
/// that with a relaxed load of the share count, which orders nothing (and the sanitizer rightly
/// says so).
/// Any Qt sequence (QVector, QList, QStringList) does.
template <typename Sequence>
Sequence ownCopy(const Sequence& shared)
{
    Sequence copy;
    copy.reserve(shared.size());
    for (const auto& each : shared) {
        copy.append(each);
    }
    return copy;
}

} // namespace XimssTest
