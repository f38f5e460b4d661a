/*
 * Supplies the shared crash runner with what is specific to mail rules: how to fill the server,
 * which requests count as changes, and how to judge the end state. round() hands these over as
 * callbacks that all work on the one server. The final check compares in two stages, server
 * against plan and then cache against server, using sorted "name priority" strings throughout.
 * That text form must stay the same as the one expectedRules() builds.
 */
#pragma once

// The mail rule crash-consistency rounds, for the CI test (short) and the benchmark-like
// program (long): the plan of RuleCrashPlan.h made offline by RuleCrashDriver, then replayed
// while the driver is killed (SIGKILL) at random moments and started again, with the session
// restored or, after a server restart, a new one; in the end the server's rules, the client's
// cached rules and its journal are compared with the plan.

#include "../../../Support/CrashRun.h"
#include "RuleCrashPlan.h"

#include <XimssTestServer/Account.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>
#include <XimssTestServer/XmlElement.h>

#include <QDir>

namespace RuleCrash {

using CrashTest::Tally;
using namespace RuleCrashPlan;

class Harness
{
public:
    using Round = CrashTest::Round;

    Harness(XimssTest::XimssTestServer& server, const QString& driver)
        : m_server(server)
        , m_driver(driver)
    {
    }

    // The callbacks capture this, so the Harness has to live until runRound() returns; a temporary
    // is enough, as in the CI test.
    Tally round(const Round& how)
    {
        CrashTest::Module module;
        module.driver = m_driver;
        // The requests that carry the plan's steps: ruleSet stores an added rule, ruleUpdate a new
        // priority.
        module.changeTags = QStringList { QStringLiteral("ruleSet"), QStringLiteral("ruleRename"),
            QStringLiteral("ruleRemove"), QStringLiteral("ruleUpdate") };
        module.seed = [this]() { return seed(); };
        // True while the server has 36 rules. Step 0 is an add, so sending it would already make
        // 37.
        module.queuedUnchanged = [this]() { return serverRules().size() == Seeded; };
        module.verify = [this](const QString& dir, Tally& tally) { verify(dir, tally); };
        return CrashTest::runRound(m_server, module, how);
    }

private:
    // Replaces alice's mailboxes and rules, so nothing from an earlier round is counted. Returns
    // false, with nothing changed, if the account does not exist.
    bool seed()
    {
        bool ok = true;
        m_server.withState([&ok](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            if (!alice) {
                ok = false;
                return;
            }
            alice->mail.mailboxes.clear();
            for (const char* name : { "INBOX", "Junk" }) {
                XimssTest::Mailbox mailbox;
                mailbox.name = QString::fromLatin1(name);
                alice->mail.mailboxes.insert(mailbox.name, mailbox);
            }
            alice->mailRules.clear();
            for (int n = 0; n < Seeded; ++n) {
                XimssTest::XmlElement rule(QStringLiteral("rule"));
                rule.setAttribute(QStringLiteral("type"), QStringLiteral("mailIn"))
                    .setAttribute(QStringLiteral("name"), seedName(n))
                    .setAttribute(QStringLiteral("priority"), QStringLiteral("5"));
                // Each rule tests for its own name, so no two seeded rules have the same body. The
                // client uses a rule's body to recognise one that was renamed elsewhere.
                rule.addChild(XimssTest::XmlElement(QStringLiteral("condition"))
                                  .setAttribute(QStringLiteral("opCode"), QStringLiteral("Subject"))
                                  .setAttribute(QStringLiteral("operator"), QStringLiteral("is"))
                                  .setText(seedName(n)));
                rule.addChild(XimssTest::XmlElement(QStringLiteral("action"))
                                  .setAttribute(QStringLiteral("opCode"), QStringLiteral("Store in"))
                                  .setText(QStringLiteral("Junk")));
                // The key must equal the rule's name attribute.
                alice->mailRules.insert(seedName(n), rule);
            }
            state.syncPoints.clear();
        });
        return ok;
    }

    /// The server's rules as "name priority", sorted.
    QStringList serverRules()
    {
        QStringList found;
        m_server.withState([&found](XimssTest::ServerState& state) {
            for (const XimssTest::XmlElement& rule : state.findAccount(QStringLiteral("alice"))->mailRules) {
                found << rule.attribute(QStringLiteral("name")) + QLatin1Char(' ')
                        + rule.attribute(QStringLiteral("priority"));
            }
        });
        found.sort();
        return found;
    }

    void verify(const QString& dir, Tally& tally)
    {
        // Rules are keyed by name on the server: one cannot be there twice.
        const QStringList onServer = serverRules();
        // The tally may already hold losses, so only an increase here adds the list of sent
        // requests to the problems.
        const int lostBefore = tally.lost;
        CrashTest::tallyServer(expectedRules(), onServer, tally);
        if (tally.lost > lostBefore) {
            QStringList sent;
            for (const auto& request : m_server.requests()) {
                for (const auto& element : request.ximssRequests()) {
                    if (element.name() == QLatin1String("ruleRename")
                        || element.name() == QLatin1String("ruleRemove")) {
                        sent << element.name() + QLatin1Char(' ') + element.attribute(QStringLiteral("name"))
                                + QLatin1Char(' ') + element.attribute(QStringLiteral("newName"));
                    }
                }
            }
            tally.problems << QStringLiteral("renames and removals sent: ") + sent.join(QLatin1String(", "));
        }
        const QString database = QDir(dir).filePath(QStringLiteral("client/mail.db"));
        const int journal = CrashTest::column(database, QStringLiteral("SELECT COUNT(*) FROM MailRules_OfflineChanges"))
                                .value(0)
                                .toInt();
        // State 5 is a rule in step with the server; a queued rename, for example, leaves 3 and a
        // refused change 8.
        const QStringList unsynced = CrashTest::column(
            database, QStringLiteral("SELECT Name || ' ' || ObjectState FROM MailRules WHERE ObjectState <> 5"));
        // A rename still queued counts twice, once for its journal row and once for its rule; a
        // queued removal counts once, as its rule has already left the cache.
        tally.stuck += journal + unsynced.size();
        if (journal + unsynced.size() > 0) {
            tally.problems << QStringLiteral("%1 journal rows; rules not in step: %2")
                                  .arg(journal)
                                  .arg(unsynced.join(QLatin1String(", ")));
        }
        QStringList cached
            = CrashTest::column(database, QStringLiteral("SELECT Name || ' ' || Priority FROM MailRules"));
        cached.sort();
        // The cache is measured against what the server really holds, not against the plan, so a
        // change missing from both is not reported here as a cache difference.
        CrashTest::tallyLocal(onServer, cached, tally);
    }

    // Not owned; the server must outlive the Harness.
    XimssTest::XimssTestServer& m_server;
    QString m_driver;
};

} // namespace RuleCrash
