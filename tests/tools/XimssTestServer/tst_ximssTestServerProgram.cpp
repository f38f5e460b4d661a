// The server as a program of its own: command line, port report, fixture,
// TLS, and a log that keeps secrets out.

#include "HttpTestClient.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both macros must expand to string literals: QStringLiteral needs one at compile time, and the
// fixture path is joined from two adjacent literals.
const QString Program = QStringLiteral(XIMSS_TEST_SERVER_PROGRAM);
const QString Fixture = QStringLiteral(MAERLUNE_TEST_DATA_DIR "/accounts.json");

// Starts the program and waits for the lines it prints once it listens.
bool startServer(QProcess& process, const QStringList& arguments, QUrl* base, QString* caPath = nullptr)
{
    process.start(Program, arguments);
    if (!process.waitForStarted(10000)) {
        return false;
    }
    QByteArray out;
    const QRegularExpression listening(QStringLiteral("listening on (\\S+)\\n"));
    const QRegularExpression trust(QStringLiteral("Trust this CA certificate: (\\S+)\\n"));
    QElapsedTimer timer;
    timer.start();
    // Text read so far is matched before the process state is checked, so lines already collected
    // still count if the program has just ended. Each wait lasts at most a second, so the limit of
    // 30 seconds can be overrun by about that much.
    while (timer.elapsed() < 30000) {
        const QString text = QString::fromUtf8(out);
        const QRegularExpressionMatch match = listening.match(text);
        // Without caPath the address alone is enough. With it both lines must have arrived, in
        // whichever order, so *base and *caPath are written together or not at all.
        if (match.hasMatch() && (!caPath || trust.match(text).hasMatch())) {
            *base = QUrl(match.captured(1));
            if (caPath) {
                *caPath = trust.match(text).captured(1);
            }
            return true;
        }
        // A program that gave up, for example over a bad argument, fails the start at once instead
        // of using up the 30 seconds.
        if (process.state() != QProcess::Running) {
            return false;
        }
        process.waitForReadyRead(1000);
        out += process.readAllStandardOutput();
    }
    return false;
}

void stopServer(QProcess& process)
{
    // On Unix this sends SIGTERM, which lets the server tidy up. kill() is the fallback after ten
    // seconds and shows up as a CrashExit in exitStatus(). Output already printed can still be
    // read from the process afterwards.
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

} // namespace

// Every test starts processes of its own. A failing QVERIFY or QCOMPARE returns from the slot at
// once and skips stopServer; the QProcess destructor then kills a server that is still running.
class XimssTestServerProgramTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void servesFixtureAndLogsMasked()
    {
        QProcess process;
        QUrl base;
        // Port 0 lets the system pick a free port, so the real one is known only from the printed
        // address.
        QVERIFY(startServer(process,
            { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), Fixture,
                QStringLiteral("--verbose") },
            &base));
        QCOMPARE(base.host(), QStringLiteral("127.0.0.1"));
        // QUrl::port() gives -1 when the address names no port.
        QVERIFY(base.port() > 0);

        HttpTestClient client;
        const QString id = logIn(client, base, QStringLiteral("alice"), QStringLiteral("alice-password"));
        // An empty id must stop the test here, since every string contains the empty one and the
        // last check on the log would fail for the wrong reason.
        QVERIFY(!id.isEmpty());
        const HttpResult result
            = client.post(sessionUrl(base, id, QStringLiteral("sync")), "<XIMSS><noop id=\"1\"/></XIMSS>");
        QVERIFY(result.body.contains("<response id=\"1\"/>"));
        // The server is stopped before its log is read, so that everything it wrote to standard
        // error has arrived.
        stopServer(process);

        const QString log = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(log.contains(QLatin1String("--> #1 GET /XIMSSLogin/")), qPrintable(log));
        QVERIFY(log.contains(QLatin1String("<-- #2 200 OK")));
        // Basic credentials travel as base64, which a search for the plain password would not
        // find. The masked header has to be checked by itself, and it also shows that headers are
        // logged at all.
        QVERIFY(log.contains(QLatin1String("Authorization: Basic ***")));
        QVERIFY(!log.contains(QLatin1String("alice-password")));
        QVERIFY(!log.contains(id));
    }

    void tlsWithThrowawayCertificate()
    {
        QProcess process;
        QUrl base;
        QString caPath;
        QVERIFY(startServer(process, { QStringLiteral("--tls"), QStringLiteral("--data"), Fixture }, &base, &caPath));
        QCOMPARE(base.scheme(), QStringLiteral("https"));
        const QList<QSslCertificate> ca = QSslCertificate::fromPath(caPath);
        // fromPath() returns an empty list when it can read no certificate, and first() must not
        // be called on that.
        QCOMPARE(ca.size(), 1);

        // The CA is added to a copy of the defaults, so other connections in this process do not
        // come to trust it.
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.addCaCertificate(ca.first());
        HttpTestClient client(trusting);
        QVERIFY(!logIn(client, base, QStringLiteral("alice"), QStringLiteral("alice-password")).isEmpty());
        stopServer(process);
        // SIGTERM ends the server cleanly: its throwaway keys do not stay in the temporary folder.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // An exit code means something only after a normal exit, hence the order of these two
        // checks.
        QCOMPARE(process.exitCode(), 0);
        // The whole directory that held the certificate must be gone, not just the file.
        QVERIFY(!QFileInfo::exists(QFileInfo(caPath).absolutePath()));
    }

    void stateFileKeepsWhatWasDoneAcrossAKill()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath(QStringLiteral("state.bin"));
        QProcess first;
        QUrl base;
        QVERIFY(startServer(first, { QStringLiteral("--data"), Fixture, QStringLiteral("--state"), state }, &base));
        HttpTestClient client;
        const QString before = logIn(client, base, QStringLiteral("alice"), QStringLiteral("alice-password"));
        QVERIFY(!before.isEmpty());
        // The requests build on each other: folderOpen introduces the name "in" that the mark and
        // the move refer to. Only the last response is checked here; the effect of each change is
        // checked after the restart.
        const QByteArray changes
            = "<XIMSS><folderOpen id=\"1\" mailbox=\"INBOX\" folder=\"in\" sortField=\"INTERNALDATE\" "
              "sortOrder=\"asc\" hideDeleted=\"no\"/>"
              "<messageMark id=\"2\" folder=\"in\" flags=\"Flagged\"><UID>1</UID></messageMark>"
              "<messageMove id=\"3\" folder=\"in\" targetMailbox=\"Trash\"><UID>3</UID></messageMove>"
              "<messageSubmit id=\"4\" useDSN=\"no\" targetMailbox=\"Sent\"><EMAIL>"
              "<From>alice@example.test</From><To>bob@example.test</To><Subject>Kept</Subject>"
              "<MIME type=\"text\" subtype=\"plain\">x</MIME></EMAIL></messageSubmit>"
              "<ruleSet id=\"5\" type=\"mailIn\" name=\"Kept\" priority=\"5\"><action opCode=\"Discard\"/></ruleSet>"
              "</XIMSS>";
        const HttpResult done = client.post(sessionUrl(base, before, QStringLiteral("sync")), changes);
        QVERIFY2(done.body.contains("<response id=\"5\"/>"), done.body.constData());
        // Killed: nothing is written on the way out.
        first.kill();
        // The first process has to be gone before a second one opens the same state file.
        QVERIFY(first.waitForFinished(10000));

        QProcess second;
        // No --data this time: the accounts, too, must come from the state file.
        QVERIFY(startServer(second, { QStringLiteral("--state"), state }, &base));
        // Sessions do not outlive the process, so the old id is refused although the account is
        // still there.
        QCOMPARE(
            client.post(sessionUrl(base, before, QStringLiteral("sync")), "<XIMSS><noop id=\"1\"/></XIMSS>").status,
            550);
        const QString after = logIn(client, base, QStringLiteral("alice"), QStringLiteral("alice-password"));
        QVERIFY(!after.isEmpty());
        QVERIFY(after != before);
        const QByteArray body
            = client
                  .post(sessionUrl(base, after, QStringLiteral("sync")),
                      "<XIMSS><mailboxList id=\"1\" filter=\"*\"/>"
                      "<folderOpen id=\"2\" mailbox=\"INBOX\" folder=\"in\" sortField=\"INTERNALDATE\" "
                      "sortOrder=\"asc\" hideDeleted=\"no\" ><field>FLAGS</field></folderOpen>"
                      "<folderBrowse id=\"3\" folder=\"in\"><index from=\"0\" till=\"9\"/></folderBrowse>"
                      "<ruleRead id=\"4\" type=\"mailIn\" name=\"Kept\"/></XIMSS>")
                  .body;
        const XimssTest::XmlElement root = XimssTest::XmlElement::parse(body);
        QMap<QString, XimssTest::XmlElement> folders;
        QStringList inbox;
        // Mailboxes are looked up by name later, while inbox keeps the order of the reports. A
        // folderReport without a UID describes no single message and is passed over. A message
        // without flags would become "2:".
        for (const XimssTest::XmlElement& element : root.children()) {
            if (element.name() == QLatin1String("mailbox")) {
                folders.insert(element.attribute(QStringLiteral("mailbox")), element);
            } else if (element.name() == QLatin1String("folderReport") && element.hasAttribute(QStringLiteral("UID"))) {
                const XimssTest::XmlElement* flags = element.firstChild(QStringLiteral("FLAGS"));
                inbox << element.attribute(QStringLiteral("UID")) + QLatin1Char(':')
                        + (flags ? flags->text() : QString());
            }
        }
        // Message 1 gained Flagged beside its Seen, message 2 was not touched by the batch, and
        // message 3 has moved to Trash.
        QCOMPARE(inbox, QStringList({ "1:Seen,Flagged", "2:Flagged" }));
        // Still 4 although the highest UID left is 2: the number of the moved message 3 is not
        // handed out again.
        QCOMPARE(folders.value(QStringLiteral("INBOX")).attribute(QStringLiteral("UIDNEXT")), QStringLiteral("4"));
        QCOMPARE(folders.value(QStringLiteral("Trash")).attribute(QStringLiteral("MESSAGES")), QStringLiteral("1"));
        QCOMPARE(folders.value(QStringLiteral("Sent")).attribute(QStringLiteral("MESSAGES")), QStringLiteral("1"));
        const XimssTest::XmlElement* rule = root.firstChild(QStringLiteral("rule"));
        QVERIFY2(rule, body.constData());
        QCOMPARE(rule->attribute(QStringLiteral("priority")), QStringLiteral("5"));
        QVERIFY(rule->firstChild(QStringLiteral("action")));
        stopServer(second);
    }

    void refusesDamagedStateFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("state.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a state");
        file.close();
        QProcess process;
        // A usable fixture is given as well, so the test shows that a damaged state file stops the
        // start instead of being passed over in favour of the fixture.
        process.start(Program, { QStringLiteral("--data"), Fixture, QStringLiteral("--state"), file.fileName() });
        // A server that started after all would keep running, and this wait would fail after 30
        // seconds.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(error.contains(QLatin1String("not a state file")), qPrintable(error));
    }

    void refusesBadArguments_data()
    {
        // Qt Test runs refusesBadArguments once per row. The column names and types must match its
        // QFETCH lines.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing fixture") << QStringList({ "--data", "/nonexistent/fixture.json" })
                                         << QStringLiteral("cannot read");
        // 70000 lies above 65535, the highest TCP port. The message need only name the option.
        QTest::newRow("bad port") << QStringList({ "--port", "70000" }) << QStringLiteral("--port");
        QTest::newRow("TLS key without certificate")
            << QStringList({ "--tls", "--key", Fixture }) << QStringLiteral("cannot read");
    }

    void refusesBadArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcess process;
        process.start(Program, arguments);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void refusesBrokenFixture()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("broken.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Well-formed JSON, so it is the check of the account's content that must refuse it and
        // not the parser.
        file.write(R"({"accounts": [{"password": "no login"}]})");
        file.close();
        QProcess process;
        process.start(Program, { QStringLiteral("--data"), file.fileName() });
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardError().contains("an account has no login"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(XimssTestServerProgramTest)
#include "tst_ximssTestServerProgram.moc"
