#pragma once

// What every benchmark prints beside its figures: the median of its rounds and the machine's
// load while it ran.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

/// The median of @p values; -1 when there are none (a round that measured nothing).
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? -1 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

/// The load averages over 1, 5 and 15 minutes, as "1.00 2.00 3.00", or "unknown".
inline std::string loadAverage()
{
    double averages[3] = { 0, 0, 0 };
    if (getloadavg(averages, 3) < 3) {
        return "unknown";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", averages[0], averages[1], averages[2]);
    return text;
}

/// One line of figures beside their floor: both medians in milliseconds, their ratio and the goal.
inline void reportBesideFloor(
    const char* name, const std::vector<double>& ours, const std::vector<double>& floor, double goal)
{
    const double a = median(ours);
    const double b = median(floor);
    std::printf("%-44s median %8.1f ms, floor %8.1f ms, ratio %5.2f (goal: within %.0f times)\n", name, a * 1000,
        b * 1000, b > 0 ? a / b : -1, goal);
}
