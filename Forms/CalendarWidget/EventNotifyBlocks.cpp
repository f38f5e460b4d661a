#include "Forms/CalendarWidget/EventNotifyBlocks.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/AppliedReplies.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/EventRecurrencyHelpers.h"
#include "Database/ErrorInfo.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Mail/MIME.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/DateUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ButtonAcceptance.h>
#include <LibUi/ButtonMain.h>
#include <LibUi/ButtonRejection.h>
#include <LibUi/ButtonTentative.h>
#include <LibUi/TranslatedTexts.h>

#include <xmlParser/xmlParser.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include <QSqlQuery>
#include <QTextDocumentFragment>

using Kestrune::Calendars::CalendarEvent;
using Kestrune::Environment::XIMSSAgent;
using LibFontAwesome::Glyph;

namespace {

const auto CalendarDay = static_cast<Glyph>(0xF783);
const auto CalendarTimes = static_cast<Glyph>(0xF273);

/// The attendee of @p event with the e-mail address of @p address (letter case ignored; the
/// display names may differ between the mail and the event).
std::optional<Kestrune::Calendars::Attendee> attendeeOf(
    const CalendarEvent& event, const Kestrune::Mail::Address& address)
{
    const auto attendees = event.attendees();
    for (const auto& attendee : attendees) {
        if (!address.getPeer().isEmpty()
            && attendee.getAddress().getPeer().compare(address.getPeer(), Qt::CaseInsensitive) == 0) {
            return attendee;
        }
    }
    return std::nullopt;
}

template <typename Button>
Button* makeButton(QWidget* parent, const QString& name, const QString& text, quint16 glyph)
{
    auto* button = new Button(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setFontAwesomeIcon(static_cast<Glyph>(glyph));
    return button;
}

CalendarsManager* managerOf(XIMSSAgent* agent)
{
    return agent ? agent->getPlugin<CalendarsManager>() : nullptr;
}

/// The user's own stored copy of @p event: the single row with its event UID, else the event
/// itself.
QSharedPointer<CalendarEvent> storedCopy(CalendarsManager* manager, const QSharedPointer<CalendarEvent>& event)
{
    if (!manager) {
        return event;
    }
    QSqlQuery query(manager->getDbEngine());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM \"Events\" WHERE \"EventUID\" = ?;"));
    query.addBindValue(event->eventUid());
    if (!query.exec() || !query.next()) {
        qCritical() << DBErrorInfo(query.lastError()).toQString();
        return event;
    }
    if (query.value(0).toInt() != 1) {
        return event;
    }
    const auto stored = CalendarEventDbProvider(manager->getDbEngine()).eventBy(event->eventUid());
    return stored ? stored : event;
}

/// The occurrence of the series @p series whose recurrence id is @p id (one the rule gives or
/// a changed one); null when the series has none there.
QSharedPointer<CalendarEvent> occurrenceOf(const QSharedPointer<CalendarEvent>& series, const QDateTime& id)
{
    const QDate day = id.toUTC().date();
    for (const auto& occurrence : Kestrune::Calendars::ExpandOccurrences(series, day.addDays(-1), day.addDays(1))) {
        const QDateTime own = occurrence->recurrenceId();
        if (own.isValid() && (own == id || (series->isAllDay() && own.date() == id.date()))) {
            return occurrence;
        }
    }
    return nullptr;
}

} // namespace

bool SenderOrganizes(const CalendarEvent& stored, const Kestrune::Mail::Address& sender)
{
    const QString organizer = stored.organizer().getPeer();
    return !organizer.isEmpty() && organizer.compare(sender.getPeer(), Qt::CaseInsensitive) == 0;
}

void EventNotifyBlockFactory::registerOnce()
{
    static const bool registered = [] {
        NotifyBlockFactory::Register(QSharedPointer<EventNotifyBlockFactory>::create());
        return true;
    }();
    Q_UNUSED(registered)
}

bool EventNotifyBlockFactory::canHandle(const QByteArray& data, Context& context) const
{
    if (!context.agent || !context.agent->hasModule(AgentModules::Module::Calendars)) {
        return false;
    }
    if (StringUtils::testBase64(data.constData(), std::size_t(data.size()))) {
        return false;
    }
    auto event = QSharedPointer<CalendarEvent>::create();
    const XMLNode root = XMLNode::parseString(data.constData());
    if (!event->fromICalendarXML(root)) {
        return false;
    }
    Kestrune::Mail::MimeCollection mimes;
    const QString view = Kestrune::Mail::Mailbox::fetchViewName(context.email.mailbox);
    for (const auto& part : qAsConst(context.email.files)) {
        mimes.append(Kestrune::Mail::MIME::asCopyMime(view, context.email.uid, part));
    }
    event->setMimes(mimes);
    context.data.append(QVariant::fromValue(event));
    return true;
}

BaseEmailNotifyBlock* EventNotifyBlockFactory::create(Context context) const
{
    const auto event = context.data.value(0).value<QSharedPointer<CalendarEvent>>();
    LibAssertion::Assert(!event.isNull(), "emailEvent", LIBASSERTION_LOCATION);
    LibAssertion::Assert(context.agent != nullptr, "agent", LIBASSERTION_LOCATION);
    if (!event || !context.agent) {
        return nullptr;
    }
    switch (event->method()) {
    case Kestrune::Calendars::PUBLISH:
    case Kestrune::Calendars::REQUEST:
        return new CalendarEventNotifyBlock(context.agent, event);
    case Kestrune::Calendars::CANCEL: {
        const auto stored = storedCopy(managerOf(context.agent), event);
        // Only the organiser may cancel: the copy read from the database decides, so a mail
        // that merely names the sender as organiser cannot remove somebody else's event.
        const bool mayRemove = stored != event && SenderOrganizes(*stored, context.email.from);
        return new CanceledEventNotifyBlock(context.agent, stored, mayRemove, event->recurrenceId());
    }
    case Kestrune::Calendars::COUNTER:
        return new CalendarCounterNotifyBlock(context.agent, storedCopy(managerOf(context.agent), event),
            event->dateStart(), event->dateEnd(), context.email.from.realNameOrPeer());
    case Kestrune::Calendars::REPLY:
        return new UpdateAttendeePartstatNotifyBlock(
            context.agent, storedCopy(managerOf(context.agent), event), event, context.email.from);
    default:
        return nullptr;
    }
}

CalendarEventNotifyBlock::CalendarEventNotifyBlock(
    XIMSSAgent* agent, QSharedPointer<CalendarEvent> event, QWidget* parent)
    : BaseEmailNotifyBlock(parent)
    , m_event(std::move(event))
    , m_agent(agent)
{
    setObjectName(QStringLiteral("CalendarEventNotifyBlock"));
    // The block stays while the reader shows the message: its texts follow a change of the
    // language, as the answer menus under its buttons do.
    auto* texts = new LibUi::TranslatedTexts(this, "CalendarEventNotifyBlock");
    const auto answer = [this, texts](auto* button, const char* text, Response response) {
        texts->set(button, "text", text);
        addResponseButton(button, response);
    };
    answer(makeButton<LibUi::ButtonAcceptance>(this, QStringLiteral("buttonAccept"), QString(), 0xF00C),
        QT_TR_NOOP("Accept"), Accept);
    answer(makeButton<LibUi::ButtonTentative>(this, QStringLiteral("buttonTentative"), QString(), 0xF059),
        QT_TR_NOOP("Tentative"), Tentative);
    answer(makeButton<LibUi::ButtonRejection>(this, QStringLiteral("buttonDecline"), QString(), 0xF00D),
        QT_TR_NOOP("Decline"), Decline);
    setIcon(CalendarDay);
    // The line names what the invitation asks for (nothing for a counter-proposal's method).
    const auto methodText = [this] {
        using namespace Kestrune::Calendars;
        static const std::pair<Method, const char*> lines[] = {
            { PUBLISH, QT_TR_NOOP("Event") },
            { REQUEST, QT_TR_NOOP("Scheduling request") },
            { REPLY, QT_TR_NOOP("Reply to your scheduling request") },
            { CANCEL, QT_TR_NOOP("Event Cancelled") },
        };
        const auto line = std::find_if(std::begin(lines), std::end(lines),
            [this](const std::pair<Method, const char*>& entry) { return entry.first == m_event->method(); });
        setText(QString(), line == std::end(lines) ? QString() : tr(line->second));
    };
    methodText();
    texts->follow(methodText);
}

void CalendarEventNotifyBlock::addResponseButton(LibUi::AbstractButton* button, Response response)
{
    auto* menu = new EventReplyWidget(m_event->dateStart(), button);
    menu->setObjectName(button->objectName() + QStringLiteral("Menu"));
    button->setMenu(menu);
    connect(menu, &EventReplyWidget::sendClicked, this,
        [this, response](EventReplyWidget::Option option) { sendResponse(response, option); });
    connect(button, &LibUi::AbstractButton::clicked, this,
        [this, response]() { sendResponse(response, EventReplyWidget::SendNow); });
    addButton(button);
}

void CalendarEventNotifyBlock::sendResponse(Response response, EventReplyWidget::Option option)
{
    QString comment;
    QDateTime proposed;
    if (auto* menu = qobject_cast<EventReplyWidget*>(sender())) {
        option = menu->option();
        comment = menu->comment();
        proposed = menu->dateTime();
        menu->close();
    }
    CalendarsManager* manager = managerOf(m_agent);
    if (!manager) {
        return;
    }
    const QString mainCalendar = manager->mainCalendarName();
    if (!manager->hasMailbox(mainCalendar)) {
        Q_EMIT genericError(
            GenericErrorInfo(tr("Main calendar '%1' doesn't exist. Set it in the settings.").arg(mainCalendar)));
        return;
    }
    // An answered invitation is filed in the main calendar.
    m_event->setCalendarName(mainCalendar);
    const bool send = option != EventReplyWidget::DoNotSend;
    Kestrune::Calendars::BaseCalendarEventAcceptCommand* command = nullptr;
    QString confirmation;
    switch (response) {
    case Accept:
        command = manager->createEventCommand<Kestrune::Calendars::CalendarEventAcceptCommand>(m_event, send, comment);
        confirmation = tr("Participation in Event <i>%1</i> has been confirmed.");
        break;
    case Tentative:
        command
            = manager->createEventCommand<Kestrune::Calendars::CalendarEventTentativeCommand>(m_event, send, comment);
        confirmation = tr("Calendar event <i>%1</i> added as tentative.");
        break;
    case Decline:
        command = manager->createEventCommand<Kestrune::Calendars::CalendarEventDeclineCommand>(m_event, send, comment);
        confirmation = tr("Participation in event <i>%1</i> has been declined.");
        break;
    }
    if (!command) {
        qCritical() << "Invalid command instance!";
        return;
    }
    // The message box shows plain text: the confirmation's own markup is turned into text, and the
    // summary (the sender's text) is escaped first so that it comes out exactly as written.
    const QString text
        = QTextDocumentFragment::fromHtml(confirmation.arg(m_event->summary().toHtmlEscaped())).toPlainText();
    // The reader keeps the block while the answer is on its way, also when it shows another
    // message meanwhile: the confirmation and the invitation's removal follow the answer.
    waitFor(command);
    connect(command, &AbstractCommand::failed, this, [this, command]() { stopWaiting(command); });
    connect(command, &AbstractCommand::succeeded, this, [this, text]() {
        // A block the reader has put aside is hidden: the box shows over the window. The box
        // runs its own event loop, in which the reader may go and the block with it.
        const QPointer<CalendarEventNotifyBlock> self(this);
        StyledMessageBox::information(
            isVisible() ? static_cast<QWidget*>(this) : window(), tr("Confirmation"), text, QMessageBox::Ok);
        if (self) {
            Q_EMIT notifyFinished();
        }
    });
    if (option == EventReplyWidget::ProposeNewTime) {
        command->setProposedTimeStart(proposed);
    }
    // The mail's event is kept in the calendar with the answer's journal row, so that an answer
    // given offline is sent once the calendar is read again.
    manager->answerInvitation(command);
}

CanceledEventNotifyBlock::CanceledEventNotifyBlock(XIMSSAgent* agent, QSharedPointer<CalendarEvent> event,
    bool mayRemove, const QDateTime& occurrence, QWidget* parent)
    : BaseEmailNotifyBlock(parent)
    , m_agent(agent)
    , m_event(std::move(event))
    , m_occurrence(occurrence)
{
    setObjectName(QStringLiteral("CanceledEventNotifyBlock"));
    setIcon(CalendarTimes, ThemeManager::instance()->color(ColorName::Error));
    // The texts follow a change of the language while the reader shows the message.
    auto* texts = new LibUi::TranslatedTexts(this, "CanceledEventNotifyBlock");
    const auto line = [this] { setText(QString(), tr("Cancellation of meeting")); };
    line();
    texts->follow(line);
    if (mayRemove) {
        auto* remove = makeButton<LibUi::ButtonRejection>(this, QStringLiteral("buttonRemove"), QString(), 0xF2ED);
        texts->set(remove, "text", QT_TR_NOOP("Remove event from calendar"));
        connect(remove, &LibUi::AbstractButton::clicked, this, &CanceledEventNotifyBlock::onCancelButtonClicked);
        addButton(remove);
    }
}

void CanceledEventNotifyBlock::onCancelButtonClicked()
{
    LibAssertion::Assert(!m_agent.isNull(), "_agent", LIBASSERTION_LOCATION);
    // The block goes whatever follows.
    Q_EMIT notifyFinished();
    CalendarsManager* manager = managerOf(m_agent);
    if (!manager) {
        qCritical() << "Get '"
                    << "CalendarsManager"
                    << "' failed!";
        return;
    }
    const auto stored = CalendarEventDbProvider(manager->getDbEngine()).eventBy(m_event->eventUid());
    if (!stored) {
        qCritical() << "Get event '" << m_event->eventUid() << "' failed!";
        return;
    }
    auto target = stored;
    if (m_occurrence.isValid() && stored->isRecurrent()) {
        // One occurrence of a series was cancelled: it goes alone, the others stay.
        target = occurrenceOf(stored, m_occurrence);
        if (!target) {
            qWarning() << "The cancelled occurrence" << m_occurrence << "of event '" << stored->eventUid()
                       << "' is not in the calendar.";
            return;
        }
    }
    auto* command = manager->createEventCommand<Kestrune::Calendars::CalendarEventCancelCommand>(
        target, false, QString(), target->dateStart(), target->dateEnd());
    if (!command) {
        qCritical() << "Create event command '"
                    << "CalendarEventCancelCommand"
                    << "' failed!";
        return;
    }
    command->exec();
}

UpdateAttendeePartstatNotifyBlock::UpdateAttendeePartstatNotifyBlock(XIMSSAgent* agent,
    QSharedPointer<CalendarEvent> event, QSharedPointer<CalendarEvent> replyEvent,
    const Kestrune::Mail::Address& sender, QWidget* parent)
    : BaseEmailNotifyBlock(parent)
    , m_agent(agent)
    , m_event(std::move(event))
    , m_replyEvent(std::move(replyEvent))
{
    setObjectName(QStringLiteral("UpdateAttendeePartstatNotifyBlock"));
    setIcon(CalendarDay);
    m_sender = sender.getPeer();
    m_update = makeButton<LibUi::ButtonMain>(this, QStringLiteral("buttonUpdate"), QString(), 0xF021);
    // The texts follow a change of the language while the reader shows the message.
    auto* texts = new LibUi::TranslatedTexts(this, "UpdateAttendeePartstatNotifyBlock");
    texts->set(m_update, "text", QT_TR_NOOP("Update attendee status"));
    const auto line = [this] {
        setText(QString(),
            m_refused ? tr("A newer answer of this participant has been applied already")
                      : tr("Updating the status of invitees"));
    };
    line();
    texts->follow(line);
    connect(m_update, &LibUi::AbstractButton::clicked, this, &UpdateAttendeePartstatNotifyBlock::onUpdateButtonClicked);
    addButton(m_update);
    updatePartstat(sender);
    refuseIfOlder();
}

QString UpdateAttendeePartstatNotifyBlock::objectKey() const
{
    return Kestrune::Calendars::AppliedReplies::EventKey(m_replyEvent->eventUid(), m_replyEvent->recurrenceId());
}

quint32 UpdateAttendeePartstatNotifyBlock::replySequence() const
{
    return quint32(qMax(0, m_replyEvent->sequence()));
}

QDateTime UpdateAttendeePartstatNotifyBlock::replyStamp() const
{
    return AppUtils::Date::ConvertFromXIMSSDate(m_replyEvent->dateStamp().trimmed());
}

bool UpdateAttendeePartstatNotifyBlock::refuseIfOlder()
{
    CalendarsManager* manager = managerOf(m_agent);
    if (!manager || !manager->getDbEngine().isOpen()
        || !Kestrune::Calendars::AppliedReplies(manager->getDbEngine())
                .isOlder(objectKey(), m_sender, replySequence(), replyStamp())) {
        return false;
    }
    // Applied, this answer would take the event back behind a newer one of the same person.
    if (m_update) {
        m_update->setEnabled(false);
    }
    m_refused = true;
    setText(QString(), tr("A newer answer of this participant has been applied already"));
    return true;
}

void UpdateAttendeePartstatNotifyBlock::updatePartstat(const Kestrune::Mail::Address& address)
{
    const auto answer = attendeeOf(*m_replyEvent, address);
    const Kestrune::Calendars::Partstat status = answer ? answer->getPartstat() : Kestrune::Calendars::NeedsAction;
    if (!answer) {
        qCritical() << "Get partstat '" << Kestrune::Calendars::PartstatToString(status) << "' by address '"
                    << address.toString() << "' failed!";
        return;
    }
    const auto stored = attendeeOf(*m_event, address);
    if (!stored) {
        m_event->addAttendee(address, status);
    } else if (!m_event->setPartstat(stored->getAddress(), status)) {
        qCritical() << "Set partstat '" << Kestrune::Calendars::PartstatToString(status) << "' by address '"
                    << address.toString() << "' failed!";
    }
}

void UpdateAttendeePartstatNotifyBlock::onUpdateButtonClicked()
{
    if (refuseIfOlder()) {
        return;
    }
    LibAssertion::Assert(!m_agent.isNull(), "_agent", LIBASSERTION_LOCATION);
    CalendarsManager* manager = managerOf(m_agent);
    if (!manager) {
        qCritical() << "Get '"
                    << "CalendarsManager"
                    << "' failed!";
        return;
    }
    m_replyEvent->setMethod(Kestrune::Calendars::REPLY);
    m_replyEvent->setCalendarName(m_event->calendarName());
    auto* command = manager->createEventCommand<Kestrune::Calendars::CalendarEventUpdateCommand>(
        m_replyEvent, false, QString(), m_replyEvent->dateStart(), m_replyEvent->dateEnd());
    if (!command) {
        return;
    }
    command->setSendReply(true);
    // Recorded with the success, also when the block has gone by then.
    command->setAppliedReply(objectKey(), m_sender, replySequence(), replyStamp());
    waitFor(command);
    connect(command, &AbstractCommand::failed, this, [this, command]() { stopWaiting(command); });
    connect(command, &AbstractCommand::succeeded, this, &BaseEmailNotifyBlock::notifyFinished);
    command->exec();
}

namespace {

EventNotifyBlockFactory::CounterHandler& counterHandlerSlot()
{
    static EventNotifyBlockFactory::CounterHandler handler;
    return handler;
}

EventNotifyBlockFactory::NoticeHandler& noticeHandlerSlot()
{
    static EventNotifyBlockFactory::NoticeHandler handler;
    return handler;
}

} // namespace

void EventNotifyBlockFactory::setNoticeHandler(NoticeHandler handler)
{
    noticeHandlerSlot() = std::move(handler);
}

const EventNotifyBlockFactory::NoticeHandler& EventNotifyBlockFactory::noticeHandler()
{
    return noticeHandlerSlot();
}

void EventNotifyBlockFactory::setCounterHandler(CounterHandler handler)
{
    counterHandlerSlot() = std::move(handler);
}

const EventNotifyBlockFactory::CounterHandler& EventNotifyBlockFactory::counterHandler()
{
    return counterHandlerSlot();
}

CalendarCounterNotifyBlock::CalendarCounterNotifyBlock(XIMSSAgent* agent, QSharedPointer<CalendarEvent> event,
    const QDateTime& proposedStart, const QDateTime& proposedEnd, const QString& senderName, QWidget* parent)
    : BaseEmailNotifyBlock(parent)
    , m_agent(agent)
    , m_event(std::move(event))
    , m_proposedStart(proposedStart)
    , m_proposedEnd(proposedEnd)
{
    setObjectName(QStringLiteral("CalendarCounterNotifyBlock"));
    auto* accept = new LibUi::ButtonAcceptance(this);
    accept->setObjectName(QStringLiteral("buttonAccept"));
    // The texts follow a change of the language while the reader shows the message.
    auto* texts = new LibUi::TranslatedTexts(this, "CalendarCounterNotifyBlock");
    texts->set(accept, "text", QT_TR_NOOP("Accept"));
    connect(accept, &LibUi::AbstractButton::clicked, this, &CalendarCounterNotifyBlock::onAcceptClicked);
    addButton(accept);
    auto* decline = new LibUi::ButtonRejection(this);
    decline->setObjectName(QStringLiteral("buttonDecline"));
    texts->set(decline, "text", QT_TR_NOOP("Decline"));
    connect(decline, &LibUi::AbstractButton::clicked, this, &CalendarCounterNotifyBlock::onDeclineClicked);
    addButton(decline);
    setIcon(CalendarDay);
    // The block's text is plain text: the sender's name needs no escaping here. The time as the
    // program writes dates everywhere (the event view's), not the mail header form, which is
    // English in every language.
    const auto line = [this, senderName] {
        setText(QString(),
            tr("%1 has proposed a new time %2").arg(senderName, AppUtils::Date::dateTimeText(m_proposedStart)));
    };
    line();
    texts->follow(line);
}

void CalendarCounterNotifyBlock::onAcceptClicked()
{
    if (!managerOf(m_agent)) {
        qWarning() << "CalendarsManager"
                   << " is null!";
        return;
    }
    // A copy: the handler may make the calendar page, which sets a handler of its own while
    // this one runs.
    if (const EventNotifyBlockFactory::CounterHandler handler = EventNotifyBlockFactory::counterHandler()) {
        handler(m_event, m_proposedStart, m_proposedEnd);
    }
    Q_EMIT notifyFinished();
}

void CalendarCounterNotifyBlock::onDeclineClicked()
{
    CalendarsManager* manager = managerOf(m_agent);
    if (!manager || !m_event) {
        qWarning() << "CalendarsManager"
                   << " is null or empty!";
        return;
    }
    if (auto* command = manager->createEventCommand<Kestrune::Calendars::CalendarEventCounterDeclineCommand>(
            m_event, false, QString())) {
        if (const auto& notice = EventNotifyBlockFactory::noticeHandler()) {
            notice(m_agent, m_event->summary(), tr("You declined a new time proposal"));
        }
        command->exec();
    }
    Q_EMIT notifyFinished();
}
