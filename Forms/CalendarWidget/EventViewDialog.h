#pragma once

// One calendar event shown read-only, with the answers to an invitation and its alarm.

#include <QDialog>

#include <memory>

class AttachmentsContainerWidget;
class CalendarEventItem;
class CalendarItem;
class ErrorMessageWidget;
class ParticipantButtonDefault;
class QFontIconButton;
class QUrl;
class WarningOutsideAddressDomainWidget;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace LibUi {
class Checkbox;
class ToolbarButton;
} // namespace LibUi
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Shows the event of @p eventItem: summary, calendar, times, location, organiser,
/// attendees, description, busy status, alarm and attached files. A click on the organiser
/// or an attendee opens that person's card. An invitation (an event the user does not
/// organise, in one of the user's own calendars) can be accepted, accepted tentatively or
/// declined, and its alarm changed; both act on the whole series of an occurrence.
///
/// Texts of the event come from other people: they are escaped before any markup is added,
/// and only http, https, mailto and xmpp texts become links. The dialog is filled once; the caller
/// shows it and owns it; the dialog keeps copies of
/// the items, so they may go while it is open.
class EventViewDialog : public QDialog
{
    Q_OBJECT

public:
    enum ReplyType { Accept = 0, Tentative = 1, Decline = 2 };

    EventViewDialog(CalendarItem* calendarItem, CalendarEventItem* eventItem, Kestrune::Environment::XIMSSAgent* agent,
        QWidget* parent = nullptr);
    ~EventViewDialog() override;

    /// @p text escaped for a rich-text label, its http, https, mailto and xmpp texts made links
    /// and its line breaks kept.
    static QString displayableText(const QString& text);
    /// Whether a link of an event's text is opened: http, https, mailto and xmpp only.
    static bool isOpenableLink(const QUrl& url);
    /// Hands an openable @p link to the application's link handlers (GlobalUrlHandler), which
    /// let the desktop open what none of them takes; true when it was opened.
    bool openLink(const QString& link);

Q_SIGNALS:
    /// "Forward" was clicked; the item as for editEvent().
    void forwardEvent(CalendarEventItem* eventItem);
    /// "Edit" was clicked (shown only to whoever may edit the event); the item is the
    /// dialog's own copy, valid while the dialog lives.
    void editEvent(CalendarEventItem* eventItem);
    /// "Convert to E-mail" was clicked; the item as for editEvent().
    void convertToEmail(CalendarEventItem* eventItem);

private:
    void fillHeader();
    void fillContents();
    /// The stored server errors of the event's failed queued changes, in the error strip.
    void showQueuedErrors();
    /// The banner when an attendee's address is not among the account's trusted addresses.
    void showForeignDomainBannerIfNeeded();
    void reply(ReplyType type, LibUi::ToolbarButton* button);
    void sendReply(ReplyType type, int option, const QString& comment, const QDateTime& proposedStart);
    void saveAlarm();
    void updateAlarmButton();
    /// The card of the person whose button @p source is, below the pointer.
    void showContactPreview(QWidget* source);

    // Copies: the views' items may go while the dialog is open.
    QString m_calendarDisplayName;
    std::unique_ptr<CalendarEventItem> m_eventItem;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    LibUi::ToolbarButton* m_accept = nullptr;
    LibUi::ToolbarButton* m_tentative = nullptr;
    LibUi::ToolbarButton* m_decline = nullptr;
    QLabel* m_subject = nullptr;
    QLabel* m_calendarName = nullptr;
    QLabel* m_start = nullptr;
    QLabel* m_end = nullptr;
    QLabel* m_locationCaption = nullptr;
    QLabel* m_location = nullptr;
    ParticipantButtonDefault* m_organizer = nullptr;
    QLabel* m_attendeesCaption = nullptr;
    QVBoxLayout* m_attendees = nullptr;
    QLabel* m_descriptionCaption = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_status = nullptr;
    LibUi::Checkbox* m_private = nullptr;
    QFontIconButton* m_priority = nullptr;
    QComboBox* m_alarm = nullptr;
    QWidget* m_saveAlarm = nullptr;
    ErrorMessageWidget* m_errors = nullptr;
    WarningOutsideAddressDomainWidget* m_foreignDomain = nullptr;
    AttachmentsContainerWidget* m_attachments = nullptr;
};
