// Sync of a domain directory of 100,000 entries into the contacts database through the real
// client path: a signed-in account agent with its contacts plug-in, whose domain directory
// lists the folder from the loopback test server in pages of 2000 chained by the paging cookie
// and writes each page in one insert-or-update. Beside it, in the same run and in interleaved
// rounds, the two floors of that work:
//
//   parse floor:  the same directory pages (fetched from the server on a session of their
//                 own) parsed with QXmlStreamReader, each record's fields read out;
//   insert floor: the rows the sync stored, read back and inserted with the SQLite C API into
//                 an empty "DomainBook" table of the client's own definition (indexes
//                 included), one transaction per page (BenchTableCopy.h).
//
// It prints per round and as the best of the rounds the wall time, entries per second, the
// peak memory of the client process during the sync (the server runs in a child process, so
// its directory is not counted), and the ratio
//
//     best sync wall time / (best parse floor + best insert floor)
//
// whose goal is 3 or less, with the peak under 250 MB. Run it from an optimised build:
//
//     bench_domainsync [entries] [rounds]

#include "../BenchProcess.h"
#include "../BenchSession.h"
#include "../BenchStats.h"
#include "../BenchTableCopy.h"
#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/DomainBook.h"
#include "Contacts/Books/DomainBookReader.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Database/SqliteCipherDriver.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

using Kestrune::Environment::XIMSSAgent;

namespace {

const QString People = QStringLiteral("People");

QByteArray fixture(int count)
{
    return QStringLiteral(R"({ "server": { "domain": "example.test", "generatedDirectory": %1,
        "defaultPrefs": { "EnableDomainBooks": "YES",
            "DirectoryBooks": "<DirectoryBooks><dictionary><subKey key='People'>ou=People,o=example.test</subKey></dictionary></DirectoryBooks>" } },
        "accounts": [ { "login": "load", "password": "load-password", "realName": "Load Test" } ] })")
        .arg(count)
        .toUtf8();
}

double ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

pid_t startServer(int count, quint16* port)
{
    return startServerProcess(
        [count](XimssTest::XimssTestServer& server) { server.loadFixtureJson(fixture(count)); }, port);
}

/// The pages of the listing, as the reader asks for them, on a session of their own.
QVector<QByteArray> capturePages(quint16 port)
{
    QNetworkAccessManager manager;
    const QNetworkRequest sync = benchSyncRequest(port, benchSignIn(manager, port));
    QVector<QByteArray> pages;
    QByteArray cookie;
    for (int id = 1;; ++id) {
        const QByteArray body = "<XIMSS><listDirectory id=\"" + QByteArray::number(id)
            + "\" limit=\"2000\" baseDN=\"ou=People,o=example.test\" scope=\"sub\" cookie=\"" + cookie
            + "\"><field>cn</field><field>mail</field><field>o</field><field>ou</field>"
              "<field>telephoneNumber</field><field>mobile</field><field>homePhone</field><field>jpegPhoto</field>"
              "<field>thumbnailPhoto</field><field>title</field></listDirectory></XIMSS>";
        const QByteArray page = benchSend(manager, sync, &body);
        pages.append(page);
        const int last = page.lastIndexOf("cookie=\"");
        if (last < 0) {
            break;
        }
        cookie = page.mid(last + 8, page.indexOf('"', last + 8) - last - 8);
    }
    return pages;
}

struct Row
{
    QByteArray peer, name, organization, unit, phone, title;
};

/// The parse floor: every record of the pages read out with QXmlStreamReader.
QVector<Row> parse(const QVector<QByteArray>& pages)
{
    QVector<Row> rows;
    for (const QByteArray& page : pages) {
        QXmlStreamReader reader(page);
        Row row;
        while (!reader.atEnd()) {
            const auto token = reader.readNext();
            if (token == QXmlStreamReader::StartElement && reader.name() == QLatin1String("field")) {
                const QStringRef name = reader.attributes().value(QLatin1String("name"));
                const QByteArray text = reader.readElementText().toUtf8();
                if (name == QLatin1String("cn")) {
                    row.name = text;
                } else if (name == QLatin1String("mail")) {
                    row.peer = text;
                } else if (name == QLatin1String("o")) {
                    row.organization = text;
                } else if (name == QLatin1String("ou")) {
                    row.unit = text;
                } else if (name == QLatin1String("telephoneNumber")) {
                    row.phone = text;
                } else if (name == QLatin1String("title")) {
                    row.title = text;
                }
            } else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("directoryData")) {
                rows.append(row);
                row = Row();
            }
        }
    }
    return rows;
}

struct Sync
{
    double ms = -1;
    long peakKiB = -1;
    qint64 rows = 0;
};

/// One sync: a fresh contacts database, sign-in, and the wait until the folder is listed.
Sync syncOnce(quint16 port, const QSqlDatabase& accounts, const QString& folder)
{
    Sync result;
    if (!AgentManager::instance()->init(folder, false)) {
        return result;
    }
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(QStringLiteral("127.0.0.1"), QStringLiteral("load"), QStringLiteral("load-password"), port);
    info->setSSL(false);
    info->setUserName(QStringLiteral("load@example.test"));
    resetPeak();
    XIMSSAgent agent(accounts, info);
    agent.initializeAccountData(info);
    auto* contacts = agent.getPlugin<ContactsManager>();
    auto* book = contacts ? qobject_cast<DomainBook*>(contacts->getDomainBook()) : nullptr;
    if (!book) {
        return result;
    }
    contacts->initialize();
    QElapsedTimer timer;
    QEventLoop loop;
    QObject::connect(book, &DomainBook::folderStateChanged, &loop, [&](const QString& name) {
        DomainBookReader* reader = book->readerOf(name);
        if (!reader) {
            return;
        }
        const auto state = reader->folder()->getState();
        if (state == Kestrune::Mail::Mailbox::Loading && !timer.isValid()) {
            timer.start();
        } else if (state == Kestrune::Mail::Mailbox::Loaded || state == Kestrune::Mail::Mailbox::Error) {
            result.ms = ms(timer);
            loop.quit();
        }
    });
    agent.prepareState();
    loop.exec();
    result.peakKiB = statusKiB("VmHWM:");
    QSqlDatabase db = contacts->getDbEngine();
    QSqlQuery count(db);
    if (count.exec(QStringLiteral("SELECT COUNT(*) FROM DomainBook")) && count.next()) {
        result.rows = count.value(0).toLongLong();
    }
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 3;
    quint16 port = 0;
    const pid_t server = startServer(count, &port);
    if (server < 0) {
        std::fprintf(stderr, "the test server did not start\n");
        return 1;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    SqliteCipherDriver::registerDriver();
    ContactsDatabase::registerAccountPreparation();
    DomainBook::registerBook();
    QSqlDatabase accounts = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-accounts"));
    accounts.setDatabaseName(home.filePath(QStringLiteral("accounts.db")));
    if (!accounts.open() || !AgentConnectionDbProvider(accounts).prepare()) {
        std::fprintf(stderr, "cannot open the accounts database\n");
        return 1;
    }
    const QVector<QByteArray> pages = capturePages(port);
    std::printf("directory of %d entries, %d pages, %d round(s), load %s\n", count, int(pages.size()), rounds,
        loadAverage().c_str());

    std::vector<double> syncs, parses, inserts;
    long worstPeak = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer parseTimer;
        parseTimer.start();
        const QVector<Row> rows = parse(pages);
        parses.push_back(ms(parseTimer));
        if (rows.size() < count) {
            std::fprintf(stderr, "the parse floor read %d of %d records\n", int(rows.size()), count);
            return 1;
        }
        const QString folder = home.filePath(QStringLiteral("round%1").arg(round));
        const Sync sync = syncOnce(port, accounts, folder);
        // The insert floor: the rows this sync stored, copied into an empty table of the
        // client's own definition (its indexes included), one transaction per page.
        const QString floorPath = home.filePath(QStringLiteral("floor%1.db").arg(round));
        if (!makeClientTable<DomainPeerDbProvider>(floorPath)) {
            std::fprintf(stderr, "cannot make the floor table\n");
            return 1;
        }
        TableRows stored;
        double insert = -1;
        if (!readTableRows(folder + QStringLiteral("/load@example.test_contacts.db"), "DomainBook", stored)
            || !insertTableRows(floorPath, stored, 2000, false, &insert)) {
            std::fprintf(stderr, "the insert floor failed\n");
            return 1;
        }
        inserts.push_back(insert);
        syncs.push_back(sync.ms);
        worstPeak = std::max(worstPeak, sync.peakKiB);
        std::printf("round %d: sync %8.0f ms (%7.0f entries/s, %lld rows, peak %4ld MB) | parse %6.0f ms | "
                    "insert %6.0f ms\n",
            round + 1, sync.ms, sync.ms > 0 ? sync.rows * 1000.0 / sync.ms : 0.0, static_cast<long long>(sync.rows),
            sync.peakKiB / 1024, parses.back(), inserts.back());
    }
    const double bestSync = *std::min_element(syncs.begin(), syncs.end());
    const double floor
        = *std::min_element(parses.begin(), parses.end()) + *std::min_element(inserts.begin(), inserts.end());
    std::printf("best: sync %.0f ms, floors %.0f ms; ratio %.2f (goal 3 or less); peak %ld MB (goal under 250 MB)\n",
        bestSync, floor, floor > 0 ? bestSync / floor : -1.0, worstPeak / 1024);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return 0;
}
