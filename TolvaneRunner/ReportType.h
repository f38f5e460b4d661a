#pragma once

#include <QObject>
#include <QString>

namespace Kestrune {
Q_NAMESPACE

/// The kind of report the tool sends; the client names it on the command line by its key.
enum class ReportType { None = 0, Feedback = 1, Crash = 2 };
Q_ENUM_NS(ReportType)

/// The key of @p type ("Crash" for Crash); empty for a value without key.
QString toQString(ReportType type);
/// The value of the exact key @p text; None when it is no key.
ReportType fromQString(const QString& text);

} // namespace Kestrune
