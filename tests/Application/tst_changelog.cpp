// The change log: the cut to the running version and newer ones, the locale
// fall-back chain against a loopback HTTP server, and the 2 s watchdog.

#include "Application/Updater/Changelog.h"
#include "LoopbackHttpServer.h"

#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

namespace {

// Four sections, newest first, with CRLF line ends. With 4.7.14 as the running version the first
// three stay and "- older" must go.
const QByteArray kLog = "Maerlune 4.7.16\r\n- newest\r\nMaerlune 4.7.15\r\n- newer\r\nMaerlune 4.7.14\r\n- this "
                        "one\r\nMaerlune 4.7.13\r\n- older\r\n";

} // namespace

// Checks the pure text cut first and then whole downloads, with a loopback server in place of the
// update server. A Changelog takes its server address from the settings file, so each test calls
// writeServerUrl() before it asks for the address or downloads. Version and default locale are set
// once for the process and decide which sections survive and which file is requested first.
class ChangelogTest : public QObject
{
    Q_OBJECT

private:
    // Settings file beside the test program; set in initTestCase(), rewritten by writeServerUrl()
    // and removed at the end.
    QString m_settingsPath;

    void writeServerUrl(const QString& url)
    {
        QSettings settings(m_settingsPath, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Updater/UpdateServerUrl"), url);
        // Writes the value to disk, where a Changelog created afterwards can find it.
        settings.sync();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The downloads in these tests pass no version, so this one decides their cut.
        QCoreApplication::setApplicationVersion(QStringLiteral("4.7.14"));
        // A default other than English keeps the first two steps of the fall-back chain apart:
        // changelog_de.txt, then changelog_en.txt.
        QLocale::setDefault(QLocale(QStringLiteral("de")));
        m_settingsPath = QCoreApplication::applicationDirPath() + QStringLiteral("/settings.ini");
    }

    void cleanupTestCase() { QFile::remove(m_settingsPath); }

    void cut_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expected");
        QTest::newRow("up to the older heading, trimmed")
            << QString::fromUtf8(kLog) << "4.7.14"
            << "Maerlune 4.7.16\r\n- newest\r\nMaerlune 4.7.15\r\n- newer\r\nMaerlune 4.7.14\r\n- this one";
        // Version 4.8 equals the limit and is kept. Without an older heading nothing is cut or
        // trimmed, so the leading blank and the last line break survive.
        QTest::newRow("all at or above: untouched") << " Maerlune 5.0\r\nMaerlune 4.8\r\n"
                                                    << "4.8"
                                                    << " Maerlune 5.0\r\nMaerlune 4.8\r\n";
        QTest::newRow("first heading older: empty") << "Maerlune 1.0\r\nx\r\n"
                                                    << "4.7.14"
                                                    << "";
        // Lines end at CRLF only. The whole text is thus one line headed 5.0, and the 1.0 after
        // the bare LF is not seen as a heading.
        QTest::newRow("bare LF is one line, newer") << "Maerlune 5.0\nMaerlune 1.0\n"
                                                    << "4.7.14"
                                                    << "Maerlune 5.0\nMaerlune 1.0\n";
        // The reverse case: the one line is headed 1.0, which is older than 4.7.14, so the 9.0
        // behind the LF goes with it.
        QTest::newRow("bare LF is one line, older") << "Maerlune 1.0\nMaerlune 9.0\n"
                                                    << "4.7.14"
                                                    << "";
        // The number is read from the tenth character on, whatever stands before it. "Whatever "
        // and "XXXXXXXXX" both have nine, which gives 9.1, kept, and 2.0, cut at version 4.0.
        QTest::newRow("any nine characters before the number") << "Whatever 9.1\r\nXXXXXXXXX2.0\r\n"
                                                               << "4.0"
                                                               << "Whatever 9.1";
        QTest::newRow("empty log") << ""
                                   << "4.7.14"
                                   << "";
        // An empty string parses to a null version; the result is then empty, with a warning.
        QTest::newRow("null version") << "Maerlune 1.0\r\n"
                                      << ""
                                      << "";
    }

    void cut()
    {
        QFETCH(QString, log);
        QFETCH(QString, version);
        QFETCH(QString, expected);
        Changelog changelog;
        // Must be announced before the call, and an announced message that doesn't come fails the
        // test. Each of the two input errors is therefore tied to its own warning.
        if (log.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, "Input argument 'changeLog' is empty!");
        else if (version.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, "Input argument 'version' is null!");
        QCOMPARE(changelog.changeLogForVersion(log, QVersionNumber::fromString(version)), expected);
    }

    void serverUrlLosesOneSlash()
    {
        // Two slashes at the end, of which exactly one may go.
        writeServerUrl(QStringLiteral("http://updates.example//"));
        QCOMPARE(Changelog().serverUrl(), QStringLiteral("http://updates.example/"));
    }

    void fallbackChain_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("expectedRequests");
        QTest::addColumn<bool>("found");
        const QString own = QStringLiteral("/changelog_%1.txt").arg(QLocale().bcp47Name());
        // The chain stops at the first file found, so a hit on the own locale causes a single
        // request.
        QTest::newRow("own locale") << QStringList { own } << QStringList { own } << true;
        QTest::newRow("english") << QStringList { "/changelog_en.txt" } << QStringList { own, "/changelog_en.txt" }
                                 << true;
        QTest::newRow("no locale") << QStringList { "/changelog.txt" }
                                   << QStringList { own, "/changelog_en.txt", "/changelog.txt" } << true;
        // After the third miss the result is still delivered, with an empty text.
        QTest::newRow("none at all") << QStringList {} << QStringList { own, "/changelog_en.txt", "/changelog.txt" }
                                     << false;
    }

    void fallbackChain()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, expectedRequests);
        QFETCH(bool, found);
        LoopbackHttpServer server;
        for (const QString& path : present)
            server.files.insert(path, kLog);
        // The added slash is the one that serverUrl() takes off again.
        writeServerUrl(server.url() + QLatin1Char('/'));
        Changelog changelog;
        QSignalSpy results(&changelog, &Changelog::result);
        changelog.download();
        // The spy's wait() counts only signals that arrive while it waits, so the result has to
        // come after download() has returned.
        QVERIFY(results.wait(5000));
        // Comparing whole lists checks the order of the requests and rules out repeated ones.
        QCOMPARE(server.requested, expectedRequests);
        QCOMPARE(results.count(), 1);
        const QString text = results.takeFirst().at(0).toString();
        QCOMPARE(text.isEmpty(), !found);
        if (found) {
            // The downloaded text arrives already cut to the running version: 4.7.14 is in, 4.7.13
            // is out.
            QVERIFY(text.contains(QLatin1String("- this one")));
            QVERIFY(!text.contains(QLatin1String("- older")));
        }
    }

    void theWatchdogEndsWithoutResult()
    {
        LoopbackHttpServer server;
        // Only the first request of the chain is held back; nothing else is needed to trigger the
        // watchdog.
        server.hang << QStringLiteral("/changelog_%1.txt").arg(QLocale().bcp47Name());
        writeServerUrl(server.url());
        Changelog changelog;
        QSignalSpy results(&changelog, &Changelog::result);
        changelog.download();
        // Five seconds leave room above the watchdog's two, even on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(changelog.isCanceled(), 5000);
        QTest::qWait(100); // proves that no result follows the cancel
        QVERIFY(results.isEmpty());
        QTest::ignoreMessage(QtWarningMsg, "Changelog download already canceled!");
        // Once canceled, the object refuses another download and just warns. The warning is
        // announced one line earlier because it comes during this call.
        changelog.startDownload(Changelog::NoLocale, QString());
    }

    void anEmptyServerUrlFailsWithAnEmptyResult()
    {
        writeServerUrl(QString());
        Changelog changelog;
        QSignalSpy results(&changelog, &Changelog::result);
        changelog.download();
        // Even without a server address the result arrives from the event loop and not inside
        // download(); otherwise this wait would time out.
        QVERIFY(results.wait(5000));
        QVERIFY(results.takeFirst().at(0).toString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(ChangelogTest)
#include "tst_changelog.moc"
