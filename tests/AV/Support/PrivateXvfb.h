#pragma once

// An Xvfb display of the test's own (RANDR, DAMAGE, Composite and MIT-SHM on), for the
// screen capture: start() sets DISPLAY for the process and the programs it starts.

#include <QByteArray>
#include <QSize>

#include <csignal>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

class PrivateXvfb
{
public:
    static inline const QSize ScreenSize { 1280, 720 };

    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0) {
            return false;
        }
        const std::string fd = std::to_string(fds[1]);
        const std::string screen
            = std::to_string(ScreenSize.width()) + "x" + std::to_string(ScreenSize.height()) + "x24";
        // -noreset: an X server resets when its last client leaves, and refuses connections
        // while it does. A headless program that lists the screens (one connection, closed)
        // and then opens the capture's own found no display there on a busy machine.
        const char* argv[] = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
            "-noreset", "+extension", "RANDR", "+extension", "DAMAGE", "+extension", "Composite", "+extension",
            "MIT-SHM", nullptr };
        if (posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            m_pid = 0;
            return false;
        }
        close(fds[1]);
        char buffer[32] = {};
        const ssize_t got = read(fds[0], buffer, sizeof(buffer) - 1);
        close(fds[0]);
        if (got <= 0) {
            return false;
        }
        m_display = QByteArray(":") + QByteArray(buffer).trimmed();
        qputenv("DISPLAY", m_display);
        return true;
    }
    QByteArray display() const { return m_display; }
    ~PrivateXvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            if (qgetenv("DISPLAY") == m_display) {
                qunsetenv("DISPLAY");
            }
        }
    }

private:
    pid_t m_pid = 0;
    QByteArray m_display;
};

} // namespace TestSupport
