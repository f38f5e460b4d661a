#pragma once

// The offline-capable commands on events: each journals itself in
// "CalendarEvent_OfflineChanges" (the newest change of a kind replaces the queued one), sends
// its request through the executor when the account is connected and the event's calendar is
// loaded, and otherwise waits for the replay after the next connection.

#include "Agent/AbstractCommand.h"
#include "Calendar/CalendarEvent.h"
#include "Transactions/XimssSerializableObject.h"
#include "Types/Mail/Address.h"

#include <QDateTime>
#include <QSharedPointer>
#include <QString>

#include <optional>

class EventTransactionExecutor;

namespace Kestrune::Calendars {

/// The event as the body of a request, written when the request is sent.
XimssSerializableObject SerializableEvent(const QSharedPointer<CalendarEvent>& event);

class EventCommand : public AbstractCommand
{
    Q_OBJECT

public:
    EventCommand(EventTransactionExecutor* executor, Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db,
        QObject* parent = nullptr);

    void setObject(QSharedPointer<CalendarEvent> event) { m_event = std::move(event); }
    QSharedPointer<CalendarEvent> event() const { return m_event; }
    void setOldDate(const QDateTime& start, const QDateTime& end);

Q_SIGNALS:
    void eventRemoved(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void eventUpdated(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);

protected:
    bool isServerReady() const override;
    qint64 iid() const override;
    QString params() const override { return QString(); }
    bool updateRecord(const Kestrune::Environment::ObjectState& state) override;
    /// A success changes the row's state alone: the row holds the event as this change wrote
    /// it when it was journalled (or as the replay read it), and the answer adds nothing.
    bool recordSuccess() override;
    NotificationError createDefaultNotificationError(
        const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const override;

    /// The handle of the event's calendar for the requests.
    QString view() const;
    /// Starts @p transaction through the executor for the event's calendar.
    void run(Transaction* transaction);
    /// The completion of the command's request: closes the calendar view, then reports.
    void onFinished(Transaction* transaction);

    EventTransactionExecutor* m_executor;
    QSharedPointer<CalendarEvent> m_event;
    QDateTime m_oldStart;
    QDateTime m_oldEnd;

private:
    /// updateRecord(), writing the whole row (its stored XML form following the fields) or,
    /// without @p wholeRow, the state alone.
    bool writeState(const Kestrune::Environment::ObjectState& state, bool wholeRow);
};

class CalendarEventPublishCommand : public EventCommand
{
    Q_OBJECT
public:
    using EventCommand::EventCommand;
    bool isSendRequest() const { return m_sendRequest; }
    void setIsSendRequest(bool send) { m_sendRequest = send; }

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("publish"); }
    QString params() const override;

private:
    bool m_sendRequest = false;
};

class CalendarEventUpdateCommand : public EventCommand
{
    Q_OBJECT
public:
    using EventCommand::EventCommand;
    void setSendReply(bool send) { m_sendReply = send; }
    /// The update applies the answer of @p attendee to @p object (an AppliedReplies key) with
    /// @p sequence and @p stamp: once the server has taken it, the answer is recorded as that
    /// attendee's last applied one, in the database transaction that books the success.
    void setAppliedReply(const QString& object, const QString& attendee, quint32 sequence, const QDateTime& stamp);

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("update"); }
    /// An answer read from a message (an attendee's reply, not stored here) is applied by the
    /// server to the organiser's copy: no row of ours changes, so there is nothing to journal
    /// and the update runs now or not at all.
    bool keptForReplay() const override { return iid() != -1; }
    bool recordSuccess() override;

private:
    struct AppliedReply
    {
        QString object;
        QString attendee;
        quint32 sequence = 0;
        QDateTime stamp;
    };
    bool m_sendReply = false;
    std::optional<AppliedReply> m_appliedReply;
};

class CalendarEventCancelCommand : public EventCommand
{
    Q_OBJECT
public:
    using EventCommand::EventCommand;
    bool isSendRequest() const { return m_sendRequest; }
    void setIsSendRequest(bool send) { m_sendRequest = send; }
    QString comment() const { return m_comment; }
    void setComment(const QString& comment) { m_comment = comment; }
    /// The recurrence id of an occurrence as the request writes it; empty for a whole event.
    QString recurrenceIdText() const;

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("cancel"); }
    QString params() const override;

protected:
    /// A whole event cancelled on the server goes from here at once, with its journal rows, in
    /// one database transaction (the calendar's next read would not report it once the client
    /// has ended in between). An occurrence waits for the server's new form of its event.
    void bookSuccess() override;

private:
    /// The completion: as any command's; a "not found" from the server has the event checked.
    void onCancelFinished(Transaction* transaction);

    bool m_sendRequest = false;
    QString m_comment;
};

/// The answers to an invitation: accept, tentative, decline and the refusal of a counter
/// proposal. A proposed start keeps its zone.
class BaseCalendarEventAcceptCommand : public EventCommand
{
    Q_OBJECT
public:
    using EventCommand::EventCommand;
    bool isSendRequest() const { return m_sendRequest; }
    void setIsSendRequest(bool send) { m_sendRequest = send; }
    QString comment() const { return m_comment; }
    void setComment(const QString& comment) { m_comment = comment; }
    QDateTime proposedTimeStart() const { return m_proposedTimeStart; }
    void setProposedTimeStart(const QDateTime& start) { m_proposedTimeStart = start; }

protected:
    QString params() const override;
    /// Gives the event the time of this answer as its DTSTAMP and the user's own attendee
    /// the status @p answer.
    void stampAnswer(Partstat answer);

    bool m_sendRequest = false;
    QString m_comment;
    QDateTime m_proposedTimeStart;
};

class CalendarEventAcceptCommand : public BaseCalendarEventAcceptCommand
{
    Q_OBJECT
public:
    using BaseCalendarEventAcceptCommand::BaseCalendarEventAcceptCommand;

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("accept"); }
};

class CalendarEventTentativeCommand : public BaseCalendarEventAcceptCommand
{
    Q_OBJECT
public:
    using BaseCalendarEventAcceptCommand::BaseCalendarEventAcceptCommand;

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("tentative"); }
};

class CalendarEventDeclineCommand : public BaseCalendarEventAcceptCommand
{
    Q_OBJECT
public:
    using BaseCalendarEventAcceptCommand::BaseCalendarEventAcceptCommand;

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("decline"); }
};

class CalendarEventCounterDeclineCommand : public BaseCalendarEventAcceptCommand
{
    Q_OBJECT
public:
    using BaseCalendarEventAcceptCommand::BaseCalendarEventAcceptCommand;

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("counterDecline"); }
};

class CalendarEventImportCommand : public EventCommand
{
    Q_OBJECT
public:
    using EventCommand::EventCommand;
    void setUploadId(const QString& uploadId) { m_uploadId = uploadId; }

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("import"); }
    QString params() const override { return m_uploadId; }
    /// The upload it names is the session's: a new import runs now or not at all (a row kept
    /// earlier is still replayed). Its events are the file's, never stored here before.
    bool keptForReplay() const override { return false; }

private:
    QString m_uploadId;
};

class CalendarEventForwardCommand : public EventCommand
{
    Q_OBJECT
public:
    using EventCommand::EventCommand;
    void setPeers(const Kestrune::Mail::AddressCollection& peers) { m_peers = peers; }
    Kestrune::Mail::AddressCollection peers() const { return m_peers; }

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("forward"); }
    /// The recipients as one address list; a display name with a comma is quoted, so the list
    /// reads back whole.
    QString params() const override;

private:
    Kestrune::Mail::AddressCollection m_peers;
};

} // namespace Kestrune::Calendars
