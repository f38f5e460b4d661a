// The crash handler: a real fault in a child process starts the companion tool with the
// account's details and logs a trace; SIGTERM and SIGINT end the child in order, exit 0,
// without a report. Also the report-type words and the tool's command line.

#include "Application/CrashHandler/CrashReport.h"
#include "Application/CrashHandler/ReportType.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <csignal>
#include <sys/types.h>

class CrashHandlerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString recordPath() const { return m_dir.filePath(QStringLiteral("record.txt")); }
    // The slash at the end matters: the tests append "default.log" to this text directly.
    QString logDir() const { return m_dir.filePath(QStringLiteral("logs/")); }

    // A failed QVERIFY leaves only this helper, not the test that called it; the caller then fails
    // at its own wait on the child.
    void startChild(QProcess& child, const QString& mode)
    {
        // A record from an earlier test would satisfy recordedArguments() at once and fail the
        // tests that expect no tool.
        QFile::remove(recordPath());
        QDir().mkpath(logDir());
        // The child inherits the rest of the environment, so it sees the same home folder as the
        // QDir::homePath() the test compares with.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MAERLUNE_RECORD"), recordPath());
        environment.insert(QStringLiteral("MAERLUNE_LOG_DIR"), logDir());
        child.setProcessEnvironment(environment);
        // Keeps standard error apart, so that standard output holds just the "ready" line the quit
        // test reads.
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QStringLiteral(CRASH_CHILD), { mode });
        QVERIFY(child.waitForStarted());
    }

    /// The stand-in tool runs detached: waits (up to @p waitMs) until it has written its record.
    QStringList recordedArguments(int waitMs)
    {
        // A missing record shows as "<no record>" in the caller's comparison.
        static_cast<void>(MaerluneTest::waitFor([this]() { return QFile::exists(recordPath()); }, waitMs));
        QFile file(recordPath());
        if (!file.open(QIODevice::ReadOnly)) {
            return { QStringLiteral("<no record>") };
        }
        // For example, "-l\n/x/\n" splits into "-l", "/x/" and an empty last piece, which is then
        // dropped.
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        lines.removeLast(); // every argument ends with a line feed
        return lines;
    }

private Q_SLOTS:
    // When this fails, QtTest runs none of the tests, which all would lack a place for their
    // files.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void reportTypeWords_data()
    {
        // The enum travels as an int, which QtTest can store without a metatype declaration.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("word");
        QTest::newRow("none") << int(Kestrune::ReportType::None) << "None";
        QTest::newRow("feedback") << int(Kestrune::ReportType::Feedback) << "Feedback";
        QTest::newRow("crash") << int(Kestrune::ReportType::Crash) << "Crash";
    }
    void reportTypeWords()
    {
        QFETCH(int, type);
        QFETCH(QString, word);
        QCOMPARE(Kestrune::toQString(Kestrune::ReportType(type)), word);
        // The way back: the word must give the value it came from.
        QCOMPARE(int(Kestrune::fromQString(word)), type);
    }
    void unknownWordsAreNone()
    {
        // The words are case-sensitive: "Crash" is known, "crash" is not.
        QCOMPARE(Kestrune::fromQString(QStringLiteral("crash")), Kestrune::ReportType::None);
        QCOMPARE(Kestrune::fromQString(QString()), Kestrune::ReportType::None);
        // 7 is none of the values in the table above; it gives an empty string and not the word
        // "None".
        QCOMPARE(Kestrune::toQString(Kestrune::ReportType(7)), QString());
    }

    void toolCommandLine_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("flatpak");
        QTest::addColumn<QStringList>("expected");
        // Shared by all rows, since only the start of the command and a closing "--ssl" vary.
        const QStringList tail = { "-l", "/home/u/.Maerlune/", "--locale", "English", "--domain", "mx.example:11024",
            "--login", "bob", "--type", "Crash" };
        QTest::newRow("plain") << false << false << (QStringList { "/opt/m/TolvaneRunner" } + tail);
        QTest::newRow("tls") << true << false
                             << (QStringList { "/opt/m/TolvaneRunner" } + tail + QStringList { "--ssl" });
        // Inside Flatpak the command starts with flatpak-spawn and names the tool without its
        // folder, so "/opt/m" does not appear.
        QTest::newRow("flatpak") << true << true
                                 << (QStringList { "flatpak-spawn", "TolvaneRunner" } + tail + QStringList { "--ssl" });
    }
    void toolCommandLine()
    {
        QFETCH(bool, tls);
        QFETCH(bool, flatpak);
        QFETCH(QStringList, expected);
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setServer(QStringLiteral("mx.example"));
        info->setRemotePort(11024);
        info->setLogin(QStringLiteral("bob"));
        info->setSSL(tls);
        // Language and folders are passed in, which keeps the expected list independent of the
        // machine and its settings.
        QCOMPARE(CrashReport::command(info, flatpak, QStringLiteral("English"), QStringLiteral("/home/u/.Maerlune/"),
                     QStringLiteral("/opt/m")),
            expected);
        // Without connection details there is no command at all, in either Flatpak setting, rather
        // than one with empty fields.
        QVERIFY(CrashReport::command(
            {}, flatpak, QStringLiteral("English"), QStringLiteral("/x/"), QStringLiteral("/opt/m"))
                    .isEmpty());
    }

    void aRealFaultStartsTheCompanionTool_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("tls");
        // The child picks its way by parts of the mode: an ending "tls" turns on SSL, "throw"
        // anywhere throws, and "segv" matches neither, so it reaches the write through null.
        QTest::newRow("segv, plain account") << "segv" << false;
        QTest::newRow("segv, TLS account") << "segv-tls" << true;
        QTest::newRow("uncaught exception") << "throw" << false;
    }
    void aRealFaultStartsTheCompanionTool()
    {
        QFETCH(QString, mode);
        QFETCH(bool, tls);
        QProcess child;
        startChild(child, mode);
        QVERIFY(child.waitForFinished(30000));
        // QProcess reports CrashExit for a child killed by a signal. A normal exit with status 1
        // therefore means that the process was ended by an exit call after the fault, and a child
        // that did not crash would return 0.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);

        const QString childDir = QFileInfo(QStringLiteral(CRASH_CHILD)).absolutePath();
        // Server, port and login are the ones the child sets before it crashes; they have to be
        // changed in both places together.
        QStringList expected
            = { "-l", QDir::homePath() + "/.Maerlune/", "--locale", "English", // the language manager's default
                  "--domain", "mail.example:11024", "--login", "anna", "--type", "Crash" };
        if (tls) {
            expected << "--ssl";
        }
        // The tool may still be writing after the child has ended, hence a wait of its own.
        const QStringList recorded = recordedArguments(10000);
        QCOMPARE(recorded, expected);
        QVERIFY(QFileInfo::exists(childDir + "/TolvaneRunner"));

        QFile log(logDir() + "default.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        // On failure the last 400 bytes of the log are shown.
        QVERIFY2(text.contains("Stack trace"), text.right(400).constData());
        QVERIFY(text.contains("[critical]"));
    }

    void aCrashWithoutAccountStartsNoTool()
    {
        QProcess child;
        // A mode starting with "noaccount" makes the child skip CrashReport::prepareFor(), while
        // the crash callback is installed as usual.
        startChild(child, QStringLiteral("noaccount-segv"));
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        QTest::qWait(500); // proves that no tool starts later and writes its record
        QVERIFY(!QFile::exists(recordPath()));
        QFile log(logDir() + "default.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Stack trace"));
    }

    void quitSignalsEndInOrder_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void quitSignalsEndInOrder()
    {
        QFETCH(int, signalNumber);
        QProcess child;
        // This mode prepares an account too, so a report raised by mistake would have a command to
        // start.
        startChild(child, QStringLiteral("wait"));
        // The child prints "ready" from a timer that fires in its main loop. A signal sent earlier
        // could arrive before the loop runs.
        QVERIFY(child.waitForReadyRead(30000));
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("ready"));
        QCOMPARE(::kill(pid_t(child.processId()), signalNumber), 0);
        QVERIFY(child.waitForFinished(10000));
        // The default action of either signal would show here as CrashExit.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QTest::qWait(500); // proves that no tool starts later and writes its record
        QVERIFY2(!QFile::exists(recordPath()), "a quit signal must not start the companion tool");
    }
};

QTEST_GUILESS_MAIN(CrashHandlerTest)
#include "tst_crashhandler.moc"
