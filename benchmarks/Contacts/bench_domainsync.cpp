// Sync of a domain directory of 100,000 entries into the contacts database through the real
// client path: a signed-in account agent with its contacts plug-in, whose domain directory
// lists the folder from the loopback test server in pages of 2000 chained by the paging cookie
// and writes each page in one insert-or-update. Beside it, in the same run and in interleaved
// rounds (the fetch floor before the sync in odd rounds, after it in even ones), the three
// floors of that work:
//
//   fetch floor:  the same directory pages asked for one after the other on a session of their
//                 own, through Qt's network stack, as plain keep-alive posts;
//   parse floor:  those pages parsed with QXmlStreamReader, each record's fields read out;
//   insert floor: the rows the sync stored, read back and inserted with the SQLite C API into
//                 an empty "DomainBook" table of the client's own definition (indexes
//                 included), one transaction per page (BenchTableCopy.h).
//
// It prints per round and as the median of the rounds the wall time, entries per second, the
// peak memory of the client process during the sync (the server runs in a child process, so
// its directory is not counted), and the ratios
//
//     median sync wall time / (median fetch + median parse + median insert floor)
//     median sync wall time / (median parse + median insert floor)
//
// the second's goal being 3 or less, with the peak under 250 MB. Run it from an optimised build:
//
//     bench_domainsync [entries] [rounds]

#include "../BenchProcess.h"
#include "../BenchSession.h"
#include "../BenchStats.h"
#include "../BenchTableCopy.h"
#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/DomainBook.h"
#include "Contacts/Books/DomainBookReader.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Database/SqliteCipherDriver.h"
#include "Logging/LoggerRegistry.h"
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
    resetPeak();
    const auto owned = benchLoadAgent(accounts, port);
    XIMSSAgent& agent = *owned;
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
    // The client's lines at info level would go to standard output, between the figures.
    Kestrune::LoggerRegistry::instance()->setLevel(Kestrune::LoggerLevel::warning);
    ContactsDatabase::registerAccountPreparation();
    DomainBook::registerBook();
    const QSqlDatabase accounts = benchOpenAccounts(home.path(), QStringLiteral("bench-accounts"));
    if (!accounts.isValid()) {
        return 1;
    }
    QVector<QByteArray> pages = capturePages(port);
    std::printf("directory of %d entries, %d pages, %d round(s), load %s\n", count, int(pages.size()), rounds,
        loadAverage().c_str());

    std::vector<double> syncs, fetches, parses, inserts;
    long worstPeak = 0;
    const auto fetchFloor = [&]() {
        QElapsedTimer fetchTimer;
        fetchTimer.start();
        pages = capturePages(port);
        fetches.push_back(ms(fetchTimer));
    };
    for (int round = 0; round < rounds; ++round) {
        const QString folder = home.filePath(QStringLiteral("round%1").arg(round));
        Sync sync;
        if (round % 2 == 0) {
            fetchFloor();
            sync = syncOnce(port, accounts, folder);
        } else {
            sync = syncOnce(port, accounts, folder);
            fetchFloor();
        }
        QElapsedTimer parseTimer;
        parseTimer.start();
        const QVector<Row> rows = parse(pages);
        parses.push_back(ms(parseTimer));
        if (rows.size() < count) {
            std::fprintf(stderr, "the parse floor read %d of %d records\n", int(rows.size()), count);
            return 1;
        }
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
        std::printf("round %d: sync %8.0f ms (%7.0f entries/s, %lld rows, peak %4ld MB) | fetch %6.0f ms | "
                    "parse %6.0f ms | insert %6.0f ms\n",
            round + 1, sync.ms, sync.ms > 0 ? sync.rows * 1000.0 / sync.ms : 0.0, static_cast<long long>(sync.rows),
            sync.peakKiB / 1024, fetches.back(), parses.back(), inserts.back());
    }
    const double syncMs = median(syncs);
    const double fetch = median(fetches), parsed = median(parses), insert = median(inserts);
    const double all = fetch + parsed + insert;
    std::printf("median of %d rounds (load %s): sync %.0f ms; floors fetch %.0f + parse %.0f + insert %.0f ms\n",
        rounds, loadAverage().c_str(), syncMs, fetch, parsed, insert);
    std::printf("ratio reported: median sync / (fetch + parse + insert floors) = %.2f; to the parse and insert "
                "floors alone %.2f (goal 3 or less); peak %ld MB (goal under 250 MB)\n",
        all > 0 ? syncMs / all : -1.0, parsed + insert > 0 ? syncMs / (parsed + insert) : -1.0, worstPeak / 1024);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return 0;
}
