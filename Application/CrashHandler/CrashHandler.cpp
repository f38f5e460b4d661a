/*
 * Ends the process with a logged stack trace on a fatal signal, and turns SIGINT and SIGTERM into
 * an ordinary quit. The two paths are separate: the crash path runs entirely inside the signal
 * handler and finishes with _exit, while the quit handler just writes a byte to a pipe that a
 * socket notifier reads in the event loop. The command for the companion tool is built in advance
 * and published through an atomic pointer, so that the crash path only has to fork and exec it.
 * setReportCommand must therefore have run before a crash for launchReportCommand to start
 * anything.
 */
#include "Application/CrashHandler/CrashHandler.h"

#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"

#include <QCoreApplication>
#include <QSocketNotifier>

// Selects libdw as backward's source of debug information; it has to be defined before the header
// is included.
#define BACKWARD_HAS_DW 1
#include <backward.hpp>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

CrashCallback CrashHandler::_callback = {};

namespace {

/// A command line ready for execv: the strings and the null-terminated pointer array.
struct PreparedCommand
{
    // argv points into these strings, so they must not be changed or moved once argv is filled.
    std::vector<std::string> strings;
    std::vector<char*> argv;
};

// Null means that no command is prepared. The pointed-to object is owned through this pointer
// until setReportCommand replaces it and moves it to the retired list.
std::atomic<PreparedCommand*> g_command { nullptr };
/// Replaced commands stay alive: a crash on another thread may still be reading one.
std::vector<std::unique_ptr<PreparedCommand>>& retiredCommands()
{
    static std::vector<std::unique_ptr<PreparedCommand>> retired;
    return retired;
}

constexpr int CrashSignals[] = { SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT };
constexpr int QuitSignals[] = { SIGINT, SIGTERM };
/// How long the crash path may take before the process ends anyway.
constexpr unsigned CrashWatchdogSeconds = 10;

std::atomic_flag g_crashing = ATOMIC_FLAG_INIT;
/// Read and written on the GUI thread only (the event loop runs it).
std::function<void()>& quitRequest()
{
    static std::function<void()> request;
    return request;
}
// Both ends are -1 until the quit handler is installed, which is how installQuitHandler and the
// signal handler tell whether the pipe exists.
int g_quitPipe[2] = { -1, -1 };
/// Set on the GUI thread when SIGTERM or SIGINT reached the event loop.
bool g_quitSignalled = false;

void crashWatchdog(int)
{
    _exit(1);
}

void crashSignalHandler(int)
{
    if (g_crashing.test_and_set()) {
        // Another thread (or a fault inside this handler) is already on the crash path; the
        // first one ends the process, the watchdog ends it when the first one hangs.
        for (;;) {
            pause();
        }
    }
    struct sigaction watchdog = {};
    watchdog.sa_handler = crashWatchdog;
    sigemptyset(&watchdog.sa_mask);
    sigaction(SIGALRM, &watchdog, nullptr);
    // The alarm is armed before any other work, so a hang in the callback, the trace or the
    // logging still ends the process after ten seconds.
    alarm(CrashWatchdogSeconds);

    // The callback comes before the trace, because collecting and formatting the trace allocates
    // memory and may hang or fault on a damaged heap.
    if (CrashHandler::_callback) {
        CrashHandler::_callback();
    }

    backward::StackTrace trace;
    trace.load_here(32);
    std::ostringstream text;
    {
        // The trace is printed twice: without colour codes for the log, then to stderr, where
        // colour depends on the output being a terminal.
        backward::Printer printer;
        printer.color_mode = backward::ColorMode::never;
        printer.print(trace, text);
    }
    {
        backward::Printer printer;
        printer.color_mode = backward::ColorMode::automatic;
        printer.print(trace, stderr);
    }
    Kestrune::LoggerRegistry::instance()->defaultLogger().critical(
        Kestrune::LoggerSourceLoc { 89, "CrashHandler", "CrashHandler::setCallback(CrashCallback)::<lambda(int)>" },
        text.str());
    // _exit runs no destructors or exit handlers, so buffered log lines have to be written out
    // first.
    Kestrune::LoggerRegistry::instance()->flush();
    _exit(1);
}

void quitSignalHandler(int)
{
    // write() may change errno, and the interrupted code may be about to read it.
    const int savedErrno = errno;
    const char byte = 1;
    if (g_quitPipe[1] >= 0) {
        // The pipe does not block, so a full one makes this write fail instead of stalling the
        // handler. Nothing is lost then, as the unread bytes already wake the notifier.
        [[maybe_unused]] const ssize_t written = write(g_quitPipe[1], &byte, 1);
    }
    errno = savedErrno;
}

// abort() raises SIGABRT, one of the crash signals, so an uncaught exception also ends up in
// crashSignalHandler and gets its trace there.
void terminateHandler()
{
    Kestrune::LoggerRegistry::instance()->flush();
    std::abort();
}

/// An alternate stack for the GUI thread, so that a stack overflow still reaches the handler.
void installAlternateStack()
{
    // sigaltstack applies to the calling thread alone. The flag stays false when the call fails,
    // so the next setCallback tries again.
    static bool installed = false;
    if (installed) {
        return;
    }
    constexpr size_t size = 512 * 1024;
    static std::unique_ptr<char[]> memory(new char[size]);
    stack_t stack = {};
    stack.ss_sp = memory.get();
    stack.ss_size = size;
    stack.ss_flags = 0;
    installed = sigaltstack(&stack, nullptr) == 0;
}

} // namespace

void CrashHandler::setCallback(CrashCallback callback)
{
    _callback = std::move(callback);
    std::set_terminate(terminateHandler);
    installAlternateStack();
    for (const int signalNumber : CrashSignals) {
        struct sigaction action = {};
        action.sa_handler = crashSignalHandler;
        sigemptyset(&action.sa_mask);
        // SA_ONSTACK moves the handler to the alternate stack. SA_NODEFER leaves the signal
        // unblocked, so a second fault inside the handler enters it again and waits in the pause
        // loop for the watchdog.
        action.sa_flags = SA_ONSTACK | SA_NODEFER;
        sigaction(signalNumber, &action, nullptr);
    }
    if (QCoreApplication::instance()) {
        installQuitHandler();
    }
}

void CrashHandler::installQuitHandler()
{
    if (g_quitPipe[0] >= 0 || !QCoreApplication::instance()) {
        return;
    }
    if (pipe2(g_quitPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_quitPipe[0] = g_quitPipe[1] = -1;
        return;
    }
    auto* notifier = new QSocketNotifier(g_quitPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buffer[16];
        // Empties the pipe, or the notifier would fire again at once. Several signals that arrived
        // together thus lead to one quit request; the loop ends when the non-blocking read finds
        // nothing more.
        while (read(g_quitPipe[0], buffer, sizeof buffer) > 0) { }
        g_quitSignalled = true;
        CrashHandler::runQuitRequest();
    });
    for (const int signalNumber : QuitSignals) {
        struct sigaction action = {};
        action.sa_handler = quitSignalHandler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signalNumber, &action, nullptr);
    }
}

void CrashHandler::setQuitRequest(std::function<void()> request)
{
    quitRequest() = std::move(request);
}

bool CrashHandler::quitWasSignalled()
{
    return g_quitSignalled;
}

void CrashHandler::runQuitRequest()
{
    if (quitRequest()) {
        quitRequest()();
    } else {
        QCoreApplication::quit();
    }
}

void CrashHandler::setReportCommand(const QString& program, const QStringList& arguments)
{
    std::unique_ptr<PreparedCommand> command;
    if (!program.isEmpty()) {
        command = std::make_unique<PreparedCommand>();
        command->strings.push_back(program.toLocal8Bit().toStdString());
        for (const QString& argument : arguments) {
            command->strings.push_back(argument.toLocal8Bit().toStdString());
        }
        // Pointers are taken only after the last string is added: growth of the vector moves the
        // strings, and the text of a short string moves with it.
        for (std::string& text : command->strings) {
            command->argv.push_back(text.data());
        }
        command->argv.push_back(nullptr);
    }
    // The exchange publishes a fully built command in one step. For an empty program, release()
    // yields null and so clears it.
    PreparedCommand* previous = g_command.exchange(command.release(), std::memory_order_acq_rel);
    if (previous) {
        retiredCommands().emplace_back(previous);
    }
}

QStringList CrashHandler::reportCommand()
{
    QStringList result;
    if (const PreparedCommand* command = g_command.load(std::memory_order_acquire)) {
        for (const std::string& text : command->strings) {
            result << QString::fromLocal8Bit(text.c_str());
        }
    }
    return result;
}

void CrashHandler::launchReportCommand()
{
    const PreparedCommand* command = g_command.load(std::memory_order_acquire);
    if (!command) {
        return;
    }
    // The first child exits at once, so waitpid returns quickly and leaves no zombie, while the
    // dying process never waits for the tool itself.
    const pid_t child = fork();
    if (child == 0) {
        // The tool runs as a grandchild, detached from the dying process.
        if (fork() != 0) {
            _exit(0);
        }
        // A new session keeps signals sent to the old terminal's process group away from the tool.
        setsid();
        execv(command->argv[0], command->argv.data());
        // Reached only when execv fails; _exit keeps the copied process from running the
        // application's exit handlers.
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    }
}
