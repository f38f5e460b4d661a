// The command-line parser: the files to send, the mail file, links, the order in
// which the actions run, and forwarded lists that must not end the process.

#include "Agent/Connection/XIMSSNetworkManager.h"
#include "Application/CommandLineOptions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

namespace {

/// Records every call as one line, in order.
class RecordingTarget : public CommandLineActionTarget
{
public:
    // One shared list for all methods keeps the order between different actions, which separate
    // counters would lose.
    QStringList calls;

    // Name, one blank, then the argument: the expected lines in the tests rely on exactly this
    // form.
    void handleXmpp(const QString& uri) override { calls << QStringLiteral("handleXmpp ") + uri; }
    void activateTalk() override { calls << QStringLiteral("activateTalk"); }
    void systemOpenURL(const QUrl& url) override { calls << QStringLiteral("systemOpenURL ") + url.toString(); }
    void activateMail() override { calls << QStringLiteral("activateMail"); }
    void startCallAudioWithConfirm(const QString& number) override { calls << QStringLiteral("call ") + number; }
    void openEmlFile(const QString& path) override { calls << QStringLiteral("openEmlFile ") + path; }
    void createMailWithAttachment(const QStringList& paths) override
    {
        // Joining the paths into one line tells a single call with two files from two calls with
        // one file each.
        calls << QStringLiteral("createMailWithAttachment ") + paths.join(QLatin1Char('|'));
    }
};

// The parser expects the program path as the first entry, as in a real argument list, and doesn't
// count it as a file to send.
QStringList withProgram(const QStringList& arguments)
{
    return QStringList { QStringLiteral("/usr/bin/maerlune") } + arguments;
}

} // namespace

// Hands argument lists to the parser, then checks what it stored and which actions it runs. Most
// tests call setArguments() on the one shared CommandLineOptions instance and read its getters, or
// let execCommandLineOptions() drive a RecordingTarget and compare the recorded calls. Since the
// instance outlives each test, every test sets its own list before it reads parsed values. Cases
// that end the process are run in a child process instead.
class CommandLineOptionsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private Q_SLOTS:
    // The version row of programCommandLine() expects the started program to print this same text.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral(MAERLUNE_VERSION)); }

    void filesToSend_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        // Option values come first, split at commas and in the order given, and bare arguments
        // follow: a and b from the first option, c from the second, then d.
        QTest::newRow("two values and a positional, in order") << QStringList { "--sendmailfile", "/tmp/a,/tmp/b",
            "--sendmailfile=/tmp/c", "/tmp/d" } << QStringList { "/tmp/a", "/tmp/b", "/tmp/c", "/tmp/d" };
        QTest::newRow("empty parts are dropped")
            << QStringList { "--sendmailfile", "/tmp/a,,/tmp/b" } << QStringList { "/tmp/a", "/tmp/b" };
        // The option is present, yet a value of blanks yields no file.
        QTest::newRow("a blank value gives nothing") << QStringList { "--sendmailfile", "   " } << QStringList {};
        QTest::newRow("blank positional skipped") << QStringList { " ", "/tmp/x" } << QStringList { "/tmp/x" };
        // A file URL loses its scheme and its percent-encoding, so %20 turns into a blank.
        QTest::newRow("file URL becomes its path")
            << QStringList { "--sendmailfile", "file:///tmp/my%20file.txt" } << QStringList { "/tmp/my file.txt" };
        // Decoding applies to plain paths too, not just to URLs.
        QTest::newRow("percent-encoded text is decoded") << QStringList { "/tmp/a%20b" } << QStringList { "/tmp/a b" };
        // The parser's own executable in the list empties it completely: /tmp/a, a valid entry by
        // itself, is dropped along with it.
        QTest::newRow("the program itself sends nothing at all")
            << QStringList { "--sendmailfile", "/tmp/a," + QCoreApplication::applicationFilePath() } << QStringList {};
    }

    void filesToSend()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        CommandLineOptions* options = CommandLineOptions::instance();
        QVERIFY(options->setArguments(withProgram(arguments)));
        QCOMPARE(options->sendFilePaths(), expected);
        QCOMPARE(options->isSendMailFile(), !expected.isEmpty());
        // isSet() follows the resulting list and not the typed option. It is false for
        // "--sendmailfile" with blanks and true for a bare path without the option.
        QCOMPARE(options->isSet(CommandLineOptions::sendmailfile), !expected.isEmpty());
    }

    void mailFileLosesEnclosingQuotesOnly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quoted") << "\"/tmp/letter.eml\""
                                << "/tmp/letter.eml";
        QTest::newRow("plain") << "/tmp/letter.eml"
                               << "/tmp/letter.eml";
        // A quote on one side is part of the name and stays.
        QTest::newRow("one quote") << "\"/tmp/letter.eml"
                                   << "\"/tmp/letter.eml";
        // This single character is both the first and the last one; it must not pass for an
        // enclosing pair.
        QTest::newRow("a lone quote") << "\""
                                      << "\"";
    }

    void mailFileLosesEnclosingQuotesOnly()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QVERIFY(CommandLineOptions::instance()->setArguments(withProgram({ QStringLiteral("--eml"), value })));
        QCOMPARE(CommandLineOptions::instance()->emlFilePath(), expected);
    }

    void linksRunTheirPageActions_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("calls");
        // For mail the page is activated before the link is opened.
        QTest::newRow("mailto") << "mailto:ann@example.com?subject=Hi"
                                << QStringList { "activateMail", "systemOpenURL mailto:ann@example.com?subject=Hi" };
        // For chat it is the other way round: the link is handled first, then the page is shown.
        QTest::newRow("xmpp") << "xmpp:bob@example.com"
                              << QStringList { "handleXmpp xmpp:bob@example.com", "activateTalk" };
        // Just the number after the scheme is passed on, with its plus sign, and no page is
        // activated.
        QTest::newRow("tel, no page switch") << "tel:+15551234" << QStringList { "call +15551234" };
        QTest::newRow("callto") << "callto:200" << QStringList { "call 200" };
        QTest::newRow("tel without number") << "tel:" << QStringList {};
        // The value of --link is matched with its case, unlike a bare argument, whose scheme may
        // be written in capitals (see bareLinksAreLinksNotFiles).
        QTest::newRow("upper-case scheme ignored") << "MAILTO:ann@example.com" << QStringList {};
        QTest::newRow("other scheme ignored") << "https://example.com" << QStringList {};
    }

    void linksRunTheirPageActions()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, calls);
        CommandLineOptions* options = CommandLineOptions::instance();
        QVERIFY(options->setArguments(withProgram({ QStringLiteral("--link"), link })));
        // The link is stored unchanged, even if no action follows from its scheme.
        QCOMPARE(options->uri(), link);
        // Announced after setArguments() and before the run, as the warning comes from executing
        // the link and not from parsing it.
        if (link == QLatin1String("tel:"))
            QTest::ignoreMessage(QtWarningMsg, "Parse number from 'tel:' failed!");
        RecordingTarget target;
        options->execCommandLineOptions(&target);
        QCOMPARE(target.calls, calls);
    }

    // A desktop hands a link over as a bare argument ("Exec=... %u"): it is a link, not a file.
    void bareLinksAreLinksNotFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("mailto") << QStringList { "mailto:ann@example.com?subject=Hi" }
                                << "mailto:ann@example.com?subject=Hi" << QStringList {};
        // The scheme of a bare link is turned to lower case, which lets the case-sensitive match
        // at execution find it.
        QTest::newRow("upper-case scheme")
            << QStringList { "MAILTO:ann@example.com" } << "mailto:ann@example.com" << QStringList {};
        // The two kinds may be mixed in one list; each argument is sorted by itself.
        QTest::newRow("beside a file") << QStringList { "/tmp/a.txt", "mailto:bob@example.com" }
                                       << "mailto:bob@example.com" << QStringList { "/tmp/a.txt" };
        // The explicit option takes precedence, and the bare link left over must not end up among
        // the files either.
        QTest::newRow("--link wins") << QStringList { "--link", "tel:1", "mailto:x@example.com" } << "tel:1"
                                     << QStringList {};
        // The scheme has to stand at the very start; inside a path it means nothing.
        QTest::newRow("a file named like no link")
            << QStringList { "/tmp/mailto:x" } << "" << QStringList { "/tmp/mailto:x" };
    }
    void bareLinksAreLinksNotFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, uri);
        QFETCH(QStringList, files);
        CommandLineOptions* options = CommandLineOptions::instance();
        QVERIFY(options->setArguments(withProgram(arguments)));
        QCOMPARE(options->uri(), uri);
        QCOMPARE(options->sendFilePaths(), files);
    }

    void bareMailtoOpensAComposerOnly()
    {
        CommandLineOptions* options = CommandLineOptions::instance();
        QVERIFY(options->setArguments(withProgram({ QStringLiteral("mailto:ann@example.com") })));
        RecordingTarget target;
        options->execCommandLineOptions(&target);
        // The main window comes forward first, so that the composer opens over it.
        QCOMPARE(target.calls, (QStringList { "activateMail", "systemOpenURL mailto:ann@example.com" }));
    }

    // The path after --demo belongs to that option. Without a value of its own the option would
    // leave the path behind as a file to send.
    void demoFileIsAnOptionOfItsOwn()
    {
        CommandLineOptions* options = CommandLineOptions::instance();
        QVERIFY(options->setArguments(withProgram({ QStringLiteral("--demo"), QStringLiteral("/tmp/demo.json") })));
        QCOMPARE(options->demoFile(), QStringLiteral("/tmp/demo.json"));
        QVERIFY(options->isSet(CommandLineOptions::demo));
        QVERIFY(options->sendFilePaths().isEmpty());
        // An empty list clears the option again, so nothing of it reaches the next test.
        QVERIFY(options->setArguments(withProgram({})));
        QVERIFY(!options->isSet(CommandLineOptions::demo));
    }

    // The list is deliberately given out of order, with a file first and the link last. The order
    // of the actions is fixed by the code that runs them.
    void actionsRunInOrderLinkEmlVerboseFiles()
    {
        // The flag is static and may still be set from elsewhere; starting from false shows that
        // the run below switches it on.
        XIMSSNetworkManager::setVerbose(false);
        CommandLineOptions* options = CommandLineOptions::instance();
        QVERIFY(options->setArguments(withProgram({ "/tmp/file1", "--verbose", "--sendmailfile", "/tmp/file2", "--eml",
            "/tmp/m.eml", "--link", "xmpp:c@example.com" })));
        RecordingTarget target;
        options->execCommandLineOptions(&target);
        // One link gives two calls, the mail file one, and the files two. Here file2 stands before
        // file1, since option values precede bare arguments.
        QCOMPARE(target.calls,
            (QStringList { "handleXmpp xmpp:c@example.com", "activateTalk", "openEmlFile /tmp/m.eml", "activateMail",
                "createMailWithAttachment /tmp/file2|/tmp/file1" }));
        // The verbose option calls nothing on the target; its effect shows in the network
        // manager's flag.
        QVERIFY(XIMSSNetworkManager::isVerbose());
        // Switched off again, as the flag would otherwise stay on for the tests that follow.
        XIMSSNetworkManager::setVerbose(false);
        QVERIFY(options->isSet(CommandLineOptions::verbose));
        QVERIFY(!options->isSet(CommandLineOptions::flatpak));
        QVERIFY(!options->isSet(static_cast<CommandLineOptions::Options>(42)));
    }

    // A list is never merged with the one before: the link and the flag of the first list must be
    // gone after an empty second one, and running it does nothing.
    void aNewListReplacesTheLastOne()
    {
        CommandLineOptions* options = CommandLineOptions::instance();
        QVERIFY(options->setArguments(withProgram({ "--link", "tel:1", "--flatpak" })));
        QVERIFY(options->isSet(CommandLineOptions::flatpak));
        QVERIFY(options->setArguments(withProgram({})));
        QVERIFY(!options->isSet(CommandLineOptions::flatpak));
        QVERIFY(!options->isSet(CommandLineOptions::link));
        RecordingTarget target;
        options->execCommandLineOptions(&target);
        QVERIFY(target.calls.isEmpty());
    }

    // A second start forwards its list to the running instance: help, version or a
    // bad option there are logged and ignored, and never end the process.
    void badForwardedListsDoNotEndTheProcess_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The link before the bad option is valid, yet must not be dialled: a list is accepted as
        // a whole or not at all.
        QTest::newRow("unknown option") << QStringList { "--link", "tel:5", "--no-such-option" };
        QTest::newRow("missing value") << QStringList { "--eml" };
        // Likewise, a help request suppresses the link that follows it.
        QTest::newRow("help") << QStringList { "--help", "--link", "tel:5" };
        QTest::newRow("version") << QStringList { "--version" };
    }

    void badForwardedListsDoNotEndTheProcess()
    {
        QFETCH(QStringList, arguments);
        CommandLineOptions* options = CommandLineOptions::instance();
        // Leaves a valid link in the instance, so that the rejected list has something to clear.
        // Had the old state survived, tel:9 would be called a second time.
        QVERIFY(options->setArguments(withProgram({ "--link", "tel:9" })));
        QVERIFY(!options->setArguments(withProgram(arguments)));
        QVERIFY(!options->isSet(CommandLineOptions::link));
        RecordingTarget target;
        options->execCommandLineOptions(&target);
        // Neither the old number nor one from the rejected list may be called.
        QVERIFY(target.calls.isEmpty());
    }

    void quotesAndLineBreaksStayInsideTheValue()
    {
        CommandLineOptions* options = CommandLineOptions::instance();
        // Holds quotes, a line break and two option names inside one value. It would fall apart if
        // the list were joined into one text and split again at blanks, quotes or line ends.
        const QString tricky = QStringLiteral("/tmp/a\" --link \"tel:1\n--verbose.eml");
        QVERIFY(options->setArguments(withProgram({ QStringLiteral("--eml"), tricky })));
        QCOMPARE(options->emlFilePath(), tricky);
        // Neither option name inside the path may take effect.
        QVERIFY(!options->isSet(CommandLineOptions::link));
        QVERIFY(!options->isSet(CommandLineOptions::verbose));
    }

    // The program's own command line: help and version end it with 0, a bad option
    // or a missing value with an error status, before anything else starts.
    void programCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::newRow("version") << QStringList { "--version" } << 0 << QCoreApplication::applicationVersion();
        QTest::newRow("help") << QStringList { "--help" } << 0 << "--sendmailfile <path to file>";
        // A bad option has to be named in the message, so the test looks for its name in the
        // output.
        QTest::newRow("unknown option") << QStringList { "--no-such-option" } << 1 << "no-such-option";
        QTest::newRow("missing value") << QStringList { "--eml" } << 1 << "eml";
    }

    // Starts the real program as a child, because ending the process is the very behaviour under
    // test and would take the test down with it.
    void programCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the program start on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A temporary home directory keeps the program away from the user's own files there; it is
        // deleted together with the test object.
        environment.insert(QStringLiteral("HOME"), m_home.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(MAERLUNE_PROGRAM), arguments);
        // Also fails if the program could not be started at all, or if it keeps running instead of
        // ending.
        QVERIFY(program.waitForFinished(20000));
        // The exit code has a meaning only after a normal exit, so a crash is ruled out first.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        // Both channels are joined, which keeps the check independent of where help and error
        // messages are printed.
        const QString printed = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        QVERIFY2(printed.contains(output), qPrintable(printed));
    }

    void helpListsTheOptions()
    {
        // The help text is available as a string, without the exit that --help causes on the
        // program's own command line.
        const QString help = CommandLineOptions::instance()->helpText();
        // Names are checked together with their value placeholders, so an option that loses its
        // value is noticed as well.
        for (const char* expected : { "--verbose", "--link <ximss:url/mailto:url>", "--sendmailfile <path to file>",
                 "--eml <path to file>", "--flatpak", "Open eml file." }) {
            // The searched text doubles as the failure message and names the missing entry.
            QVERIFY2(help.contains(QLatin1String(expected)), expected);
        }
    }
};

QTEST_GUILESS_MAIN(CommandLineOptionsTest)
#include "tst_commandlineoptions.moc"
