/*
 * Seeds a test server with the plan's starting calendar, lets CrashTest::runRound() drive the
 * round, and turns what is left afterwards into one Tally. Harness plugs into that generic loop
 * with three callbacks: one to seed the server, one to tell whether it still has its starting
 * number of events, and one to check the outcome. The callbacks reach the server's accounts
 * through withState(), while the client's side is read straight from its SQLite file. Events are
 * recognised by their summaries, which the plan keeps distinct, so lists of summaries are what
 * gets compared. The seeding has to succeed first, since the later checks use the accounts without
 * testing for null.
 */
#pragma once

// The calendar crash-consistency rounds, for the CI test (short) and the long rounds of
// bench_modulecrash: the plan of CalendarCrashPlan.h made offline by CalendarCrashDriver, then
// replayed while the driver is killed (SIGKILL) at random moments and started again, with the
// session restored or, after a server restart, a new one; in the end the server's events,
// bob's invitations, the client's cached events and its journal are compared with the plan.

#include "../../../Support/CrashRun.h"
#include "CalendarCrashPlan.h"

#include <XimssTestServer/Account.h>
#include <XimssTestServer/CalendarStore.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QDir>

namespace CalendarCrash {

using CrashTest::Tally;
using namespace CalendarCrashPlan;

/// The summary of an event's stored message text, empty without one.
inline QString summaryOf(const QByteArray& raw, int from = 0)
{
    // The 9 is the length of the opening tag. For "<summary>New 3</summary>" found at 0 the
    // closing tag is at 14, so 14 - 0 - 9 = 5 characters are taken. Only the bare tag matches; one
    // with attributes counts as no summary.
    const int at = raw.indexOf("<summary>", from);
    return at < 0 ? QString() : QString::fromUtf8(raw.mid(at + 9, raw.indexOf("</summary>", at) - at - 9));
}

// Keeps a reference to the server, which has to outlive it. The callbacks given to runRound()
// capture this, so the harness must also live until round() returns, as the temporary in the CI
// test does.
class Harness
{
public:
    using Round = CrashTest::Round;

    Harness(XimssTest::XimssTestServer& server, const QString& driver)
        : m_server(server)
        , m_driver(driver)
    {
    }

    Tally round(const Round& how)
    {
        CrashTest::Module module;
        module.driver = m_driver;
        module.changeTags = QStringList { QStringLiteral("calendarPublish"), QStringLiteral("calendarUpdate"),
            QStringLiteral("calendarCancel") };
        module.seed = [this]() { return seed(); };
        // 12 + 8 + 4 = 24 stored messages, the number seed() puts in. The new events of the plan
        // are not part of it, as the driver creates them.
        module.queuedUnchanged = [this]() { return serverSummaries().size() == Updates + Cancels + Chains; };
        module.verify = [this](const QString& dir, Tally& tally) { verify(dir, tally); };
        return CrashTest::runRound(m_server, module, how);
    }

private:
    bool seed()
    {
        // The return inside the lambda leaves only the lambda, so a missing account is carried out
        // through this flag, and seed() reports false.
        bool ok = true;
        m_server.withState([&ok](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            XimssTest::Account* bob = state.findAccount(QStringLiteral("bob"));
            if (!alice || !bob) {
                ok = false;
                return;
            }
            // The mailbox goes in before the loops below, which store their events into it by
            // name.
            XimssTest::Mailbox calendar;
            calendar.name = Main;
            calendar.mailboxClass = QStringLiteral("IPF.Appointment");
            alice->mail.mailboxes.insert(Main, calendar);
            // Invitations left from an earlier round would show up in invitations() as too many,
            // so bob starts with an empty INBOX.
            if (XimssTest::Mailbox* inbox = bob->mail.find(QStringLiteral("INBOX"))) {
                inbox->messages.clear();
            }
            for (int i = 0; i < Updates; ++i) {
                XimssTest::putEvent(state, QStringLiteral("alice"), Main,
                    vevent(QStringLiteral("u%1").arg(i), QStringLiteral("Event u%1").arg(i)), 0);
            }
            for (int i = 0; i < Cancels; ++i) {
                XimssTest::putEvent(state, QStringLiteral("alice"), Main,
                    vevent(QStringLiteral("c%1").arg(i), QStringLiteral("Cancelled c%1").arg(i)), 0);
            }
            for (int i = 0; i < Chains; ++i) {
                XimssTest::putEvent(state, QStringLiteral("alice"), Main,
                    vevent(QStringLiteral("e%1").arg(i), QStringLiteral("Event e%1").arg(i)), 0);
            }
            state.syncPoints.clear();
        });
        return ok;
    }

    /// The summaries of the events the server holds, one entry per stored message, sorted.
    QStringList serverSummaries()
    {
        // A list and not a set: an event stored twice gives its summary twice, which lets verify()
        // see the double.
        QStringList summaries;
        m_server.withState([&summaries](XimssTest::ServerState& state) {
            if (const auto* calendar = state.findAccount(QStringLiteral("alice"))->mail.find(Main)) {
                for (const auto& message : calendar->messages) {
                    summaries << summaryOf(message.raw);
                }
            }
        });
        summaries.sort();
        return summaries;
    }

    /// The summaries of the invitations in bob's INBOX, sorted.
    QStringList invitations()
    {
        QStringList found;
        m_server.withState([&found](XimssTest::ServerState& state) {
            if (const auto* inbox = state.findAccount(QStringLiteral("bob"))->mail.find(QStringLiteral("INBOX"))) {
                for (const auto& message : inbox->messages) {
                    // The line end is part of the match, so only a parameter that closes its line
                    // as REQUEST counts. Other mail in the INBOX is passed over.
                    if (message.raw.contains("method=REQUEST\r\n")) {
                        found << summaryOf(message.raw);
                    }
                }
            }
        });
        found.sort();
        return found;
    }

    void verify(const QString& dir, Tally& tally)
    {
        // Taken once and used for two comparisons: the plan against the server here, and the
        // server against the client's cache further down.
        const QStringList onServer = serverSummaries();
        CrashTest::tallyServer(expectedSummaries(), onServer, tally);
        // One invitation per new event: a second one is a side effect done twice.
        QStringList missing;
        QStringList extra;
        QStringList doubled;
        // The expected names are those after the second publish: event 7 is "New 7", but event 8
        // is "New 8 edited" (8 >= 12 - 4). An invitation still called "New 8" therefore does not
        // match the plan.
        CrashTest::compareNames(expectedInvitations(), invitations(), missing, extra, doubled);
        tally.lost += missing.size();
        tally.sideEffects += doubled.size() + extra.size();
        for (const QString& name : missing) {
            tally.problems << QStringLiteral("no invitation for ") + name;
        }
        for (const QString& name : doubled + extra) {
            tally.problems << QStringLiteral("an invitation too many for ") + name;
        }

        const QString database = QDir(dir).filePath(QStringLiteral("client/alice@example.test_calendar.db"));
        // A result without rows reads as an empty string through value(0), and so as 0.
        const int journal
            = CrashTest::column(database, QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges"))
                  .value(0)
                  .toInt();
        // The two conditions are joined by OR, so a row that meets both is listed once. An event
        // that also has a journal row adds to both numbers, and so counts twice in stuck.
        const QStringList unsynced = CrashTest::column(database,
            QStringLiteral("SELECT Summary || ' ' || ObjectState FROM Events WHERE UID = -1 OR ObjectState <> 5"));
        tally.stuck += journal + unsynced.size();
        if (journal + unsynced.size() > 0) {
            tally.problems << QStringLiteral("%1 journal rows; events not in step: %2")
                                  .arg(journal)
                                  .arg(unsynced.join(QLatin1String(", ")));
        }
        QStringList cached = CrashTest::column(database, QStringLiteral("SELECT Summary FROM Events"));
        cached.sort();
        // Compared with what the server really holds, not with the plan, so a change the server
        // lost is not blamed on the cache a second time.
        CrashTest::tallyLocal(onServer, cached, tally);
        // Stands after all the tallies, because clean() must already know every problem found. The
        // request log is only gathered for a round that failed.
        if (!tally.clean()) {
            // What went out, in order, with the server's refusals, to look into.
            QStringList sent;
            for (const auto& request : m_server.requests()) {
                for (const auto& element : request.ximssRequests()) {
                    // Reading, opening and closing a calendar are left out, so the log shows the
                    // requests that can change events.
                    if (element.name().startsWith(QLatin1String("calendar"))
                        && element.name() != QLatin1String("calendarRead")
                        && element.name() != QLatin1String("calendarOpen")
                        && element.name() != QLatin1String("calendarClose")) {
                        sent << element.name() + QLatin1Char(' ') + element.attribute(QStringLiteral("itemNumber"))
                                + QLatin1Char(' ') + element.attribute(QStringLiteral("itemUID")) + QLatin1Char(' ')
                                + summaryOf(element.toXml());
                    }
                }
                // Placed after the elements of its request, so a refusal follows what it answers
                // in the log. The reply is put on one line and cut to 400 characters.
                if (request.replyBody.contains("errorNum")) {
                    sent << QString::fromUtf8(request.replyBody).simplified().left(400);
                }
            }
            tally.problems << QStringLiteral("calendar requests sent: ") + sent.join(QLatin1String(" / "));
        }
    }

    XimssTest::XimssTestServer& m_server;
    QString m_driver;
};

} // namespace CalendarCrash
