#pragma once

// The contacts crash-consistency rounds, for the CI test (short) and the benchmark-like
// program (long): the plan of ContactCrashPlan.h queued offline by ContactCrashDriver, then
// replayed while the driver is killed (SIGKILL) at random moments and started again, with the
// session restored or, after a server restart, a new one; in the end the server's book, the
// client's rows and its journal are compared with the plan.

#include "../../../Support/CrashRun.h"
#include "ContactCrashPlan.h"

#include <XimssTestServer/ContactStore.h>
#include <XimssTestServer/Fault.h>
#include <XimssTestServer/MailStore.h>
#include <XimssTestServer/RecordedRequest.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>
#include <XimssTestServer/XmlElement.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace ContactCrash {

using CrashTest::Tally;
using namespace ContactCrashPlan;

class Harness
{
public:
    Harness(XimssTest::XimssTestServer& server, const QString& driver)
        : m_server(server)
        , m_driver(driver)
    {
    }

    /// How a round disturbs the replay.
    struct Round
    {
        quint32 seed = 1;
        int kills = 4; ///< kills at random moments, each after 1..11 changes sent
        bool newSessions = false; ///< the server restarts after each kill
        /// The deterministic case instead: the reply to the first request of this tag is held
        /// back 3 s, and the client killed 1 s after the server took it.
        QString delayedTag;
    };

    Tally round(const Round& how)
    {
        Tally tally;
        tally.rounds = 1;
        QTemporaryDir dir;
        if (!dir.isValid() || !seed()) {
            tally.problems << QStringLiteral("no start");
            ++tally.hangs;
            return tally;
        }
        int runs = 0;
        for (const QString& mode : { QStringLiteral("sync"), QStringLiteral("queue") }) {
            auto run = CrashTest::start(m_driver, dir.path(), m_server.port(), mode, ++runs);
            const QString last = mode == QLatin1String("sync") ? QStringLiteral("DONE") : QStringLiteral("QUEUED");
            if (!QTest::qWaitFor([&]() { return !run->saidStarting(last).isEmpty(); }, 60000) || !run->ended(30000)) {
                tally.problems << mode + QStringLiteral(" did not end: ") + run->lines().join(QLatin1String(" / "));
                ++tally.hangs;
                return tally;
            }
            tally.problems << run->saidStarting(QStringLiteral("NOTICE"));
            tally.notices += run->saidStarting(QStringLiteral("TOLD")).size();
        }
        if (serverNames().size() != Seeded) {
            tally.problems << QStringLiteral("queued offline, but the server changed");
        }

        int changes = 0;
        QString firstTaken;
        const auto connection = QObject::connect(&m_server, &XimssTest::XimssTestServer::requestReceived,
            [&changes](const XimssTest::RecordedRequest& request) {
                for (const auto& element : request.ximssRequests()) {
                    if (element.name() == QLatin1String("contactAppend")
                        || element.name() == QLatin1String("messageRemove")) {
                        ++changes;
                    }
                }
            });
        QRandomGenerator random(how.seed);
        if (!how.delayedTag.isEmpty()) {
            m_server.injectFault(XimssTest::Fault::delay(3000).on(XimssTest::Endpoint::Sync).forTag(how.delayedTag));
            auto replay = CrashTest::start(m_driver, dir.path(), m_server.port(), QStringLiteral("replay"), ++runs);
            const int before = requestsOf(how.delayedTag);
            if (QTest::qWaitFor([&]() { return requestsOf(how.delayedTag) > before; }, 60000)) {
                QTest::qWait(1000); // the server has acted; its answer is 2 s away
                tally.kills += replay->killSoon(random, 1) ? 1 : 0;
            } else {
                tally.problems << QStringLiteral("no %1 reached the server").arg(how.delayedTag);
            }
            collect(*replay, tally);
        }
        for (int kill = 0; kill < how.kills; ++kill) {
            auto replay = CrashTest::start(m_driver, dir.path(), m_server.port(), QStringLiteral("replay"), ++runs);
            const int until = changes + int(random.bounded(1, 12));
            if (!QTest::qWaitFor([&]() { return changes >= until || replay->said(QStringLiteral("DONE")); }, 60000)) {
                tally.problems << QStringLiteral("a replay sent nothing for a minute");
            }
            if (replay->said(QStringLiteral("DONE"))) {
                replay->ended(30000);
                collect(*replay, tally);
                break;
            }
            if (replay->killSoon(random)) {
                ++tally.kills;
            }
            collect(*replay, tally);
            if (how.newSessions) {
                CrashTest::restartServer(m_server);
            }
        }
        auto last = CrashTest::start(m_driver, dir.path(), m_server.port(), QStringLiteral("replay"), ++runs);
        if (!QTest::qWaitFor([&]() { return last->said(QStringLiteral("DONE")); }, 120000) || !last->ended(30000)) {
            ++tally.hangs;
            const QStringList left = last->saidStarting(QStringLiteral("LEFT"));
            tally.problems << QStringLiteral("the last replay did not end (%1)").arg(left.value(left.size() - 1));
            last->process.kill();
            last->ended(10000);
        }
        collect(*last, tally);
        QObject::disconnect(connection);
        m_server.clearScriptsAndFaults();
        verify(dir.path(), tally);
        return tally;
    }

private:
    /// alice's book with the seeded cards, and nothing else of the last round.
    bool seed()
    {
        bool ok = true;
        m_server.clearScriptsAndFaults();
        m_server.withState([&ok](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            if (!alice) {
                ok = false;
                return;
            }
            alice->mail.mailboxes.remove(Book);
            XimssTest::Mailbox book;
            book.name = Book;
            book.mailboxClass = QStringLiteral("IPF.Contact");
            for (int n = 0; n < Seeded; ++n) {
                XimssTest::appendContact(book,
                    QStringLiteral("<vCard><FN><VALUE>%1</VALUE></FN><EMAIL><INTERNET/><WORK/><VALUE>%2</VALUE>"
                                   "</EMAIL></vCard>")
                        .arg(seedName(n), seedAddress(n)));
            }
            alice->mail.mailboxes.insert(Book, book);
            state.defaultPrefs.insert(
                QStringLiteral("ContactsBox"), XimssTest::XmlElement(QStringLiteral("ContactsBox")).setText(Book));
            state.syncPoints.clear();
        });
        return ok;
    }

    int requestsOf(const QString& tag) const
    {
        int count = 0;
        for (const auto& request : m_server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                count += element.name() == tag ? 1 : 0;
            }
        }
        return count;
    }

    /// The cards' names (their subjects) on the server.
    QStringList serverNames()
    {
        QStringList names;
        m_server.withState([&names](XimssTest::ServerState& state) {
            const auto* book = state.findAccount(QStringLiteral("alice"))->mail.find(Book);
            for (const auto& message : book->messages) {
                const int at = message.raw.indexOf("\r\nSubject: ") + 11;
                names << QString::fromUtf8(message.raw.mid(at, message.raw.indexOf("\r\n", at) - at));
            }
        });
        names.sort();
        return names;
    }

    static void collect(CrashTest::Run& run, Tally& tally)
    {
        const QStringList told = run.saidStarting(QStringLiteral("TOLD"));
        tally.notices += told.size();
        tally.problems << told << run.saidStarting(QStringLiteral("NOTICE"));
    }

    static QStringList rows(const QString& file, const QString& sql)
    {
        QStringList values;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("contact-crash"));
            db.setDatabaseName(file);
            if (db.open()) {
                QSqlQuery query(db);
                if (!query.exec(sql)) {
                    values << QStringLiteral("error");
                }
                while (query.next()) {
                    values << query.value(0).toString();
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("contact-crash"));
        return values;
    }

    void verify(const QString& dir, Tally& tally)
    {
        QStringList missing;
        QStringList extra;
        QStringList doubled;
        CrashTest::compareNames(expectedNames(), serverNames(), missing, extra, doubled);
        // A card the plan changed or removed that is still there, or one missing: a change lost.
        tally.lost += missing.size() + extra.size();
        tally.twice += doubled.size();
        for (const QString& name : missing) {
            tally.problems << QStringLiteral("lost on the server: ") + name;
        }
        for (const QString& name : extra) {
            tally.problems << QStringLiteral("left on the server: ") + name;
        }
        for (const QString& name : doubled) {
            tally.problems << QStringLiteral("twice on the server: ") + name;
        }
        const QString database = QDir(dir).filePath(QStringLiteral("client/alice@example.test_contacts.db"));
        const int journal
            = rows(database, QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges")).value(0).toInt()
            + rows(database, QStringLiteral("SELECT COUNT(*) FROM AddressGroupPeer_OfflineChanges")).value(0).toInt();
        const int errors
            = rows(database, QStringLiteral("SELECT COUNT(*) FROM AddressBook WHERE ObjectState = 8")).value(0).toInt();
        tally.stuck += journal + errors;
        if (journal + errors > 0) {
            tally.problems << QStringLiteral("%1 journal rows, %2 rows in error").arg(journal).arg(errors);
        }
        QStringList local = rows(database, QStringLiteral("SELECT DisplayName FROM AddressBook"));
        local.sort();
        QStringList localMissing;
        QStringList localExtra;
        QStringList localDoubled;
        CrashTest::compareNames(serverNames(), local, localMissing, localExtra, localDoubled);
        tally.stale += localMissing.size() + localExtra.size() + localDoubled.size();
        if (!(localMissing.isEmpty() && localExtra.isEmpty() && localDoubled.isEmpty())) {
            QStringList states;
            for (const QString& name : localExtra + localDoubled) {
                states << name + QLatin1Char(' ')
                        + rows(database,
                            QStringLiteral("SELECT group_concat(ObjectState) FROM AddressBook WHERE DisplayName = '%1'")
                                .arg(name))
                              .join(QLatin1Char(','));
            }
            tally.problems
                << QStringLiteral("local rows (with their states): %1").arg(states.join(QLatin1String("; ")));
            tally.problems << QStringLiteral("local rows: missing %1, not on the server %2, doubled %3")
                                  .arg(localMissing.join(QLatin1Char(',')), localExtra.join(QLatin1Char(',')),
                                      localDoubled.join(QLatin1Char(',')));
        }
    }

    XimssTest::XimssTestServer& m_server;
    QString m_driver;
};

} // namespace ContactCrash
