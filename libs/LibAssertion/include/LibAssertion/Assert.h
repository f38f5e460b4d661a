#pragma once

#include <cstdint>
#include <string_view>

namespace LibAssertion {

/// Where a check stands: the caller's function signature, source file (relative
/// to the source root) and line. Either pointer may be null.
struct SourceLocation
{
    const char* function = nullptr;
    const char* file = nullptr;
    std::int32_t line = 0;
};

/// The invariant check. When @p condition is false it writes one critical
/// report to the "default" logging category and returns; it never aborts.
void Assert(bool condition, std::string_view conditionText, std::string_view message, SourceLocation location);

/// The same check without a message.
void Assert(bool condition, std::string_view conditionText, SourceLocation location);

} // namespace LibAssertion

/// The location of the place this macro stands.
#define LIBASSERTION_LOCATION                                                                                          \
    ::LibAssertion::SourceLocation                                                                                     \
    {                                                                                                                  \
        __PRETTY_FUNCTION__, __FILE__, __LINE__                                                                        \
    }

/// One-line check at a call site: the condition text and the location are filled in.
/// LIB_ASSERT(ptr != nullptr, "Agent must be set before calling this method!");
#define LIB_ASSERT(condition, message)                                                                                 \
    ::LibAssertion::Assert(static_cast<bool>(condition), #condition, (message), LIBASSERTION_LOCATION)

/// Marks a branch that must never run.
#define LIB_ASSERT_NOT_REACHED(message) ::LibAssertion::Assert(false, "false", (message), LIBASSERTION_LOCATION)
