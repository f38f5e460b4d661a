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

    using Round = CrashTest::Round;

    Tally round(const Round& how)
    {
        CrashTest::Module module;
        module.driver = m_driver;
        module.changeTags = QStringList { QStringLiteral("contactAppend"), QStringLiteral("messageRemove") };
        module.seed = [this]() { return seed(); };
        module.queuedUnchanged = [this]() { return serverNames().size() == Seeded; };
        module.verify = [this](const QString& dir, Tally& tally) { verify(dir, tally); };
        return CrashTest::runRound(m_server, module, how);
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
