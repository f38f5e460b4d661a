#pragma once

// The loopback server as a program of its own (the XimssTestServer binary), for the crash tests
// that kill the server itself (SIGKILL): it takes over the port and the durable state of a test's
// in-process server, can be killed and started again on both, and hands them back at the end,
// so that the test reads what the killed and restarted server kept. What it answers is what the
// in-process server answers (the same handlers); its requests come in its log (--verbose),
// where they are counted by element name.

#include "ScaledTimeouts.h"

#include <XimssTestServer/XimssTestServer.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>

namespace CrashTest {

class ServerProgram
{
public:
    /// @p program: the XimssTestServer binary; @p folder: where its state and its log go.
    ServerProgram(XimssTest::XimssTestServer& server, const QString& program, const QString& folder)
        : m_server(server)
        , m_program(program)
        , m_statePath(QDir(folder).filePath(QStringLiteral("server-state")))
        , m_logPath(QDir(folder).filePath(QStringLiteral("server-log.txt")))
    {
    }
    ~ServerProgram()
    {
        if (m_process) {
            m_process->kill();
            m_process->waitForFinished(10000);
        }
    }
    ServerProgram(const ServerProgram&) = delete;
    ServerProgram& operator=(const ServerProgram&) = delete;

    /// The in-process server's state written for the program, its port let go, the program
    /// started there; false (with the reason in error()) when it does not listen. On failure
    /// the in-process server listens again.
    bool takeOver()
    {
        m_port = m_server.port();
        QFile::remove(m_statePath);
        if (!m_server.saveState(m_statePath, &m_error)) {
            return false;
        }
        m_server.close();
        if (startProgram()) {
            return true;
        }
        m_server.listen(m_port);
        return false;
    }
    /// SIGKILL, and the program started again on the same port and state; false when it does
    /// not come back.
    bool killAndStart()
    {
        if (!m_process) {
            m_error = QStringLiteral("no server program to kill");
            return false;
        }
        m_process->kill();
        if (!m_process->waitForFinished(MaerluneTest::scaledTimeout(10000))
            || m_process->exitStatus() != QProcess::CrashExit) {
            m_error = QStringLiteral("the server program did not end killed");
            return false;
        }
        readLog();
        m_process.reset();
        ++m_kills;
        return startProgram();
    }
    /// The program ended (SIGTERM, its state is written before each answer), its state taken
    /// back by the in-process server, which listens on the port again.
    bool handBack()
    {
        if (m_process) {
            m_process->terminate();
            if (!m_process->waitForFinished(MaerluneTest::scaledTimeout(10000))) {
                m_process->kill();
                m_process->waitForFinished(10000);
            }
            readLog();
            m_process.reset();
        }
        bool ok = m_server.loadState(m_statePath, &m_error);
        if (!m_server.listen(m_port)) {
            m_error = QStringLiteral("the in-process server does not listen on %1 again").arg(m_port);
            ok = false;
        }
        return ok;
    }

    /// The requests of the tags @p tags that the program (all its runs) received so far.
    int requestsOf(const QStringList& tags)
    {
        readLog();
        int count = 0;
        for (const QString& tag : tags) {
            count += m_elements.value(tag);
        }
        return count;
    }
    /// The port the program listens on (the in-process server's, let go meanwhile).
    quint16 port() const { return m_port; }
    int kills() const { return m_kills; }
    QString error() const { return m_error; }
    QString logPath() const { return m_logPath; }

private:
    bool startProgram()
    {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_listening = false;
        const QStringList arguments { QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--state"),
            m_statePath, QStringLiteral("--verbose") };
        m_process->start(m_program, arguments);
        // The port of a server just killed may still be held for a moment: the program is
        // started again until it listens.
        const bool listening = MaerluneTest::waitFor(
            [this, &arguments]() {
                readLog();
                if (m_listening) {
                    return true;
                }
                if (m_process->state() == QProcess::NotRunning) {
                    m_process->start(m_program, arguments);
                }
                return false;
            },
            20000);
        if (!listening) {
            m_error = QStringLiteral("the server program does not listen on %1: %2").arg(m_port).arg(m_lastLines);
        }
        return listening;
    }

    /// Takes the program's new log lines: counted by element name (the request bodies are one
    /// line each) and written to the log file, to look into.
    void readLog()
    {
        if (!m_process) {
            return;
        }
        m_partial += QString::fromUtf8(m_process->readAll());
        const int end = m_partial.lastIndexOf(QLatin1Char('\n'));
        if (end < 0) {
            return;
        }
        const QString lines = m_partial.left(end + 1);
        m_partial.remove(0, end + 1);
        static const QRegularExpression element(QStringLiteral("<([A-Za-z][A-Za-z0-9]*)[ />]"));
        auto found = element.globalMatch(lines);
        while (found.hasNext()) {
            ++m_elements[found.next().captured(1)];
        }
        if (lines.contains(QLatin1String("XimssTestServer listening on"))) {
            m_listening = true;
        }
        m_lastLines = lines.right(400);
        QFile file(m_logPath);
        if (file.open(QIODevice::Append)) {
            file.write(lines.toUtf8());
        }
    }

    XimssTest::XimssTestServer& m_server;
    QString m_program;
    QString m_statePath;
    QString m_logPath;
    quint16 m_port = 0;
    std::unique_ptr<QProcess> m_process;
    QString m_partial;
    QString m_lastLines;
    QHash<QString, int> m_elements;
    bool m_listening = false;
    QString m_error;
    int m_kills = 0;
};

} // namespace CrashTest
