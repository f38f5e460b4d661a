#include "Calendar/Commands/EventCommands.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/AppliedReplies.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/CalendarRequests.h"
#include "Calendar/Commands/EventTransactionExecutor.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Transactions/OwnThread.h"
#include "Utils/DateUtils.h"

#include <LibAssertion/Assert.h>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;

namespace Kestrune::Calendars {

namespace {

/// The folder class of the calendars whose events the commands change.
[[maybe_unused]] const QString CALENDAR_CLASS = QStringLiteral("IPF.Appointment");

/// The text form of a proposed start in the journal; it carries its zone (an offset from UTC),
/// so that a replay proposes the same moment.
QString proposedText(const QDateTime& start)
{
    return start.isValid() ? start.toString(Qt::ISODate) : QString();
}

} // namespace

XimssSerializableObject SerializableEvent(const QSharedPointer<CalendarEvent>& event)
{
    return XimssSerializableObject(
        [event](XMLNode node) {
            if (event) {
                event->applyToXML(node);
            }
        },
        XimssSerializableObject::StreamWriter());
}

EventCommand::EventCommand(
    EventTransactionExecutor* executor, XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent)
    : AbstractCommand(agent, db, parent)
    , m_executor(executor)
{
    setOfflineProvider(new CalendarEventOffilneDbProvider(db));
}

void EventCommand::setOldDate(const QDateTime& start, const QDateTime& end)
{
    m_oldStart = start;
    m_oldEnd = end;
}

bool EventCommand::isServerReady() const
{
    if (!agent() || agent()->state() != XIMSSAgent::Authorized || !m_event) {
        return false;
    }
    auto* manager = agent()->getPlugin<CalendarsManager>();
    if (!manager) {
        LibAssertion::Assert(false, "mng", LIBASSERTION_LOCATION);
        return false;
    }
    const QString calendar = m_event->calendarName();
    const auto folder = manager->getMailbox(calendar);
    if (!folder) {
        qCritical("Can`t find folder %s", qPrintable(calendar));
        return false;
    }
    if (folder->getState() != Kestrune::Mail::Mailbox::Loaded) {
        qWarning("Wait until the folder %s is loaded ", qPrintable(calendar));
        return false;
    }
    return true;
}

qint64 EventCommand::iid() const
{
    return m_event ? m_event->iid() : -1;
}

bool EventCommand::updateRecord(const ObjectState& state)
{
    return writeState(state, true);
}

bool EventCommand::recordSuccess()
{
    return recordSuccessWith([this]() { return writeState(ObjectState::osSynced, false); });
}

bool EventCommand::writeState(const ObjectState& state, bool wholeRow)
{
    if (!m_event) {
        return false;
    }
    // An event the server has never had stays new while a change of it is queued; its row
    // still takes the change: the replay and a later read send what the row holds.
    if (!(m_event->getObjectState() == ObjectState::osNew && state == ObjectState::osChanged)) {
        m_event->setObjectState(state);
    }
    if (m_event->recurrenceId().isNull()) {
        CalendarEventDbProvider events(database());
        bool written = false;
        if (wholeRow) {
            // The stored XML form is what a later read gives back: it follows the fields.
            m_event->applyDetails();
            written = events.update(m_event);
        } else {
            written = events.updateColumns(m_event, { QStringLiteral("ObjectState") });
        }
        if (!written) {
            emitDbError(events.lastError());
            return false;
        }
    }
    Q_EMIT eventUpdated(m_event);
    if (m_oldStart != m_event->dateStart()) {
        m_oldStart = m_event->dateStart();
    }
    if (m_oldEnd != m_event->dateEnd()) {
        m_oldEnd = m_event->dateEnd();
    }
    return true;
}

NotificationError EventCommand::createDefaultNotificationError(
    const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const
{
    NotificationError notification(
        tr("Failed to ") + QCoreApplication::translate("EventCommand", qPrintable(command())),
        NotificationError::detailsToString(details), details);
    if (m_event) {
        notification.setText(m_event->summary());
    }
    return notification;
}

QString EventCommand::view() const
{
    return EventTransactionExecutor::commandView(m_event ? m_event->calendarName() : QString());
}

void EventCommand::run(Transaction* transaction)
{
    m_executor->exec(m_event->calendarName(), transaction);
}

void EventCommand::onFinished(Transaction* transaction)
{
    if (m_executor && m_event) {
        m_executor->closeCalendar(m_event->calendarName(), transaction);
    }
    emitResult(transaction);
}

void CalendarEventPublishCommand::serverCommand()
{
    run(new tran_CalendarPublish(view(), m_sendRequest, false, SerializableEvent(m_event), this,
        [this](Transaction* transaction) { onFinished(transaction); }));
}

QString CalendarEventPublishCommand::params() const
{
    const QString flag = QString::number(m_sendRequest ? 1 : 0);
    if (m_event && !m_event->recurrenceId().isNull()) {
        return QStringLiteral("%1,%2").arg(flag, m_event->details());
    }
    return flag;
}

void CalendarEventUpdateCommand::serverCommand()
{
    run(new tran_CalendarUpdate(view(), SerializableEvent(m_event), m_sendReply, this,
        [this](Transaction* transaction) { onFinished(transaction); }));
}

void CalendarEventUpdateCommand::setAppliedReply(
    const QString& object, const QString& attendee, quint32 sequence, const QDateTime& stamp)
{
    m_appliedReply = AppliedReply { object, attendee, sequence, stamp };
}

bool CalendarEventUpdateCommand::recordSuccess()
{
    if (!EventCommand::recordSuccess()) {
        return false;
    }
    if (!m_appliedReply) {
        return true;
    }
    AppliedReplies applied(database());
    if (!applied.note(
            m_appliedReply->object, m_appliedReply->attendee, m_appliedReply->sequence, m_appliedReply->stamp)) {
        emitDbError(applied.lastError());
        return false;
    }
    return true;
}

QString CalendarEventCancelCommand::recurrenceIdText() const
{
    const QDateTime id = m_event ? m_event->recurrenceId() : QDateTime();
    if (id.isNull()) {
        return QString();
    }
    return m_event->isAllDay() ? id.date().toString(QStringLiteral("yyyyMMdd"))
                               : AppUtils::Date::ConvertToXIMSSDate(id);
}

void CalendarEventCancelCommand::serverCommand()
{
    run(new tran_CalendarCancel(view(), m_event->uid(), m_event->eventUid(), recurrenceIdText(), m_sendRequest,
        m_comment, this, [this](Transaction* transaction) { onCancelFinished(transaction); }));
}

void CalendarEventCancelCommand::bookSuccess()
{
    auto* manager = agent() ? agent()->getPlugin<CalendarsManager>() : nullptr;
    if (m_event && m_event->recurrenceId().isNull() && manager && manager->removeEventLocally(m_event)) {
        return;
    }
    EventCommand::bookSuccess();
}

void CalendarEventCancelCommand::onCancelFinished(Transaction* transaction)
{
    // The server's own "not found" (not a request the connection cut): the event may be gone
    // already, cancelled by an earlier run of this change that ended before it could book the
    // answer. Replayed as it is, the change would be refused at every read of the calendar;
    // instead the calendar's reader asks the server for the event, and when it is gone the row
    // goes with its journal. When the server still has it, or the question cannot be asked now,
    // the row stays queued for the next replay. The answer is told apart by its text, not by
    // the session's state when it is taken: a server killed just after answering left the
    // session down by then, and the refusal was told as "Failed to cancel" and kept.
    const bool refusedAsNotFound = transaction && !transaction->isSuccess() && transaction->responseCode() == 404
        && !TransactionErrorInfo(transaction).isCutByTheConnection() && m_event;
    if (refusedAsNotFound && m_event->uid() <= 0 && !m_event->eventUid().isEmpty()) {
        // Sent by the event's own uid (its number went with the version an edit replaced): the
        // server looked for it by that uid and has no such event, so what the cancel asks is
        // done, by an earlier run of it whose answer was cut. It is booked as a success (the
        // event goes here with its journal row); before, it was told as "Failed to cancel" and
        // kept its error, refused again at every replay.
        if (m_executor) {
            m_executor->closeCalendar(m_event->calendarName(), transaction);
        }
        emitSucceeded();
        return;
    }
    const bool notFound = refusedAsNotFound && agent() && m_event->uid() > 0;
    const QPointer<CalendarsManager> manager = notFound ? agent()->getPlugin<CalendarsManager>() : nullptr;
    const QSharedPointer<CalendarEvent> event = m_event;
    if (!manager) {
        onFinished(transaction);
        return;
    }
    // Not a failure to tell (no "Failed to cancel", no error stored): the check decides. The
    // row keeps its state, so that it is sent again when the server still has the event.
    if (m_executor) {
        m_executor->closeCalendar(event->calendarName(), transaction);
    }
    emitFailed();
    // After the command's end, which is queued on the same thread.
    laterOnOwnThread(manager, [manager, event]() {
        if (manager) {
            event->setObjectState(ObjectState::osNeedSyncServer);
            manager->fetchHeadersFor(event);
        }
    });
}

QString CalendarEventCancelCommand::params() const
{
    const QString flag = QString::number(m_sendRequest ? 1 : 0);
    const QString recurrence = recurrenceIdText();
    if (!recurrence.isEmpty()) {
        return QStringLiteral("%1,%2,%3").arg(flag, m_comment, recurrence);
    }
    return QStringLiteral("%1,%2").arg(flag, m_comment);
}

void BaseCalendarEventAcceptCommand::stampAnswer(Partstat answer)
{
    // The copy the user keeps carries his own answer (it showed him as not having answered,
    // and offered the answers again).
    if (agent() && agent()->getConnectionInfo()) {
        m_event->setPartstat(Kestrune::Mail::Address(agent()->getConnectionInfo()->getUserName(), QString()), answer);
    }
    // The reply the server writes to the organiser comes from this copy: its stamp is the time
    // of this answer (its SEQUENCE that of the version answered), so that the organiser can tell
    // it from an older answer. The row takes it too, so that the server's copy comes back as
    // this change's own version (a replay sends the answer with the time it is sent).
    m_event->setDateStamp(AppUtils::Date::ConvertToXIMSSDate(QDateTime::currentDateTimeUtc()));
    if (m_event->iid() > 0 && m_event->recurrenceId().isNull()) {
        m_event->applyDetails();
        CalendarEventDbProvider events(database());
        if (!events.update(m_event)) {
            emitDbError(events.lastError());
        }
    }
}

QString BaseCalendarEventAcceptCommand::params() const
{
    return QStringLiteral("%1,%2,%3")
        .arg(QString::number(m_sendRequest ? 1 : 0), proposedText(m_proposedTimeStart), m_comment);
}

void CalendarEventAcceptCommand::serverCommand()
{
    stampAnswer(Accepted);
    run(new tran_CalendarAccept(view(), SerializableEvent(m_event), Accepted, m_sendRequest, m_comment,
        m_proposedTimeStart, this, [this](Transaction* transaction) { onFinished(transaction); }));
}

void CalendarEventTentativeCommand::serverCommand()
{
    stampAnswer(Tentative);
    run(new tran_CalendarAccept(view(), SerializableEvent(m_event), Tentative, m_sendRequest, m_comment,
        m_proposedTimeStart, this, [this](Transaction* transaction) { onFinished(transaction); }));
}

void CalendarEventDeclineCommand::serverCommand()
{
    stampAnswer(Declined);
    run(new tran_CalendarDecline(view(), SerializableEvent(m_event), m_sendRequest, m_comment, m_proposedTimeStart,
        this, [this](Transaction* transaction) { onFinished(transaction); }));
}

void CalendarEventCounterDeclineCommand::serverCommand()
{
    // Sent without a calendar: no view is opened or closed for it.
    agent()->startTransaction(new tran_CalendarCounterDecline(
        SerializableEvent(m_event), this, [this](Transaction* transaction) { emitResult(transaction); }));
}

void CalendarEventImportCommand::serverCommand()
{
    run(new tran_CalendarImport(
        view(), m_uploadId, this, [this](Transaction* transaction) { onFinished(transaction); }));
}

void CalendarEventForwardCommand::serverCommand()
{
    run(new tran_CalendarForward(
        view(), m_event->eventUid(), m_peers, this, [this](Transaction* transaction) { onFinished(transaction); }));
}

QString CalendarEventForwardCommand::params() const
{
    return m_peers.toString();
}

} // namespace Kestrune::Calendars
