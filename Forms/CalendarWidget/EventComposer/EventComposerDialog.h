#pragma once

// The window in which a person creates or edits a calendar event.

#include "Calendar/Alarm.h"
#include "Forms/CalendarWidget/EventComposer/EventChanges.h"
#include "Mail/EMail.h"
#include "Mail/MIME.h"
#include "Types/Mail/Address.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSharedPointer>

#include <memory>
#include <optional>

class CalendarEventItem;
class CalendarItem;
class CalendarItemModel;
class CalendarItemProxyModel;
class CalendarsManager;
class QShortcut;
class Ui_EventComposerDialog;

namespace Kestrune::Calendars {
class CalendarEvent;
}
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// One event as a form: subject, attendees, calendar, times, recurrence, location,
/// description, busy status, privacy, alarm and attachments, with the meeting tools (the
/// attendees' schedule, the closest free slot, the foreign-domain banner and the conference
/// link). Save checks the form, stores a new event locally and hands it to the calendar's
/// offline-capable publish command; Remove cancels an edited event.
///
/// The form is written into a copy of the edited event; the shared event takes the copy's
/// fields only once the save has passed every check, so a save that stops (attachments that
/// cannot be made, no calendar, a refused local store) leaves it as it was.
///
/// Made by the static factories, shown by the caller without a modal loop; the dialog
/// deletes itself when closed. GUI thread only.
class EventComposerDialog : public QDialog
{
    Q_OBJECT

public:
    /// The conference that replaces the location on save: its link and its title.
    struct ConferenceData
    {
        QString url;
        QString title;
    };

    static EventComposerDialog* createEvent(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);
    /// A new event in @p calendar from @p start to @p end (the views' wall-clock times).
    static EventComposerDialog* createEvent(CalendarItem* calendar, const QDateTime& start, const QDateTime& end,
        bool allDay, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);
    /// An event read from a file, to be stored in @p calendar; no invitations are sent.
    static EventComposerDialog* createEvent(
        CalendarItem* calendar, CalendarEventItem* item, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);
    /// A new event copied from the item's event (its occurrence when @p occurrenceOnly, else its series).
    static EventComposerDialog* copyEvent(CalendarItem* calendar, CalendarEventItem* item, bool occurrenceOnly,
        Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);
    /// The item's event (its occurrence when @p occurrenceOnly, else its series) to edit.
    static EventComposerDialog* editEvent(CalendarItem* calendar, CalendarEventItem* item, bool occurrenceOnly,
        Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);

    ~EventComposerDialog() override;

    // Prefill, after a factory and before the dialog is shown.
    void setSubject(const QString& subject);
    void setDescription(const QString& description);
    /// Hides the conference row when @p location is not empty.
    void setLocation(const QString& location);
    /// Wall-clock times for the date and time fields, cut to minutes. Local times are taken
    /// as they are (the views' form); others are shown in the application's time zone.
    void setDateTime(const QDateTime& start, const QDateTime& end);
    /// The attendees, without the account's own address.
    void setAddresses(const Kestrune::Mail::AddressCollection& addresses);
    /// Subject, participants, plain text and files of a message.
    void setEmail(QSharedPointer<Kestrune::Mail::EMail> mail);
    /// Parts of a stored message (its folder and UID) to attach.
    void setFiles(const QString& mailbox, qint64 uid, const Kestrune::Mail::MimeCollection& parts);
    void setConferenceControlsHidden();

    /// The event the dialog edits; null for a new one.
    QSharedPointer<Kestrune::Calendars::CalendarEvent> editedEvent() const { return m_event; }
    /// The form as a change summary.
    EventChangesInfo currentEventChangesInfo() const;
    /// Takes the form's summary as the new side and compares it with the old one.
    bool hasChanged();
    bool isSubjectEmpty() const;
    /// The start and end that the date and time fields hold, in the application's time zone.
    QDateTime fieldsStart() const;
    QDateTime fieldsEnd() const;
    const Ui_EventComposerDialog& form() const { return *ui; }
    /// Keeps the window, with its frame, within @p available (a screen's free area): at most
    /// the form's own size, as high as the area allows; the form scrolls in what is left. The
    /// first show fits it to its screen.
    void fitInto(const QRect& available);

public Q_SLOTS:
    void onAllDayChanged(bool allDay);
    void onSaveClicked();
    void onRemoveClicked();
    void onAttachLocal();
    void onAttachStorage();
    void onDateTimeEditingFinished();
    void onMailboxChanged();
    void onSubjectTextChanged();
    void onAddConferenceClicked();
    void onFindClosestAvailableSlot();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void keepTimes();
    EventComposerDialog(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);
    EventComposerDialog(CalendarItem* calendar, const QDateTime& start, const QDateTime& end, bool allDay,
        Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);
    EventComposerDialog(
        CalendarItem* calendar, CalendarEventItem* item, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);
    EventComposerDialog(CalendarItem* calendar, CalendarEventItem* item, bool occurrenceOnly,
        Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);

    void setup();
    void fillFrom(const Kestrune::Calendars::CalendarEvent& event);
    void applyEditRules(CalendarEventItem* item);
    void showQueuedErrors(const Kestrune::Calendars::CalendarEvent& event);
    void watchCalendarRemoval(const QString& calendarName);
    /// False when a check failed (a warning was shown) or the save stopped after the form was disabled.
    bool save();
    void performEvent(Kestrune::Calendars::CalendarEvent& event) const;
    void disableGui();
    void toCalendar(const QString& fullName);
    void toDefaultCalendar();
    void updateTabOrder();
    void setTabOrder(const QList<QWidget*>& widgets);
    void setDragDropFocus(bool focused);
    CalendarsManager* manager() const;
    int currentBusyStatus() const;
    /// The reminder choice of the alarm list (Disabled when the item carries none).
    Kestrune::Calendars::Alarm::Trigger currentTrigger() const;

    // Meeting tools.
    void setupMeetingTools();
    void onScheduleToggled(bool checked);
    void showForeignDomainBannerIfNeeded();
    void setConferenceUrl(std::optional<ConferenceData> conference);
    void setConferenceFailedResult(const QString& text);
    void startConferenceAnimationPlayback();

    std::unique_ptr<Ui_EventComposerDialog> ui;
    QSharedPointer<Kestrune::Calendars::CalendarEvent> m_event;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    bool m_occurrence = false;
    bool m_import = false;
    CalendarItemModel* m_calendarModel = nullptr;
    CalendarItemProxyModel* m_calendarProxy = nullptr;
    QShortcut* m_closeShortcut = nullptr;
    QList<QWidget*> m_tabList;
    EventChanges m_changes;
    std::optional<ConferenceData> m_conference;
    /// The form's own size and minimum (fitInto() shrinks them to a smaller screen).
    QSize m_formSize;
    QSize m_formMinimum;
    bool m_fitted = false;
    /// The start and the length as the form last held them (wall clock), so that an end the
    /// start has moved past follows it at the same length.
    QDateTime m_keptStart;
    qint64 m_keptLength = -1;
    /// The copy mode's own item, deleted with the dialog.
    std::unique_ptr<CalendarEventItem> m_ownItem;
};
