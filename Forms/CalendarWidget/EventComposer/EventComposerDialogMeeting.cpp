// The meeting tools of the event composer: the attendees' schedule page, the closest free
// slot, the banner about attendees outside the trusted domains and the conference link.

#include "Forms/CalendarWidget/EventComposer/EventComposerDialog.h"

#include "Forms/CalendarWidget/EventComposer/AttendesScheduleWidget.h"
#include "Forms/CalendarWidget/EventComposer/AvailableTimeSlotMenu.h"
#include "Forms/CalendarWidget/EventComposer/ConferencePickerWidget.h"
#include "Forms/CalendarWidget/EventComposer/RecurrencyWidget.h"
#include "Forms/CalendarWidget/EventComposer/Ui_EventComposerDialog.h"

#include "Agent/AgentSettings.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Forms/UtilityClasses/WarningMessageWidget.h"
#include "Forms/UtilityClasses/WarningOutsideAddressDomainWidget.h"
#include "Forms/UtilityClasses/WidgetAnimations.h"
#include "Utils/DateUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/Glyph.h>
#include <LibUi/BoxShadowForT.h>
#include <LibUi/Checkbox.h>
#include <LibUi/PopupWidget.h>
#include <LibUi/ScreenPlacement.h>
#include <LibUi/ToolbarButton.h>

#include <QDateEdit>
#include <QFutureWatcher>
#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QTimer>

using Kestrune::Calendars::AttendeeCollection;
using Kestrune::Mail::Address;

namespace {

LibFontAwesome::Glyph glyph(int codePoint)
{
    return static_cast<LibFontAwesome::Glyph>(codePoint);
}

// Seconds are dropped, so 10:15:42 is entered as 10:15:00. The digits are taken as they stand,
// with no zone conversion, so a caller brings the value to the fields' zone first.
void setFieldTimes(QDateEdit* date, QTimeEdit* time, const QDateTime& value)
{
    date->setDate(value.date());
    time->setTime(QTime(value.time().hour(), value.time().minute()));
}

/// @p dt as the wall clock of the fields' zone (the application's).
QDateTime inFieldZone(const QDateTime& dt, const QTimeZone& zone)
{
    // A system-local value passes with its digits unchanged: 14:30 is entered as 14:30 whatever
    // the fields' zone is. Other values are converted, so 12:00 UTC becomes 15:00 for fields at
    // UTC+3.
    return dt.timeSpec() == Qt::LocalTime ? dt : dt.toTimeZone(zone);
}

} // namespace

// Expects the widgets of ui to exist and is meant to run once, since a second run would double the
// connections. A conference and a recurrence exclude each other: a chosen frequency disables the
// add button here, and a set conference disables the recurrence editor in setConferenceUrl().
void EventComposerDialog::setupMeetingTools()
{
    connect(ui->toolButtonSchedule, &LibUi::AbstractButton::toggled, this, &EventComposerDialog::onScheduleToggled);
    // The fields keep the wall clock of the application's zone, in which the event is written
    // (as the calendar views do). The chart's times are instants (the chart takes its shift to the application's zone
    // off again; a time from QML comes as a system-local one), shown in the fields' zone.
    connect(ui->pageGantt, &AttendesScheduleWidget::eventStartChanged, this, [this](const QDateTime& start) {
        setFieldTimes(ui->dateEditStart, ui->timeEditStart, start.toTimeZone(fieldsStart().timeZone()));
    });
    connect(ui->pageGantt, &AttendesScheduleWidget::eventEndChanged, this, [this](const QDateTime& end) {
        setFieldTimes(ui->dateEditEnd, ui->timeEditEnd, end.toTimeZone(fieldsEnd().timeZone()));
    });

    // A field with addresses may take spare height for them; when the last address goes, it gives
    // that height back.
    for (PeerListSelectorWidget* field : { ui->attendees, ui->optionalAttendees }) {
        connect(field, &PeerListSelectorWidget::addressAdded, this,
            [field] { field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding); });
        connect(field, &PeerListSelectorWidget::addressRemoved, this, [field] {
            if (!field->hasAddresses()) {
                field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            }
        });
    }
    // Closing the banner only hides it. The next address added to the required attendees evaluates
    // both fields again and can bring it back.
    connect(ui->attendees, &PeerListSelectorWidget::addressAdded, this,
        &EventComposerDialog::showForeignDomainBannerIfNeeded);
    connect(ui->attendees, &PeerListSelectorWidget::outsideDomainAddressAdded, ui->warningWidget, &QWidget::show);
    connect(ui->warningWidget, &WarningOutsideAddressDomainWidget::closed, ui->warningWidget, &QWidget::hide);

    ui->btnAddConference->setIcon(glyph(0xF4E1));
    ui->btnCancelConference->setIcon(glyph(0xF00D));
    ui->btnCancelConference->setPressedIconFont(LibFontAwesome::Style::Light);
    ui->btnAddConference->setEnabled(!m_occurrence);
    connect(ui->recurrencyWidget, &RecurrencyWidget::recurrencyChanged, this,
        [this](RecurrencyWidget::RepeatFrequency frequency) {
            ui->btnAddConference->setEnabled(frequency == RecurrencyWidget::None);
        });
    connect(ui->btnAddConference, &QAbstractButton::clicked, this, &EventComposerDialog::onAddConferenceClicked);
    connect(ui->btnCancelConference, &QAbstractButton::clicked, this, [this] { setConferenceUrl(std::nullopt); });
    // The starting state goes through the same method as a cancelled conference, so the button's
    // text, the enabled fields and the hidden cancel button agree from the start.
    setConferenceUrl(std::nullopt);

    ui->btnFindTime->setIcon(glyph(0xF274));
    ui->btnFindTime->setText(tr("Pick Time"));
    connect(ui->btnFindTime, &QAbstractButton::clicked, this, &EventComposerDialog::onFindClosestAvailableSlot);
}

// The page gets the times and the attendees before readSchedule(), and becomes the current one
// last. Nothing is copied back on the way out, because the chart's changes have already reached
// the date and time fields through eventStartChanged and eventEndChanged. The tab order is rebuilt
// in both directions, as the visible page differs.
void EventComposerDialog::onScheduleToggled(bool checked)
{
    if (checked) {
        ui->pageGantt->setDateTime(fieldsStart(), fieldsEnd());
        AttendeeCollection attendees(ui->attendees->getAddresses(), Kestrune::Calendars::ReqParticipant);
        attendees += AttendeeCollection(ui->optionalAttendees->getAddresses(), Kestrune::Calendars::OptParticipant);
        ui->pageGantt->setAttendees(attendees);
        ui->pageGantt->readSchedule();
        ui->stackedWidget->setCurrentWidget(ui->pageGantt);
    } else {
        ui->stackedWidget->setCurrentWidget(ui->frameEventContent);
    }
    updateTabOrder();
}

// Looks for a time that suits the required attendees and the account's own user; the optional
// attendees are not passed on. The search starts from the times now in the fields, without their
// seconds.
void EventComposerDialog::onFindClosestAvailableSlot()
{
    QList<QString> participants;
    for (const Address& address : ui->attendees->getAddresses()) {
        participants.append(address.getPeer());
    }
    const QString own = m_agent ? m_agent->peer() : QString();
    // The user may already be listed as an attendee, so the own address is added only when it is
    // absent. Without an agent it is empty and is left out.
    if (!own.isEmpty() && !participants.contains(own)) {
        participants.append(own);
    }
    auto* menu = new AvailableTimeSlotMenu(m_agent, participants, AppUtils::Date::withoutSeconds(fieldsStart()),
        AppUtils::Date::withoutSeconds(fieldsEnd()), nullptr);
    auto* popup = new LibUi::PopupWidget(menu, this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &AvailableTimeSlotMenu::timeSelected, this, [this, popup](const QDateTime& picked) {
        popup->close();
        // The length is read before either field is overwritten, since afterwards the old start is
        // gone. An event from 10:00 to 11:30 lasts 5400 seconds, so picking 14:00 gives 14:00 to
        // 15:30.
        const qint64 duration = fieldsStart().secsTo(fieldsEnd());
        const QDateTime start = inFieldZone(picked, fieldsStart().timeZone());
        setFieldTimes(ui->dateEditStart, ui->timeEditStart, start);
        setFieldTimes(ui->dateEditEnd, ui->timeEditEnd, start.addSecs(duration));
    });
    popup->adjustSize();
    popup->popupIgnoringHorizontalOffset(LibUi::CenterUnderWidget(*popup, *ui->btnFindTime));
}

// One address without a match among the trusted ones is enough to show the banner, and none hides
// it. Without an agent or settings the method returns early and the banner stays as it was.
void EventComposerDialog::showForeignDomainBannerIfNeeded()
{
    LIB_ASSERT(m_agent, "_agent");
    const auto settings = m_agent ? m_agent->settings() : nullptr;
    LIB_ASSERT(settings, "settings");
    if (!settings) {
        return;
    }
    bool foreign = false;
    for (PeerListSelectorWidget* field : { ui->attendees, ui->optionalAttendees }) {
        for (const Address& address : field->getAddresses()) {
            foreign = foreign || !settings->trustedAddresses().hasMatch(address.getPeer());
        }
    }
    ui->warningWidget->setVisible(foreign);
}

// The picker hands over a future, and the result arrives later through a watcher. Until then
// startConferenceAnimationPlayback() keeps the form locked; both outcomes end in
// setConferenceUrl(), which unlocks it.
void EventComposerDialog::onAddConferenceClicked()
{
    ConferencePickerWidget::Options options;
    options.connected = m_agent && m_agent->state() == Kestrune::Environment::XIMSSAgent::Authorized;
    options.recurrent = ui->recurrencyWidget->hasRecurrence();
    auto* picker = new ConferencePickerWidget(options, this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &ConferencePickerWidget::selected, this, [this](QFuture<ConferencePickerWidget::Room> future) {
        startConferenceAnimationPlayback();
        auto* watcher = new QFutureWatcher<ConferencePickerWidget::Room>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            // Deletion is deferred because this code runs inside the watcher's own signal.
            watcher->deleteLater();
            const QFuture<ConferencePickerWidget::Room> result = watcher->future();
            // A future can finish without a result, and result() must not be called on such a one,
            // so the failure path leaves first.
            if (result.resultCount() == 0) {
                setConferenceFailedResult(ConferencePickerWidget::failureText(result));
                return;
            }
            const ConferencePickerWidget::Room room = result.result();
            // The guarded dialog: it may be closed during the pause.
            QTimer::singleShot(500, this, [this, room] { setConferenceUrl(ConferenceData { room.url, room.title }); });
        });
        // Set after the connection, so that a future that has already finished is still reported.
        watcher->setFuture(future);
    });
    if (picker->actions().isEmpty()) {
        // No provider offers rooms: the menu has no entries to show.
        picker->deleteLater();
        return;
    }
    picker->execIgnoringHorizontalOffset(LibUi::CenterUnderWidget(*picker, *ui->btnAddConference));
}

// Blocking the button's signals keeps a second click from opening another picker while a room is
// awaited. Each call needs a later setConferenceUrl() to undo it.
void EventComposerDialog::startConferenceAnimationPlayback()
{
    ui->btnAddConference->setPending(true);
    ui->btnAddConference->blockSignals(true);
    ui->cbWhere->setEnabled(false);
    ui->recurrencyWidget->setEnabled(false);
}

// The single place where m_conference and the widgets that depend on it change together. An empty
// value means no conference. It also ends the pending state, so it serves success, failure and
// cancelling alike.
void EventComposerDialog::setConferenceUrl(std::optional<ConferenceData> conference)
{
    ui->btnAddConference->setPending(false);
    ui->btnAddConference->blockSignals(false);
    m_conference = std::move(conference);
    const bool none = !m_conference.has_value();
    ui->cbWhere->setEnabled(none);
    // The place is emptied and the recurrence returns to "Do not repeat" in both cases, so neither
    // keeps an earlier entry beside a new conference or after a removed one.
    ui->cbWhere->setEditText(QString());
    ui->recurrencyWidget->setEnabled(none);
    ui->recurrencyWidget->reset();
    ui->btnCancelConference->setVisible(!none);
    ui->btnAddConference->setText(none ? tr("Add Conference") : m_conference->title);
}

// Shows the text in a note that fades in and out over the dialog, then returns the form to the
// state without a conference.
void EventComposerDialog::setConferenceFailedResult(const QString& text)
{
    auto* note = new LibUi::BoxShadowForT<WarningMessageWidget>(this);
    WarningMessageWidget* warning = note->getWidget();
    WarningMessageWidget::Style style = warning->style();
    style.iconColor = ThemeManager::instance()->color(ColorName::Error);
    style.backgroundColor = ThemeManager::instance()->color(ColorName::ErrorL2);
    warning->setStyle(style);
    warning->setErrorText(text);
    note->adjustSize();
    // The button's bottom left pixel in dialog coordinates. For a button at (20, 100) that is 32
    // high this is (20, 131), and the note goes to (20, 139).
    const QPoint corner = ui->btnAddConference->mapTo(this, QPoint(0, ui->btnAddConference->height() - 1));
    note->move(corner + QPoint(0, 8));
    note->show();
    QSequentialAnimationGroup* animation = WidgetAnimations::CreateFadeInOutAnimation(*note);
    // The note lives until the fade has ended; the animation deletes itself when it stops.
    connect(animation, &QAbstractAnimation::finished, note, &QObject::deleteLater);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    setConferenceUrl(std::nullopt);
}
