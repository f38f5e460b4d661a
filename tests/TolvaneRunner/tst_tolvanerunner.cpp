// The companion tool as a program: each option and job run in a process of its own, on a home
// folder of its own, with its exit status; the server-name rewrite and the account entry on a
// real accounts database, the contacts conversion on a real contacts database.

#include "TolvaneRunner/ApplicationArguments.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Types/Contacts/DomainPeer.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Outcome of one run of the program. The exit code stays -1 when the program did not start or did
// not end in time, and is -2 when it crashed, so neither can be mistaken for the 0 or 1 that the
// tests expect.
struct Run
{
    int exitCode = -1;
    QByteArray output; ///< standard output and error together
};

// A plain copy of the account fields that the tests compare, so the values outlive the database
// connection that rows() removes before it returns.
struct Row
{
    QString server;
    int port = 0;
    QString login;
    QString password;
    QString userName;
};

} // namespace

// Each test starts with an empty home folder from init(), lets run() start the program there as
// often as needed, and looks at the files left behind through rows(), withDatabase() and
// defaultLog(). The database helpers are called between runs, when no started program is still
// working on the files.
class TestTolvaneRunner : public QObject
{
    Q_OBJECT

private:
    // Assigning a new folder in init() destroys the previous one, and QTemporaryDir deletes its
    // directory with it, so no accounts or logs pass from one test to the next.
    std::unique_ptr<QTemporaryDir> m_home;

    // Ends with a slash, so callers append a file name directly.
    QString dataFolder() const { return m_home->path() + QStringLiteral("/.Maerlune/"); }
    QString accountsFile() const { return dataFolder() + QStringLiteral("accounts.db"); }

    // Starts the program, feeds it the input and waits for its end. A failed start or a timeout
    // returns a default Run, whose exit code -1 fails the caller's comparison.
    Run run(const QStringList& arguments, const QByteArray& input = QByteArray())
    {
        QProcess process;
        // The rest of the environment is kept, as the program may need it to find its libraries.
        // Only the home folder and the Qt platform differ: the first keeps the real user's data
        // out of the test, the second lets the program run without a display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home->path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        // Merged channels let the tests search a single text, whether a message went to standard
        // output or to standard error.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(TOLVANE_RUNNER), arguments);
        if (!process.waitForStarted(30000)) {
            return {};
        }
        // A null array, the default, means no input at all, while an empty but non-null one would
        // be written as nothing. In both cases the channel is closed next.
        if (!input.isNull()) {
            process.write(input);
        }
        // Gives the program an end of file on standard input once the written bytes have gone out.
        // Without it, a program reading to the end of its input would wait until the timeout
        // below.
        process.closeWriteChannel();
        if (!process.waitForFinished(60000)) {
            // After the kill the process is waited for again, so that QProcess is not destroyed
            // while its child still runs.
            process.kill();
            process.waitForFinished();
            return {};
        }
        Run result;
        // exitCode() has a meaning only after a normal exit, so a crash is mapped to -2 here.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        result.output = process.readAll();
        return result;
    }

    // Reads the accounts through the same provider classes that the client code uses, so a
    // password comes back as those classes resolve it, not as raw file bytes. An accounts database
    // that does not open gives an empty list.
    QList<Row> rows()
    {
        QList<Row> result;
        {
            // The inner scope ends the life of the connection object and of the table using it
            // before removeDatabase() is called; Qt warns about a connection that is still in use
            // when it is removed.
            QSqlDatabase db = AgentManager::createDbConnection(nullptr, dataFolder(), QStringLiteral("accounts"));
            if (!db.open()) {
                return result;
            }
            AgentConnectionDbProvider table(db);
            for (const auto& record : table.selectAll()) {
                result.append(Row { record->getServer(), record->getRemotePort(), record->getLogin(),
                    record->getPassword(), record->getUserName() });
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("accounts"));
        return result;
    }

    /// Runs @p work on the SQLite file @p path (created when missing) on a connection of the
    /// test's own; false when it does not open or the work fails.
    static bool withDatabase(const QString& path, const std::function<bool(const QSqlDatabase&)>& work)
    {
        // Declared outside the inner scope because the result must survive the connection, which
        // has to be gone before its name is removed.
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("work"));
            db.setDatabaseName(path);
            // The work runs only if the database opened. SQLite creates a missing file on opening,
            // but not a missing folder, so callers make the folder first.
            ok = db.open() && work(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("work"));
        return ok;
    }
    // Inserts one address book entry whose address also serves as the second constructor argument.
    // The table must exist already, and the state is the bare number that the tests later read
    // back from the ObjectState column.
    static bool putEntry(const QSqlDatabase& db, const QString& folder, const QString& address, int state)
    {
        auto peer = QSharedPointer<DomainPeer>::create(address, address);
        peer->setFolderName(folder);
        peer->setObjectState(Kestrune::Environment::ObjectState(state));
        return DomainPeerDbProvider(db).insert(peer);
    }

    // A log that does not exist reads as empty bytes.
    QByteArray defaultLog() const
    {
        QFile file(dataFolder() + QStringLiteral("default.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and, for data-driven ones, before every data
    // row, so each row also gets a home of its own.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
    }

    // The parser's own exits: help and version end with 0, an unknown option or a missing
    // value with 1; no arguments at all run no job and end with 1.
    void parserExits_data()
    {
        // The last column is a piece of text to be found somewhere in the output, not the whole
        // output, so wording around it may change without breaking a row.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("help") << QStringList { QStringLiteral("--help") } << 0 << QByteArray("--convertContacts");
        QTest::newRow("version") << QStringList { QStringLiteral("--version") } << 0 << QByteArray("TolvaneRunner 4.");
        QTest::newRow("unknown option") << QStringList { QStringLiteral("--bogus") } << 1
                                        << QByteArray("Unknown option 'bogus'");
        QTest::newRow("missing value") << QStringList { QStringLiteral("--domain") } << 1
                                       << QByteArray("Missing value after '--domain'");
        QTest::newRow("no job") << QStringList() << 1 << QByteArray("Nothing to do");
        // The word "extra" ends the option part: "--domain" and "--login" after it are plain
        // arguments. If they were still read as options, this row would add an account and end
        // with 0.
        QTest::newRow("option after a positional argument is no option") << QStringList { QStringLiteral("extra"),
            QStringLiteral("--domain"), QStringLiteral("a.example"), QStringLiteral("--login"), QStringLiteral("x") }
                                                                         << 1 << QByteArray("Nothing to do");
    }
    void parserExits()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, expected);
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.output.contains(expected), result.output.constData());
        // None of these command lines may leave an accounts database behind, not even the row that
        // carries a domain and a login behind a positional argument.
        QVERIFY(!QFileInfo::exists(accountsFile()));
    }

    // Host and port are split at the last colon followed by digits; a port outside 1 to 65535
    // is 0, a value without a host before the colon is kept whole.
    void hostAndPortSplit_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("no colon") << "mail.example.com"
                                  << "mail.example.com" << 0;
        QTest::newRow("host and port") << "mail.example.com:9100"
                                       << "mail.example.com" << 9100;
        QTest::newRow("port 0") << "mail.example.com:0"
                                << "mail.example.com" << 0;
        // A port out of range is dropped but the host is still cut at the colon, so the value
        // gives "mail.example.com" and 0, not the whole text.
        QTest::newRow("port above 65535") << "mail.example.com:70000"
                                          << "mail.example.com" << 0;
        QTest::newRow("colon and digits only") << ":9100"
                                               << ":9100" << 0;
        // Digits are read up to the first other character and the rest is dropped: "8100x" gives
        // port 8100.
        QTest::newRow("trailing letter") << "mail.example.com:8100x"
                                         << "mail.example.com" << 8100;
        // Only the last colon separates the port, so the earlier ones stay in the host:
        // "fe80::1:11024" gives "fe80::1" and 11024.
        QTest::newRow("IPv6-like, last colon") << "fe80::1:11024"
                                               << "fe80::1" << 11024;
    }
    // Works on the argument class directly, without starting the program. The old and the new
    // domain have separate setters, and both must split the same value in the same way.
    void hostAndPortSplit()
    {
        QFETCH(QString, value);
        QFETCH(QString, host);
        QFETCH(int, port);
        ApplicationArguments arguments;
        arguments.setDomain(value);
        arguments.setNewDomain(value);
        QCOMPARE(arguments.domain(), host);
        QCOMPARE(arguments.domainPort(), port);
        QCOMPARE(arguments.newDomain(), host);
        QCOMPARE(arguments.newDomainPort(), port);
    }

    // Checks how single fields are normalised and which combination of fields asks for which job,
    // on the argument class alone.
    void predicatesAndFieldRules()
    {
        ApplicationArguments arguments;
        // A log path that already ends in slashes comes out with exactly one, so a file name can
        // be appended to it.
        arguments.setLogPath(QStringLiteral("/home/u/.Maerlune//"));
        QCOMPARE(arguments.logPath(), QStringLiteral("/home/u/.Maerlune/"));
        // Report types are matched by exact case: "crash" is unknown and gives None, "Crash" is
        // known.
        arguments.setReportType(QStringLiteral("crash"));
        QCOMPARE(arguments.reportType(), Kestrune::ReportType::None);
        arguments.setReportType(QStringLiteral("Crash"));
        QCOMPARE(arguments.reportType(), Kestrune::ReportType::Crash);

        ApplicationArguments account;
        // The port is split off before the account name is formed, so the name is login and host
        // without ":11024".
        account.setDomain(QStringLiteral("mail.example.com:11024"));
        account.setLogin(QStringLiteral("alice"));
        QCOMPARE(account.peer(), QStringLiteral("alice@mail.example.com"));
        QVERIFY(account.hasAuthorizationInfo());
        QVERIFY(!account.hasChangeDomainInfo());
        // A report type takes the command line away from the account entry, although domain and
        // login are both set.
        ApplicationArguments feedback = account;
        feedback.setReportType(QStringLiteral("Feedback"));
        QVERIFY(!feedback.hasAuthorizationInfo());
        // A login and a new domain together ask for two different jobs, and then neither predicate
        // holds. Code that picks a job by these predicates therefore does neither of the two for
        // such a command line.
        ApplicationArguments both = account;
        both.setPassword(QStringLiteral("secret"));
        both.setNewDomain(QStringLiteral("new.example.com"));
        QVERIFY(!both.hasAuthorizationInfo());
        QVERIFY(!both.hasChangeDomainInfo());
    }

    // The server-name rewrite needs the accounts database: without it the tool ends with 1
    // and creates nothing; a server that no row names is a success.
    void serverRewriteWithoutDatabase()
    {
        const Run result = run({ QStringLiteral("--domain"), QStringLiteral("old.example.com"),
            QStringLiteral("--newDomain"), QStringLiteral("new.example.com") });
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.output.contains("not found!"), result.output.constData());
        // Opening a missing SQLite file would normally create it, so this shows that the tool
        // looks for the file before it opens it.
        QVERIFY(!QFileInfo::exists(accountsFile()));
    }

    // Adds three accounts by three runs, renames one server and checks which rows changed. The
    // rows are compared by position, so the checks rely on the provider returning them in the
    // order they were added.
    void serverRewriteAndAccountEntry()
    {
        // Two accounts on the old server, one elsewhere.
        QCOMPARE(run({ QStringLiteral("--domain"), QStringLiteral("old.example.com:11024"), QStringLiteral("--login"),
                         QStringLiteral("alice"), QStringLiteral("--password"), QStringLiteral("a1") })
                     .exitCode,
            0);
        QVERIFY(QFileInfo::exists(accountsFile()));
        // Neither a port nor a password is needed for an account entry. This second row on the old
        // server shows later that the rewrite reaches more than one account.
        QCOMPARE(run({ QStringLiteral("--domain"), QStringLiteral("old.example.com"), QStringLiteral("--login"),
                         QStringLiteral("bob") })
                     .exitCode,
            0);
        QCOMPARE(run({ QStringLiteral("--domain"), QStringLiteral("other.example.com:443"), QStringLiteral("--login"),
                         QStringLiteral("alice"), QStringLiteral("--password"), QStringLiteral("o1") })
                     .exitCode,
            0);
        QList<Row> stored = rows();
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored.at(0).server, QStringLiteral("old.example.com"));
        QCOMPARE(stored.at(0).port, 11024);
        QCOMPARE(stored.at(0).password, QStringLiteral("a1"));
        // The user name is built from login and host; the port 11024 is not part of it.
        QCOMPARE(stored.at(0).userName, QStringLiteral("alice@old.example.com"));

        // The old server is given without a port, yet the row stored with port 11024 must match as
        // well, so the match goes by host name. The missing port shows as 0 in the message, hence
        // "old.example.com:0".
        Run result = run({ QStringLiteral("--domain"), QStringLiteral("old.example.com"), QStringLiteral("--newDomain"),
            QStringLiteral("new.example.com:9100") });
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.output.contains("Update old domain 'old.example.com:0' to a new domain "
                                        "'new.example.com:9100' was successful!"),
            result.output.constData());
        stored = rows();
        QCOMPARE(stored.at(0).server, QStringLiteral("new.example.com"));
        QCOMPARE(stored.at(0).port, 9100);
        QCOMPARE(stored.at(1).server, QStringLiteral("new.example.com"));
        // This row has the same login, alice, as the first one, so it would change as well if the
        // rewrite went by login instead of by server.
        QCOMPARE(stored.at(2).server, QStringLiteral("other.example.com"));
        QCOMPARE(stored.at(2).port, 443);

        // A server that no row names: success, nothing changes.
        result = run({ QStringLiteral("--domain"), QStringLiteral("nowhere.example.com"), QStringLiteral("--newDomain"),
            QStringLiteral("x.example.com") });
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(rows().size(), 3);
        QCOMPARE(rows().at(2).server, QStringLiteral("other.example.com"));
    }

    // The same account again: with the same password or none it is left alone; a new password
    // is stored.
    void accountEntryOnExistingAccount_data()
    {
        // The columns are the arguments added in the second run, the password expected in the
        // database afterwards and the message expected in the output.
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("same password") << QStringList { QStringLiteral("--password"), QStringLiteral("first") }
                                       << "first" << QByteArray("already exists!");
        // A run without a password must not clear the stored one, so "first" is still expected.
        QTest::newRow("no password") << QStringList() << "first" << QByteArray("already exists!");
        QTest::newRow("new password") << QStringList { QStringLiteral("--password"), QStringLiteral("second") }
                                      << "second" << QByteArray("Update user password with login carol");
    }
    void accountEntryOnExistingAccount()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, password);
        QFETCH(QByteArray, line);
        const QStringList account { QStringLiteral("--domain"), QStringLiteral("mail.example.com:11024"),
            QStringLiteral("--login"), QStringLiteral("carol") };
        // The first run always stores the password "first"; the second run, with the extra
        // arguments of the row, is the one under test.
        QCOMPARE(run(account + QStringList { QStringLiteral("--password"), QStringLiteral("first") }).exitCode, 0);
        const Run result = run(account + extra);
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.output.contains(line), result.output.constData());
        const QList<Row> stored = rows();
        // Still one row: the second run has to find the account and change it in place, not add
        // another.
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).password, password);
    }

    // The password read from standard input wins over the command line and never reaches
    // the output or the log file.
    void passwordOnStandardInputIsStoredAndNeverLogged()
    {
        const QStringList account { QStringLiteral("--domain"), QStringLiteral("mail.example.com"),
            QStringLiteral("--login"), QStringLiteral("dave"), QStringLiteral("--password-stdin") };
        // The line break that ends the input is not part of the password, as the comparison below
        // shows.
        Run result = run(account, QByteArray("St4nd-in!pw\n"));
        QCOMPARE(result.exitCode, 0);
        // value(0) returns a default Row when the list is empty, so a missing account fails the
        // comparison, where at(0) would stop the whole test program.
        QCOMPARE(rows().value(0).password, QStringLiteral("St4nd-in!pw"));

        // Gives a password both ways and ends the input with a carriage return and a line feed.
        // Both must be stripped, and the one from standard input must be the one stored.
        result = run(account + QStringList { QStringLiteral("--password"), QStringLiteral("cmdline-pw") },
            QByteArray("N3w-secret\r\n"));
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(rows().value(0).password, QStringLiteral("N3w-secret"));
        QVERIFY(!result.output.contains("N3w-secret"));
        // The old password is looked for as well, because an update could print the value it
        // replaces.
        QVERIFY(!result.output.contains("St4nd-in"));
        QVERIFY(!defaultLog().contains("N3w-secret"));
        QVERIFY(!defaultLog().contains("St4nd-in"));
        // Kept in the secret store, as the client keeps it: the accounts file never holds it.
        QFile file(accountsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Searches the raw bytes of the file, because rows() returns the password through the
        // provider and cannot show where it is kept.
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains("N3w-secret"));
        QVERIFY(!bytes.contains("St4nd-in"));
    }

    // "domain", "login" and "convertContacts" ask for the contacts conversion, not the account
    // entry: nothing is added to the accounts database.
    void convertContactsIsNotAnAccountEntry()
    {
        const Run result = run({ QStringLiteral("--domain"), QStringLiteral("mail.example.com"),
            QStringLiteral("--login"), QStringLiteral("erin"), QStringLiteral("--convertContacts") });
        // Exit code 1 and the message show that the conversion was chosen and then stopped,
        // because this home has no contacts database for the account.
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.output.contains("No contacts database of the account"), result.output.constData());
        QVERIFY(rows().isEmpty());
    }

    // The contacts conversion copies the domain directory of an account's contacts database
    // into the local address book, which held an older copy.
    void contactsConversion_data()
    {
        // The columns say whether the account exists, which server its row names, the entries of
        // its domain directory, the expected exit code and the local book afterwards, written as
        // folder, address and state joined by bars and sorted by address.
        QTest::addColumn<bool>("account");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("local");
        const QString domain = QStringLiteral("mail.example.com");
        // When the conversion fails, the older local copy must be kept as it was.
        QTest::newRow("no such account") << false << domain << QStringList() << 1
                                         << QStringList { "Old|old@example.test|7" };
        // The copy replaces the local book and does not merge into it: an empty directory still
        // succeeds and removes the old entry.
        QTest::newRow("empty domain book") << true << domain << QStringList() << 0 << QStringList();
        // Entries are written with state 5 into folder "People" and expected with state 7 in
        // "MRLN-LOCAL-MAILBOX/People", so both values are changed on the way. Only the address
        // before the bar is used when an entry is inserted.
        QTest::newRow("a book with entries")
            << true << domain << QStringList { "carol@mail.example.com|Carol Jensen", "dan@mail.example.com|Dan Smith" }
            << 0
            << QStringList { "MRLN-LOCAL-MAILBOX/People|carol@mail.example.com|7",
                   "MRLN-LOCAL-MAILBOX/People|dan@mail.example.com|7" };
        // The server is reached by another name than the mail domain (the demo's 127.0.0.1):
        // the account is found by its row's user name.
        QTest::newRow("server by its address")
            << true << QStringLiteral("127.0.0.1") << QStringList { "carol@mail.example.com|Carol Jensen" } << 0
            << QStringList { "MRLN-LOCAL-MAILBOX/People|carol@mail.example.com|7" };
    }
    // Prepares an old local book and, if the row asks for it, an account with its contacts
    // database, then runs the conversion and reads the local book back.
    void contactsConversion()
    {
        QFETCH(bool, account);
        QFETCH(QString, server);
        QFETCH(QStringList, entries);
        QFETCH(int, exitCode);
        QFETCH(QStringList, local);
        const QString localFile = m_home->path() + QStringLiteral("/.MaerluneLocal/local_contacts.db");
        // SQLite creates the file but not its folder, so the folder has to exist before the
        // database is opened.
        QVERIFY(QDir().mkpath(QFileInfo(localFile).path()));
        QVERIFY(withDatabase(localFile, [](const QSqlDatabase& db) {
            return DomainPeerDbProvider(db).prepare() && putEntry(db, "Old", "old@example.test", 7);
        }));
        const QStringList erin { QStringLiteral("--domain"), QStringLiteral("mail.example.com"),
            QStringLiteral("--login"), QStringLiteral("erin") };
        if (account) {
            QCOMPARE(run(erin).exitCode, 0);
            QVERIFY(withDatabase(accountsFile(), [&server](const QSqlDatabase& db) {
                QSqlQuery query(db);
                query.prepare(
                    QStringLiteral("UPDATE %1 SET Server = ?").arg(AgentConnectionDbProvider(db).tableName()));
                query.addBindValue(server);
                return query.exec();
            }));
            QVERIFY(withDatabase(
                dataFolder() + QStringLiteral("erin@mail.example.com_contacts.db"), [&entries](const QSqlDatabase& db) {
                    // The steps are chained through this flag, so after a failure the later ones
                    // are skipped and withDatabase() reports false.
                    bool ok = ContactsDatabase::prepareAccountDatabase(db);
                    QSqlQuery folders(db);
                    ok = ok
                        && folders.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS DomainFolder (BaseDN TEXT NOT NULL, "
                                                       "Name TEXT PRIMARY KEY NOT NULL, Cookie TEXT NOT NULL, "
                                                       "UpdateDt DATETIME)"))
                        && folders.exec(QStringLiteral(
                            "INSERT INTO DomainFolder (BaseDN, Name, Cookie) VALUES ('ou=people', 'People', '')"));
                    // The folder row must be there as well as the entries: the entries name
                    // "People", the folder inserted just above.
                    for (const QString& entry : entries) {
                        ok = ok && putEntry(db, QStringLiteral("People"), entry.section(QLatin1Char('|'), 0, 0), 5);
                    }
                    return ok;
                }));
        }

        const Run result = run(erin + QStringList { QStringLiteral("--convertContacts") });

        QCOMPARE(result.exitCode, exitCode);
        QStringList stored;
        QVERIFY(withDatabase(localFile, [&stored](const QSqlDatabase& db) {
            QSqlQuery query(db);
            // The fixed order makes the result comparable with the expected list line by line.
            if (!query.exec(QStringLiteral("SELECT Folder, Peer, ObjectState FROM DomainBook ORDER BY Peer"))) {
                return false;
            }
            while (query.next()) {
                stored << QStringList { query.value(0).toString(), query.value(1).toString(),
                    query.value(2).toString() }
                              .join(QLatin1Char('|'));
            }
            return true;
        }));
        QCOMPARE(stored, local);
        // The unknown account got no contacts database of its own on the way.
        QCOMPARE(QFileInfo::exists(dataFolder() + QStringLiteral("erin@mail.example.com_contacts.db")), account);
    }
};

// Only a core application is needed here, since the widgets and platform plugin, if any, belong to
// the processes that run() starts.
QTEST_GUILESS_MAIN(TestTolvaneRunner)
#include "tst_tolvanerunner.moc"
