#pragma once

#include <initializer_list>

namespace LibUi {

/// Whether @p value equals any element of @p values: any_of(key, {Qt::Key_Space, Qt::Key_Return}).
template <typename T, typename U>
constexpr bool any_of(const T& value, std::initializer_list<U> values)
{
    for (const U& candidate : values)
        if (value == candidate)
            return true;
    return false;
}

} // namespace LibUi
