// The real program against the loopback test server: a private home with a stored account
// that signs in over loopback HTTP, the main window shown and painted, and an orderly end
// on SIGTERM with status 0; an old mail database is brought up to date by the update scripts
// the program carries. Runs on the platform the tests run on (offscreen) or under Xvfb.

#include "StoredTestAccount.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TestCertificates.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVersionNumber>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtTest/QtTest>

#include <csignal>

namespace {

const QByteArray Fixture = R"({ "server": { "domain": "example.test" },
    "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example",
                    "mailboxes": [ { "name": "INBOX" }, { "name": "Sent" }, { "name": "Drafts" },
                                   { "name": "Trash" } ] } ] })";

/// A local address book file as the postmaster publishes it: one entry of a local folder.
QByteArray publishedLocalBook(const QString& path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("published book"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (!db.open()
            || !query.exec(QStringLiteral("CREATE TABLE DomainBook (IID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                                          "Peer TEXT, DisplayName TEXT, Folder TEXT NOT NULL, ObjectState INTEGER "
                                          "NOT NULL DEFAULT 0, UNIQUE (Folder,Peer))"))
            || !query.exec(QStringLiteral("INSERT INTO DomainBook (Peer, DisplayName, Folder, ObjectState) VALUES "
                                          "('zed@local.test', 'Zed Local', 'MRLN-LOCAL-MAILBOX/People', 7)"))) {
            return QByteArray();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("published book"));
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The addresses of the local address book's entries in @p path.
QStringList localBookPeers(const QString& path)
{
    QStringList peers;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("local book"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT Peer FROM DomainBook"))) {
            while (query.next())
                peers << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("local book"));
    return peers;
}

} // namespace

class tst_EndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedAccountSignsInAndTheProgramEndsInOrder();
    void aSignalKeepsAnUnsavedMessageAsADraftWithoutAsking();
    void theDemoDescriptionSignsInOverTls();
};

namespace {

/// The environment of a program with its own home folder @p home.
QProcessEnvironment privateEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = programEnvironment(home.path());
    return environment;
}

/// Whether any request of the server's log is a folderOpen of @p mailbox.
bool opened(const XimssTest::XimssTestServer& server, const QString& mailbox)
{
    for (const auto& request : server.requests()) {
        for (const auto& element : request.ximssRequests()) {
            if (element.name() == QLatin1String("folderOpen")
                && element.attribute(QStringLiteral("mailbox")) == mailbox)
                return true;
        }
    }
    return false;
}

bool uploaded(const XimssTest::XimssTestServer& server)
{
    for (const auto& request : server.requests()) {
        if (request.request.path.contains(QLatin1String("/UPLOAD/")))
            return true;
    }
    return false;
}

int draftsWith(const XimssTest::XimssTestServer& server, const QByteArray& part)
{
    int count = 0;
    if (const auto drafts = server.mailbox(QStringLiteral("alice"), QStringLiteral("Drafts"))) {
        for (const auto& message : drafts->messages)
            count += message.raw.contains(part) ? 1 : 0;
    }
    return count;
}

} // namespace

void tst_EndToEnd::storedAccountSignsInAndTheProgramEndsInOrder()
{
    XimssTest::XimssTestServer server;
    QString error;
    QVERIFY2(server.loadFixtureJson(Fixture, &error), qPrintable(error));
    QVERIFY(server.listen());

    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString dataFolder = home.filePath(QStringLiteral(".Maerlune"));
    QVERIFY(QDir().mkpath(dataFolder));
    QVERIFY(storeTestAccount(dataFolder, server.port()));
    // A mail database left by version 4.6.0: only the program's own update scripts bring
    // its indexes up to date.
    const QString mailDatabase = dataFolder + QStringLiteral("/alice@example.test_mail.db");
    {
        QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old mail"));
        old.setDatabaseName(mailDatabase);
        QVERIFY(old.open());
        QSqlQuery query(old);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE Mails (IID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                                          "Mailbox TEXT NOT NULL, \"From\" TEXT, FromReal TEXT, Date DATETIME, "
                                          "Details TEXT, Anno TEXT);")));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE Version (Version TEXT);")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO Version VALUES ('4.6.0');")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old mail"));

    // The postmaster publishes a local address book for every account of the server.
    const QByteArray book = publishedLocalBook(home.filePath(QStringLiteral("published.db")));
    QVERIFY(!book.isEmpty());
    server.withState([&book](XimssTest::ServerState& state) {
        XimssTest::Account& postmaster = state.accounts[QStringLiteral("postmaster")];
        postmaster.login = QStringLiteral("postmaster");
        postmaster.files.insert(QStringLiteral("private/local_contacts.db"),
            XimssTest::StoredFile { book, QDateTime::currentDateTimeUtc().addSecs(-60) });
    });

    QProcessEnvironment environment = programEnvironment(home.path());

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromUtf8(MAERLUNE_PROGRAM), QStringList());
    QVERIFY(program.waitForStarted());

    // The phases the program reports on its standard error, in order.
    QStringList phases;
    QByteArray pending;
    const auto readPhases = [&] {
        pending += program.readAllStandardError();
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line.startsWith("maerlune-startup "))
                phases << QString::fromLatin1(line.split(' ').value(1));
        }
        return phases;
    };
    QTRY_VERIFY_WITH_TIMEOUT(
        readPhases().contains(QStringLiteral("responding")) && phases.contains(QStringLiteral("shown")), 60000);
    // The splash screen waits for the window to be exposed, so the first paint may come
    // before or after openWindows() returns; the rest keeps its order.
    QCOMPARE(phases.mid(0, 7), (QStringList { "main", "object", "application", "look", "qml", "language", "splash" }));
    QVERIFY(phases.indexOf(QStringLiteral("painted")) < phases.indexOf(QStringLiteral("responding")));
    QCOMPARE(program.state(), QProcess::Running);

    // The stored account signs in on its own: the server has a session for it.
    QTRY_VERIFY_WITH_TIMEOUT(!server.sessionIds(QStringLiteral("alice")).isEmpty(), 30000);
    QVERIFY(QFile::exists(dataFolder + QStringLiteral("/default.log")));
    // The local address book opened at the start, and the connection brought the published copy.
    const QString localBook = home.filePath(QStringLiteral(".MaerluneLocal/local_contacts.db"));
    QTRY_COMPARE_WITH_TIMEOUT(localBookPeers(localBook), QStringList { QStringLiteral("zed@local.test") }, 30000);

    // SIGTERM is an orderly quit: the windows close, the pages and accounts finish, status 0.
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    {
        QSqlDatabase updated = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("updated mail"));
        updated.setDatabaseName(mailDatabase);
        QVERIFY(updated.open());
        QSqlQuery query(updated);
        QVERIFY(query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = "
                                          "'Mails_Mailbox_FullFrom';")));
        QVERIFY2(query.next(), "the update scripts of the mail database did not run");
        QVERIFY(query.exec(QStringLiteral("SELECT Version FROM Version;")));
        QString version;
        while (query.next())
            version = query.value(0).toString();
        QVERIFY2(QVersionNumber::fromString(version) >= QVersionNumber(4, 7, 14), qPrintable(version));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("updated mail"));

    // The lock is free again: a fresh start is the running instance and comes up as well.
    QProcess again;
    again.setProcessEnvironment(environment);
    again.start(QString::fromUtf8(MAERLUNE_PROGRAM), QStringList());
    QVERIFY(again.waitForStarted());
    QByteArray againOutput;
    QTRY_VERIFY2_WITH_TIMEOUT((againOutput += again.readAllStandardError()).contains("maerlune-startup shown"),
        againOutput.right(3000).constData(), 60000);
    ::kill(static_cast<pid_t>(again.processId()), SIGTERM);
    QVERIFY(again.waitForFinished(30000));
    QCOMPARE(again.exitCode(), 0);
}

void tst_EndToEnd::aSignalKeepsAnUnsavedMessageAsADraftWithoutAsking()
{
    // The server names no Drafts folder: the draft goes to the default one.
    XimssTest::XimssTestServer server;
    QString error;
    QVERIFY2(server.loadFixtureJson(Fixture, &error), qPrintable(error));
    QVERIFY(server.listen());
    QTemporaryDir home;
    const QString dataFolder = home.filePath(QStringLiteral(".Maerlune"));
    QVERIFY(QDir().mkpath(dataFolder));
    QVERIFY(storeTestAccount(dataFolder, server.port()));
    // The file's upload is answered late, so the signal comes while it is on its way: the
    // program waits for it before it keeps the draft.
    server.injectFault(XimssTest::Fault::delay(1500).on(XimssTest::Endpoint::SessionResource).always());
    const QString file = home.filePath(QStringLiteral("notes.txt"));
    {
        QFile notes(file);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("Notes for bob\n");
    }

    // A file handed over on the command line opens a composer with it: the window is unsaved.
    QProcess program;
    program.setProcessEnvironment(privateEnvironment(home));
    program.start(QString::fromUtf8(MAERLUNE_PROGRAM), { file });
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(opened(server, QStringLiteral("Drafts")) && uploaded(server), 60000);

    // An orderly end that nobody can answer questions for: no question, the draft is kept.
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QVERIFY2(program.waitForFinished(30000), "the program waited for an answer");
    QCOMPARE(program.exitCode(), 0);

    // Sent to the server before the end, or from the offline journal at the next start.
    if (draftsWith(server, "notes.txt") == 0) {
        QProcess again;
        again.setProcessEnvironment(privateEnvironment(home));
        again.start(QString::fromUtf8(MAERLUNE_PROGRAM), QStringList());
        QVERIFY(again.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(draftsWith(server, "notes.txt"), 1, 60000);
        ::kill(static_cast<pid_t>(again.processId()), SIGTERM);
        QVERIFY(again.waitForFinished(30000));
    }
    QCOMPARE(draftsWith(server, "notes.txt"), 1);
}

void tst_EndToEnd::theDemoDescriptionSignsInOverTls()
{
    // The try-it command's server: TLS with a throwaway authority that the program is told of.
    XimssTest::TestCertificates certificates;
    QString error;
    QVERIFY2(certificates.generate(&error), qPrintable(error));
    XimssTest::XimssTestServer server;
    QVERIFY2(server.loadFixtureJson(Fixture, &error), qPrintable(error));
    QVERIFY(server.listenTls(certificates.serverCertificate(), certificates.serverKey()));
    QTemporaryDir home;
    const QString description = home.filePath(QStringLiteral("demo.json"));
    {
        QFile out(description);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QStringLiteral("{ \"host\": \"127.0.0.1\", \"port\": %1, \"login\": \"alice\", "
                                 "\"password\": \"alice-password\", \"caCertificate\": \"%2\" }")
                      .arg(server.port())
                      .arg(certificates.caCertificatePath())
                      .toUtf8());
    }
    QProcess program;
    program.setProcessEnvironment(privateEnvironment(home));
    program.start(QString::fromUtf8(MAERLUNE_PROGRAM), { QStringLiteral("--demo"), description });
    QVERIFY(program.waitForStarted());
    // Signed in over TLS, with no sign-in typed and no certificate question.
    QTRY_VERIFY_WITH_TIMEOUT(!server.sessionIds(QStringLiteral("alice")).isEmpty(), 60000);
    bool tls = false;
    for (const auto& request : server.requests())
        tls = tls || request.tls;
    QVERIFY(tls);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_EndToEnd)

#include "tst_endtoend.moc"
