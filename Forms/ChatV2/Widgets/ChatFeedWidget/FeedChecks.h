#pragma once

// The conversation pane's guards: the invariant check (which logs and returns) with its result,
// so that a guarded operation can stop when it fails.

#include <LibAssertion/Assert.h>

#define FEED_CHECK(condition, text, message)                                                                           \
    (::LibAssertion::Assert(static_cast<bool>(condition), (text), (message), LIBASSERTION_LOCATION),                   \
        static_cast<bool>(condition))
