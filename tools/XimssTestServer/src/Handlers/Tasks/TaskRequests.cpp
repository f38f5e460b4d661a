/*
 * Answers "mailboxSync" by comparing a folder's present objects with the snapshot kept under the
 * client's last sync ID, and keeps a new snapshot of what the client then holds. The other
 * functions write tasks as MIME messages and put, replace, remove or generate them in mailboxes.
 * Objects are matched by their origUID, and a differing UID under the same origUID marks a new
 * version.
 */
#include "Handlers/Tasks/TaskRequests.h"

#include "Handlers/Mail/MailAccess.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/TaskStore.h"

#include "Protocol/MimeEntity.h"

#include <QRandomGenerator>

#include <algorithm>

namespace XimssTest {

namespace {

/// A round reports at most this many changes; the rest follow with "hasMore".
constexpr int MaxChangesPerRound = 500;

// The owner and the mailbox are part of the key, as in "ann/Tasks#7", so an ID handed out for one
// folder is not found when it is sent for another.
QString syncPointKey(const QString& owner, const QString& mailbox, const QString& syncId)
{
    return owner + QLatin1Char('/') + mailbox + QLatin1Char('#') + syncId;
}

XmlElement syncReport(const QString& view, const QString& mode, int origUid, int uid)
{
    XmlElement report(QStringLiteral("mailboxSyncReport"));
    report.setAttribute(QStringLiteral("folder"), view);
    report.setAttribute(QStringLiteral("mode"), mode);
    report.setAttribute(QStringLiteral("origUID"), QString::number(origUid));
    report.addChild(XmlElement(QStringLiteral("UID")).setText(QString::number(uid)));
    return report;
}

// The client sends the synchronisation ID it stored after its last round ("0": it has
// nothing). The reply lists the objects removed, replaced by a new version, and added since
// then, and ends with an "info" report carrying the ID that stands for the state reached.
void mailboxSync(RequestContext& context)
{
    const std::optional<ViewRef> ref = resolveView(context);
    if (!ref) {
        return;
    }
    const QString syncId = context.request().attribute(QStringLiteral("syncID"), QStringLiteral("0"));
    const QString owner = ref->mailbox.owner->login;
    const Mailbox& mailbox = *ref->mailbox.mailbox;
    ServerState& state = context.state();
    // What the client holds, origUID to UID. It stays empty for "0", so that each present object
    // is then reported as added.
    QHash<int, int> known;
    if (syncId != QLatin1String("0")) {
        const auto it = state.syncPoints.constFind(syncPointKey(owner, mailbox.name, syncId));
        if (it == state.syncPoints.constEnd()) {
            context.fail(ServerErrors::NotFound, QStringLiteral("unknown mailbox sync ID"));
            return;
        }
        // This is a copy: the stored snapshot stays as it was, so a client that lost the reply can
        // send the same ID again.
        known = it.value();
    }
    QMap<int, int> current; // origUID to UID, in origUID order
    for (const StoredMessage& message : mailbox.messages) {
        // An object flagged "Deleted" counts as gone. If the client knew it, it is reported as
        // removed although the message is still in the mailbox.
        if (!message.hasFlag(QStringLiteral("Deleted"))) {
            current.insert(message.stableUid(), message.uid);
        }
    }
    QList<int> removed;
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        if (!current.contains(it.key())) {
            removed.append(it.key());
        }
    }
    // A QHash has no defined order; sorting makes the order of the reports repeatable.
    std::sort(removed.begin(), removed.end());

    const QString view = ref->view->name;
    int budget = MaxChangesPerRound;
    for (const int origUid : qAsConst(removed)) {
        if (budget == 0) {
            break;
        }
        context.addData(syncReport(view, QStringLiteral("removed"), origUid, known.value(origUid)));
        // The snapshot changes only together with a report that is sent. Changes cut off by the
        // budget therefore still show as differences in the next round.
        known.remove(origUid);
        --budget;
    }
    // Removals and additions share one budget, removals first. With 600 removed and 10 added
    // objects, the first round sends 500 removals and "hasMore" is "yes"; the second sends the
    // other 100 and the 10 additions.
    for (auto it = current.cbegin(); it != current.cend() && budget > 0; ++it) {
        const auto was = known.constFind(it.key());
        if (was != known.constEnd() && was.value() == it.value()) {
            continue;
        }
        const bool added = was == known.constEnd();
        context.addData(
            syncReport(view, added ? QStringLiteral("added") : QStringLiteral("updated"), it.key(), it.value()));
        known.insert(it.key(), it.value());
        --budget;
    }
    const QString reached = QString::number(state.nextSyncPoint++);
    state.syncPoints.insert(syncPointKey(owner, mailbox.name, reached), known);
    XmlElement info(QStringLiteral("mailboxSyncReport"));
    info.setAttribute(QStringLiteral("folder"), view);
    info.setAttribute(QStringLiteral("mode"), QStringLiteral("info"));
    info.setAttribute(QStringLiteral("syncID"), reached);
    // A spent budget is what gives "yes", so a round with exactly 500 changes also says it, and
    // the round after that may bring only the "info" report.
    info.setAttribute(QStringLiteral("hasMore"), budget == 0 ? QStringLiteral("yes") : QStringLiteral("no"));
    context.addData(info);
}

} // namespace

void registerTaskRequests(HandlerTable& table)
{
    table.add(QStringLiteral("mailboxSync"), mailboxSync);
}

// Without attachments the calendar is the body of the message itself; with them it becomes the
// first part of a multipart/mixed, a position that taskAttachments() relies on. Each attachment
// must be a whole MIME part with its own headers, since it goes in right after the delimiter line.
QByteArray taskMessageText(const QString& icalendarXml, const QList<QByteArray>& attachments)
{
    const QByteArray calendar
        = QByteArrayLiteral("Content-Type: text/calendar; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n");
    const QByteArray headers = QByteArrayLiteral("From: tasks@example.test\r\nSubject: task\r\nMIME-Version: 1.0\r\n");
    if (attachments.isEmpty()) {
        return headers + calendar + icalendarXml.toUtf8();
    }
    const QByteArray boundary = QByteArrayLiteral("=_task_attachments");
    QByteArray body = "--" + boundary + "\r\n" + calendar + icalendarXml.toUtf8() + "\r\n";
    for (const QByteArray& part : attachments) {
        body += "--" + boundary + "\r\n" + part + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return headers + "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n" + body;
}

QList<QByteArray> taskAttachments(const QByteArray& raw)
{
    QList<QByteArray> parts;
    const MimeEntity message = MimeEntity::parse(raw);
    if (message.isMultipart()) {
        // Part 0 is the calendar object. The raw text of the others includes their headers, so it
        // can go back into taskMessageText() unchanged.
        for (int i = 1; i < message.children.size(); ++i) {
            parts.append(message.children.at(i).rawText);
        }
    }
    return parts;
}

void resetTaskList(ServerState& state, const QString& login, const QString& mailbox)
{
    Account* account = state.findAccount(login);
    if (!account) {
        return;
    }
    Mailbox list;
    list.name = mailbox;
    list.mailboxClass = QStringLiteral("IPF.Task");
    // insert() replaces a mailbox of the same name, so the messages it held are dropped.
    account->mail.mailboxes.insert(mailbox, list);
}

// No value for the attachments means "keep those of the replaced version", while an empty list
// means "have none". In the first case the text is made without attachments here, and the callback
// makes it again with the old ones.
int putTask(ServerState& state, const QString& login, const QString& mailboxName, const QString& icalendarXml,
    int origUid, const std::optional<QList<QByteArray>>& attachments)
{
    StoredMessage message;
    message.raw = taskMessageText(icalendarXml, attachments.value_or(QList<QByteArray>()));
    message.internalDate = QDateTime::currentDateTimeUtc();
    if (attachments) {
        return putObjectVersion(state, login, mailboxName, message, origUid);
    }
    // Without new attachments the new version keeps those of the one it replaces.
    return putObjectVersion(state, login, mailboxName, message, origUid,
        [&icalendarXml](const StoredMessage& replaced, StoredMessage& version) {
            version.raw = taskMessageText(icalendarXml, taskAttachments(replaced.raw));
        });
}

bool removeTask(ServerState& state, const QString& login, const QString& mailboxName, int origUid)
{
    return removeObject(state, login, mailboxName, origUid);
}

void generateTasks(Mailbox& mailbox, int count, quint32 seed, const QString& domain, const QDateTime& from)
{
    // All choices come from this one generator, and each draw moves it on: adding or dropping a
    // draw below changes the tasks generated after it.
    QRandomGenerator random(seed);
    static const char* const Verbs[] = { "Review", "Prepare", "Send", "Plan", "Check", "Update", "Call", "Write" };
    static const char* const Things[]
        = { "the budget", "the release notes", "the quarterly report", "the offer", "the agenda", "the contract" };
    static const int Priorities[] = { 1, 5, 9 };
    const QDateTime base = from.isValid() ? from : QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        const QDateTime created = base.addSecs(qint64(i) * 3600);
        const QString stamp = created.toString(QStringLiteral("yyyyMMddThhmmssZ"));
        QString xml = QStringLiteral("<iCalendar><vCalendar method=\"PUBLISH\" version=\"2.0\">"
                                     "<vtodo recurrence=\"no\" organizer=\"yes\"><uid>gen-%1-%2@%3</uid>"
                                     "<created>%4</created><dtstamp>%4</dtstamp>")
                          .arg(seed)
                          .arg(i)
                          .arg(domain, stamp);
        // About two tasks in three get a due date, 1 to 59 days after their creation, as the upper
        // bound is exclusive.
        if (random.bounded(3) != 0) {
            xml += QStringLiteral("<due>%1</due>")
                       .arg(created.addDays(random.bounded(1, 60)).toString(QStringLiteral("yyyyMMddThhmmssZ")));
        }
        xml += QStringLiteral("<organizer CN=\"Owner\">MAILTO:owner@%1</organizer><summary>%2 %3 #%4</summary>")
                   .arg(domain, QLatin1String(Verbs[random.bounded(8)]), QLatin1String(Things[random.bounded(6)]))
                   .arg(i);
        xml += QStringLiteral("<percent-complete>%1</percent-complete><priority>%2</priority>")
                   .arg(random.bounded(3) * 50)
                   .arg(Priorities[random.bounded(3)]);
        // The count is drawn once, before the loop, and gives 0 to 2 attendees.
        for (int a = random.bounded(3); a > 0; --a) {
            xml += QStringLiteral("<attendee CN=\"User %1\" PARTSTAT=\"NEEDS-ACTION\" ROLE=\"REQ-PARTICIPANT\" "
                                  "RSVP=\"true\">MAILTO:user%1@%2</attendee>")
                       .arg(random.bounded(100))
                       .arg(domain);
        }
        xml += QStringLiteral("</vtodo></vCalendar></iCalendar>");
        StoredMessage message;
        message.raw = taskMessageText(xml);
        message.internalDate = created;
        mailbox.append(message);
    }
}

} // namespace XimssTest
