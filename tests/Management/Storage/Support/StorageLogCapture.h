#pragma once

// Collects what named loggers write while it lives, to check a test's log lines.

#include "../../../Support/LoggerCapture.h"

namespace StorageTest {

using LogCapture = TestLog::LoggerCapture;

} // namespace StorageTest
