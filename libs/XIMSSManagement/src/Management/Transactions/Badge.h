#pragma once

/// A token that only @p T can make: an operation that takes a Badge<T> can
/// only be called by T, without making T a friend of the whole class.
template <typename T>
class Badge
{
    friend T;
    Badge() = default;

public:
    Badge(const Badge&) = default;
};
