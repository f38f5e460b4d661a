#pragma once

#include <QDateTime>
#include <functional>
#include <memory>

// The blocks the mail reader shows above a mail that carries a calendar object: an
// invitation to answer and an organiser's cancellation to apply to the calendar. The
// factory reads the mail's calendar part and picks the block by the object's method;
// every change goes to the server as an offline-capable event command of the account's
// calendars manager.
//
// A cancellation acts only on a stored event whose organiser sent the mail; for anybody
// else the block shows the notice without the action.
//
// Threads: the GUI thread.

#include "BaseEmailNotifyBlock.h"
#include "Calendar/CalendarEvent.h"
#include "Forms/UtilityClasses/AppContextWidgets/EventReplyWidget.h"
#include "NotifyBlockFactory.h"

#include <QPointer>
#include <QSharedPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace LibUi {
class AbstractButton;
}

class EventNotifyBlockFactory : public NotifyBlockFactory::Factory
{
public:
    bool canHandle(const QByteArray& data, Context& context) const override;
    BaseEmailNotifyBlock* create(Context context) const override;

    /// Registers one factory with the mail reader for the life of the process. Idempotent.
    static void registerOnce();

    /// What accepting a counter proposal does: the calendar page opens the stored event in
    /// the composer at the proposed times. Without one, Accept only closes the block.
    using CounterHandler = std::function<void(
        const QSharedPointer<Kestrune::Calendars::CalendarEvent>&, const QDateTime&, const QDateTime&)>;
    static void setCounterHandler(CounterHandler handler);
    static const CounterHandler& counterHandler();

    /// How a block tells the user what it did (the main window's pop-up notices): title and
    /// text for an account. Without one nothing is shown.
    using NoticeHandler
        = std::function<void(Kestrune::Environment::XIMSSAgent*, const QString& title, const QString& text)>;
    static void setNoticeHandler(NoticeHandler handler);
    static const NoticeHandler& noticeHandler();
};

/// An attendee's counter proposal of a new time: Accept opens the event at that time in the
/// composer, Decline refuses the proposal.
class CalendarCounterNotifyBlock : public BaseEmailNotifyBlock
{
    Q_OBJECT

public:
    CalendarCounterNotifyBlock(Kestrune::Environment::XIMSSAgent* agent,
        QSharedPointer<Kestrune::Calendars::CalendarEvent> event, const QDateTime& proposedStart,
        const QDateTime& proposedEnd, const QString& senderName, QWidget* parent = nullptr);

public Q_SLOTS:
    void onAcceptClicked();
    void onDeclineClicked();

private:
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QSharedPointer<Kestrune::Calendars::CalendarEvent> m_event;
    QDateTime m_proposedStart;
    QDateTime m_proposedEnd;
};

/// An invitation (or a published event): accept, tentative or decline, each with the reply
/// options in its menu.
class CalendarEventNotifyBlock : public BaseEmailNotifyBlock
{
    Q_OBJECT

public:
    enum Response { Accept = 0, Tentative = 1, Decline = 2 };
    Q_ENUM(Response)

    CalendarEventNotifyBlock(Kestrune::Environment::XIMSSAgent* agent,
        QSharedPointer<Kestrune::Calendars::CalendarEvent> event, QWidget* parent = nullptr);

public Q_SLOTS:
    /// Answers with the option's send flag; the comment and proposed time come from the
    /// reply menu that sent the signal, if one did.
    void sendResponse(CalendarEventNotifyBlock::Response response, EventReplyWidget::Option option);

private:
    void addResponseButton(LibUi::AbstractButton* button, Response response);

    QSharedPointer<Kestrune::Calendars::CalendarEvent> m_event;
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
};

/// The organiser's cancellation: removes the stored event from the calendar.
class CanceledEventNotifyBlock : public BaseEmailNotifyBlock
{
    Q_OBJECT

public:
    /// @p mayRemove is false when the mail's sender does not organise @p event: the block then
    /// shows the notice without the button. A valid @p occurrence (the cancellation's
    /// recurrence id) names the one occurrence of the series @p event that was cancelled.
    CanceledEventNotifyBlock(Kestrune::Environment::XIMSSAgent* agent,
        QSharedPointer<Kestrune::Calendars::CalendarEvent> event, bool mayRemove,
        const QDateTime& occurrence = QDateTime(), QWidget* parent = nullptr);

public Q_SLOTS:
    void onCancelButtonClicked();

private:
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QSharedPointer<Kestrune::Calendars::CalendarEvent> m_event;
    QDateTime m_occurrence;
};

/// An attendee's answer to an event the user organises: records the answer in the event on
/// the server.
class UpdateAttendeePartstatNotifyBlock : public BaseEmailNotifyBlock
{
    Q_OBJECT

public:
    UpdateAttendeePartstatNotifyBlock(Kestrune::Environment::XIMSSAgent* agent,
        QSharedPointer<Kestrune::Calendars::CalendarEvent> event,
        QSharedPointer<Kestrune::Calendars::CalendarEvent> replyEvent, const Kestrune::Mail::Address& sender,
        QWidget* parent = nullptr);

    /// The block's copy of the stored event, with the sender's answer in it.
    QSharedPointer<Kestrune::Calendars::CalendarEvent> event() const { return m_event; }

public Q_SLOTS:
    void onUpdateButtonClicked();

private:
    void updatePartstat(const Kestrune::Mail::Address& address);
    /// True (and the block refuses: its button disabled, the text says why) when the reply is
    /// older than the sender's last one applied, as the account's calendar database records it.
    bool refuseIfOlder();
    QString objectKey() const;
    quint32 replySequence() const;
    QDateTime replyStamp() const;

    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QSharedPointer<Kestrune::Calendars::CalendarEvent> m_event;
    QSharedPointer<Kestrune::Calendars::CalendarEvent> m_replyEvent;
    QString m_sender;
    QPointer<LibUi::AbstractButton> m_update;
    // A newer answer of the same participant has been applied: this one is refused.
    bool m_refused = false;
};

/// True when @p sender is the organiser of @p stored (addresses compared without case).
bool SenderOrganizes(const Kestrune::Calendars::CalendarEvent& stored, const Kestrune::Mail::Address& sender);
