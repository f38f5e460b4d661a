#pragma once

// The application's time-zone setting as the QML feeds read it ("$TimeZone").

#include <QString>

QString feedTimeZone();
