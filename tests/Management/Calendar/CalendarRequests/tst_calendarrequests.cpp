// The calendar requests as the server reads them: one table of written requests for the forms
// the event commands build and for those the task actions and the task bridge build (a task
// list opened as a calendar), with their priorities.

#include "../../Transactions/Catalogue/CatalogueTestSupport.h"
#include "Calendar/Commands/CalendarRequests.h"

#include <QDateTime>
#include <QtTest/QtTest>

using namespace CatalogueTest;
using namespace Kestrune::Calendars;
using Kestrune::Mail::Address;
using Kestrune::Mail::AddressCollection;

namespace {

// The name by which the requests address the opened calendar. It differs from the mailbox "Tasks"
// that the calendar is opened from, and the open request is the one that carries both.
const QString Calendar = QStringLiteral("Tasks-7-VIEW-Calendar");

/// A body that writes one empty "iCalendar" child, enough to show where the body goes.
XimssSerializableObject body()
{
    // The function adds its child to the node it is handed, so the expected texts show
    // <iCalendar/> exactly where a request places its body.
    return XimssSerializableObject([](XMLNode node) { node.addChild("iCalendar"); }, {});
}

} // namespace

class TestCalendarRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds this table by the "_data" suffix and runs requests() once for each row in it,
    // so the two names have to stay in step.
    void requests_data();
    void requests();
};

void TestCalendarRequests::requests_data()
{
    // The columns must exist before the first row is added, as Qt Test fills a row column by
    // column.
    addRequestColumns();
    const QDateTime proposed(QDate(2024, 3, 14), QTime(9, 5));

    // Open and close of a task list's calendar, as every task run sends them.
    addRequestRow("open with its mailbox", tran_CalendarOpen(QStringLiteral("Tasks"), Calendar, nullptr, nullptr),
        QStringLiteral("<calendarOpen id=\"ID\" calendar=\"%1\" mailbox=\"Tasks\"/>").arg(Calendar), Transaction::High);
    // An empty mailbox name leaves the attribute out instead of writing it empty.
    addRequestRow("open without a mailbox", tran_CalendarOpen(QString(), Calendar, nullptr, nullptr),
        QStringLiteral("<calendarOpen id=\"ID\" calendar=\"%1\"/>").arg(Calendar), Transaction::High);
    addRequestRow("close", tran_CalendarClose(Calendar, nullptr, nullptr),
        QStringLiteral("<calendarClose id=\"ID\" calendar=\"%1\"/>").arg(Calendar), Transaction::High);

    // Publish: the task actions' short form sends requests and copies no exceptions.
    addRequestRow("publish of a task", tran_CalendarPublish(Calendar, body(), nullptr, nullptr),
        QStringLiteral("<calendarPublish id=\"ID\" calendar=\"%1\"><iCalendar/></calendarPublish>").arg(Calendar),
        Transaction::High);
    // The two flags are sendRequests and copyExceptions, in this order. Both differ here from what
    // the short form means, and both are written; the row above, with the short form's values, has
    // neither attribute.
    addRequestRow("publish without requests, copying exceptions",
        tran_CalendarPublish(Calendar, false, true, body(), nullptr, nullptr),
        QStringLiteral("<calendarPublish id=\"ID\" calendar=\"%1\" sendRequests=\"no\" copyExceptions=\"yes\">"
                       "<iCalendar/></calendarPublish>")
            .arg(Calendar),
        Transaction::High);

    // Update: "sendReply" always, before "calendar"; the task bridge's short form sends none.
    addRequestRow("update of a task from a reply", tran_CalendarUpdate(Calendar, body(), nullptr, nullptr),
        QStringLiteral("<calendarUpdate id=\"ID\" sendReply=\"no\" calendar=\"%1\"><iCalendar/></calendarUpdate>")
            .arg(Calendar),
        Transaction::High);
    // The flag after the body asks for the reply; true gives "yes" where the short form above
    // gives "no".
    addRequestRow("update sending a reply", tran_CalendarUpdate(Calendar, body(), true, nullptr, nullptr),
        QStringLiteral("<calendarUpdate id=\"ID\" sendReply=\"yes\" calendar=\"%1\"><iCalendar/></calendarUpdate>")
            .arg(Calendar),
        Transaction::High);

    // Cancel: by number when it is at least 1, else by item UID, never both.
    addRequestRow("cancel of a task by number, attendees not told",
        tran_CalendarCancel(Calendar, 5, false, nullptr, nullptr),
        QStringLiteral("<calendarCancel id=\"ID\" calendar=\"%1\" UID=\"5\" sendRequests=\"no\"/>").arg(Calendar),
        Transaction::High);
    // The number 5 wins over "e-1". The other arguments leave no trace either: true for telling
    // the attendees writes no sendRequests, and the empty recurrence id and comment are left out.
    addRequestRow("cancel by number keeps the item UID out",
        tran_CalendarCancel(Calendar, 5, QStringLiteral("e-1"), QString(), true, QString(), nullptr, nullptr),
        QStringLiteral("<calendarCancel id=\"ID\" calendar=\"%1\" UID=\"5\"/>").arg(Calendar), Transaction::High);
    // The number -1 is below 1, so the text "e-1" goes out as itemUID. The recurrence id is passed
    // as text and written unchanged, and the comment becomes a child element rather than an
    // attribute.
    addRequestRow("cancel of an occurrence by item UID with a comment",
        tran_CalendarCancel(Calendar, -1, QStringLiteral("e-1"), QStringLiteral("20240314T090500Z"), true,
            QStringLiteral("Moved"), nullptr, nullptr),
        QStringLiteral("<calendarCancel id=\"ID\" calendar=\"%1\" itemUID=\"e-1\" recurrenceId=\"20240314T090500Z\">"
                       "<requestComment>Moved</requestComment></calendarCancel>")
            .arg(Calendar),
        Transaction::High);
    // 0 is below 1 and this form takes no item UID, so the request names the calendar alone.
    addRequestRow("cancel by neither number nor UID", tran_CalendarCancel(Calendar, 0, true, nullptr, nullptr),
        QStringLiteral("<calendarCancel id=\"ID\" calendar=\"%1\"/>").arg(Calendar), Transaction::High);

    // Accept: "sendReply" always; the comment after the body.
    addRequestRow("accept of a task with a comment",
        tran_CalendarAccept(Calendar, body(), Accepted, true, QStringLiteral("Fine"), nullptr, nullptr),
        QStringLiteral("<calendarAccept id=\"ID\" calendar=\"%1\" PARTSTAT=\"ACCEPTED\" sendReply=\"yes\">"
                       "<iCalendar/><replyComment>Fine</replyComment></calendarAccept>")
            .arg(Calendar),
        Transaction::High);
    // The proposed 09:05 is written as 090500, without a zone suffix, since it was built without
    // one. The empty comment adds no replyComment element.
    addRequestRow("tentative acceptance proposing a start",
        tran_CalendarAccept(Calendar, body(), Tentative, false, QString(), proposed, nullptr, nullptr),
        QStringLiteral("<calendarAccept id=\"ID\" calendar=\"%1\" PARTSTAT=\"TENTATIVE\" sendReply=\"no\" "
                       "proposedTimeStart=\"20240314T090500\"><iCalendar/></calendarAccept>")
            .arg(Calendar),
        Transaction::High);
    // Unlike decline, accept writes the calendar attribute even when the name is empty. The
    // expected text has no place for the name, hence no arg() here.
    addRequestRow("accept names an empty calendar too",
        tran_CalendarAccept(QString(), body(), Accepted, true, QString(), nullptr, nullptr),
        QStringLiteral("<calendarAccept id=\"ID\" calendar=\"\" PARTSTAT=\"ACCEPTED\" sendReply=\"yes\">"
                       "<iCalendar/></calendarAccept>"),
        Transaction::High);

    // Decline: "calendar" only when named, "sendReply" only to switch the reply off.
    addRequestRow("decline of a stored task", tran_CalendarDecline(Calendar, body(), nullptr, nullptr),
        QStringLiteral("<calendarDecline id=\"ID\" calendar=\"%1\"><iCalendar/></calendarDecline>").arg(Calendar),
        Transaction::High);
    // Neither the empty calendar name nor the wish for a reply is written, so the id is the only
    // attribute left.
    addRequestRow("decline of a request in no calendar, with a comment",
        tran_CalendarDecline(QString(), body(), true, QStringLiteral("Busy"), nullptr, nullptr),
        QStringLiteral("<calendarDecline id=\"ID\"><iCalendar/><replyComment>Busy</replyComment></calendarDecline>"),
        Transaction::High);
    // The proposed start stands before the calendar here, while accept puts it last. The expected
    // text holds this order.
    addRequestRow("decline without a reply, proposing a start",
        tran_CalendarDecline(Calendar, body(), false, QString(), proposed, nullptr, nullptr),
        QStringLiteral("<calendarDecline id=\"ID\" proposedTimeStart=\"20240314T090500\" calendar=\"%1\" "
                       "sendReply=\"no\"><iCalendar/></calendarDecline>")
            .arg(Calendar),
        Transaction::High);
    // A counter proposal is refused with the same element as a decline, but the function takes no
    // calendar, so none can be named.
    addRequestRow("refusal of a counter proposal", tran_CalendarCounterDecline(body(), nullptr, nullptr),
        QStringLiteral("<calendarDecline id=\"ID\"><iCalendar/></calendarDecline>"), Transaction::High);

    // The import is the one request in this table with normal priority; the others are expected as
    // high.
    addRequestRow("import", tran_CalendarImport(Calendar, QStringLiteral("u-1"), nullptr, nullptr),
        QStringLiteral("<calendarImport id=\"ID\" calendar=\"%1\" uploadID=\"u-1\"/>").arg(Calendar),
        Transaction::Normal);
    // Three recipients go in and two "To" elements come out, as the default-made address in the
    // middle is empty. Carol's display name is not sent. The UID attribute carries the item's text
    // here, whereas cancel uses that attribute for the number and itemUID for the text.
    addRequestRow("forward skips a recipient without an address",
        tran_CalendarForward(Calendar, QStringLiteral("e-1"),
            AddressCollection(QVector<Address> { Address(QStringLiteral("bob@example.test"), QString()), Address(),
                Address(QStringLiteral("carol@example.test"), QStringLiteral("Carol")) }),
            nullptr, nullptr),
        QStringLiteral("<calendarForward id=\"ID\" calendar=\"%1\" UID=\"e-1\"><To>bob@example.test</To>"
                       "<To>carol@example.test</To></calendarForward>")
            .arg(Calendar),
        Transaction::High);
}

void TestCalendarRequests::requests()
{
    // The helper fetches the row's request, expected text and priority itself, so a new request
    // form needs a row above and no code here.
    checkRequestRow();
}

QTEST_GUILESS_MAIN(TestCalendarRequests)
#include "tst_calendarrequests.moc"
