#pragma once

#include <chrono>

/// The pauses between attempts after failures: @c first after the first failure, doubling
/// after each further one, never more than @c max. Owners take them as a setting, so that
/// tests can use short pauses.
struct RetryDelays
{
    std::chrono::milliseconds first;
    std::chrono::milliseconds max;

    /// The pause after @p failures failures in a row (at least one).
    constexpr std::chrono::milliseconds after(int failures) const
    {
        const int doublings = failures <= 1 ? 0 : (failures - 1 < 16 ? failures - 1 : 16);
        const std::chrono::milliseconds delay = first * (1L << doublings);
        return delay < max ? delay : max;
    }
};
