#pragma once

#include <QVector>

#include <algorithm>

/// Calls @p apply(first, last) once for each run of consecutive numbers among @p rows, in
/// ascending order: the rows a model emptied or changed, announced with one signal a run.
template <typename Apply>
void forEachRowRun(QVector<int> rows, Apply&& apply)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int from = 0; from < rows.size();) {
        int to = from;
        while (to + 1 < rows.size() && rows.at(to + 1) == rows.at(to) + 1) {
            ++to;
        }
        apply(rows.at(from), rows.at(to));
        from = to + 1;
    }
}
