#pragma once

class QWidget;

/// Start-up phase marks for the cold-start benchmark. When the environment variable
/// "MAERLUNE_STARTUP_TIMING" is set, each mark writes a line "maerlune-startup <phase>
/// <ns>" to the standard error, with the monotonic clock's reading in nanoseconds, so that
/// the starting program can set them against the moment it started the process. Without
/// the variable nothing is written.
namespace StartupTiming {

bool enabled();
void mark(const char* phase);
/// Marks "painted" at @p window's first paint and "responding" when the event loop next
/// turns after it.
void markFirstPaint(QWidget* window);

} // namespace StartupTiming
