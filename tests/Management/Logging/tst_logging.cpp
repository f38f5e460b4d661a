/*
 * Tests the logging library from the calling macros down to the bytes in the log files. Records
 * pass from a logger to a console sink and a file sink; the tests force them out with a flush and
 * then read the files back. Formatters and the file sink are also run next to spdlog's own, which
 * serve as the reference. The logger registry, its path and its levels belong to the whole
 * process, so a test that changes them has to put them back. The program can also start itself as
 * a child, to see what is written when a process exits.
 */
#include "LibAssertion/Assert.h"
#include "Logging/LineFormatters.h"
#include "Logging/LogFormat.h"
#include "Logging/LogMasking.h"
#include "Logging/LogSinks.h"
#include "Logging/LoggerRegistry.h"
#include "Logging/QDebugMessageHandler.h"
#include "Logging/SafeFileName.h"

#include <QDirIterator>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>
#include <vector>

#include <cstdio>
#include <cstring>

#include <unistd.h>

// The category name selects the logger. "database" is registered in initTestCase(), while the
// second name is never registered, so its messages should end up in the default log.
Q_LOGGING_CATEGORY(lcDatabase, "database")
Q_LOGGING_CATEGORY(lcUnknown, "no.such.logger")

namespace {

// Reads what is on disk now, so callers flush first. A file that cannot be opened gives a null
// string, which means that a check for absent text also holds when the file is missing.
QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

// The slots run in one process, in the order of their declaration. Log files grow over the whole
// run, so a test uses a logger name of its own, or looks for text of its own in the shared default
// log.
class LoggingTest : public QObject
{
    Q_OBJECT

private:
    // Holds the logs of the run and removes them when the test object goes.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name + QStringLiteral(".log"); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before the path and the loggers, because the banner at the top of a log file
        // contains the version.
        QCoreApplication::setApplicationVersion(QStringLiteral("4.7.14"));
        auto* registry = Kestrune::LoggerRegistry::instance();
        registry->setLevel(Kestrune::LoggerLevel::info);
        // The path has to end with a slash. Setting it also creates the default log in that
        // folder.
        registry->setPath(m_dir.path() + QLatin1Char('/'));
        registry->registerLogger(std::string("database"));
        // Installed last, when the registry has its level, its path and the "database" logger that
        // Qt messages may be routed to.
        QDebugMessageHandler::installMessageHandler();
    }

    void bannerIsWrittenOnceAtTheTopOfTheFile()
    {
        auto* registry = Kestrune::LoggerRegistry::instance();
        registry->registerLogger(std::string("environment"));
        // Registering a name again must hand out the existing logger. A second start of the file
        // would write a second banner, which the count at the end would show.
        registry->registerLogger(std::string("environment"));
        registry->flush();

        const QString text = readFile(path(QStringLiteral("environment")));
        const QStringList lines = text.split(QLatin1Char('\n'));
        QVERIFY(lines.size() >= 6);
        QCOMPARE(lines[0], QString(60, QLatin1Char('*')));
        QCOMPARE(lines[1], QLatin1Char('*') + QString(58, QLatin1Char(' ')) + QLatin1Char('*'));
        // The banner is 60 characters wide: 14 for the text before the stamp, 19 for the stamp, 25
        // spaces, and the closing space and star.
        QVERIFY(
            QRegularExpression(QStringLiteral("^\\* Starting at \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d {25} \\*$"))
                .match(lines[2])
                .hasMatch());
        // "* Version: 4.7.14" has 17 characters, 41 spaces fill the line and " *" closes it, 60 in
        // all. A version of another length needs another number of spaces.
        QCOMPARE(lines[3], QStringLiteral("* Version: 4.7.14") + QString(41, QLatin1Char(' ')) + QStringLiteral(" *"));
        QCOMPARE(lines[3].size(), 60);
        QCOMPARE(lines[5], QString(60, QLatin1Char('*')));
        QCOMPARE(text.count(QStringLiteral("* Starting at")), 1);
    }

    void recordsFollowTheFilePatternAndDebugIsDropped()
    {
        const auto logger = Kestrune::LoggerRegistry::instance()->registerLogger(std::string("records"));
        // The registry's level is info, so this record must not reach the file.
        KLOG_DEBUG(logger, "hidden {}", 1);
        // Holds the number of the next line, which the file pattern prints. The two statements
        // have to stay directly below each other.
        const int line = __LINE__ + 1;
        KLOG_WARNING(logger, "Completed: {} (id: {})", "noop", 17);
        Kestrune::LoggerRegistry::instance()->flush();

        const QString text = readFile(path(QStringLiteral("records")));
        QVERIFY(!text.contains(QStringLiteral("hidden")));
        // The level is padded to eight characters, hence the space in "[warning ]". The line
        // breaks at both ends make sure that the record fills a line of its own.
        const QRegularExpression pattern(QStringLiteral(
            "\\n\\[\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\] \\[warning \\] Completed: noop \\(id: 17\\) "
            "\\(tst_logging\\.cpp:%1, void LoggingTest::recordsFollowTheFilePatternAndDebugIsDropped\\(\\)\\)\\n")
                                             .arg(line));
        QVERIFY2(pattern.match(text).hasMatch(), qPrintable(text));
    }

    // With a console level (the client's: warnings), standard output shows only the records
    // of that level and above, for loggers made before and after; the files keep every record.
    void theConsoleShowsOnlyItsLevelAndTheFileKeepsTheRest()
    {
        auto* registry = Kestrune::LoggerRegistry::instance();
        // Made before the console level changes, so the change has to reach existing loggers as
        // well as later ones.
        const auto earlier = registry->registerLogger(std::string("console-before"));
        registry->setConsoleLevel(Kestrune::LoggerLevel::warning);
        // A failed check returns from the function early. The guard puts the level back in that
        // case too, for the tests that follow.
        const auto restore = qScopeGuard([registry]() { registry->setConsoleLevel(Kestrune::LoggerLevel::debug); });
        const auto later = registry->registerLogger(std::string("console-after"));

        // Standard output into a file of the test's own for the duration.
        const QString captured = m_dir.filePath(QStringLiteral("stdout.txt"));
        // Text still buffered by stdio belongs to the old output and has to leave before the
        // descriptor is exchanged.
        std::fflush(stdout);
        // Keeps a second descriptor of the real output, the only way back once the original number
        // points at the file.
        const int saved = ::dup(::fileno(stdout));
        QVERIFY(saved >= 0);
        FILE* target = std::fopen(QFile::encodeName(captured).constData(), "w");
        QVERIFY(target);
        ::dup2(::fileno(target), ::fileno(stdout));
        // There is no check between the two exchanges of the descriptor: a failing one would
        // return with standard output still going to the file.
        for (const auto& logger : { earlier, later }) {
            KLOG_INFO(logger, "every transaction {}", 1);
            KLOG_WARNING(logger, "needs attention {}", 2);
        }
        // Both flushes have to come before the real output is restored, otherwise buffered records
        // would appear there and be missing from the captured file.
        registry->flush();
        std::fflush(stdout);
        ::dup2(saved, ::fileno(stdout));
        ::close(saved);
        std::fclose(target);

        const QString console = readFile(captured);
        // Two loggers wrote one warning each, so the text has to be there twice.
        QCOMPARE(console.count(QStringLiteral("needs attention 2")), 2);
        QVERIFY2(!console.contains(QStringLiteral("every transaction")), qPrintable(console));
        for (const char* name : { "console-before", "console-after" }) {
            const QString file = readFile(path(QString::fromLatin1(name)));
            QVERIFY2(file.contains(QStringLiteral("every transaction 1")), qPrintable(file));
            QVERIFY(file.contains(QStringLiteral("needs attention 2")));
        }
    }

    void sharedLinesAreThoseOfThePatterns_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withSource");
        // Added to the time of the warm-up record: 0 can reuse its cached stamp, 1 needs a new
        // one, and 86400 changes the date as well.
        QTest::addColumn<qint64>("secondsAhead");
        QTest::newRow("info with source") << int(spdlog::level::info) << "Completed: noop (id: 7)" << true << qint64(0);
        QTest::newRow("critical") << int(spdlog::level::critical) << "Failed package with 2 request(s):" << true
                                  << qint64(0);
        QTest::newRow("no source") << int(spdlog::level::warn) << "routed" << false << qint64(0);
        // A line break inside the text and characters of two and three bytes have to pass through
        // unchanged.
        QTest::newRow("lines and UTF-8") << int(spdlog::level::info) << QStringLiteral("a\nb \u00e4\u20ac") << true
                                         << qint64(0);
        QTest::newRow("next second") << int(spdlog::level::info) << "later" << true << qint64(1);
        QTest::newRow("next day") << int(spdlog::level::debug) << "tomorrow" << true << qint64(86400);
        QTest::newRow("longer than the line's own room")
            << int(spdlog::level::err) << QString(400, QLatin1Char('x')) << true << qint64(0);
        QTest::newRow("empty text") << int(spdlog::level::trace) << QString() << true << qint64(0);
    }

    void sharedLinesAreThoseOfThePatterns()
    {
        // The file line reuses the console line of the same record; both must stay byte for
        // byte what the configured patterns give, in every second.
        QFETCH(int, level);
        QFETCH(QString, text);
        QFETCH(bool, withSource);
        QFETCH(qint64, secondsAhead);
        const Kestrune::LoggerSettings settings;
        Kestrune::ConsoleLineFormatter console(settings.stdOutMessagePattern());
        Kestrune::FileLineFormatter file(settings.fileMessagePattern());
        // The expected lines come from spdlog's own formatter with the same patterns, so a changed
        // pattern applies to both sides of the comparison.
        spdlog::pattern_formatter consoleReference(settings.stdOutMessagePattern());
        spdlog::pattern_formatter fileReference(settings.fileMessagePattern());

        // The message keeps only a view of its text, so these bytes have to live until the last
        // comparison.
        const QByteArray utf8 = text.toUtf8();
        const spdlog::source_loc source
            = withSource ? spdlog::source_loc("Manager.cpp", 42, "void Manager::send()") : spdlog::source_loc();
        // A warm-up record fills the time stamp cache with an earlier second.
        const auto now = spdlog::log_clock::now();
        const spdlog::details::log_msg earlier(now, source, "network", spdlog::level::info, "first");
        const spdlog::details::log_msg message(now + std::chrono::seconds(secondsAhead), source, "network",
            spdlog::level::level_enum(level), spdlog::string_view_t(utf8.constData(), size_t(utf8.size())));
        // Takes the common base class, so the tested and the reference formatters run through the
        // same code.
        const auto formatted = [](spdlog::formatter& formatter, const spdlog::details::log_msg& record) {
            spdlog::memory_buf_t out;
            formatter.format(record, out);
            return std::string(out.data(), out.size());
        };
        // The order counts: the console line is made first and the file line of the same record
        // may build on it, and the warm-up record goes through before the one under test.
        for (const auto* record : { &earlier, &message }) {
            QCOMPARE(formatted(console, *record), formatted(consoleReference, *record));
            QCOMPARE(formatted(file, *record), formatted(fileReference, *record));
        }
        // The line made from the record's parts (the logger's direct way into its file), with the
        // end of a literal place kept and without.
        for (const bool literal : { false, true, true }) {
            // The first pass keeps no end of line, the second may store the one for this place,
            // and the third can find it stored. The result must be the same each time.
            spdlog::memory_buf_t out;
            QVERIFY(file.formatParts(message.time, message.level, message.payload, message.source, literal, out));
            QCOMPARE(std::string(out.data(), out.size()), formatted(fileReference, message));
        }
        // Without the console line of this record (a sink above the level, another record
        // formatted in between) the file formatter makes the line itself.
        Kestrune::FileLineFormatter alone(settings.fileMessagePattern());
        // The last line the console made now belongs to another record, so a file formatter that
        // borrowed it without looking would write "first".
        formatted(console, earlier);
        QCOMPARE(formatted(alone, message), formatted(fileReference, message));
        // A file pattern that is not the console pattern behind the time stamp is its own.
        Kestrune::FileLineFormatter other("%l|%v");
        // The console has just formatted this very record, yet its line does not fit this pattern
        // and must not be used.
        spdlog::pattern_formatter otherReference("%l|%v");
        formatted(console, message);
        QCOMPARE(formatted(other, message), formatted(otherReference, message));
    }

    // The file line's time stamp is made once a second; records on both sides of a second's
    // edge, and a clock that goes back, get the stamp of their own second.
    void timeStampsFollowTheSecondsEdges()
    {
        const Kestrune::LoggerSettings settings;
        Kestrune::FileLineFormatter file(settings.fileMessagePattern());
        spdlog::pattern_formatter reference(settings.fileMessagePattern());
        // Cut down to a whole second, so that the offsets below fall exactly on and beside its
        // edges.
        const spdlog::log_clock::time_point second
            = std::chrono::time_point_cast<std::chrono::seconds>(spdlog::log_clock::now());
        const spdlog::source_loc source("Manager.cpp", 42, "void Manager::send()");
        using std::chrono::nanoseconds;
        // The first two times share a second and the third begins the next. The fourth goes back
        // into the first second and the fifth to the one before it, so a cache that only checks
        // for a later time would give old stamps.
        for (const auto time : { second + nanoseconds(5), second + nanoseconds(999999999),
                 second + std::chrono::seconds(1), second + nanoseconds(999999999), second - nanoseconds(1),
                 second + std::chrono::seconds(1) + nanoseconds(1), second + std::chrono::seconds(2) }) {
            const spdlog::details::log_msg message(time, source, "network", spdlog::level::info, "edge");
            spdlog::memory_buf_t ours;
            spdlog::memory_buf_t theirs;
            file.format(message, ours);
            reference.format(message, theirs);
            QCOMPARE(std::string(ours.data(), ours.size()), std::string(theirs.data(), theirs.size()));
        }
    }

    // The ends of literal places are kept by the places' addresses in a small table: places that
    // share a slot, one function at several lines and a place seen again after others took its
    // slot all get their own line.
    void keptPlaceEndsBelongToTheirPlaces()
    {
        const Kestrune::LoggerSettings settings;
        Kestrune::FileLineFormatter file(settings.fileMessagePattern());
        spdlog::pattern_formatter reference(settings.fileMessagePattern());
        std::vector<std::string> functions;
        // The list is complete before any c_str() is taken. Adding to it later could move the
        // strings, and a place is recognised by its addresses.
        for (int i = 0; i < 150; ++i) {
            functions.push_back("void Place" + std::to_string(i) + "::run()");
        }
        const auto now = spdlog::log_clock::now();
        // 150 functions with two lines each make 300 places. The second pass meets every one again
        // after the others had their turn in the table.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < functions.size(); ++i) {
                // Both places share one function address, so the line number has to be part of
                // what is compared. The numbers differ in length, which would also show a wrongly
                // kept end.
                for (const int line : { 7, 1234 }) {
                    const spdlog::source_loc source("Place.cpp", line, functions[i].c_str());
                    const std::string text = "record " + std::to_string(i);
                    const spdlog::details::log_msg message(now, source, "network", spdlog::level::info, text);
                    spdlog::memory_buf_t ours;
                    spdlog::memory_buf_t theirs;
                    // The argument true declares the addresses as lasting, which permits keeping
                    // the end of the line. Here the vector keeps them valid through both passes.
                    QVERIFY(file.formatParts(message.time, message.level, message.payload, source, true, ours));
                    reference.format(message, theirs);
                    QCOMPARE(std::string(ours.data(), ours.size()), std::string(theirs.data(), theirs.size()));
                }
            }
        }
        // Not the shared pattern: nothing written, the record goes the usual way.
        Kestrune::FileLineFormatter other("%l|%v");
        spdlog::memory_buf_t out;
        QVERIFY(!other.formatParts(now, spdlog::level::info, "x", spdlog::source_loc(), true, out));
        QCOMPARE(out.size(), std::size_t(0));
    }

    // A record the console does not show goes straight into the file sink's buffer: the same
    // line in the same order with the records that take the usual way, access passwords masked.
    void recordsBelowTheConsoleLevelReachTheFileAsTheyWould()
    {
        auto* registry = Kestrune::LoggerRegistry::instance();
        // With the console at warning, the info records below are for the file alone and can take
        // the direct way.
        registry->setConsoleLevel(Kestrune::LoggerLevel::warning);
        const auto restore = qScopeGuard([registry]() { registry->setConsoleLevel(Kestrune::LoggerLevel::debug); });
        const auto logger = registry->registerLogger(std::string("direct"));
        // As above, this is the number of the line that follows, so nothing may come between the
        // two.
        const int line = __LINE__ + 1;
        KLOG_INFO(logger, "Completed: {} (id: {})", "noop", 18);
        KLOG_WARNING(logger, "between");
        KLOG_INFO(logger, "shared http://127.0.0.1/pwd/s3cret/f.pdf");
        KLOG_DEBUG(logger, "hidden");
        registry->flush();

        const QString text = readFile(path(QStringLiteral("direct")));
        const QRegularExpression pattern(QStringLiteral(
            "\\n\\[\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\] \\[info    \\] Completed: noop \\(id: 18\\) "
            "\\(tst_logging\\.cpp:%1, void LoggingTest::recordsBelowTheConsoleLevelReachTheFileAsTheyWould\\(\\)\\)\\n")
                                             .arg(line));
        QVERIFY2(pattern.match(text).hasMatch(), qPrintable(text));
        // Direct, usual and direct records alternate. If the two ways did not share one buffer,
        // the warning could overtake the record before it.
        QVERIFY(text.indexOf(QStringLiteral("Completed: noop")) < text.indexOf(QStringLiteral("] between (")));
        // The part after /pwd/ is replaced by three stars, and the rest of the address stays
        // readable. This record took the direct way, so the masking has to work there too.
        QVERIFY(text.indexOf(QStringLiteral("] between ("))
            < text.indexOf(QStringLiteral("] shared http://127.0.0.1/pwd/***/f.pdf (")));
        QVERIFY(!text.contains(QStringLiteral("s3cret")));
        QVERIFY(!text.contains(QStringLiteral("hidden")));
    }

    void qtMessagesAreRoutedByCategory()
    {
        qCWarning(lcDatabase) << "database warning";
        qCWarning(lcUnknown) << "unknown category warning";
        // Below the registry's level of info, so it should appear in neither file.
        qDebug() << "a debug message";
        qInfo("default info");
        Kestrune::LoggerRegistry::instance()->flush();

        const QString database = readFile(path(QStringLiteral("database")));
        const QString defaults = readFile(path(QStringLiteral("default")));
        QVERIFY(database.contains(QStringLiteral("[warning ] database warning")));
        QVERIFY(!defaults.contains(QStringLiteral("database warning")));
        QVERIFY(defaults.contains(QStringLiteral("unknown category warning")));
        QVERIFY(defaults.contains(QStringLiteral("[info    ] default info")));
        QVERIFY(!defaults.contains(QStringLiteral("a debug message")));
        QVERIFY(!database.contains(QStringLiteral("a debug message")));
    }

    void theSoundServersRepeatedFailureIsLoggedOnceAndAgainWhenItChanges()
    {
        // Counts over the whole default log, so the numbers below are running totals and not the
        // lines since the last call.
        const auto count = [this](const QString& text) {
            Kestrune::LoggerRegistry::instance()->flush();
            return readFile(path(QStringLiteral("default"))).count(text);
        };
        const QString failed = QStringLiteral("PulseAudioService: pa_context_connect() failed");
        const QString other = QStringLiteral("PulseAudioService: another notice");
        for (int i = 0; i < 5; ++i)
            qWarning("%s", qPrintable(failed));
        // Five equal notices leave one line.
        QCOMPARE(count(failed), 1);
        qWarning("%s", qPrintable(other));
        qWarning("%s", qPrintable(other));
        // The failure is compared with the notice just before it. Another notice came in between,
        // so it is logged a second time and the total becomes 2.
        qWarning("%s", qPrintable(failed));
        QCOMPARE(count(other), 1);
        QCOMPARE(count(failed), 2);
        // Other repeated lines are not held back by it.
        qWarning("an ordinary repeated warning");
        qWarning("an ordinary repeated warning");
        QCOMPARE(count(QStringLiteral("an ordinary repeated warning")), 2);
    }

    void failedAssertionReachesTheDefaultLog()
    {
        // The assertion reports and returns, so the test goes on and can look at the log.
        LIB_ASSERT(false, "logged report");
        Kestrune::LoggerRegistry::instance()->flush();
        const QString defaults = readFile(path(QStringLiteral("default")));
        // The report spans several lines within one record, and the location is given relative to
        // the source tree.
        QVERIFY(defaults.contains(
            QStringLiteral("[critical] Assertion Failed!\n  Location:  tests/Management/Logging/tst_logging.cpp:")));
        QVERIFY(defaults.contains(QStringLiteral("  Message:   logged report (:, )")));
    }

    void networkLoggerNames_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("expected");
        // A user name decides alone, even when login and server are there as well.
        QTest::newRow("user name") << "anna"
                                   << "anna"
                                   << "mail.example.com"
                                   << "network-anna";
        QTest::newRow("login and server") << ""
                                          << "bob"
                                          << "mail.example.com"
                                          << "network-bob@mail.example.com";
        // The login is used only together with a server. Without one the logger gets the plain
        // name.
        QTest::newRow("login without server") << ""
                                              << "bob"
                                              << ""
                                              << "network";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "network";
    }

    void networkLoggerNames()
    {
        QFETCH(QString, userName);
        QFETCH(QString, login);
        QFETCH(QString, server);
        QFETCH(QString, expected);
        const auto logger = Kestrune::LoggerRegistry::instance()->registerNetworkLogger(userName, login, server);
        QCOMPARE(QString::fromStdString(logger.name()), expected);
        // The file must exist after registering, before any record is written.
        QVERIFY(QFile::exists(path(expected)));
    }

    void hostileUserNameKeepsTheLogInsideItsFolder_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("fileName");
        // Each slash becomes an underscore, and so does a dot that follows a dot: "/../" turns
        // into "_.__". The climbing path is now one file name.
        QTest::newRow("parent folders") << "x/../../../../elsewhere/evil"
                                        << "network-x_.__.__.__.__elsewhere_evil";
        // The first dot stays because "network-" stands before it. At the very start of a name it
        // would be replaced too.
        QTest::newRow("backslashes") << "..\\..\\evil"
                                     << "network-.__.__evil";
        QTest::newRow("line break and escape") << "a\nb\x1b"
                                               << "network-a_b_";
    }

    void hostileUserNameKeepsTheLogInsideItsFolder()
    {
        QFETCH(QString, userName);
        QFETCH(QString, fileName);
        QTemporaryDir root;
        auto* registry = Kestrune::LoggerRegistry::instance();
        // Five levels deep on purpose: the first user name, if taken literally, would lead from
        // here up to a/b, which still lies inside the temporary folder where the search below can
        // find it.
        const QString logs = root.path() + QStringLiteral("/a/b/c/d/logs/");
        QVERIFY(QDir().mkpath(logs));
        registry->setPath(logs);
        const auto logger = registry->registerNetworkLogger(userName, QString(), QString());
        // Put back at once, before a check can return, so that the loggers of later tests go to
        // the usual folder.
        registry->setPath(m_dir.path() + QLatin1Char('/'));

        QVERIFY(QFile::exists(logs + fileName + QStringLiteral(".log")));
        // Every file made lies in the log folder (the default log is made there by setPath).
        QDirIterator files(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        // Goes through the whole temporary folder, hidden files included, since a file whose name
        // starts with a dot would otherwise be missed.
        while (files.hasNext()) {
            const QString file = files.next();
            QVERIFY2(QFileInfo(file).absolutePath() + QLatin1Char('/') == logs, qPrintable(file));
        }
        Q_UNUSED(logger)
    }

    void safeFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("ordinary") << "anna.smith@example.com"
                                  << "anna.smith@example.com";
        // Letters of other scripts stay as they are; only characters that are risky in a file name
        // are replaced.
        QTest::newRow("non-latin") << QString::fromUtf8("Анна") << QString::fromUtf8("Анна");
        // An empty name becomes an underscore, so the result always has at least one character.
        QTest::newRow("empty") << ""
                               << "_";
        QTest::newRow("dot") << "."
                             << "_";
        QTest::newRow("parent") << ".."
                                << "__";
        QTest::newRow("byte order mark alone") << QString(QChar(0xFEFF)) << "_";
        // The mark is dropped first and the dots are judged afterwards. In the other order the
        // first dot would not count as leading and would remain.
        QTest::newRow("byte order mark before dots") << QString(QChar(0xFEFF)) + QStringLiteral("..") << "__";
        QTest::newRow("leading dot") << ".hidden"
                                     << "_hidden";
        // The first dot may stay inside a name, the second and third each follow a dot and are
        // replaced.
        QTest::newRow("dots inside") << "a...b"
                                     << "a.__b";
        QTest::newRow("separators") << "a/b\\c"
                                    << "a_b_c";
        // The length is given, because without it the text would end at the NUL.
        QTest::newRow("NUL") << QString::fromUtf8("a\0b", 3) << "a_b";
        QTest::newRow("delete and C1") << QStringLiteral("a\x7f") + QChar(0x85) + QStringLiteral("b") << "a__b";
    }

    void safeFileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(Kestrune::safeFileName(name), safe);
        // Making a safe name safe again must change nothing, so it does no harm if a name passes
        // through twice.
        QCOMPARE(Kestrune::safeFileName(safe), safe);
    }

    void emptyNameIsTheDefaultLoggerAndMakesNoFile()
    {
        const auto logger = Kestrune::LoggerRegistry::instance()->registerLogger(std::string());
        QCOMPARE(QString::fromStdString(logger.name()), QStringLiteral("default"));
        // An empty name would give a file called just ".log".
        QVERIFY(!QFile::exists(path(QString())));
    }

    // Records take QString arguments as UTF-8, with fmt's width and alignment, whatever they hold.
    void qstringArgumentsAreWrittenAsUtf8_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ASCII") << QStringLiteral("noop") << QStringLiteral("<{}>") << QByteArray("<noop>");
        QTest::newRow("empty and null") << QString() << QStringLiteral("<{}>") << QByteArray("<>");
        QTest::newRow("non-ASCII after ASCII")
            << QStringLiteral("peer мир") << QStringLiteral("<{}>") << QStringLiteral("<peer мир>").toUtf8();
        // 300 letters and one character of two bytes, 302 bytes in all. The character outside
        // ASCII comes last, after the text has outgrown the small buffer.
        QTest::newRow("longer than the stack buffer")
            << QString(300, QLatin1Char('a')) + QStringLiteral("é") << QStringLiteral("{}")
            << (QString(300, QLatin1Char('a')) + QStringLiteral("é")).toUtf8();
        QTest::newRow("width and alignment")
            << QStringLiteral("ab") << QStringLiteral("[{:>5}|{:<4}]") << QByteArray("[   ab|ab  ]");
        // The word has three characters but six bytes. Counted in characters, width 5 adds two
        // spaces and width 4 adds one; counted in bytes there would be none.
        QTest::newRow("width counts characters, not bytes")
            << QStringLiteral("мир") << QStringLiteral("[{:>5}|{:<4}]") << QStringLiteral("[  мир|мир ]").toUtf8();
    }

    void qstringArgumentsAreWrittenAsUtf8()
    {
        QFETCH(QString, value);
        QFETCH(QString, format);
        QFETCH(QByteArray, expected);
        // The value is passed twice for the formats with two fields; the others ignore the second
        // one. The format comes from a table, so it has to be marked as a runtime string.
        const std::string text = fmt::format(fmt::runtime(format.toStdString()), value, value);
        QCOMPARE(QByteArray::fromStdString(text), expected);
    }

    // A record made of its parts without a format pass: the parts in order, QStrings as UTF-8
    // (the first one outside ASCII sends the whole record the slow way, from its start again).
    void recordPartsAreJoinedAsUtf8_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ASCII") << QStringLiteral("noop") << QStringLiteral("17")
                               << QByteArray("Completed: noop (id: 17, Priority::Normal)");
        QTest::newRow("empty and null") << QString() << QStringLiteral("")
                                        << QByteArray("Completed:  (id: , Priority::Normal)");
        // "Completed: sendIM (id: " is already written when the first character outside ASCII
        // turns up. The restart has to take that back, or the beginning would appear twice.
        QTest::newRow("non-ASCII in a later part")
            << QStringLiteral("sendIM") << QStringLiteral("\u00e4\u20ac")
            << QStringLiteral("Completed: sendIM (id: \u00e4\u20ac, Priority::Normal)").toUtf8();
        QTest::newRow("non-ASCII first")
            << QStringLiteral("\u043c\u0438\u0440") << QStringLiteral("5")
            << QStringLiteral("Completed: \u043c\u0438\u0440 (id: 5, Priority::Normal)").toUtf8();
        QTest::newRow("longer than the stack buffer")
            << QString(600, QLatin1Char('n')) << QStringLiteral("9")
            << QByteArray("Completed: ") + QByteArray(600, 'n') + QByteArray(" (id: 9, Priority::Normal)");
    }

    void recordPartsAreJoinedAsUtf8()
    {
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(QByteArray, expected);
        fmt::memory_buffer text;
        // Plain literals, QString and QLatin1String are mixed on purpose, because each of these
        // kinds of part has to be appended correctly.
        Kestrune::Detail::appendParts(
            text, "Completed: ", name, QLatin1String(" (id: "), id, ", ", QLatin1String("Priority::Normal"), ")");
        QCOMPARE(QByteArray(text.data(), int(text.size())), expected);
        // Behind what the buffer holds already.
        fmt::memory_buffer behind;
        // A restart may go back only to the end of this text. Emptying the whole buffer would lose
        // what earlier calls put there.
        Kestrune::Detail::appendParts(behind, "> ");
        Kestrune::Detail::appendParts(
            behind, "Completed: ", name, QLatin1String(" (id: "), id, ", ", QLatin1String("Priority::Normal"), ")");
        QCOMPARE(QByteArray(behind.data(), int(behind.size())), "> " + expected);
    }

    // A flood from one place (a reply of 60 MB of unknown elements) writes a bounded number of
    // lines and then one line that says how many were left out; other places are not held up.
    void aFloodFromOnePlaceIsBoundedAndCounted()
    {
        // A logger of its own that writes into a string, so the flood does not fill the log folder
        // and every record can be counted.
        std::ostringstream stream;
        auto backend
            = std::make_shared<spdlog::logger>("flood", std::make_shared<spdlog::sinks::ostream_sink_mt>(stream));
        // Only the text is written, so one record is one line.
        backend->set_pattern("%v");
        backend->set_level(spdlog::level::debug);
        const Kestrune::Logger logger(backend);
        // The macro stands once in this lambda, so every call of it counts as the same place,
        // however the number in the text changes.
        const auto flood = [&logger](int count) {
            for (int i = 0; i < count; ++i) {
                KLOG_CRITICAL(logger, "Unknown element 'e{}'", i);
            }
        };
        const auto lines = [&stream]() { return QString::fromStdString(stream.str()).count(QLatin1Char('\n')); };
        flood(65000);
        // A place with its own count, so its line must come through although the other one has
        // used up its share.
        KLOG_CRITICAL(logger, "another place");
        // At most two seconds' worth, whichever second the flood began in.
        QVERIFY2(lines() <= 2 * 100 + 2, qPrintable(QString::number(lines())));
        // The next check writes one more record on each try, because the line with the count is
        // only made when the flooding place logs again.
        QVERIFY(QString::fromStdString(stream.str()).contains(QStringLiteral("another place")));
        // The count comes with the first line of the place in a later second.
        QTRY_VERIFY_WITH_TIMEOUT((flood(1),
                                     QString::fromStdString(stream.str())
                                         .contains(QStringLiteral("more lines of this place were left out"))),
            5000);
        // Debug lines are not bounded.
        const int before = lines();
        // 500 lines are more than a critical place gets in a second, and still every one has to
        // arrive.
        for (int i = 0; i < 500; ++i) {
            KLOG_DEBUG(logger, "step {}", i);
        }
        QCOMPARE(lines(), before + 500);
    }

    void rotatesAtTheSizeLimitKeepingOneFile()
    {
        // A registry of our own making would be cleaner, but the back end's registry is process-wide:
        // build one logger with a small limit through the same settings path.
        auto* registry = Kestrune::LoggerRegistry::instance();
        const auto logger = registry->registerLogger(std::string("rotating"));
        auto backend = logger.backend();
        // Replace the file sink by one with a 4 KiB limit on the same file name.
        backend->sinks().pop_back();
        // The file sink is expected at the end of the list, where the old one was just removed.
        // The new sink opens the same file, with the banner in it, and keeps one older file beside
        // it.
        auto small = std::make_shared<Kestrune::RotatingLogFileSink>(
            Kestrune::LoggerSettings::logPathWithName(registry->settings().path(), "rotating"), 4096, 1);
        // A sink put in by hand does not take over the pattern of the one it replaces.
        small->set_pattern(registry->settings().fileMessagePattern());
        backend->sinks().push_back(small);

        const std::string line(200, 'x');
        // 60 records with more than 200 bytes each make over 12000 bytes, so the file of 4096 is
        // moved aside more than once and the older copy gets overwritten.
        for (int i = 0; i < 60; ++i) {
            KLOG_INFO(logger, "{} {}", i, line);
        }
        registry->flush();
        QVERIFY(QFile::exists(path(QStringLiteral("rotating.1"))));
        QVERIFY(QFileInfo(path(QStringLiteral("rotating"))).size() <= 4096);
        QVERIFY(!QFile::exists(path(QStringLiteral("rotating.2"))));
        const QString current = readFile(path(QStringLiteral("rotating")));
        // The banner was in the very first file, which has been dropped by now. It is not written
        // again after a move.
        QVERIFY(!current.contains(QStringLiteral("Starting at")));
        // Whole lines on both sides of the move, the last record in the new file.
        QVERIFY(current.contains(QStringLiteral("] 59 x")));
        // Both files have to end with a line break: a record is never split between the old file
        // and the new one.
        QVERIFY(current.endsWith(QLatin1Char('\n')));
        QVERIFY(readFile(path(QStringLiteral("rotating.1"))).endsWith(QLatin1Char('\n')));
    }

    // The file sink keeps its own buffer; the files it leaves must be those of spdlog's rotating
    // sink byte for byte, moved aside at the same records, for lines short and long, one longer
    // than the whole limit, and a flush in the middle.
    void fileSinkWritesWhatTheRotatingSinkWrites()
    {
        QTemporaryDir dir;
        // The two sinks use the same file name in different folders, so the names of the moved
        // files can be compared as well. The test does not create the folders; the sinks do.
        const std::string ours = QFile::encodeName(dir.filePath(QStringLiteral("ours/net.log"))).toStdString();
        const std::string reference = QFile::encodeName(dir.filePath(QStringLiteral("ref/net.log"))).toStdString();
        const Kestrune::LoggerSettings settings;
        {
            // The block ends the life of both sinks, so that everything is written and closed
            // before the files are compared.
            Kestrune::RotatingLogFileSink sink(ours, 3000, 2);
            sink.set_formatter(std::make_unique<Kestrune::FileLineFormatter>(settings.fileMessagePattern()));
            spdlog::sinks::rotating_file_sink_mt spd(reference, 3000, 2);
            spd.set_pattern(settings.fileMessagePattern());
            const spdlog::source_loc source("Manager.cpp", 42, "void Manager::send()");
            const auto now = spdlog::log_clock::now();
            // 2900 nearly fills a file of 3000 bytes by itself, 3500 is longer than any file may
            // be, and the small ones share a file with others.
            const std::size_t sizes[] = { 10, 200, 0, 2900, 3500, 40, 700, 1, 1200, 999, 64, 2000, 5, 5, 5 };
            int index = 0;
            for (int round = 0; round < 3; ++round) {
                for (const std::size_t size : sizes) {
                    // The running number at the front makes each record different, so a lost or
                    // swapped one shows up in the comparison.
                    const std::string text = std::to_string(index) + std::string(size, char('a' + index % 26));
                    const spdlog::details::log_msg message(now + std::chrono::seconds(index), source, "network",
                        index % 3 ? spdlog::level::info : spdlog::level::warn, text);
                    sink.log(message);
                    spd.log(message);
                    // Only the tested sink is flushed in between, because emptying its buffer must
                    // not change the records at which a file is moved.
                    if (++index % 7 == 0) {
                        sink.flush();
                    }
                }
            }
            spd.flush();
        }
        // Two older files are kept, so net.3.log should exist on neither side. It is listed to
        // catch a sink that keeps one too many.
        for (const char* name : { "net.log", "net.1.log", "net.2.log", "net.3.log" }) {
            QFile mine(dir.filePath(QStringLiteral("ours/") + QLatin1String(name)));
            QFile theirs(dir.filePath(QStringLiteral("ref/") + QLatin1String(name)));
            QCOMPARE(mine.exists(), theirs.exists());
            if (theirs.exists()) {
                QVERIFY(mine.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
                QCOMPARE(mine.readAll(), theirs.readAll());
            }
        }
        // Shows that files really were moved twice; otherwise the comparison above could have
        // passed with a single file.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("ours/net.2.log"))));
        // Opened again, the sink appends and counts what the file holds already; a file that
        // reaches its limit exactly (30 lines of 91 bytes) is not moved yet.
        {
            // The files of the first part are still there, so both sinks start with a size that is
            // not zero and have to include it.
            Kestrune::RotatingLogFileSink sink(ours, 2730, 2);
            spdlog::sinks::rotating_file_sink_mt spd(reference, 2730, 2);
            sink.set_pattern("%v");
            spd.set_pattern("%v");
            // The record points at its text: the text outlives it.
            const std::string line(90, 'z');
            // 90 characters and the line break are 91 bytes, and 30 * 91 = 2730 is the limit
            // itself. In a file started empty the 30th record must still fit and only the 31st
            // causes a move.
            for (int i = 0; i < 40; ++i) {
                const spdlog::details::log_msg message("network", spdlog::level::info, line);
                sink.log(message);
                spd.log(message);
            }
        }
        for (const char* name : { "net.log", "net.1.log", "net.2.log" }) {
            QFile mine(dir.filePath(QStringLiteral("ours/") + QLatin1String(name)));
            QFile theirs(dir.filePath(QStringLiteral("ref/") + QLatin1String(name)));
            QVERIFY(mine.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
            QCOMPARE(mine.readAll(), theirs.readAll());
        }
    }

    // Records are buffered; they reach the file with a warning (the logger's flush level), with
    // the registry's flush, when the buffer is full, and at the process's exit even when the
    // sink is never destroyed.
    void bufferedRecordsReachTheFileAtTheFlushPoints()
    {
        auto* registry = Kestrune::LoggerRegistry::instance();
        // Keeps info records off the console, so they reach the file sink alone.
        registry->setConsoleLevel(Kestrune::LoggerLevel::warning);
        const auto restore = qScopeGuard([registry]() { registry->setConsoleLevel(Kestrune::LoggerLevel::debug); });
        const auto logger = registry->registerLogger(std::string("buffered"));
        // The file sink is the last one of the logger. The cast gives null if that is no longer
        // so, and the check stops the test there.
        const auto sink = std::dynamic_pointer_cast<Kestrune::RotatingLogFileSink>(logger.backend()->sinks().back());
        QVERIFY(sink);
        // Writes out the banner, so what is in the buffer afterwards comes from the records of
        // this test.
        registry->flush();
        KLOG_INFO(logger, "first {}", 1);
        QVERIFY(sink->buffered() > 0);
        // The record is in the buffer but not yet in the file, which proves that it is not written
        // at once.
        QVERIFY(!readFile(path(QStringLiteral("buffered"))).contains(QStringLiteral("first 1")));
        KLOG_WARNING(logger, "second {}", 2);
        // The warning takes the waiting record with it, so the buffer is empty and the order of
        // the two is kept.
        QCOMPARE(sink->buffered(), std::size_t(0));
        QString text = readFile(path(QStringLiteral("buffered")));
        QVERIFY(text.indexOf(QStringLiteral("] first 1 (")) < text.indexOf(QStringLiteral("] second 2 (")));
        // Needed beside the comparison above: a missing text has the index -1, which would also be
        // smaller than the place of the second record.
        QVERIFY(text.indexOf(QStringLiteral("] first 1 (")) > 0);
        KLOG_INFO(logger, "third {}", 3);
        registry->flush();
        QVERIFY(readFile(path(QStringLiteral("buffered"))).contains(QStringLiteral("] third 3 (")));
        // A full buffer goes out by itself, in whole lines.
        const std::string line(1000, 'y');
        // The texts alone add up to at least the size of the buffer plus 1000 bytes, so it must
        // have been written out at least once without a flush.
        for (std::size_t i = 0; i * 1000 < Kestrune::RotatingLogFileSink::BufferSize + 1000; ++i) {
            KLOG_INFO(logger, "{}", line);
        }
        QVERIFY(sink->buffered() < Kestrune::RotatingLogFileSink::BufferSize);
        QVERIFY(readFile(path(QStringLiteral("buffered"))).size() > int(Kestrune::RotatingLogFileSink::BufferSize));

        const QString exitFile = m_dir.filePath(QStringLiteral("at-exit.log"));
        QProcess child;
        // Starts this same program with the option that main() handles before any test runs.
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--write-at-exit"), exitFile });
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // The child ends with 0 only if its record was still in the buffer just before the exit,
        // so the text in the file must have been written during the exit.
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(readFile(exitFile), QStringLiteral("written at exit\n"));
    }

    // A session id gives access to its session and the logs are offered for sending: whatever a
    // call site writes (a reply's error text with its address, a form's query, the id itself),
    // the file shows only the id's short form, Qt's messages included.
    void sessionIdsReachTheFilesOnlyShortened_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        // The middle segment is the part left out: 1003-abcdefghijkl-MQdV becomes 1003--MQdV,
        // which is still enough to tell sessions apart in a log.
        QTest::newRow("session address")
            << "Error transferring http://h:1/Session/1003-abcdefghijkl-MQdV/sync - server replied: unknown session"
            << "Error transferring http://h:1/Session/1003--MQdV/sync - server replied: unknown session";
        QTest::newRow("address at the end") << "GET http://h/Session/1003-abcdefghijkl-MQdV"
                                            << "GET http://h/Session/1003--MQdV";
        QTest::newRow("query item") << "Post data session=1003-abcdefghijkl-MQdV&op=getSessionsInfo"
                                    << "Post data session=1003--MQdV&op=getSessionsInfo";
        // Nothing around this id marks it as one. It is found only because the test has it
        // remembered before logging.
        QTest::newRow("an id the client was handed, bare")
            << "Session '1004-zyxwvutsrqpo-AbCd' and 1004-zyxwvutsrqpo-AbCd"
            << "Session '1004--AbCd' and 1004--AbCd";
        QTest::newRow("in XML") << "<session urlID=\"1004-zyxwvutsrqpo-AbCd\" userName=\"a\"/>"
                                << "<session urlID=\"1004--AbCd\" userName=\"a\"/>";
        // An id that is already short must not be changed further, so text may pass through the
        // shortening twice.
        QTest::newRow("a short form stays") << "/Session/1003--MQdV/get?maxWait=60"
                                            << "/Session/1003--MQdV/get?maxWait=60";
        // Four segments do not have the expected form, so there is no short form to show and the
        // whole id is left out.
        QTest::newRow("an id of more segments") << "/Session/1-2-3-4/sync"
                                                << "/Session//sync";
        QTest::newRow("no session") << "Completed: noop (id: 17)"
                                    << "Completed: noop (id: 17)";
    }
    void sessionIdsReachTheFilesOnlyShortened()
    {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        // Has to come before the first record, since a bare id can only be found once it is known.
        Kestrune::rememberSessionId("1004-zyxwvutsrqpo-AbCd");
        const auto logger = Kestrune::LoggerRegistry::instance()->registerLogger(std::string("sessions"));
        KLOG_INFO(logger, "{}", text);
        // Calls the Qt message handler directly, with an empty context and so without a category,
        // which sends the text to the default log.
        QDebugMessageHandler::QtMessageOutput(QtWarningMsg, QMessageLogContext(), QStringLiteral("Qt: ") + text);
        Kestrune::LoggerRegistry::instance()->flush();

        const QString sessions = readFile(path(QStringLiteral("sessions")));
        // The log keeps the lines of the earlier rows, so only the last one belongs to this row.
        const QString lastLine = sessions.trimmed().section(QLatin1Char('\n'), -1);
        // The bracket before the text and the parenthesis behind it make sure that nothing else
        // was added or left over.
        QVERIFY2(lastLine.contains(QStringLiteral("] ") + logged + QStringLiteral(" (")), qPrintable(lastLine));
        const QString defaults = readFile(path(QStringLiteral("default")));
        QVERIFY2(defaults.contains(QStringLiteral("Qt: ") + logged), qPrintable(defaults.right(400)));
        for (const QString& id :
            { QStringLiteral("1003-abcdefghijkl-MQdV"), QStringLiteral("1004-zyxwvutsrqpo-AbCd") }) {
            // Looks through the complete files, so a full id from any earlier row would be noticed
            // as well.
            QVERIFY(!sessions.contains(id));
            QVERIFY(!defaults.contains(id));
        }
    }

    void accessPasswordsOfSharedLinksAreMasked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("link") << "sent http://h/pwd/s3cret/~a/f.pdf"
                              << "sent http://h/pwd/***/~a/f.pdf";
        // Every link in a text has to be masked, not only the first.
        QTest::newRow("two links") << "a /pwd/x/1 b /pwd/y/2"
                                   << "a /pwd/***/1 b /pwd/***/2";
        // The password may also run to the end of the text, without a slash behind it.
        QTest::newRow("at the end") << "http://h/pwd/k"
                                    << "http://h/pwd/***";
        // A "<" ends the password too, otherwise the closing tag would be swallowed.
        QTest::newRow("in XML") << "<sendIM>http://h/pwd/k</sendIM>"
                                << "<sendIM>http://h/pwd/***</sendIM>";
        // Only the exact segment /pwd/ starts a password, so similar text stays as it is.
        QTest::newRow("none") << "plain /pw/d/ text"
                              << "plain /pw/d/ text";
    }
    void accessPasswordsOfSharedLinksAreMasked()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(QString::fromStdString(Kestrune::maskAccessPasswords(text.toStdString())), masked);
    }
};

// Written by hand instead of QTEST_MAIN, because the child process has to branch off before Qt and
// the tests are set up.
int main(int argc, char** argv)
{
    // The child of bufferedRecordsReachTheFileAtTheFlushPoints: a sink that is never destroyed,
    // one buffered record, and the process's ordinary exit.
    if (argc == 3 && std::strcmp(argv[1], "--write-at-exit") == 0) {
        // Never deleted, so its destructor cannot write the buffer. The limit of 1 << 20 bytes is
        // far above the one short record, so no file is moved either.
        auto* kept = new Kestrune::RotatingLogFileSink(argv[2], 1 << 20, 1);
        kept->set_pattern("%v");
        kept->log(spdlog::details::log_msg("exit", spdlog::level::info, "written at exit"));
        // std::exit() runs the registered exit handlers, which is what the parent test relies on.
        // The code is worked out first: 0 if the record still waits in the buffer, 1 if it was
        // written too early.
        std::exit(kept->buffered() > 0 ? 0 : 1);
    }
    QCoreApplication app(argc, argv);
    LoggingTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_logging.moc"
