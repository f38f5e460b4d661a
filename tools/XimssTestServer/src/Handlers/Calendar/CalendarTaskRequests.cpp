/*
 * Serves the publish, cancel and answer requests for tasks, each task kept as one message of a
 * mailbox. A task is recognised by the text of its "uid" element, while the store calls address it
 * by the stable UID of its message, so storedUidOf() translates the first into the second and
 * gives 0 for a task not yet stored. Publishing settles the final XML and the attachments before
 * it stores anything, and notifications go out only after the store call has succeeded. Accepting
 * runs through publishTask(), declining removes the message, and both then share the reply step.
 */
#include "Handlers/Calendar/CalendarTaskRequests.h"

#include "Handlers/Mail/MailAccess.h"
#include "Handlers/Mail/MessageRequests.h"
#include "Protocol/MessageForms.h"
#include "XimssTestServer/MailStore.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/TaskMail.h"
#include "XimssTestServer/TaskStore.h"

#include <QRegularExpression>

namespace XimssTest {

namespace {

/// The iCalendar UID of a stored task message; empty when it holds none.
QString objectUidOf(const StoredMessage& message)
{
    static const QRegularExpression uid(QStringLiteral("<uid>([^<]*)</uid>"));
    return uid.match(QString::fromUtf8(message.raw)).captured(1);
}

/// The iCalendar XML of a stored task message.
QString taskXmlOf(const StoredMessage& message)
{
    const QString text = QString::fromUtf8(message.raw);
    // The slice runs from the first opening tag through the last closing tag, whose 12 characters
    // are added back: with start 100 and end 400 it takes 312 characters. A missing closing tag
    // gives end -1, which is below any valid start and so yields the empty string too.
    const int start = text.indexOf(QLatin1String("<iCalendar"));
    const int end = text.lastIndexOf(QLatin1String("</iCalendar>"));
    return start < 0 || end < start ? QString() : text.mid(start, end - start + int(qstrlen("</iCalendar>")));
}

/// The stored message UID of the task with the iCalendar UID that @p xml holds; 0 when the
/// list has no such task.
int storedUidOf(const MailboxRef& list, const QString& xml)
{
    static const QRegularExpression uidPattern(QStringLiteral("<uid>([^<]*)</uid>"));
    const QString objectUid = uidPattern.match(xml).captured(1);
    int origUid = 0;
    // The loop does not stop at a match, so among several messages with the same uid the last one
    // in the mailbox wins. An XML without a uid matches nothing; otherwise it would pair with
    // stored messages that have none either.
    for (const StoredMessage& message : list.mailbox->messages) {
        if (!objectUid.isEmpty() && objectUidOf(message) == objectUid) {
            origUid = message.stableUid();
        }
    }
    return origUid;
}

/// The "vtodo" element of an iCalendar XML text; empty when it holds none.
QString vtodoOf(const QString& xml)
{
    // The match is greedy and crosses line breaks, so it reaches to the last closing tag and takes
    // in several "vtodo" elements if there are more than one. The character after the name keeps
    // longer element names from matching.
    static const QRegularExpression vtodo(
        QStringLiteral("<vtodo[\\s>].*</vtodo>"), QRegularExpression::DotMatchesEverythingOption);
    return vtodo.match(xml).captured(0);
}

/// Whether the request leaves the attribute @p name (sendRequests, sendReply) other than "no".
bool says(RequestContext& context, const QString& name)
{
    // An empty value counts as consent, and so does "NO", because the comparison is
    // case-sensitive.
    return context.request().attribute(name) != QLatin1String("no");
}

} // namespace

QString organizerMarkFor(QString xml, const QString& readerAddress)
{
    static const QRegularExpression organizer(
        QStringLiteral("<organizer[^>]*>\\s*(?:MAILTO:|mailto:)?([^<\\s]+)\\s*</organizer>"));
    if (organizer.match(xml).captured(1).compare(readerAddress, Qt::CaseInsensitive) == 0) {
        return xml;
    }
    // The lazy group keeps whatever precedes the mark and the whitespace before the mark goes with
    // it: <vtodo a="1" organizer="yes" b="2"> becomes <vtodo a="1" b="2">.
    static const QRegularExpression mark(QStringLiteral("(<(?:vevent|vtodo)\\b[^>]*?)\\s+organizer=\"yes\""));
    return xml.replace(mark, QStringLiteral("\\1"));
}

bool isTaskList(const MailboxRef& list)
{
    // A list without an open mailbox is no task list. The handlers below dereference list.mailbox
    // unchecked, so this test has to pass before they are called.
    return list.mailbox && list.mailbox->mailboxClass == QLatin1String("IPF.Task");
}

void publishTask(RequestContext& context, const MailboxRef& list)
{
    const XmlElement* icalendar = context.request().firstChild(QStringLiteral("iCalendar"));
    if (!icalendar) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("illegal command parameter"));
        return;
    }
    QString xml = QString::fromUtf8(icalendar->toXml());
    if (context.request().name() == QLatin1String("calendarAccept")) {
        // The assignee's copy holds the assignee's own answer.
        xml = withOwnAnswer(xml, list.owner->login + QLatin1Char('@') + context.state().domain,
            context.request().attribute(QStringLiteral("PARTSTAT")));
    }
    const int origUid = storedUidOf(list, xml);
    static const QRegularExpression reply(QStringLiteral("<vCalendar[^>]*\\bmethod=\"REPLY\""));
    // For a reply to a stored task the stored XML is the base and the request supplies only the
    // answers. The merged text replaces xml, so everything after this works on the full task and
    // not on the reply.
    if (origUid != 0 && reply.match(xml).hasMatch()) {
        for (const StoredMessage& message : list.mailbox->messages) {
            if (message.stableUid() == origUid) {
                xml = applyReply(taskXmlOf(message), xml);
            }
        }
    }
    // The request's parts are the task's files; without any (and without "noMIME") the
    // stored version keeps its own.
    std::optional<QList<QByteArray>> attachments;
    const PartSources sources = messagePartSources(context);
    for (const XmlElement& child : context.request().children()) {
        if (child.name() == QLatin1String("noMIME")) {
            // An engaged but empty list differs from no list at all. value_or() keeps parts
            // gathered so far, so the position of "noMIME" among the children does not matter:
            // MIME, noMIME, MIME still ends with two parts.
            attachments = attachments.value_or(QList<QByteArray>());
        } else if (child.name() == QLatin1String("MIME") || child.name() == QLatin1String("copyMIME")) {
            QString error;
            const std::optional<QByteArray> part = buildPart(child, sources, &error);
            if (!part) {
                // Leaving here, ahead of putTask(), means that one bad part leaves the stored task
                // untouched.
                context.fail(ServerErrors::BadRequest, error);
                return;
            }
            attachments = attachments.value_or(QList<QByteArray>()) << *part;
        }
    }
    // putTask() has to stay the first operand: it does the storing, and behind the other tests it
    // would be skipped for updates, for accepted tasks and for sendRequests="no". Those requests
    // store the task without notifying the assignees.
    if (putTask(context.state(), list.owner->login, list.mailbox->name, xml, origUid, attachments) != 0
        && context.request().name() == QLatin1String("calendarPublish")
        && says(context, QStringLiteral("sendRequests"))) {
        // The assignees hear of the task, as of an event.
        deliverTaskRequests(context.state(), list.owner->login, vtodoOf(xml), QStringLiteral("REQUEST"));
    }
}

void cancelTask(RequestContext& context, const MailboxRef& list)
{
    bool ok = false;
    const int uid = context.request().attribute(QStringLiteral("UID")).toInt(&ok);
    // A missing or non-numeric UID takes the same path as one that names no message.
    const StoredMessage* message = ok ? list.mailbox->find(uid) : nullptr;
    if (!message) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("illegal command parameter"));
        return;
    }
    // The task's text is taken out before the removal, because message refers to the stored entry
    // that removeTask() takes away, and the cancellation still needs the text.
    const QString vtodo = vtodoOf(taskXmlOf(*message));
    if (removeTask(context.state(), list.owner->login, list.mailbox->name, message->stableUid())
        && says(context, QStringLiteral("sendRequests"))) {
        deliverTaskRequests(context.state(), list.owner->login, vtodo, QStringLiteral("CANCEL"));
    }
}

void answerTask(RequestContext& context, const MailboxRef& list)
{
    const XmlElement* icalendar = context.request().firstChild(QStringLiteral("iCalendar"));
    if (!icalendar) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("illegal command parameter"));
        return;
    }
    if (context.request().name() == QLatin1String("calendarAccept")) {
        // PARTSTAT is checked before anything is stored, since it goes both into the assignee's
        // copy and into the reply. Declining needs none, as its answer is fixed.
        if (context.request().attribute(QStringLiteral("PARTSTAT")).isEmpty()) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("illegal command parameter"));
            return;
        }
        publishTask(context, list);
    } else {
        const int origUid = storedUidOf(list, QString::fromUtf8(icalendar->toXml()));
        // Declining a task that is not in the list removes nothing, yet the reply below is still
        // sent.
        if (origUid != 0) {
            removeTask(context.state(), list.owner->login, list.mailbox->name, origUid);
        }
    }
    // publishTask() returns nothing and reports failure through the context, so the error number
    // decides whether the answer took effect and may be announced.
    if (context.errorNum() == 0 && says(context, QStringLiteral("sendReply"))) {
        // The organiser hears of the answer.
        const QString answer = context.request().name() == QLatin1String("calendarDecline")
            ? QStringLiteral("DECLINED")
            : context.request().attribute(QStringLiteral("PARTSTAT"));
        deliverTaskReply(context.state(), list.owner->login, vtodoOf(QString::fromUtf8(icalendar->toXml())), answer);
    }
}

} // namespace XimssTest
