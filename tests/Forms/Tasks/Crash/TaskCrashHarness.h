#pragma once

// The task crash-consistency rounds, for the CI test (short) and the long rounds of
// bench_modulecrash: the hundred actions of TaskCrashPlan.h stored by TaskCrashDriver, then run
// while the driver is killed (SIGKILL) at random moments and started again, with the session
// restored or, after a server restart, a new one; in the end the server's two lists, bob's
// replies, the client's tasks and its action tables are compared with the plan.

#include "../../../Support/CrashRun.h"
#include "TaskCrashPlan.h"

#include <XimssTestServer/Account.h>
#include <XimssTestServer/MailStore.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

namespace TaskCrash {

using CrashTest::Tally;
using namespace TaskCrashPlan;

/// A seeded task's stored text: alice's own, or bob's with alice assigned.
inline QString seededXml(int n)
{
    if (ofBob(n)) {
        return QStringLiteral("<iCalendar><vCalendar method=\"REQUEST\" version=\"2.0\"><vtodo>"
                              "<uid>%1</uid><sequence>0</sequence><organizer CN=\"Bob Example\">"
                              "MAILTO:bob@example.test</organizer><attendee CN=\"Alice Example\" "
                              "PARTSTAT=\"NEEDS-ACTION\">MAILTO:alice@example.test</attendee>"
                              "<summary>Task %2</summary></vtodo></vCalendar></iCalendar>")
            .arg(seededUid(n), two(n));
    }
    return QStringLiteral("<iCalendar><vCalendar method=\"PUBLISH\" version=\"2.0\"><vtodo organizer=\"yes\">"
                          "<uid>%1</uid><sequence>0</sequence><organizer CN=\"Alice Example\">"
                          "MAILTO:alice@example.test</organizer><summary>Task %2</summary></vtodo></vCalendar>"
                          "</iCalendar>")
        .arg(seededUid(n), two(n));
}

/// The planned end of @p list, as listed() gives it: "uid summary[ done]", sorted.
inline QStringList expectedIn(const QString& list)
{
    QStringList inList;
    QStringList inTarget;
    for (int step = 0; step < Actions; ++step) {
        switch (kindOf(step)) {
        case Kind::Publish:
            switch (fateOf(step)) {
            case Fate::Kept:
                inList << uuidOf(step) + QStringLiteral(" New ") + two(step);
                break;
            case Fate::Edited:
                // Edited again before it went out: the edit's subject.
                inList << uuidOf(step) + QStringLiteral(" New ") + two(step) + QStringLiteral(", edited");
                break;
            case Fate::EditedAndMoved:
                // The copy is a new object, named after the move.
                inTarget << uuidOf(moveOf(step)) + QStringLiteral(" New ") + two(step) + QStringLiteral(", edited");
                break;
            case Fate::Removed:
                break;
            }
            break;
        case Kind::Edit: {
            const int n = seededOf(step);
            if (n < FirstOfChains) {
                inList << seededUid(n) + QStringLiteral(" Edited ") + two(n);
            }
            break;
        }
        case Kind::Move:
            inTarget << uuidOf(step) + QStringLiteral(" Task ") + two(seededOf(step));
            break;
        case Kind::MoveEdited:
            inTarget << uuidOf(step) + QStringLiteral(" Edited ") + two(seededOf(step));
            break;
        case Kind::Accept:
            inList << seededUid(seededOf(step)) + QStringLiteral(" Task ") + two(seededOf(step))
                    + QStringLiteral(" done");
            break;
        case Kind::Cancel:
        case Kind::Decline:
        case Kind::EditNew:
        case Kind::RemoveNew:
        case Kind::MoveNew:
        case Kind::RemoveEdited:
            break;
        }
    }
    QStringList expected = list == Target ? inTarget : inList;
    expected.sort();
    return expected;
}

/// The planned replies to bob, one per answer: "Task NN PARTSTAT", sorted.
inline QStringList expectedReplies()
{
    QStringList replies;
    for (int step = 0; step < Actions; ++step) {
        if (kindOf(step) == Kind::Decline) {
            replies << QStringLiteral("Task %1 DECLINED").arg(two(seededOf(step)));
        } else if (kindOf(step) == Kind::Accept) {
            replies << QStringLiteral("Task %1 COMPLETED").arg(two(seededOf(step)));
        }
    }
    replies.sort();
    return replies;
}

/// "uid summary[ done]" of a task's text; a new task's UID is its action's uuid at the server's
/// name, and only the uuid is kept.
inline QString taskLine(const QString& uid, const QString& summary, bool done)
{
    return uid.section(QLatin1Char('@'), 0, 0) + QLatin1Char(' ') + summary
        + (done ? QStringLiteral(" done") : QString());
}

/// The tasks of alice's @p list on the server, as taskLine()s, sorted.
inline QStringList listed(XimssTest::ServerState& state, const QString& list)
{
    static const QRegularExpression uid(QStringLiteral("<uid>([^<]*)</uid>"));
    static const QRegularExpression summary(QStringLiteral("<summary>([^<]*)</summary>"));
    QStringList out;
    const XimssTest::Mailbox* mailbox = state.findAccount(QStringLiteral("alice"))->mail.find(list);
    for (const XimssTest::StoredMessage& message : mailbox->messages) {
        const QString text = QString::fromUtf8(message.raw);
        out << taskLine(uid.match(text).captured(1), summary.match(text).captured(1),
            text.contains(QLatin1String("<percent-complete>100")));
    }
    out.sort();
    return out;
}

/// The replies in bob's INBOX: "summary PARTSTAT", sorted.
inline QStringList replies(XimssTest::ServerState& state)
{
    static const QRegularExpression summary(QStringLiteral("<summary>([^<]*)</summary>"));
    static const QRegularExpression partstat(QStringLiteral("PARTSTAT=\"([^\"]*)\""));
    QStringList out;
    if (const auto* inbox = state.findAccount(QStringLiteral("bob"))->mail.find(QStringLiteral("INBOX"))) {
        for (const XimssTest::StoredMessage& message : inbox->messages) {
            const QString text = QString::fromUtf8(message.raw);
            if (text.contains(QLatin1String("method=REPLY\r\n"))) {
                out << summary.match(text).captured(1) + QLatin1Char(' ') + partstat.match(text).captured(1);
            }
        }
    }
    out.sort();
    return out;
}

/// The client's tasks database; empty when there is not exactly one.
inline QString tasksDatabase(const QString& dir)
{
    QStringList databases;
    QDirIterator files(QDir(dir).filePath(QStringLiteral("client")), { QStringLiteral("*tasks*") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.endsWith(QLatin1String("-journal")) && !path.endsWith(QLatin1String("-wal"))
            && !path.endsWith(QLatin1String("-shm"))) {
            databases << path;
        }
    }
    return databases.size() == 1 ? databases.first() : QString();
}

/// The rows of the client's action tables; -1 when they cannot be read.
inline int storedActions(const QString& dir)
{
    const QString database = tasksDatabase(dir);
    if (database.isEmpty()) {
        return -1;
    }
    int rows = 0;
    for (const char* table :
        { "UserAction_Publish", "UserAction_Cancel", "UserAction_Move", "UserAction_Decline", "UserAction_Accept" }) {
        bool read = false;
        rows += CrashTest::column(database, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table)))
                    .value(0)
                    .toInt(&read);
        if (!read) {
            return -1;
        }
    }
    return rows;
}

/// The tasks the client keeps for @p list, as taskLine()s, sorted.
inline QStringList kept(const QString& dir, const QString& list)
{
    QStringList out;
    for (const QString& row : CrashTest::column(tasksDatabase(dir),
             QStringLiteral("SELECT TaskUid || char(9) || Subject || char(9) || Completed FROM Task WHERE Mailbox = "
                            "'%1'")
                 .arg(list))) {
        const QStringList columns = row.split(QLatin1Char('\t'));
        out << taskLine(columns.value(0), columns.value(1), columns.value(2) == QLatin1String("100"));
    }
    out.sort();
    return out;
}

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
        module.changeTags = QStringList { QStringLiteral("calendarPublish"), QStringLiteral("calendarCancel"),
            QStringLiteral("calendarAccept"), QStringLiteral("calendarDecline") };
        module.seed = [this]() { return seed(); };
        module.queuedUnchanged = [this]() {
            bool unchanged = false;
            m_server.withState([&unchanged](XimssTest::ServerState& state) {
                unchanged = listed(state, List).size() == Seeded && listed(state, Target).isEmpty()
                    && replies(state).isEmpty();
            });
            return unchanged;
        };
        // The actions before the killed one are kept whole, the killed one not at all.
        module.keptAfterQueueKill = [](const QString& dir, int killedAt) { return storedActions(dir) == killedAt - 1; };
        module.verify = [this](const QString& dir, Tally& tally) { verify(dir, tally); };
        return CrashTest::runRound(m_server, module, how);
    }

private:
    bool seed()
    {
        bool ok = true;
        m_server.withState([&ok](XimssTest::ServerState& state) {
            XimssTest::Account* bob = state.findAccount(QStringLiteral("bob"));
            if (!state.findAccount(QStringLiteral("alice")) || !bob) {
                ok = false;
                return;
            }
            if (XimssTest::Mailbox* inbox = bob->mail.find(QStringLiteral("INBOX"))) {
                inbox->messages.clear();
            }
            XimssTest::resetTaskList(state, QStringLiteral("alice"), List);
            XimssTest::resetTaskList(state, QStringLiteral("alice"), Target);
            for (int n = 0; n < Seeded; ++n) {
                XimssTest::putTask(state, QStringLiteral("alice"), List, seededXml(n));
            }
            state.syncPoints.clear();
        });
        return ok;
    }

    void verify(const QString& dir, Tally& tally)
    {
        QStringList inList;
        QStringList inTarget;
        QStringList sent;
        m_server.withState([&](XimssTest::ServerState& state) {
            inList = listed(state, List);
            inTarget = listed(state, Target);
            sent = replies(state);
        });
        const auto named = [](const QString& list, QStringList lines) {
            for (QString& line : lines) {
                line.prepend(list + QLatin1Char(' '));
            }
            return lines;
        };
        const QStringList onServer = named(List, inList) + named(Target, inTarget);
        CrashTest::tallyServer(named(List, expectedIn(List)) + named(Target, expectedIn(Target)), onServer, tally);
        // One reply per answer: a second one is a side effect done twice.
        QStringList missing;
        QStringList extra;
        QStringList doubled;
        CrashTest::compareNames(expectedReplies(), sent, missing, extra, doubled);
        tally.lost += missing.size();
        tally.sideEffects += doubled.size() + extra.size();
        for (const QString& reply : missing) {
            tally.problems << QStringLiteral("no reply for ") + reply;
        }
        for (const QString& reply : doubled + extra) {
            tally.problems << QStringLiteral("a reply too many for ") + reply;
        }

        const int stored = storedActions(dir);
        QStringList failed;
        QDirIterator reports(dir, { QStringLiteral("report-*.txt") }, QDir::Files);
        while (reports.hasNext()) {
            QFile report(reports.next());
            if (report.open(QIODevice::ReadOnly)) {
                failed
                    += QString::fromUtf8(report.readAll()).split(QLatin1Char('\n')).filter(QStringLiteral("FAILED "));
            }
        }
        tally.stuck += (stored < 0 ? 1 : stored) + failed.size();
        if (stored != 0 || !failed.isEmpty()) {
            tally.problems << QStringLiteral("%1 stored actions; %2").arg(stored).arg(failed.join(QLatin1String(", ")));
        }
        CrashTest::tallyLocal(onServer, named(List, kept(dir, List)) + named(Target, kept(dir, Target)), tally);
    }

    XimssTest::XimssTestServer& m_server;
    QString m_driver;
};

} // namespace TaskCrash
