#pragma once

#include "LibAssertion/Assert.h"

#include <type_traits>
#include <utility>

namespace LibCore {

/// An owning pointer that is meant never to be empty. Taking a pointer and every
/// access check that an object is held; an empty one is reported through
/// LIB_ASSERT with the condition "_pointer" (the program goes on, so callers of
/// get() must still cope with null after a report). A holder of a derived type
/// converts into a holder of its base.
template <typename T>
class NonnullOwnPtr
{
public:
    explicit NonnullOwnPtr(T* pointer)
        : _pointer(pointer)
    {
        LIB_ASSERT(_pointer, "NonnullOwnPtr must hold an object!");
    }

    NonnullOwnPtr(NonnullOwnPtr&& other) noexcept
        : _pointer(other.release())
    {
    }

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    NonnullOwnPtr(NonnullOwnPtr<U>&& other) noexcept
        : _pointer(other.release())
    {
    }

    NonnullOwnPtr& operator=(NonnullOwnPtr&& other) noexcept
    {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }

    NonnullOwnPtr(const NonnullOwnPtr&) = delete;
    NonnullOwnPtr& operator=(const NonnullOwnPtr&) = delete;

    ~NonnullOwnPtr() { delete _pointer; }

    T* get() const
    {
        LIB_ASSERT(_pointer, "NonnullOwnPtr accessed while empty!");
        return _pointer;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    /// Deletes the object and leaves the holder empty.
    void clear() { reset(nullptr); }

    /// Gives the object up without deleting it.
    T* release() noexcept { return std::exchange(_pointer, nullptr); }

private:
    void reset(T* pointer)
    {
        T* old = std::exchange(_pointer, pointer);
        delete old;
    }

    T* _pointer = nullptr;
};

template <typename T, typename... Args>
NonnullOwnPtr<T> MakeNonnullOwn(Args&&... args)
{
    return NonnullOwnPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace LibCore
