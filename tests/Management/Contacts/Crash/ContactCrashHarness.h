#pragma once

// The contacts crash-consistency rounds, for the CI test (short) and the benchmark-like
// program (long): the plan of ContactCrashPlan.h queued offline by ContactCrashDriver, then
// replayed while the driver is killed (SIGKILL) at random moments and started again, with the
// session restored or, after a server restart, a new one; in the end the server's book, the
// client's rows and its journal are compared with the plan.

#include "../../../Support/CrashRun.h"
#include "ContactCrashPlan.h"

#include <XimssTestServer/ContactStore.h>
#include <XimssTestServer/MailStore.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>
#include <XimssTestServer/XmlElement.h>

#include <QDir>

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

    void verify(const QString& dir, Tally& tally)
    {
        const QStringList onServer = serverNames();
        CrashTest::tallyServer(expectedNames(), onServer, tally);
        const QString database = QDir(dir).filePath(QStringLiteral("client/alice@example.test_contacts.db"));
        const auto count
            = [&database](const QString& sql) { return CrashTest::column(database, sql).value(0).toInt(); };
        const int journal = count(QStringLiteral("SELECT COUNT(*) FROM AddressPeer_OfflineChanges"))
            + count(QStringLiteral("SELECT COUNT(*) FROM AddressGroupPeer_OfflineChanges"));
        const int errors = count(QStringLiteral("SELECT COUNT(*) FROM AddressBook WHERE ObjectState = 8"));
        tally.stuck += journal + errors;
        if (journal + errors > 0) {
            tally.problems << QStringLiteral("%1 journal rows, %2 rows in error").arg(journal).arg(errors);
        }
        QStringList local = CrashTest::column(
            database, QStringLiteral("SELECT DisplayName || ' (state ' || ObjectState || ')' FROM AddressBook"));
        // The states go with the names into the findings, not into the comparison.
        QStringList names;
        for (const QString& row : local) {
            names << row.section(QStringLiteral(" (state "), 0, 0);
        }
        names.sort();
        const int before = tally.stale;
        CrashTest::tallyLocal(onServer, names, tally);
        if (tally.stale > before) {
            tally.problems << QStringLiteral("local rows with their states: ") + local.join(QLatin1String(", "));
        }
    }

    XimssTest::XimssTestServer& m_server;
    QString m_driver;
};

} // namespace ContactCrash
