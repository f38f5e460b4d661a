#pragma once

// Collects the messages written to the default logger while it lives.

#include "../../../Support/LoggerCapture.h"

class DefaultLogCapture : public TestLog::LoggerCapture
{
public:
    DefaultLogCapture()
        : TestLog::LoggerCapture({ QStringLiteral("default") })
    {
    }
};
