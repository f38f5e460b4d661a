/*
 * Builds a window for one calendar event and lets the user answer it, change its alarm or pass it
 * on. The constructor lays out empty widgets, connects them and then fills them from its own copy
 * of the event item, so the fill methods can rely on the widgets being there. An answer runs from
 * reply(), which opens a popup, to sendReply(), which turns the choice into a command of
 * CalendarsManager; saveAlarm() goes straight to its command. Both write to the parent event where
 * there is one. Forwarding, editing and conversion leave the dialog as signals carrying the copied
 * item.
 */
#include "Forms/CalendarWidget/EventViewDialog.h"

#include "Agent/AgentSettings.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Calendar/Alarm.h"
#include "Calendar/BusyStatus.h"
#include "Calendar/CalendarEventItem.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/Models/CalendarItemModel.h"
#include "Forms/UtilityClasses/AppContextWidgets/EventReplyWidget.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/ContactPreviewWidget.h"
#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Forms/UtilityClasses/ParticipantButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/WarningOutsideAddressDomainWidget.h"
#include "SDK/GlobalUrlHandler.h"
#include "Utils/DateUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/Glyph.h>
#include <LibUi/ButtonPrimary.h>
#include <LibUi/Checkbox.h>
#include <LibUi/PopupWidgetForT.h>
#include <LibUi/ToolbarButton.h>

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

using Kestrune::Calendars::Alarm;
using Kestrune::Calendars::CalendarEvent;

namespace {

// Lets the icons be given as plain hexadecimal code points. The cast checks nothing, so a wrong
// number compiles just as well.
LibFontAwesome::Glyph glyph(int codePoint)
{
    return static_cast<LibFontAwesome::Glyph>(codePoint);
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

// The format decides how a value must be prepared: a Qt::RichText label reads its text as markup,
// so whatever goes in has to be escaped first, while a Qt::PlainText label takes the text of the
// event as it is.
QLabel* valueLabel(QWidget* parent, Qt::TextFormat format)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(format);
    label->setWordWrap(true);
    // Setting the flags replaces QLabel's default, so link access has to be named again beside
    // text selection; without it the links could not be clicked.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// An all-day event shows its date alone, since its time of day says nothing to the reader.
QString timeText(const QDateTime& dt, bool allDay)
{
    return allDay ? dt.date().toString(AppUtils::Date::dateFormat()) : AppUtils::Date::dateTimeText(dt);
}

} // namespace

// Both items may be null: the calendar name is then empty, or the dialog stays without an event
// and every later step checks for that. The agent is kept as a bare pointer and not owned.
EventViewDialog::EventViewDialog(
    CalendarItem* calendarItem, CalendarEventItem* eventItem, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
    : QDialog(parent)
    , m_calendarDisplayName(calendarItem ? calendarItem->displayName() : QString())
    , m_eventItem(eventItem ? std::make_unique<CalendarEventItem>(*eventItem) : nullptr)
    , m_agent(agent)
{
    setObjectName(QStringLiteral("EventViewDialog"));
    setWindowFlags(windowFlags() | Qt::Window);
    // The size for a first opening; the settings loaded at the end of the constructor come later
    // and so have the last word.
    resize(713, 380);
    setMinimumWidth(500);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QFrame(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setFixedHeight(60);
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(8, 0, 8, 0);
    toolbarLayout->setSpacing(8);
    // Each call appends to the layout, so the order of the calls is the order of the buttons from
    // left to right.
    const auto makeButton = [toolbar, toolbarLayout](const char* name, const QString& text, int codePoint) {
        auto* button = new LibUi::ToolbarButton(toolbar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setFontAwesomeIcon(glyph(codePoint));
        toolbarLayout->addWidget(button);
        return button;
    };
    auto* toEmail = makeButton("btnConvertToEmail", tr("Convert to E-mail"), 0xF0E0);
    // The item is read at the click, not now. The pointer stays the dialog's property and is null
    // when the dialog was made without an item, so a receiver has to allow for both.
    connect(toEmail, &LibUi::AbstractButton::clicked, this, [this] { Q_EMIT convertToEmail(m_eventItem.get()); });
    auto* forward = makeButton("btnForward", tr("Forward"), 0xF061);
    connect(forward, &LibUi::AbstractButton::clicked, this, [this] { Q_EMIT forwardEvent(m_eventItem.get()); });
    // The stretch parts the toolbar: what was added before it stays at the left, Edit and the
    // answers move to the right edge.
    toolbarLayout->addStretch(1);
    auto* edit = makeButton("btnEdit", tr("Edit"), 0xF044);
    // Decided once, here; fillHeader() deals only with the answer buttons and the alarm.
    edit->setVisible(m_eventItem && m_eventItem->accessEdit());
    connect(edit, &LibUi::AbstractButton::clicked, this, [this] { Q_EMIT editEvent(m_eventItem.get()); });
    m_accept = makeButton("btnAccept", tr("Accept"), 0xF00C);
    m_tentative = makeButton("btnTentative", tr("Tentative"), 0xF059);
    m_decline = makeButton("btnDecline", tr("Decline"), 0xF00D);
    layout->addWidget(toolbar);
    // The server's errors of a queued change of the event that failed, and the banner about
    // attendees outside the trusted addresses.
    m_errors = new ErrorMessageWidget(this);
    m_errors->setObjectName(QStringLiteral("errorWidget"));
    m_errors->hide();
    layout->addWidget(m_errors);
    m_foreignDomain = new WarningOutsideAddressDomainWidget(this);
    m_foreignDomain->setObjectName(QStringLiteral("warningWidget"));
    m_foreignDomain->hide();
    connect(m_foreignDomain, &WarningOutsideAddressDomainWidget::closed, m_foreignDomain, &QWidget::hide);
    layout->addWidget(m_foreignDomain);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The contents follow the width of the viewport, which the word wrap of the value labels
    // depends on.
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(300);
    auto* contents = new QWidget(scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* grid = new QGridLayout(contents);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(12);
    grid->setContentsMargins(20, 12, 12, 12);
    // Column 1 holds the values and takes all spare width, so the captions in column 0 stay as
    // narrow as their longest text.
    grid->setColumnStretch(1, 1);

    m_subject = valueLabel(contents, Qt::RichText);
    m_subject->setObjectName(QStringLiteral("lblSubject"));
    QFont subjectFont = m_subject->font();
    subjectFont.setPixelSize(18);
    subjectFont.setWeight(QFont::DemiBold);
    m_subject->setFont(subjectFont);
    // The title spans the caption and value columns and leaves column 2 of row 0 to the priority
    // mark; the captioned rows therefore start at 1.
    grid->addWidget(m_subject, 0, 0, 1, 2);
    // A high priority shows as a red mark beside the title; nothing changes it here.
    m_priority = new QFontIconButton(contents);
    m_priority->setObjectName(QStringLiteral("btnPriority"));
    m_priority->setText(QStringLiteral("..."));
    m_priority->setFixedWidth(20);
    // Needed although the button is disabled for the user: Qt ignores setChecked() on a button
    // that is not checkable, and fillContents() shows the priority through the checked state.
    m_priority->setCheckable(true);
    m_priority->setAutoRaise(true);
    m_priority->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_priority->setIcon(glyph(0xF06A));
    m_priority->setCheckedIcon(glyph(0xF06A), QColor(QStringLiteral("#FF0000")), LibFontAwesome::Style::Solid);
    m_priority->setEnabled(false);
    grid->addWidget(m_priority, 0, 2, Qt::AlignRight | Qt::AlignTop);
    int row = 1;
    // Captures the counter by reference, so each call takes the next free row: Calendar gets row
    // 1, Start row 2, and so on to Alarm in row 9. A new row goes in by placing its call where it
    // should appear.
    const auto addRow = [&](QLabel* captionLabel, QWidget* value) {
        grid->addWidget(captionLabel, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    };
    m_calendarName = valueLabel(contents, Qt::PlainText);
    m_calendarName->setObjectName(QStringLiteral("lblCalendarName"));
    addRow(caption(tr("Calendar"), contents), m_calendarName);
    m_start = valueLabel(contents, Qt::PlainText);
    m_start->setObjectName(QStringLiteral("lblEventStart"));
    addRow(caption(tr("Start"), contents), m_start);
    m_end = valueLabel(contents, Qt::PlainText);
    m_end->setObjectName(QStringLiteral("lblEventEnd"));
    addRow(caption(tr("End"), contents), m_end);
    m_location = valueLabel(contents, Qt::RichText);
    m_location->setObjectName(QStringLiteral("lblLocation"));
    // Kept in a member, unlike the captions of rows that always show, because fillContents() hides
    // it together with an empty value.
    m_locationCaption = caption(tr("Location"), contents);
    addRow(m_locationCaption, m_location);
    // The people open their cards.
    m_organizer = new ParticipantButtonDefault(contents);
    m_organizer->setObjectName(QStringLiteral("organizer"));
    connect(m_organizer, &ParticipantButtonBase::leftClicked, this, [this] { showContactPreview(m_organizer); });
    auto* organizerRow = new QWidget(contents);
    auto* organizerLayout = new QHBoxLayout(organizerRow);
    organizerLayout->setContentsMargins(0, 0, 0, 0);
    organizerLayout->addWidget(m_organizer);
    organizerLayout->addStretch(1);
    addRow(caption(tr("Organizer"), contents), organizerRow);
    auto* attendeesBox = new QWidget(contents);
    attendeesBox->setObjectName(QStringLiteral("attendees"));
    // The layout is kept rather than its box; fillContents() reaches the box through
    // parentWidget(), both as the parent of new buttons and to hide the whole list.
    m_attendees = new QVBoxLayout(attendeesBox);
    m_attendees->setObjectName(QStringLiteral("layoutAttendees"));
    m_attendees->setContentsMargins(0, 0, 0, 0);
    m_attendees->setSpacing(4);
    m_attendees->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_attendeesCaption = caption(tr("Attendees"), contents);
    addRow(m_attendeesCaption, attendeesBox);
    m_description = valueLabel(contents, Qt::RichText);
    m_description->setObjectName(QStringLiteral("lblDescription"));
    m_descriptionCaption = caption(tr("Description"), contents);
    addRow(m_descriptionCaption, m_description);
    m_status = valueLabel(contents, Qt::PlainText);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    auto* statusRow = new QWidget(contents);
    auto* statusLayout = new QHBoxLayout(statusRow);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(20);
    statusLayout->addWidget(m_status);
    m_private = new LibUi::Checkbox(tr("Private"), statusRow);
    m_private->setObjectName(QStringLiteral("cbPrivate"));
    m_private->setEnabled(false);
    statusLayout->addWidget(m_private);
    statusLayout->addStretch(1);
    addRow(caption(tr("Status"), contents), statusRow);
    auto* alarmRow = new QWidget(contents);
    auto* alarmLayout = new QHBoxLayout(alarmRow);
    alarmLayout->setContentsMargins(0, 0, 0, 0);
    alarmLayout->setSpacing(12);
    m_alarm = new QComboBox(alarmRow);
    m_alarm->setObjectName(QStringLiteral("comboBox"));
    auto* save = new LibUi::ButtonPrimary(alarmRow);
    save->setObjectName(QStringLiteral("btnSaveAlarm"));
    save->setText(tr("Save"));
    // Held as a plain QWidget, which is enough for enabling and showing it; the click is connected
    // below through the local pointer with the full type.
    m_saveAlarm = save;
    alarmLayout->addWidget(m_alarm);
    alarmLayout->addWidget(save);
    alarmLayout->addStretch(1);
    addRow(caption(tr("Alarm"), contents), alarmRow);
    // After the last addRow() the counter is 10, an empty row. Giving it all spare height keeps
    // the filled rows together at the top of a tall window.
    grid->setRowStretch(row, 1);
    scroll->setWidget(contents);
    layout->addWidget(scroll, 1);
    m_attachments = new AttachmentsContainerWidget(this);
    m_attachments->setObjectName(QStringLiteral("attachmentsWidget"));
    m_attachments->setBorderPosition(AttachmentsContainerWidget::Top);
    m_attachments->hide();
    layout->addWidget(m_attachments);

    // Links of the event go through the application's link handlers (a chat invitation opens
    // its card, an "xmpp:" address the talk page), the rest to the desktop; only the schemes
    // the texts make links of are opened.
    for (QLabel* label : { m_location, m_description }) {
        // With this property on, QLabel would open links by itself and not emit linkActivated, so
        // the scheme check in openLink() would be passed by.
        label->setOpenExternalLinks(false);
        connect(label, &QLabel::linkActivated, label, [this](const QString& link) { openLink(link); });
    }
    connect(m_alarm, qOverload<int>(&QComboBox::currentIndexChanged), this, &EventViewDialog::updateAlarmButton);
    connect(save, &LibUi::ButtonPrimary::clicked, this, &EventViewDialog::saveAlarm);
    // The button goes along with the answer because reply() places its popup below it.
    connect(m_accept, &LibUi::ToolbarButton::clicked, this, [this] { reply(Accept, m_accept); });
    connect(m_tentative, &LibUi::ToolbarButton::clicked, this, [this] { reply(Tentative, m_tentative); });
    connect(m_decline, &LibUi::ToolbarButton::clicked, this, [this] { reply(Decline, m_decline); });
    auto* close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    connect(close, &QShortcut::activated, this, &QDialog::close);

    // Filling comes after all widgets exist and are connected, since these methods use the member
    // pointers without testing them.
    fillHeader();
    fillContents();
    showQueuedErrors();
    showForeignDomainBannerIfNeeded();
    // The window comes back where and as large as it was left.
    GuiApplicationSettings::instance()->loadSettings(this, QStringLiteral("EventViewDialog"), false);
}

// Defined here and not in the header because the unique_ptr member needs the complete
// CalendarEventItem to delete it, and the header only declares that class.
EventViewDialog::~EventViewDialog()
{
    // In the destructor's body the window still has its children and geometry; the base classes
    // take them down afterwards.
    GuiApplicationSettings::instance()->saveSettings(this, false);
}

// Compares the whole scheme, so a longer one that merely begins with "http" is refused. The list
// has to stay in step with the pattern in displayableText(): a scheme added only there would give
// links that do nothing but log a warning.
bool EventViewDialog::isOpenableLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")
            || scheme == QLatin1String("xmpp"));
}

bool EventViewDialog::openLink(const QString& link)
{
    // Strict parsing makes a malformed address invalid instead of repairing it, and
    // isOpenableLink() then refuses it.
    const QUrl url(link, QUrl::StrictMode);
    if (!isOpenableLink(url)) {
        // Logs the scheme alone, so the rest of a link from someone's event does not end up in the
        // log.
        qWarning().noquote() << "Event view: refused to open a link of the scheme" << url.scheme();
        return false;
    }
    return GlobalUrlHandler::OpenUrl(url, this);
}

void EventViewDialog::showQueuedErrors()
{
    // Hidden first, so every early return below leaves no strip behind; it shows again only when
    // stored errors are found.
    m_errors->hide();
    const auto event = m_eventItem ? m_eventItem->event() : nullptr;
    auto* calendars = m_agent ? m_agent->getPlugin<CalendarsManager>() : nullptr;
    // The database is asked only for an event in the error state; any other event ends here.
    if (!event || !calendars || event->getObjectState() != Kestrune::Environment::osError) {
        return;
    }
    const QVector<TransactionErrorInfo> errors
        = CalendarEventOffilneDbProvider(calendars->getDbEngine()).selectTransactionErrorInfo(event->iid());
    if (!errors.isEmpty()) {
        m_errors->setErrorText(errors);
        m_errors->show();
    }
}

// Computed anew on each call, from all attendees, because the contact card calls it again after a
// domain was trusted. One untrusted attendee is enough for the banner; an event without attendees
// has none.
void EventViewDialog::showForeignDomainBannerIfNeeded()
{
    const auto event = m_eventItem ? m_eventItem->event() : nullptr;
    const auto settings = m_agent ? m_agent->settings() : nullptr;
    if (!event || !settings) {
        return;
    }
    bool foreign = false;
    for (const auto& attendee : event->attendees()) {
        // Once true the value stays true, and the short circuit spares the remaining attendees the
        // match.
        foreign = foreign || !settings->trustedAddresses().hasMatch(attendee.getAddress().getPeer());
    }
    m_foreignDomain->setVisible(foreign);
}

QString EventViewDialog::displayableText(const QString& text)
{
    // The match ends at white space, a quote or an angle bracket. An "&" in an address is already
    // "&amp;" at this point and stays so in the href, where the label decodes it again.
    static const QRegularExpression link(
        QStringLiteral(R"(\b((?:https?://|mailto:|xmpp:)[^\s<>"']+))"), QRegularExpression::CaseInsensitiveOption);
    // Escaped first: the pattern then never meets markup of the sender, only entities.
    const QString escaped = text.trimmed().toHtmlEscaped();
    QString result;
    int last = 0;
    for (auto it = link.globalMatch(escaped); it.hasNext();) {
        const auto match = it.next();
        result += escaped.mid(last, match.capturedStart() - last);
        // One arg() call fills both places, and text it has inserted is not searched for further
        // markers, so an address containing "%1" is left intact.
        result += QStringLiteral("<a href=\"%1\">%1</a>").arg(match.captured(1));
        last = match.capturedEnd();
    }
    result += escaped.mid(last);
    // Done last: a line break counts as white space and has ended any link before it, so a <br/>
    // cannot land inside an href.
    return result.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
}

void EventViewDialog::fillHeader()
{
    const auto event = m_eventItem ? m_eventItem->event() : nullptr;
    // False without an event as well, which hides the answers and Save and locks the alarm list.
    // The organizer has no invitation to answer, and a shared event is not the user's to answer.
    const bool answerable = event && !event->isOrganizer() && !event->isShared();
    for (auto* button : { m_accept, m_tentative, m_decline }) {
        button->setVisible(answerable);
    }
    m_alarm->setEnabled(answerable);
    m_saveAlarm->setVisible(answerable);
}

// Meant to run once per dialog: attendee buttons are appended without removing earlier ones, so a
// second call would list everybody twice.
void EventViewDialog::fillContents()
{
    const auto event = m_eventItem ? m_eventItem->event() : nullptr;
    if (!event) {
        return;
    }
    const QString summary = event->summary();
    setWindowTitle(summary.isEmpty() ? tr("(No Title)") : summary);
    // This label reads markup, so both branches escape. The italics mark the placeholder, which an
    // event really titled "(No Title)" would not get.
    m_subject->setText(summary.isEmpty() ? QStringLiteral("<i>%1</i>").arg(tr("(No Title)").toHtmlEscaped())
                                         : summary.toHtmlEscaped());
    // The name copied from the calendar item wins; the event's own calendar name stands in when
    // there was no item or its name was empty.
    m_calendarName->setText(m_calendarDisplayName.isEmpty() ? event->calendarName() : m_calendarDisplayName);
    m_start->setText(timeText(event->dateStart(), event->isAllDay()));
    m_end->setText(timeText(event->dateEnd(), event->isAllDay()));
    const QString location = displayableText(event->location());
    m_location->setText(location);
    m_location->setVisible(!location.isEmpty());
    m_locationCaption->setVisible(!location.isEmpty());
    m_organizer->setAddress(event->organizer());
    int attendees = 0;
    for (const auto& attendee : event->attendees()) {
        auto* button = new AttendeeButtonDefault(attendee, m_attendees->parentWidget());
        // The button is captured by value, as the loop variable is gone by the time of a click.
        connect(button, &ParticipantButtonBase::leftClicked, this, [this, button] { showContactPreview(button); });
        m_attendees->addWidget(button);
        ++attendees;
    }
    m_attendees->parentWidget()->setVisible(attendees > 0);
    m_attendeesCaption->setVisible(attendees > 0);
    const QString description = displayableText(event->description());
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
    m_descriptionCaption->setVisible(!description.isEmpty());
    m_status->setText(Kestrune::Calendars::BusyStatus::toLocaleString(event->busyStatus()));
    m_private->setChecked(event->isPrivate());
    m_priority->setChecked(event->priority() == Kestrune::Calendars::PriorityHigh);
    // The files open and download from the event's message in its calendar.
    const Kestrune::Mail::MimeCollection files = event->mimes();
    // init() is handed the agent, so without one the attachments stay hidden, as the constructor
    // left them.
    if (m_agent && !files.isEmpty()) {
        m_attachments->init(m_agent, event);
        m_attachments->setMimeAttachments(files);
        m_attachments->show();
    }

    {
        // clear(), the first addItem() and setCurrentIndex() can each change the current index.
        // Blocked, they do not run updateAlarmButton() on a half-filled list; it is called once
        // after this block, when the blocker is gone.
        const QSignalBlocker blocker(m_alarm);
        m_alarm->clear();
        for (const Alarm::Trigger trigger : Alarm::allTriggers()) {
            m_alarm->addItem(Alarm::toLocaleString(trigger), int(trigger));
        }
        // An occurrence shows the alarm of its series, the same event saveAlarm() writes to and
        // updateAlarmButton() compares with. These three choices have to agree.
        const auto series = m_eventItem->parentEvent() ? m_eventItem->parentEvent() : event;
        const int current = m_alarm->findData(int(series->alarm().triggerEnum()));
        // findData() gives -1 for a trigger missing from the list; the entry whose data is 0 is
        // then selected instead.
        m_alarm->setCurrentIndex(current >= 0 ? current : m_alarm->findData(0));
    }
    updateAlarmButton();

    ThemeManager* theme = ThemeManager::instance();
    // The selectors go by object name, so renaming the toolbar, the scroll area or its contents in
    // the constructor would silently lose these backgrounds.
    setStyleSheet(QStringLiteral("#scrollAreaWidgetContents, #scrollArea { background-color: %1; }"
                                 "#toolbar { background-color: %2; }")
                      .arg(theme->colorString(ColorName::BgLight), theme->colorString(ColorName::BgMedium)));
    const QString textColour = theme->colorString(ColorName::TxtMain, false);
    for (QLabel* label : { m_location, m_description }) {
        // The "color" style below sets ordinary text, while anchors take their colour from the
        // Link role of the palette. Only these two labels get text from displayableText() and so
        // need it.
        QPalette linkPalette = label->palette();
        linkPalette.setColor(QPalette::Link, theme->color(ColorName::Link));
        label->setPalette(linkPalette);
    }
    for (QLabel* label : { m_subject, m_calendarName, m_start, m_end, m_location, m_description, m_status }) {
        label->setStyleSheet(QStringLiteral("color: %1").arg(textColour));
    }
}

// Save is enabled only while the chosen trigger differs from the stored one. With a stored value
// of 3, picking the entry with data 3 disables it and picking any other enables it.
void EventViewDialog::updateAlarmButton()
{
    const auto event = m_eventItem ? m_eventItem->event() : nullptr;
    if (!event) {
        return;
    }
    const auto series = m_eventItem->parentEvent() ? m_eventItem->parentEvent() : event;
    m_saveAlarm->setEnabled(m_alarm->currentData().toInt() != int(series->alarm().triggerEnum()));
}

void EventViewDialog::showContactPreview(QWidget* source)
{
    Kestrune::Mail::Address address;
    // The two kinds of button keep the address in different places, hence the two casts. A source
    // that is neither leaves the address empty, and no card opens.
    if (const auto* attendee = qobject_cast<AttendeeButtonBase*>(source)) {
        address = attendee->attendee().getAddress();
    } else if (const auto* person = qobject_cast<AddressButtonBase*>(source)) {
        address = person->address();
    }
    if (!m_agent || address.getPeer().isEmpty()) {
        return;
    }
    auto* popup = new LibUi::PopupWidgetForT<ContactPreviewWidget>(this, m_agent, address);
    // The dialog is the popup's parent, but closing already deletes it; otherwise every card
    // looked at would stay in memory until the dialog goes.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // Trusting the address or its domain from the card may end the outside-domain warning.
    connect(popup->getWidget(), &ContactPreviewWidget::trustedDomainAdded, this,
        &EventViewDialog::showForeignDomainBannerIfNeeded);
    // Placed by the button, not by the mouse. A button 24 pixels high at screen position (100,
    // 200) has its bottom left at (100, 223), so the card opens at (100, 227).
    popup->popup(source->mapToGlobal(source->rect().bottomLeft()) + QPoint(0, 4));
}

// Sends nothing by itself: the popup is shown and the method returns. Only its sendClicked signal
// leads on to sendReply(), so dismissing the popup leaves the invitation unanswered.
void EventViewDialog::reply(ReplyType type, LibUi::ToolbarButton* button)
{
    const auto event = m_eventItem ? m_eventItem->event() : nullptr;
    if (!event) {
        return;
    }
    auto* popup = new EventReplyWidget(event->dateStart(), this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    connect(popup, &EventReplyWidget::sendClicked, this, [this, popup, type](EventReplyWidget::Option option) {
        // Comment and time are copied out before close(), which sets off the popup's deletion.
        // sendReply() comes last because it ends by closing the dialog, the popup's parent.
        const QString comment = popup->comment();
        const QDateTime proposed = popup->dateTime();
        popup->close();
        sendReply(type, int(option), comment, proposed);
    });
    popup->popup(button->mapToGlobal(button->rect().bottomLeft()));
}

// Picks the command class by the answer, hands it the series and finishes the dialog. Without a
// manager or an event it returns and the dialog stays open.
void EventViewDialog::sendReply(ReplyType type, int option, const QString& comment, const QDateTime& proposedStart)
{
    auto* manager = m_agent ? m_agent->getPlugin<CalendarsManager>() : nullptr;
    if (!manager || !m_eventItem || !m_eventItem->event()) {
        return;
    }
    // The whole series is answered, also from one of its occurrences.
    const auto series = m_eventItem->parentEvent() ? m_eventItem->parentEvent() : m_eventItem->event();
    series->setMethod(Kestrune::Calendars::REQUEST);
    // Every option but DoNotSend counts as sending, ProposeNewTime included. The comment is passed
    // to the command in either case.
    const bool send = option != EventReplyWidget::DoNotSend;
    // Stays null if the type matches no case or no command was made; both end in the check after
    // the switch.
    Kestrune::Calendars::BaseCalendarEventAcceptCommand* command = nullptr;
    switch (type) {
    case Accept:
        command = manager->createEventCommand<Kestrune::Calendars::CalendarEventAcceptCommand>(series, send, comment);
        break;
    case Tentative:
        command
            = manager->createEventCommand<Kestrune::Calendars::CalendarEventTentativeCommand>(series, send, comment);
        break;
    case Decline:
        command = manager->createEventCommand<Kestrune::Calendars::CalendarEventDeclineCommand>(series, send, comment);
        break;
    }
    if (!command) {
        qCritical() << "Invalid command instance!";
        // Closes with the rejected result, so a caller can tell this from an answer that was
        // handed over, which ends in accept().
        reject();
        return;
    }
    // The popup's time arrives with every option but counts only for this one. It has to be set
    // before exec().
    if (option == EventReplyWidget::ProposeNewTime) {
        command->setProposedTimeStart(proposedStart);
    }
    command->exec();
    accept();
}

void EventViewDialog::saveAlarm()
{
    // Disabled at once, so a second click cannot save the same choice again; picking a different
    // trigger runs updateAlarmButton(), which decides anew.
    m_saveAlarm->setEnabled(false);
    if (!m_eventItem || !m_eventItem->event()) {
        return;
    }
    const auto series = m_eventItem->parentEvent() ? m_eventItem->parentEvent() : m_eventItem->event();
    // The combo box carries each trigger as an int in its item data, put there by fillContents(),
    // and this cast turns it back. The series is changed before the command is created from it.
    series->setAlarm(Alarm(Alarm::Trigger(m_alarm->currentData().toInt())));
    series->setMethod(Kestrune::Calendars::REPLY);
    if (auto* manager = m_agent ? m_agent->getPlugin<CalendarsManager>() : nullptr) {
        if (auto* command
            = manager->createEventCommand<Kestrune::Calendars::CalendarEventUpdateCommand>(series, false, QString())) {
            command->exec();
        }
    }
}
