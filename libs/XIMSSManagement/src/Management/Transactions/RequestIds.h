#pragma once

#include <QtGlobal>

/// The first request id of a process started at @p msecsSinceEpoch: IdsPerMillisecond ids for
/// each millisecond since the epoch, in the lower half of the range (9.3 hours to a round), so
/// that a process started after another one begins beyond every id the other one gave out,
/// unless that one gave out more than IdsPerMillisecond ids per millisecond of its life.
quint32 firstTranNumber(qint64 msecsSinceEpoch);
constexpr qint64 IdsPerMillisecond = 64;
