#pragma once

#include <Qt>

namespace LibItemViews {

/// The name of a row's category (QString); rows with the same name are shown
/// under one header whose text is that name.
constexpr int CategoryRole = 0x891BCD1;

/// The sort key of a row (qint64). Rows of one category must have keys that
/// keep them together once sorted.
constexpr int CategorySortRole = 0xA987B02;

} // namespace LibItemViews
