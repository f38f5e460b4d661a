#pragma once

#include "Application/CrashHandler/CrashHandler.h"
#include "Application/CrashHandler/ReportType.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>

class XIMSSConnectionInfo;

/// The hand-over of a crash report to the companion tool: its command line is prepared from
/// the current account whenever that changes, so that the crash path only has to start it.
namespace CrashReport {

/// The companion tool's command line for @p info, program first: "<program folder>/TolvaneRunner"
/// (or "flatpak-spawn" and "TolvaneRunner" under Flatpak), "-l" and @p databaseDir, "--locale"
/// and @p language, "--domain" and "server:port", "--login" and the login, "--type" and the
/// name of @p type, and "--ssl" for a TLS account. Empty for a null @p info.
QStringList command(const QSharedPointer<XIMSSConnectionInfo>& info, bool flatpak, const QString& language,
    const QString& databaseDir, const QString& programFolder, Kestrune::ReportType type = Kestrune::ReportType::Crash);

/// Prepares the crash handler's command for @p info with the process's own settings (the
/// Flatpak option, the interface language, the data folder); a null @p info clears it.
void prepareFor(const QSharedPointer<XIMSSConnectionInfo>& info);

/// Keeps the prepared command in step with the current account of the accounts manager.
void followCurrentAccount();

/// The report callback: starts the prepared command (async-signal-safe).
CrashCallback callback();

} // namespace CrashReport
