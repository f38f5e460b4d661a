#pragma once

#include <QString>
#include <QStringList>

#include <functional>

using CrashCallback = std::function<void()>;

/// The process-wide handler of fatal signals and of std::terminate.
///
/// A fatal signal (SEGV, ILL, FPE, BUS, ABRT) runs the callback, writes a stack trace of the
/// dying thread to the default log, flushes every log and ends the process with status 1. The
/// handler runs on its own alternate stack, so a stack overflow still reaches it. Starting the
/// companion tool is async-signal-safe: its command line is prepared beforehand
/// (setReportCommand) and launchReportCommand() only forks and execs it. The trace and the log
/// writes are best effort at the end of the process's life.
///
/// SIGTERM and SIGINT are no crash: they ask the application to quit in order (through a
/// self-pipe read by the event loop), and the event loop's exit code ends the process.
class CrashHandler
{
public:
    /// Stores @p callback (releasing a previous one), installs the terminate handler, the
    /// crash handler for the fatal signals and, once an application object exists, the
    /// orderly quit on SIGTERM and SIGINT.
    static void setCallback(CrashCallback callback);

    /// Prepares the command line that launchReportCommand() starts. An empty @p program
    /// clears it. Call from one thread (the GUI thread).
    static void setReportCommand(const QString& program, const QStringList& arguments);
    /// The prepared command line, program first; empty when none.
    static QStringList reportCommand();
    /// Starts the prepared command, detached, with fork and exec only (async-signal-safe).
    /// Does nothing without a prepared command.
    static void launchReportCommand();

    /// Installs the orderly quit on SIGTERM and SIGINT; needs a QCoreApplication. Called by
    /// setCallback when the application object already exists.
    static void installQuitHandler();
    /// What SIGTERM and SIGINT run, in the event loop: by default QCoreApplication::quit(). The
    /// program sets one that first keeps unsaved work without asking anything, since nobody
    /// may be there to answer. An empty function restores the default.
    static void setQuitRequest(std::function<void()> request);
    /// Runs what a quit signal runs (see setQuitRequest).
    static void runQuitRequest();
    /// Whether SIGTERM or SIGINT came. One that comes before the main event loop runs (during
    /// the sign-in dialog, say) ends only the loops running then: the program asks this before
    /// it starts its main loop, and ends at once when it is set.
    static bool quitWasSignalled();

    static CrashCallback _callback;
};
