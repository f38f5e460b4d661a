#include "CalendarTaskRequests.h"

#include "MailAccess.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/MailStore.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/Session.h"
#include "XimssTestServer/TaskStore.h"

#include <QRegularExpression>

namespace XimssTest {

namespace {

const QString NotOpen = QStringLiteral("calendar has not been opened");

/// The iCalendar UID of a stored task message; empty when it holds none.
QString objectUidOf(const StoredMessage& message)
{
    static const QRegularExpression uid(QStringLiteral("<uid>([^<]*)</uid>"));
    return uid.match(QString::fromUtf8(message.raw)).captured(1);
}

/// The mailbox the request's open calendar stands for; fails the request when the calendar
/// is not open or its mailbox is gone.
std::optional<MailboxRef> openCalendar(RequestContext& context)
{
    const QString calendar = context.request().attribute(QStringLiteral("calendar"));
    const auto it = context.session()->calendars.constFind(calendar);
    if (it == context.session()->calendars.constEnd()) {
        context.fail(ServerErrors::WrongState, NotOpen);
        return std::nullopt;
    }
    return resolveMailbox(context, it.value());
}

void calendarOpen(RequestContext& context)
{
    const QString calendar = context.request().attribute(QStringLiteral("calendar"));
    const QString mailbox = context.request().attribute(QStringLiteral("mailbox"));
    if (calendar.isEmpty()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("illegal command parameter"));
        return;
    }
    if (context.session()->calendars.contains(calendar)) {
        context.fail(ServerErrors::WrongState, QStringLiteral("calendar has already been opened"));
        return;
    }
    if (!context.account()->mail.find(mailbox)) {
        // Not NotFound (404): the client reads that code as a broken connection.
        context.fail(ServerErrors::BadRequest, QStringLiteral("mailbox does not exist"));
        return;
    }
    context.session()->calendars.insert(calendar, mailbox);
}

void calendarClose(RequestContext& context)
{
    if (context.session()->calendars.remove(context.request().attribute(QStringLiteral("calendar"))) == 0) {
        context.fail(ServerErrors::WrongState, NotOpen);
    }
}

// The object replaces the stored version of the task with the same iCalendar UID, or is
// added as a new task.
void calendarPublish(RequestContext& context)
{
    const std::optional<MailboxRef> ref = openCalendar(context);
    if (!ref) {
        return;
    }
    const XmlElement* icalendar = context.request().firstChild(QStringLiteral("iCalendar"));
    if (!icalendar) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("illegal command parameter"));
        return;
    }
    const QString xml = QString::fromUtf8(icalendar->toXml());
    static const QRegularExpression uidPattern(QStringLiteral("<uid>([^<]*)</uid>"));
    const QString objectUid = uidPattern.match(xml).captured(1);
    int origUid = 0;
    for (const StoredMessage& message : ref->mailbox->messages) {
        if (!objectUid.isEmpty() && objectUidOf(message) == objectUid) {
            origUid = message.stableUid();
        }
    }
    putTask(context.state(), ref->owner->login, ref->mailbox->name, xml, origUid);
}

// "UID" names the stored message of the task; the task leaves the list.
void calendarCancel(RequestContext& context)
{
    const std::optional<MailboxRef> ref = openCalendar(context);
    if (!ref) {
        return;
    }
    bool ok = false;
    const int uid = context.request().attribute(QStringLiteral("UID")).toInt(&ok);
    const StoredMessage* message = ok ? ref->mailbox->find(uid) : nullptr;
    if (!message) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("illegal command parameter"));
        return;
    }
    removeTask(context.state(), ref->owner->login, ref->mailbox->name, message->stableUid());
}

// An assignee accepts a task or changes their own status on it: the task is stored in the list,
// replacing the version with the same iCalendar UID.
void calendarAccept(RequestContext& context)
{
    if (context.request().attribute(QStringLiteral("PARTSTAT")).isEmpty()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("illegal command parameter"));
        return;
    }
    calendarPublish(context);
}

// An assignee declines a task. In an open calendar the task leaves the list (a decline of a task
// no longer there changes nothing); with no calendar it answers a request that is in no list.
// Either way the reply goes to the organiser and the request succeeds.
void calendarDecline(RequestContext& context)
{
    const XmlElement* icalendar = context.request().firstChild(QStringLiteral("iCalendar"));
    if (!icalendar) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("illegal command parameter"));
        return;
    }
    if (context.request().attribute(QStringLiteral("calendar")).isEmpty()) {
        return;
    }
    const std::optional<MailboxRef> ref = openCalendar(context);
    if (!ref) {
        return;
    }
    static const QRegularExpression uidPattern(QStringLiteral("<uid>([^<]*)</uid>"));
    const QString objectUid = uidPattern.match(QString::fromUtf8(icalendar->toXml())).captured(1);
    int origUid = 0;
    for (const StoredMessage& message : ref->mailbox->messages) {
        if (!objectUid.isEmpty() && objectUidOf(message) == objectUid) {
            origUid = message.stableUid();
        }
    }
    if (origUid != 0) {
        removeTask(context.state(), ref->owner->login, ref->mailbox->name, origUid);
    }
}

} // namespace

void registerCalendarTaskRequests(HandlerTable& table)
{
    table.add(QStringLiteral("calendarOpen"), calendarOpen);
    table.add(QStringLiteral("calendarClose"), calendarClose);
    table.add(QStringLiteral("calendarPublish"), calendarPublish);
    table.add(QStringLiteral("calendarCancel"), calendarCancel);
    table.add(QStringLiteral("calendarDecline"), calendarDecline);
    table.add(QStringLiteral("calendarAccept"), calendarAccept);
}

} // namespace XimssTest
