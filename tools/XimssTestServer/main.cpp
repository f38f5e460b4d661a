// The loopback XIMSS test server as a program, for trying the client by hand.

#include "XimssTestServer/TestCertificates.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace XimssTest;

namespace {

// Sets the error string only on failure and leaves it untouched on success, so a caller may read
// several files with one string and test it once afterwards. If two reads fail, the later message
// stands. An empty file gives an empty array and no error.
QByteArray readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return QByteArray();
    }
    return file.readAll();
}

// Read end first, write end second. It is at namespace scope because a signal handler receives
// nothing but the signal number.
int signalPipe[2] = { -1, -1 };

// May interrupt the program at any point, so it makes only one async-signal-safe call and leaves
// the quitting to the event loop, which wakes when the pipe becomes readable.
void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

/// SIGTERM and SIGINT end the event loop, so the generated certificates' folder is removed
/// as on a normal exit instead of being left behind in the temporary folder.
void quitOnTerminationSignals(QCoreApplication& app)
{
    // Without a pipe the handlers are not installed, and both signals keep their default action of
    // ending the process at once.
    if (::pipe(signalPipe) != 0)
        return;
    // Owned by the application object. The byte is never read back, as its arrival alone is the
    // message.
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// Returns the exit code instead of calling exit(), so that main() can return it and its local
// objects are still destroyed.
int fail(const QString& message)
{
    QTextStream(stderr) << "XimssTestServer: " << message << '\n';
    return 2;
}

} // namespace

// Everything that shapes the server is applied before it listens, so the first client already
// meets the loaded state and the chosen settings.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("XimssTestServer"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loopback XIMSS test server (127.0.0.1 only)."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("Port to listen on; 0 picks a free one."), QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption tlsOption(QStringLiteral("tls"),
        QStringLiteral("Speak HTTPS. Without --cert and --key "
                       "a throwaway CA and certificate are made."));
    const QCommandLineOption certOption(
        QStringLiteral("cert"), QStringLiteral("PEM certificate for --tls."), QStringLiteral("file"));
    const QCommandLineOption keyOption(
        QStringLiteral("key"), QStringLiteral("PEM private key for --tls."), QStringLiteral("file"));
    const QCommandLineOption dataOption(
        QStringLiteral("data"), QStringLiteral("JSON fixture with accounts and sessions."), QStringLiteral("file"));
    const QCommandLineOption stateOption(QStringLiteral("state"),
        QStringLiteral("Keep the state in this file across restarts: when it exists it replaces the fixture's "
                       "accounts and mail; every change is written to it before it is answered."),
        QStringLiteral("file"));
    const QCommandLineOption verboseOption(
        QStringLiteral("verbose"), QStringLiteral("Log every request and reply (secrets masked)."));
    const QCommandLineOption quickAckOption(QStringLiteral("quick-ack"),
        QStringLiteral("Acknowledge every read at once instead of the kernel's delayed acknowledgements "
                       "(hides clients that write a request in pieces)."));
    const QCommandLineOption silentOption(QStringLiteral("silent-chat-command"),
        QStringLiteral("Take every chat service command of this name and never answer it (a hostile or "
                       "lost-answer server); may be given more than once."),
        QStringLiteral("name"));
    parser.addOptions({ portOption, tlsOption, certOption, keyOption, dataOption, stateOption, verboseOption,
        quickAckOption, silentOption });
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // The upper bound matters because the port is later cast to 16 bits: 65536 would become 0 and
    // silently pick a free port.
    if (!portOk || port > 65535) {
        return fail(QStringLiteral("--port needs a number from 0 to 65535"));
    }

    XimssTestServer server;
    // A long-running program keeps only the newest requests.
    server.setRequestLogLimit(100);
    QString error;
    if (parser.isSet(dataOption) && !server.loadFixture(parser.value(dataOption), &error)) {
        return fail(error);
    }
    // Comes after the fixture, since a state file that does not exist yet is first written from
    // what the fixture loaded.
    if (parser.isSet(stateOption) && !server.useStateFile(parser.value(stateOption), &error)) {
        return fail(error);
    }
    server.setQuickAcknowledgements(parser.isSet(quickAckOption));
    for (const QString& name : parser.values(silentOption)) {
        // A negative count has no end, and nothing in this program clears it, so the command stays
        // unanswered for the whole run.
        server.silenceChatCommand(name, -1);
    }
    if (parser.isSet(verboseOption)) {
        qSetMessagePattern(QStringLiteral("%{time hh:mm:ss.zzz} %{message}"));
        QLoggingCategory::setFilterRules(QStringLiteral("ximss.testserver.info=true"));
        server.setVerbose(true);
    }

    // Declared outside the TLS branch because its folder goes with the object: the CA file named
    // in the output must last as long as the event loop. It stays invalid unless generate() fills
    // it, which decides below whether that path is printed.
    TestCertificates generated;
    bool listening = false;
    if (parser.isSet(tlsOption)) {
        QSslCertificate certificate;
        QSslKey key;
        // One option alone is enough to enter here; the other then has an empty path, which cannot
        // be opened, and the program stops with the read error.
        if (parser.isSet(certOption) || parser.isSet(keyOption)) {
            const QByteArray certificatePem = readFile(parser.value(certOption), &error);
            const QByteArray keyPem = readFile(parser.value(keyOption), &error);
            if (!error.isEmpty()) {
                return fail(error);
            }
            certificate = QSslCertificate(certificatePem, QSsl::Pem);
            // QSslKey must be told the algorithm and is null when the PEM data does not match it,
            // so EC is tried first and RSA second. No passphrase is given, so an encrypted key
            // ends up null too.
            key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
            if (key.isNull()) {
                key = QSslKey(keyPem, QSsl::Rsa, QSsl::Pem);
            }
            if (certificate.isNull() || key.isNull()) {
                return fail(QStringLiteral("--cert and --key must be a PEM certificate and its unencrypted key"));
            }
        } else {
            if (!generated.generate(&error)) {
                return fail(error);
            }
            certificate = generated.serverCertificate();
            key = generated.serverKey();
        }
        listening = server.listenTls(certificate, key, static_cast<quint16>(port));
    } else {
        listening = server.listen(static_cast<quint16>(port));
    }
    if (!listening) {
        return fail(QStringLiteral("cannot listen: %1").arg(server.errorString()));
    }

    QTextStream out(stdout);
    // Taken from the server and not from the option, so that with port 0 the line shows the port
    // really in use.
    out << "XimssTestServer listening on " << server.baseUrl().toString() << '\n';
    if (generated.isValid()) {
        out << "Trust this CA certificate: " << generated.caCertificatePath() << '\n';
    }
    if (server.sessionIds().isEmpty() && !parser.isSet(dataOption) && !parser.isSet(stateOption)) {
        out << "No accounts: give a fixture with --data.\n";
    }
    // The stream lives until main() returns, so without this the address could stay in its buffer
    // while the event loop runs.
    out.flush();
    quitOnTerminationSignals(app);
    return app.exec();
}
