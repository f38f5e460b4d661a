/*
 * Fills the composer's form from an event, a mail or single values, keeps its fields consistent
 * during editing and writes them back on saving. The constructors call setup() first, because it
 * creates the widgets, models and connections that filling relies on. The date fields show the
 * wall clock of the application's zone, so times are converted on the way in and again on the way
 * out. A summary of the filled form is kept for closeEvent(), which asks before changes are lost.
 * save() checks the form, writes it into a copy of the event, and changes the shared event after
 * those checks have passed.
 */
#include "Forms/CalendarWidget/EventComposer/EventComposerDialog.h"

#include "Forms/CalendarWidget/EventComposer/AttendesScheduleWidget.h"
#include "Forms/CalendarWidget/EventComposer/RecurrencyWidget.h"
#include "Forms/CalendarWidget/EventComposer/Ui_EventComposerDialog.h"
#include "Forms/UtilityClasses/AttachStorageWidget.h"
#include "Forms/UtilityClasses/FolderRows/CalendarItemDelegate.h"

#include "Agent/XIMSSAgent.h"
#include "Application/FileDialogs.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Calendar/Alarm.h"
#include "Calendar/BusyStatus.h"
#include "Calendar/CalendarEventItem.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/Models/CalendarItemModel.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QCalendarWidgetExt.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Mail/Archiving/EmailAttachment.h"
#include "Settings/ApplicationSettings.h"
#include "Storage/StorageFileDirItem.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/DateUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/Glyph.h>
#include <LibUi/Checkbox.h>
#include <LibUi/ContextMenuWrappers.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTextCodec>
#include <QTimeEdit>
#include <QTreeView>

#include <algorithm>

using Kestrune::Calendars::Alarm;
using Kestrune::Calendars::AttendeeCollection;
using Kestrune::Calendars::BusyStatus;
using Kestrune::Calendars::CalendarEvent;
using Kestrune::Mail::Address;
using Kestrune::Mail::AddressCollection;

namespace {

LibFontAwesome::Glyph glyph(int codePoint)
{
    return static_cast<LibFontAwesome::Glyph>(codePoint);
}

// An empty or unknown zone name gives an invalid QTimeZone, and conversions with it would give
// invalid times; the system's zone takes its place.
QTimeZone applicationZone()
{
    const QTimeZone zone(ApplicationSettings::instance()->getTimeZone());
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

/// The wall clock the fields show for @p dt: a local time as it is, anything else in the
/// application's zone.
QDateTime wallClock(const QDateTime& dt)
{
    // The LocalTime mark on the result is a label for the fields, not an instant. With the
    // application set to UTC+2, 10:00 UTC becomes 12:00 marked as local, whatever the system's own
    // zone is. A second call returns that value unchanged, so converting twice does no harm. A
    // real local instant must be moved into the application's zone by the caller first, since it
    // is returned as it is.
    if (dt.timeSpec() == Qt::LocalTime) {
        return dt;
    }
    const QDateTime shown = dt.toTimeZone(applicationZone());
    return QDateTime(shown.date(), shown.time(), Qt::LocalTime);
}

/// The text of a message part in its own character set (UTF-8 when it names none or one that
/// is not known), up to its first zero byte.
QString partText(const Kestrune::Mail::MIME& part)
{
    QByteArray bytes = part.value();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0) {
        bytes.truncate(zero);
    }
    QTextCodec* codec = part.charset().isEmpty() ? nullptr : QTextCodec::codecForName(part.charset().toLatin1());
    return codec ? codec->toUnicode(bytes) : QString::fromUtf8(bytes);
}

// Compares the address alone, without regard to letter case or display name. An empty own address,
// as when there is no agent, drops just the entries whose address is empty too.
AddressCollection withoutOwn(const AddressCollection& addresses, const QString& own)
{
    AddressCollection kept;
    for (const Address& address : addresses) {
        if (address.getPeer().compare(own, Qt::CaseInsensitive) != 0) {
            kept.append(address);
        }
    }
    return kept;
}

} // namespace

// Construction ---------------------------------------------------------------

EventComposerDialog::EventComposerDialog(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui_EventComposerDialog>())
    , m_agent(agent)
{
    setup();
    toDefaultCalendar();
    ui->labelException->hide();
    ui->errorWidget->hide();
    // currentDateTime() is a local time, which wallClock() would return untouched. Converting it
    // to the application's zone first makes the fields start from that zone's clock when it
    // differs from the system's.
    const QDateTime now = wallClock(QDateTime::currentDateTime().toTimeZone(applicationZone()));
    const QDateTime start = AppUtils::Date::nextHour(now);
    setDateTime(start, start.addSecs(1800));
    // Taken once the constructor has filled the form. What the caller puts in afterwards, for
    // example through setSubject() or setEmail(), differs from this summary and makes closing ask.
    m_changes.setOld(currentEventChangesInfo());
}

EventComposerDialog::EventComposerDialog(CalendarItem* calendar, const QDateTime& start, const QDateTime& end,
    bool allDay, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui_EventComposerDialog>())
    , m_agent(agent)
{
    setup();
    if (calendar) {
        toCalendar(calendar->fullName());
    }
    ui->toolButtonRemove->setEnabled(false);
    ui->toolButtonSave->setEnabled(false);
    ui->labelException->hide();
    ui->checkBoxAllDay->setChecked(allDay);
    // Called directly because the check box emits toggled() just when its state changes: with
    // allDay false on an unticked box no signal would come, and the time fields would not be set
    // up.
    onAllDayChanged(allDay);
    setDateTime(start, end);
    // A default end for the repetition, one month after the start. addMonths() stays inside the
    // target month: 31 January gives 28 February, or 29 in a leap year.
    ui->recurrencyWidget->setEndDate(ui->dateEditStart->date().addMonths(1));
    ui->recurrencyWidget->setDefaultDay(ui->dateEditStart->date());
    ui->lineEditSubject->setFocus(Qt::ActiveWindowFocusReason);
    ui->errorWidget->hide();
    m_changes.setOld(currentEventChangesInfo());
}

EventComposerDialog::EventComposerDialog(
    CalendarItem* calendar, CalendarEventItem* item, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui_EventComposerDialog>())
    , m_agent(agent)
    , m_import(true)
{
    setup();
    m_event = item ? item->event() : nullptr;
    if (calendar) {
        toCalendar(calendar->fullName());
    }
    if (m_event) {
        fillFrom(*m_event);
        // The file's parts travel as new uploads of this session.
        const Kestrune::Mail::MimeCollection parts = m_event->mimes();
        for (const Kestrune::Mail::MIME& part : parts) {
            ui->attachmentsWidget->startFileUpload(QSharedPointer<EmailAttachment>::create(part));
        }
        ui->attachmentsWidget->setVisible(!parts.isEmpty());
    }
    // The old summary stays empty: whatever the file brought counts as a change.
}

EventComposerDialog::EventComposerDialog(CalendarItem* calendar, CalendarEventItem* item, bool occurrenceOnly,
    Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui_EventComposerDialog>())
    , m_agent(agent)
    , m_occurrence(occurrenceOnly)
{
    setup();
    if (calendar) {
        toCalendar(calendar->fullName());
        watchCalendarRemoval(calendar->fullName());
    }
    if (item) {
        // Editing a whole series works on the parent event, editing one occurrence on the item's
        // own event; an item without a parent is its own series. The pointer is shared with the
        // item, so what save() assigns to the event shows there too.
        m_event = occurrenceOnly || !item->parentEvent() ? item->event() : item->parentEvent();
    }
    if (m_event) {
        fillFrom(*m_event);
        showForeignDomainBannerIfNeeded();
        applyEditRules(item);
        showQueuedErrors(*m_event);
    }
    ui->btnAddConference->setEnabled(!m_occurrence);
    // Stands after applyEditRules(), which puts the event's existing attachments into the form;
    // taken earlier, the summary would lack them and an untouched event would look changed.
    m_changes.setOld(currentEventChangesInfo());
}

EventComposerDialog* EventComposerDialog::createEvent(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
{
    return new EventComposerDialog(agent, parent);
}

EventComposerDialog* EventComposerDialog::createEvent(CalendarItem* calendar, const QDateTime& start,
    const QDateTime& end, bool allDay, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
{
    return new EventComposerDialog(calendar, start, end, allDay, agent, parent);
}

EventComposerDialog* EventComposerDialog::createEvent(
    CalendarItem* calendar, CalendarEventItem* item, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
{
    auto* dialog = new EventComposerDialog(calendar, item, agent, parent);
    // Locks the form, then opens part of it again. Of the widgets that disableGui() locks, the
    // buttons for sending requests, attaching and removing stay off, while subject, content and
    // saving become usable.
    dialog->disableGui();
    for (QWidget* widget : std::initializer_list<QWidget*> { dialog->ui->toolbar, dialog->ui->frameEventContent,
             dialog->ui->frameEventName, dialog->ui->lineEditSubject, dialog->ui->toolButtonSave,
             dialog->ui->comboBoxCalendarSelection }) {
        widget->setEnabled(true);
    }
    // save() passes this state on when it publishes. The button stays disabled here, so the
    // imported event is published without requests being sent.
    dialog->ui->toolButtonSendRequests->setChecked(false);
    return dialog;
}

EventComposerDialog* EventComposerDialog::copyEvent(CalendarItem* calendar, CalendarEventItem* item,
    bool occurrenceOnly, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
{
    std::unique_ptr<CalendarEventItem> own;
    if (item && item->event()) {
        const auto source = occurrenceOnly || !item->parentEvent() ? item->event() : item->parentEvent();
        auto copy = QSharedPointer<CalendarEvent>::create(*source);
        // Takes the source's identity off the copy. With an empty event UID, applyEditRules()
        // leaves the calendar selectable and removal disabled, and save() publishes it as a new
        // event instead of updating the source.
        copy->setIid(-1);
        copy->setUid(-1);
        copy->setEventUid(QString());
        copy->setObjectState(Kestrune::Environment::osNone);
        // A copied occurrence stands alone. Without the recurrence id fillFrom() shows no
        // exception label, and without the recurrent flag it leaves the all-day box usable.
        if (occurrenceOnly) {
            copy->setRecurrent(false);
            copy->setRecurrenceId(QDateTime());
        }
        own = std::make_unique<CalendarEventItem>(agent, copy);
    }
    auto* dialog = new EventComposerDialog(calendar, own.get(), occurrenceOnly, agent, parent);
    // The item was created here and nobody else owns it. The constructor needs just the raw
    // pointer, so ownership moves into the dialog after construction and ends with it.
    dialog->m_ownItem = std::move(own);
    dialog->setConferenceControlsHidden();
    return dialog;
}

EventComposerDialog* EventComposerDialog::editEvent(CalendarItem* calendar, CalendarEventItem* item,
    bool occurrenceOnly, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
{
    auto* dialog = new EventComposerDialog(calendar, item, occurrenceOnly, agent, parent);
    dialog->ui->btnAddConference->hide();
    return dialog;
}

EventComposerDialog::~EventComposerDialog()
{
    GuiApplicationSettings::instance()->saveSettings(this, false);
}

CalendarsManager* EventComposerDialog::manager() const
{
    return m_agent ? m_agent->getPlugin<CalendarsManager>() : nullptr;
}

void EventComposerDialog::fitInto(const QRect& available)
{
    if (available.isEmpty()) {
        return;
    }
    // The frame the window system adds: this window's own once it is shown, until then that
    // of the window it opens over.
    QWidget* framed = isVisible() || !parentWidget() ? this : parentWidget()->window();
    // frameGeometry() includes title bar and borders, geometry() does not, so the difference is
    // the space the frame takes. It must be subtracted because resize() below sets the size
    // without the frame.
    const QSize frame(std::max(0, framed->frameGeometry().width() - framed->geometry().width()),
        std::max(0, framed->frameGeometry().height() - framed->geometry().height()));
    const QSize room = available.size() - frame;
    if (room.width() <= 0 || room.height() <= 0) {
        return;
    }
    // The minimum is lowered first, since Qt does not resize a widget below it. boundedTo() takes
    // the smaller value in each direction: a form of 680 x 800 in an area of 1366 x 728 with a
    // frame of 2 x 30 has 1364 x 698 to use and becomes 680 x 698.
    setMinimumSize(m_formMinimum.boundedTo(room));
    resize(m_formSize.boundedTo(room));
    // Inside the area, the frame's top left corner first.
    QRect outer(frameGeometry().topLeft(), size() + frame);
    // The moves keep the size. A window 728 high whose top is at 100, in an area reaching from 0
    // to 727, has its bottom at 827; moving the bottom to 727 brings the top to 0. Left and top
    // are corrected last, so they win if both sides cannot fit.
    outer.moveRight(std::min(outer.right(), available.right()));
    outer.moveBottom(std::min(outer.bottom(), available.bottom()));
    outer.moveLeft(std::max(outer.left(), available.left()));
    outer.moveTop(std::max(outer.top(), available.top()));
    // For a window, move() places the frame's corner, which is why the outer rectangle is used and
    // not the form's own geometry.
    move(outer.topLeft());
}

void EventComposerDialog::showEvent(QShowEvent* event)
{
    // Before the window is mapped: a form taller than the screen (680 x 800 on a 768-pixel
    // screen) would put its last rows below it.
    if (!m_fitted && screen()) {
        // Done once per dialog: a later show event, as after hiding and showing it again, leaves
        // the size and place the user has chosen.
        m_fitted = true;
        fitInto(screen()->availableGeometry());
    }
    QDialog::showEvent(event);
}

void EventComposerDialog::setup()
{
    ui->setupUi(this);
    // Read straight after setupUi(), before loadSettings() at the end of this method. fitInto()
    // starts from these designed sizes, not from the window's current size.
    m_formSize = size();
    m_formMinimum = minimumSize();
    // Closing deletes the dialog, including through accept() and reject(). Whoever gets the
    // pointer from one of the factory methods must not delete it or use it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::Window);
    m_closeShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+W")), this);
    connect(m_closeShortcut, &QShortcut::activated, this, &QWidget::close);

    for (QDateEdit* edit : { ui->dateEditStart, ui->dateEditEnd }) {
        auto* popup = new QCalendarWidgetExt(edit);
        popup->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        popup->setProperty("drawBorder", true);
        edit->setCalendarWidget(popup);
    }

    ui->cbWhere->setSettingsKey(QStringLiteral("EventComposer/Where"));
    // Index -1 means that no entry is chosen, so a new event does not begin with one of the
    // remembered places.
    ui->cbWhere->setCurrentIndex(-1);
    for (QWidget* boxed : std::initializer_list<QWidget*> { ui->cbWhere, ui->plainTextEditDescription }) {
        // Style sheet rules that select by object name are matched when a widget is polished.
        // Renaming it later changes nothing by itself, hence the unpolish and polish calls after
        // it.
        boxed->setObjectName(QStringLiteral("boxedInput"));
        boxed->style()->unpolish(boxed);
        boxed->style()->polish(boxed);
    }
    for (PeerListSelectorWidget* field : { ui->attendees, ui->optionalAttendees }) {
        field->setLineEditObjectName(QStringLiteral("boxedInput"));
        if (m_agent) {
            field->setAgent(m_agent);
        }
        field->setMaxVisibleLines(5);
    }

    if (m_agent) {
        ui->pageGantt->setAgent(m_agent);
        ui->attachmentsWidget->init(m_agent);
    }
    ui->attachmentsWidget->hide();
    ui->attachmentsWidget->setBorderPosition(AttachmentsContainerWidget::BorderPosition::Top);
    ui->attachmentsWidget->setCanAcceptEmailDrops(false);

    m_calendarProxy = new CalendarItemProxyModel(this);
    m_calendarProxy->disableSelectSharedRoot(true);
    m_calendarProxy->setInclusionFilter(BaseMailboxItemProxyModel::InclusionFilter(63));
    if (m_agent) {
        m_calendarModel = CalendarItemModel::createCalendarItemModel(m_agent, false, this);
        m_calendarProxy->setSourceModel(m_calendarModel);
    }
    m_calendarProxy->sort(0, Qt::DescendingOrder);
    ui->comboBoxCalendarSelection->setModel(m_calendarProxy);
    ui->comboBoxCalendarSelection->treeView()->setItemDelegate(
        new CalendarItemDelegate(false, ui->comboBoxCalendarSelection));
    ui->comboBoxCalendarSelection->expandAll();
    // Connected after the model is in place, so filling the list does not reach
    // onMailboxChanged(); selections made from here on do, those by toCalendar() included.
    connect(ui->comboBoxCalendarSelection, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &EventComposerDialog::onMailboxChanged);

    CalendarsManager* calendars = manager();
    LIB_ASSERT(calendars, "The account has no calendar module!");
    if (calendars) {
        // Closes the composer when its event is removed elsewhere. Events are matched by iid,
        // because the signal may bring another object for the same event. reject() does not pass
        // through closeEvent(), so no question is asked about saving an event that is gone.
        connect(
            calendars, &CalendarsManager::calendarEventRemoved, this, [this](QSharedPointer<CalendarEvent> removed) {
                if (m_event && removed && removed->iid() == m_event->iid()) {
                    reject();
                }
            });
    }

    connect(ui->lineEditSubject, &QLineEdit::textChanged, this, &EventComposerDialog::onSubjectTextChanged);
    // With drops turned off here, files dragged over these fields go to the dialog's own drag
    // handlers and become attachments instead of being inserted as text.
    ui->cbWhere->setAcceptDrops(false);
    ui->plainTextEditDescription->setAcceptDrops(false);
    setAcceptDrops(true);

    ui->toolButtonRemove->setFontAwesomeIcon(glyph(0xF2ED));
    ui->toolButtonRemove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    ui->toolButtonAttachments->setFontAwesomeIcon(glyph(0xF0C6));
    ui->toolButtonSendRequests->setFontAwesomeIcon(glyph(0xF0E0));
    ui->toolButtonSendRequests->setCheckable(true);
    ui->toolButtonSendRequests->setChecked(true);
    ui->toolButtonSchedule->setFontAwesomeIcon(glyph(0xE0D5));
    ui->toolButtonSchedule->setCheckable(true);
    ui->toolButtonSave->setFontAwesomeIcon(glyph(0xF0C7));
    // Qt reports the Enter key of the numeric keypad as Key_Enter with the keypad modifier, and
    // the main one as Key_Return; this shortcut means the keypad's key.
    ui->toolButtonSave->setShortcut(QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Enter));
    ui->toolButtonPriority->setIcon(
        glyph(0xF06A), ThemeManager::instance()->color(ColorName::TxtAlt), LibFontAwesome::Style::Light);
    ui->toolButtonPriority->setCheckedIcon(glyph(0xF06A), QColor(Qt::red), LibFontAwesome::Style::Solid);

    connect(ui->attachmentsWidget, &AttachmentsContainerWidget::attachmentsChanged, this,
        [this] { ui->attachmentsWidget->setVisible(ui->attachmentsWidget->hasAttachments()); });

    ui->comboBoxStatus->clear();
    // The enum value is stored as item data, here and for the alarms below. fillFrom() looks
    // entries up by it and the current...() readers return it, so order and translated texts may
    // change freely.
    for (const BusyStatus::Type status : BusyStatus::eventStatuses()) {
        ui->comboBoxStatus->addItem(BusyStatus::toLocaleString(status), int(status));
    }
    ui->comboBoxAlarm->clear();
    for (const Alarm::Trigger trigger : Alarm::allTriggers()) {
        ui->comboBoxAlarm->addItem(Alarm::toLocaleString(trigger), int(trigger));
    }
    // A chosen reminder fires only through the program's own reminders ("via Maerlune").
    const auto updateAlarmHint = [this] {
        CalendarsManager* calendars = manager();
        const auto settings = calendars ? calendars->calendarSettings() : nullptr;
        // The hint needs all three: known settings, a chosen reminder, and the program's own
        // reminders switched off. Without a calendar module it stays hidden.
        ui->labelAlarmHint->setVisible(settings && currentTrigger() != Alarm::Disabled && !settings->alarmMaerlune());
    };
    connect(ui->comboBoxAlarm, QOverload<int>::of(&QComboBox::currentIndexChanged), this, updateAlarmHint);
    if (CalendarsManager* calendars = manager(); calendars && calendars->calendarSettings()) {
        connect(calendars->calendarSettings().data(), &Kestrune::Calendars::CalendarSettings::settingsUpdated, this,
            updateAlarmHint);
    }

    for (QAbstractSpinBox* field : std::initializer_list<QAbstractSpinBox*> {
             ui->dateEditStart, ui->timeEditStart, ui->dateEditEnd, ui->timeEditEnd }) {
        // editingFinished comes when an entry is completed, not at each keystroke, so a half-typed
        // date is not corrected. Setting a date or time from code does not emit it, so the
        // corrections made in the slot do not call it again.
        connect(field, &QAbstractSpinBox::editingFinished, this, &EventComposerDialog::onDateTimeEditingFinished);
        LibUi::WrapAsPopupMenu2(*field);
    }
    connect(ui->toolButtonSave, &LibUi::AbstractButton::clicked, this, &EventComposerDialog::onSaveClicked);
    connect(ui->toolButtonRemove, &LibUi::AbstractButton::clicked, this, &EventComposerDialog::onRemoveClicked);
    connect(ui->checkBoxAllDay, &LibUi::Checkbox::toggled, this, &EventComposerDialog::onAllDayChanged);

    ui->stackedWidget->setCurrentIndex(0);
    setupMeetingTools();

    LibUi::WrapAsPopupMenu(*ui->lineEditSubject);
    if (ui->cbWhere->lineEdit()) {
        LibUi::WrapAsPopupMenu(*ui->cbWhere->lineEdit());
    }
    LibUi::WrapAsPopupMenu(*ui->plainTextEditDescription);

    LibUi::ToolbarButton* attach = ui->toolButtonAttachments;
    attach->setMenuButtonDecorative(true);
    attach->setMenuHorizontalPosition(LibUi::AbstractButton::MenuHorizontalPosition::Center);
    LibUi::PopupMenu* menu = attach->menu();
    if (menu) {
        connect(
            menu->createAction(tr("Local Computer")), &QAction::triggered, this, &EventComposerDialog::onAttachLocal);
        connect(
            menu->createAction(tr("File Storage")), &QAction::triggered, this, &EventComposerDialog::onAttachStorage);
    }

    updateTabOrder();
    GuiApplicationSettings::instance()->loadSettings(this, QStringLiteral("EventComposerDialog"), false);
}

void EventComposerDialog::watchCalendarRemoval(const QString& calendarName)
{
    if (CalendarsManager* calendars = manager()) {
        // The name is copied into the slot, so the calendar the event was opened from is what
        // counts, whatever the combo box shows later.
        connect(calendars, qOverload<const QString&>(&FolderManager::mailboxRemoved), this,
            [this, calendarName](const QString& removed) {
                if (removed == calendarName) {
                    reject();
                }
            });
    }
}

// Filling --------------------------------------------------------------------

void EventComposerDialog::fillFrom(const CalendarEvent& event)
{
    ui->lineEditSubject->setText(event.summary());
    // setText() emits no signal when the text stays the same. For an event with an empty summary
    // this call is what sets the window title and disables saving.
    onSubjectTextChanged();
    ui->toolButtonPriority->setChecked(event.priority() == 1);
    const bool allDay = event.isAllDay();
    // The fields show the wall clock of the application's zone, as the views do; an all-day
    // event keeps its dates.
    setDateTime(
        CalendarEventItem::toQmlDate(event.dateStart(), allDay), CalendarEventItem::toQmlDate(event.dateEnd(), allDay));
    ui->checkBoxAllDay->setChecked(allDay);
    onAllDayChanged(allDay);
    if (event.isRecurrent()) {
        ui->recurrencyWidget->setRule(event.recurrenceRule());
    }
    // An occurrence has no repetition of its own to edit, so the rule is hidden; performEvent()
    // likewise writes no rule for it. Its all-day flag is locked as long as it belongs to a
    // repeating event.
    const bool showRecurrence = !m_occurrence;
    ui->recurrencyWidget->setVisible(showRecurrence);
    ui->labelRecurrence->setVisible(showRecurrence);
    ui->checkBoxAllDay->setEnabled(!(m_occurrence && event.isRecurrent()));
    if (m_occurrence && event.recurrenceId().isValid()) {
        ui->labelException->setText(
            tr("Exception of %1 calendar event").arg(event.recurrenceId().toString(QStringLiteral("dd.MM.yyyy"))));
        ui->labelException->show();
    } else {
        ui->labelException->hide();
    }
    ui->cbWhere->setEditText(event.location());
    // Non-participants share the field of the required attendees. performEvent() writes the whole
    // field back with the required role, so they return as required after saving.
    const AttendeeCollection required
        = event.attendees({ Kestrune::Calendars::ReqParticipant, Kestrune::Calendars::NonParticipant });
    const AttendeeCollection optional = event.attendees(Kestrune::Calendars::OptParticipant);
    for (const auto& attendee : required) {
        ui->attendees->addAddress(attendee.getAddress());
    }
    for (const auto& attendee : optional) {
        ui->optionalAttendees->addAddress(attendee.getAddress());
    }
    ui->plainTextEditDescription->setPlainText(event.description());
    int busyIndex = ui->comboBoxStatus->findData(int(event.busyStatus()));
    // A status that the list does not offer is shown as busy. Left at index -1, the box would have
    // no data and currentBusyStatus() would read it as 0.
    if (busyIndex == -1) {
        busyIndex = ui->comboBoxStatus->findData(int(BusyStatus::BUSY));
        LIB_ASSERT(busyIndex != -1, "Could not find busy status!");
    }
    ui->comboBoxStatus->setCurrentIndex(busyIndex);
    ui->checkBoxPrivate->setChecked(event.isPrivate());
    int alarmIndex = ui->comboBoxAlarm->findData(int(event.alarm().triggerEnum()));
    if (alarmIndex == -1) {
        alarmIndex = ui->comboBoxAlarm->findData(0);
        LIB_ASSERT(alarmIndex != -1, "Could not find alarm trigger!");
    }
    ui->comboBoxAlarm->setCurrentIndex(alarmIndex);
}

void EventComposerDialog::applyEditRules(CalendarEventItem* item)
{
    // Without an item, or without the right to edit, the event is shown but locked. Disabling a
    // container disables the widgets in it as well, whatever their own state.
    const bool editable = item && item->accessEdit();
    for (QWidget* widget : std::initializer_list<QWidget*> {
             ui->frameEventContent, ui->toolButtonRemove, ui->toolbar, ui->frameEventName }) {
        widget->setEnabled(editable);
    }
    // An event that has a UID is already published, so it stays in its calendar. One without a
    // UID, such as a copy, may still go to another calendar but has nothing to remove, so removal
    // is switched off again after the loop above.
    if (!m_event->eventUid().isEmpty()) {
        ui->comboBoxCalendarSelection->setEnabled(false);
    } else {
        ui->toolButtonRemove->setEnabled(false);
    }
    Kestrune::Mail::MimeCollection parts = m_event->mimes();
    // A new event belongs to no calendar yet: its parts (none, or files still to upload) are in
    // no calendar's view.
    const QString folder = m_event->calendarName().isEmpty()
        ? QString()
        : Kestrune::Mail::Mailbox::fetchViewName(m_event->calendarName());
    for (Kestrune::Mail::MIME& part : parts) {
        part.setFolderName(folder);
    }
    if (m_agent) {
        ui->attachmentsWidget->init(m_agent, m_event);
    }
    ui->attachmentsWidget->setCopyMimeAttachments(parts);
    ui->attachmentsWidget->setVisible(!parts.isEmpty());
}

void EventComposerDialog::showQueuedErrors(const CalendarEvent& event)
{
    // Hidden first, so the strip appears just when the event's state calls for a look-up and
    // errors are stored under its iid.
    ui->errorWidget->hide();
    CalendarsManager* calendars = manager();
    if (!calendars || event.getObjectState() != 8) {
        return;
    }
    const QVector<TransactionErrorInfo> errors
        = CalendarEventOffilneDbProvider(calendars->getDbEngine()).selectTransactionErrorInfo(event.iid());
    if (!errors.isEmpty()) {
        ui->errorWidget->setErrorText(errors);
        ui->errorWidget->show();
    }
}

// Prefill ----------------------------------------------------------------------

void EventComposerDialog::setSubject(const QString& subject)
{
    ui->lineEditSubject->setText(subject);
}

void EventComposerDialog::setDescription(const QString& description)
{
    ui->plainTextEditDescription->setPlainText(description);
}

void EventComposerDialog::setLocation(const QString& location)
{
    ui->cbWhere->setEditText(location);
    // performEvent() writes either the conference link or the typed place into the event's one
    // location field, and the link wins. Hiding the conference controls keeps a location given in
    // advance from being replaced.
    ui->frameConference->setVisible(location.isEmpty());
}

void EventComposerDialog::setDateTime(const QDateTime& start, const QDateTime& end)
{
    const QDateTime shownStart = wallClock(start);
    const QDateTime shownEnd = wallClock(end);
    // Cuts off the seconds: 10:15:42 becomes 10:15, so the kept length is a whole number of
    // minutes and matches what the user sees.
    const auto minutes = [](const QTime& time) { return QTime(time.hour(), time.minute()); };
    ui->dateEditStart->setDate(shownStart.date());
    ui->timeEditStart->setTime(minutes(shownStart.time()));
    ui->dateEditEnd->setDate(shownEnd.date());
    ui->timeEditEnd->setTime(minutes(shownEnd.time()));
    // Needed here because setting the fields from code emits no editingFinished; otherwise the
    // next edit would be judged against the previous start and length.
    keepTimes();
}

void EventComposerDialog::keepTimes()
{
    // Keeps the start and the length in seconds for onDateTimeEditingFinished(): 10:00 to 10:30
    // gives 1800. To be called after the fields have been corrected, never before, or an end lying
    // before the start would be kept as a negative length.
    m_keptStart = QDateTime(ui->dateEditStart->date(), ui->timeEditStart->time());
    m_keptLength = m_keptStart.secsTo(QDateTime(ui->dateEditEnd->date(), ui->timeEditEnd->time()));
}

void EventComposerDialog::setAddresses(const AddressCollection& addresses)
{
    const QString own = m_agent ? m_agent->peer() : QString();
    for (const Address& address : withoutOwn(addresses, own)) {
        ui->attendees->addAddress(address);
    }
}

void EventComposerDialog::setEmail(QSharedPointer<Kestrune::Mail::EMail> mail)
{
    LIB_ASSERT(m_agent, "Agent must be set before calling this method!");
    if (!m_agent) {
        qWarning("Agent must be set before calling this method!");
        return;
    }
    if (!mail) {
        return;
    }
    setSubject(mail->getSubject());
    // Everyone on the mail is invited, its sender included. setAddresses() then drops the
    // account's own address, so that replying to a received mail with a meeting does not invite
    // the user.
    AddressCollection participants;
    participants += mail->getTo();
    participants += mail->getCc();
    participants += mail->getBcc();
    participants.append(mail->getFrom());
    setAddresses(participants);
    // The first plain text part becomes the description. A mail without such a part leaves the
    // description as it is.
    const Kestrune::Mail::MimeCollection texts = mail->getMIME().get(MimeType::Text, MimeSubtype::Plain);
    if (!texts.isEmpty()) {
        setDescription(partText(texts.first()));
    }
    ui->attachmentsWidget->init(m_agent, mail);
    const Kestrune::Mail::MimeCollection files
        = mail->getMIME().get([](const Kestrune::Mail::MIME& part) { return part.isAttachment(); });
    ui->attachmentsWidget->setCopyMimeAttachments(files);
    ui->attachmentsWidget->setVisible(ui->attachmentsWidget->hasAttachments());
}

void EventComposerDialog::setFiles(const QString& mailbox, qint64 uid, const Kestrune::Mail::MimeCollection& parts)
{
    // Returns before the mailbox and uid are set, so an empty list leaves the source of
    // attachments already in the form alone.
    if (parts.isEmpty()) {
        return;
    }
    ui->attachmentsWidget->setMailbox(mailbox);
    ui->attachmentsWidget->setUid(uid);
    ui->attachmentsWidget->setCopyMimeAttachments(parts);
    ui->attachmentsWidget->setVisible(ui->attachmentsWidget->hasAttachments());
}

void EventComposerDialog::setConferenceControlsHidden()
{
    ui->frameConference->hide();
}

// Form rules -------------------------------------------------------------------

EventChangesInfo EventComposerDialog::currentEventChangesInfo() const
{
    EventChangesInfo info;
    info.setSubject(ui->lineEditSubject->text());
    info.addAttendees(ui->attendees->getAddresses());
    info.addAttendees(ui->optionalAttendees->getAddresses());
    info.setDescription(ui->plainTextEditDescription->toPlainText());
    info.setAttachments(ui->attachmentsWidget->currentAttachments());
    return info;
}

bool EventComposerDialog::hasChanged()
{
    // Takes a fresh summary at each call; the old one is not touched, so the comparison is with
    // the form as first filled. After an import the old one is empty, so an imported subject alone
    // is enough to count as a change.
    m_changes.setNew(currentEventChangesInfo());
    return m_changes.hasChanges();
}

bool EventComposerDialog::isSubjectEmpty() const
{
    return ui->lineEditSubject->text().trimmed().isEmpty();
}

int EventComposerDialog::currentBusyStatus() const
{
    return ui->comboBoxStatus->currentData().toInt();
}

Alarm::Trigger EventComposerDialog::currentTrigger() const
{
    return Alarm::Trigger(ui->comboBoxAlarm->currentData().toInt());
}

QDateTime EventComposerDialog::fieldsStart() const
{
    // Reads the time fields even when they are hidden for an all-day event. performEvent() does
    // its own conversion and uses midnight in that case.
    return AppUtils::Date::ConvertFromWallClock(
        ui->dateEditStart->date(), ui->timeEditStart->time(), applicationZone());
}

QDateTime EventComposerDialog::fieldsEnd() const
{
    return AppUtils::Date::ConvertFromWallClock(ui->dateEditEnd->date(), ui->timeEditEnd->time(), applicationZone());
}

void EventComposerDialog::onSubjectTextChanged()
{
    QString title = ui->lineEditSubject->text();
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (isSubjectEmpty()) {
        ui->toolButtonSave->setEnabled(false);
        setWindowTitle(QStringLiteral("Maerlune"));
    } else {
        ui->toolButtonSave->setEnabled(true);
        setWindowTitle(title);
    }
}

void EventComposerDialog::onMailboxChanged()
{
    const QModelIndex index = ui->comboBoxCalendarSelection->selectedIndex();
    if (!index.isValid()) {
        return;
    }
    // The list's nodes need not be calendars. For another kind the cast gives null, and the save
    // button keeps the state it had.
    auto* item
        = dynamic_cast<CalendarItem*>(index.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>());
    const auto folder = item ? item->mailbox() : nullptr;
    if (!folder) {
        return;
    }
    // A calendar without shared rights is taken as the user's own. For a shared one the Insert
    // right is required; with it, saving depends on the subject alone.
    if (folder->hasSharedRights() && !folder->sharedRights().testFlag(Kestrune::Environment::ACLType::Insert)) {
        ui->toolButtonSave->setEnabled(false);
    } else {
        ui->toolButtonSave->setEnabled(!isSubjectEmpty());
    }
}

void EventComposerDialog::onAllDayChanged(bool allDay)
{
    for (QTimeEdit* edit : { ui->timeEditStart, ui->timeEditEnd }) {
        // The hidden fields keep their values, so unticking the box brings the earlier times back.
        // Searching for a free time needs hours and is therefore switched off with them.
        edit->setVisible(!allDay);
        edit->setEnabled(!allDay);
    }
    ui->btnFindTime->setEnabled(!allDay);
}

void EventComposerDialog::onDateTimeEditingFinished()
{
    // A start moved behind the end takes the end along. With 10:00 to 10:30 kept, changing the
    // start to 14:00 finds the end before it and sets 14:30 from the kept 1800 seconds. Moving the
    // start back to 08:00 leaves the end at 10:30, so the event grows longer. An unchanged start
    // means that the end was edited, and that case is left to the checks below.
    const QDateTime start(ui->dateEditStart->date(), ui->timeEditStart->time());
    const QDateTime end(ui->dateEditEnd->date(), ui->timeEditEnd->time());
    if (end < start && m_keptStart.isValid() && start != m_keptStart && m_keptLength >= 0) {
        // The start moved past the end: the end follows it, and the event keeps its length (it
        // became an event of no length).
        const QDateTime moved = start.addSecs(m_keptLength);
        ui->dateEditEnd->setDate(moved.date());
        ui->timeEditEnd->setTime(moved.time());
    }
    // Date first, then time, because the times can be compared once both days are the same. With a
    // start on 6 March at 10:00, an end entered as 5 March 09:00 moves to 6 March and then to
    // 10:00, which gives an event of no length.
    if (ui->dateEditEnd->date() < ui->dateEditStart->date()) {
        ui->dateEditEnd->setDate(ui->dateEditStart->date());
    }
    if (ui->dateEditEnd->date() == ui->dateEditStart->date() && ui->timeEditEnd->time() < ui->timeEditStart->time()) {
        ui->timeEditEnd->setTime(ui->timeEditStart->time());
    }
    // Stands after the corrections, so the next edit starts from what the fields finally show.
    keepTimes();
    // Keeps the repetition from ending before the event begins: moving the start from March to
    // June with an end in April sets a new end in July. A later end stays as chosen.
    const QDate until = ui->recurrencyWidget->endDate();
    if (!until.isValid() || until < ui->dateEditStart->date()) {
        ui->recurrencyWidget->setEndDate(ui->dateEditStart->date().addMonths(1));
    }
    ui->recurrencyWidget->setDefaultDay(ui->dateEditStart->date());
}

void EventComposerDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
    }
    QDialog::changeEvent(event);
}

void EventComposerDialog::toDefaultCalendar()
{
    LIB_ASSERT(m_agent, "Agent must be set before calling this method!");
    CalendarsManager* calendars = manager();
    if (!calendars) {
        return;
    }
    // The calendar named in the settings goes first; the manager's own main calendar is used when
    // there are no settings.
    const auto settings = calendars->calendarSettings();
    toCalendar(settings ? settings->mainCalendarName() : calendars->mainCalendarName());
}

void EventComposerDialog::toCalendar(const QString& fullName)
{
    // Without an agent setup() creates no model. An index may be mapped just through the proxy
    // that has the index's model as its source, so that is checked as well.
    if (!m_calendarModel || m_calendarProxy->sourceModel() != m_calendarModel) {
        return;
    }
    const QModelIndex source = m_calendarModel->mailboxItemIndex(fullName);
    const QModelIndex index = m_calendarProxy->mapFromSource(source);
    // A name that is not found, or a calendar the proxy filters out, gives an invalid index, and
    // the current selection stays.
    if (index.isValid()) {
        ui->comboBoxCalendarSelection->selectIndex(index);
    }
}

// Writing and saving -----------------------------------------------------------

void EventComposerDialog::performEvent(CalendarEvent& event) const
{
    const bool allDay = ui->checkBoxAllDay->isChecked();
    const QTimeZone zone = applicationZone();
    const QDateTime start = AppUtils::Date::ConvertFromWallClock(
        ui->dateEditStart->date(), allDay ? QTime(0, 0) : ui->timeEditStart->time(), zone);
    const QDateTime end = AppUtils::Date::ConvertFromWallClock(
        ui->dateEditEnd->date(), allDay ? QTime(0, 0) : ui->timeEditEnd->time(), zone);
    // The flag first, then the times (an all-day event keeps its end exclusive).
    if (event.isAllDay() != allDay) {
        event.setIsAllDay(allDay);
    }
    event.setMethod(Kestrune::Calendars::PUBLISH);
    // An all-day event is stored as midnight UTC of a date, so it stands for a day and not for an
    // instant in the application's zone.
    event.setDateStart(allDay ? QDateTime(start.date(), QTime(0, 0), Qt::UTC) : start);
    event.setDateEnd(allDay ? QDateTime(end.date(), QTime(0, 0), Qt::UTC) : end);
    event.setSummary(ui->lineEditSubject->text());
    // The button knows two levels. An event read with a priority between them, say 5, shows as
    // unchecked and is written back as 9.
    event.setPriority(
        ui->toolButtonPriority->isChecked() ? Kestrune::Calendars::Priority(1) : Kestrune::Calendars::Priority(9));
    if (ui->recurrencyWidget->hasRecurrence() && !m_occurrence) {
        event.setRecurrent(true);
        event.setRecurrenceRule(ui->recurrencyWidget->rule());
    }
    event.setLocation(m_conference ? m_conference->url : ui->cbWhere->currentText().trimmed());
    event.setDescription(ui->plainTextEditDescription->toPlainText());
    event.setBusyStatus(static_cast<BusyStatus::Type>(currentBusyStatus()));
    event.setPrivate(ui->checkBoxPrivate->isChecked());
    // The parts are dropped here because save() collects them again from the attachments widget,
    // where the user may have removed some.
    event.clearMimes();
    event.setOrganizerFlag(true);
    // An organizer already named in the event is kept; the account steps in just when there is
    // none.
    if (event.organizer().getPeer().isEmpty() && m_agent) {
        const Address organizer(m_agent->peer(), m_agent->displayName());
        event.setOrganizer(organizer.getPeer(), organizer.getRealName());
    }
    // In iCalendar a higher sequence marks a newer revision of the same event. An event with a uid
    // gets the shared event's number plus one, so 3 becomes 4; a new or copied one starts at 0.
    // Counting from m_event and not from the working copy gives the same 4 again if a first
    // attempt was stopped by a check.
    int sequence = 0;
    if (event.uid() != -1 && m_event) {
        sequence = m_event->sequence() + 1;
    }
    event.setSequence(sequence);
    event.setAlarm(Alarm(currentTrigger()));
    AttendeeCollection attendees(ui->attendees->getAddresses(), Kestrune::Calendars::ReqParticipant);
    attendees += AttendeeCollection(ui->optionalAttendees->getAddresses(), Kestrune::Calendars::OptParticipant);
    event.setAttendees(attendees);
}

void EventComposerDialog::disableGui()
{
    for (QWidget* widget : std::initializer_list<QWidget*> { ui->toolButtonSave, ui->toolButtonSendRequests,
             ui->toolButtonAttachments, ui->toolButtonRemove, ui->lineEditSubject, ui->frameEventContent }) {
        widget->setEnabled(false);
    }
}

void EventComposerDialog::onSaveClicked()
{
    save();
}

bool EventComposerDialog::save()
{
    const auto warn = [this](const QString& text) {
        StyledMessageBox::warning(this, tr("Event Composer Error"), text, QMessageBox::Ok);
        return false;
    };
    // The checks up to the recurrence rule run before anything is written or locked, so after a
    // warning the user can correct the form and try again. The result is true once the dialog has
    // been accepted; closeEvent() relies on false to keep the window open.
    const QDateTime start = fieldsStart();
    const QDateTime end = fieldsEnd();
    if (end < start) {
        return warn(tr("An error has occured!<br>Event Start datetime must be set before event End datetime."));
    }
    const QDate until = ui->recurrencyWidget->endDate();
    if (until.isValid() && until < ui->dateEditStart->date()) {
        return warn(tr("An error has occured!<br>Event recurrence <b>End by</b> date must be set after event "
                       "<b>Start</b> date."));
    }
    // Matters for events that last several days: with a start on 5 March, an end on 8 March and a
    // repetition until 6 March, the check above passes and this one refuses.
    if (until.isValid() && until < ui->dateEditEnd->date()) {
        return warn(tr("An error has occured!<br>Event recurrence <b>End by</b> date must be set after event "
                       "<b>End</b> date."));
    }
    // The parts are collected from the attachments widget further down; a file still on its way
    // would be missing from the published event.
    if (ui->attachmentsWidget->isLoading()) {
        return warn(tr("File transfer is still in progress."));
    }
    if (!ui->recurrencyWidget->isValidRecurrence()) {
        return warn(tr("Days of the week not selected by frequency"));
    }

    // The form goes into a working copy; the shared event is changed only once nothing can stop the save.
    QDateTime oldStart;
    QDateTime oldEnd;
    auto target = m_event ? QSharedPointer<CalendarEvent>::create(*m_event) : QSharedPointer<CalendarEvent>::create();
    if (m_event) {
        target->setSize(m_event->size());
        if (!m_event->eventUid().isEmpty()) {
            // Read now because the assignment to the shared event below overwrites them. For a new
            // event both stay invalid, so there are no earlier times to pass on.
            oldStart = m_event->dateStart();
            oldEnd = m_event->dateEnd();
        }
    }
    performEvent(*target);
    disableGui();

    TransactionErrorInfo error;
    Kestrune::Mail::MimeCollection parts = target->mimes();
    const QList<Kestrune::Mail::MIME> uploaded = ui->attachmentsWidget->createNewAttachmentMime(-1, &error);
    if (!error.isEmpty()) {
        ui->errorWidget->setErrorText(error);
        ui->errorWidget->show();
        return false;
    }
    // The widget keeps three sources apart, and all must be gathered: files uploaded in this
    // session, parts copied from a mail or event, and files from the storage.
    for (const Kestrune::Mail::MIME& part : uploaded) {
        parts.append(part);
    }
    parts += ui->attachmentsWidget->createCopyMimeAttachments();
    parts += ui->attachmentsWidget->createStorageMimeAttachments();

    const QModelIndex index = ui->comboBoxCalendarSelection->selectedIndex();
    if (!index.isValid() || !ui->comboBoxCalendarSelection->model()) {
        StyledMessageBox::critical(this, tr("error"), tr("Calendar don`t selected"), QMessageBox::Ok);
        return false;
    }
    auto* node = index.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>();
    if (!node) {
        StyledMessageBox::critical(this, tr("error"),
            tr("Can`t find calendar %1").arg(ui->comboBoxCalendarSelection->currentText()), QMessageBox::Ok);
        return false;
    }
    auto* calendar = dynamic_cast<CalendarItem*>(node);
    CalendarsManager* calendars = manager();
    if (!calendar || !calendars) {
        return false;
    }
    target->setMimes(parts);
    target->applyDetails();

    QSharedPointer<CalendarEvent> published = target;
    if (m_event) {
        // Everything is checked: the shared event takes the form now (its size stays).
        *m_event = *target;
        published = m_event;
    }
    // An empty UID marks new events and copies alike. For one already published a command is
    // created, together with its old times.
    if (published->eventUid().isEmpty()) {
        // A new event: its row and its queued publish are kept together.
        if (!calendars->publishNewEvent(
                published, calendar->mailbox(), ui->toolButtonSendRequests->isChecked(), oldStart, oldEnd)) {
            return false;
        }
    } else if (auto* command = calendars->createEventCommand<Kestrune::Calendars::CalendarEventPublishCommand>(
                   published, ui->toolButtonSendRequests->isChecked(), QString(), oldStart, oldEnd)) {
        command->exec();
    }
    // Reached after publishing, so a place typed in a refused save is not remembered.
    ui->cbWhere->saveItems();
    accept();
    return true;
}

void EventComposerDialog::onRemoveClicked()
{
    if (!m_event) {
        return;
    }
    // Locks the buttons before the command runs, so that neither removing nor saving can be
    // started a second time.
    disableGui();
    if (CalendarsManager* calendars = manager()) {
        if (auto* command = calendars->createEventCommand<Kestrune::Calendars::CalendarEventCancelCommand>(
                m_event, ui->toolButtonSendRequests->isChecked(), QString(), QDateTime(), QDateTime())) {
            command->exec();
        }
    }
    accept();
}

void EventComposerDialog::closeEvent(QCloseEvent* event)
{
    // While files are still loading the window stays open without a question, since save() would
    // refuse at this point anyway.
    if (ui->attachmentsWidget->isLoading()) {
        event->ignore();
        return;
    }
    if (hasChanged()) {
        const int answer = StyledMessageBox::question(this, tr("Saving changes"), tr("Publish event and exit?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton);
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        // No and Yes both lead on to closing, Yes by way of save(). If there is nothing to ask
        // about, this block is skipped and the window closes at once.
        if (answer == QMessageBox::Yes && !save()) {
            // The save was refused (a warning or the error strip says why): the window stays
            // open with what was typed rather than closing and losing it; No closes it.
            event->ignore();
            return;
        }
    }
    // After a successful save() the dialog is already hidden by accept(), and QDialog then just
    // lets the event pass. In the other cases it rejects the dialog.
    QDialog::closeEvent(event);
}

// Attachments ------------------------------------------------------------------

void EventComposerDialog::onAttachLocal()
{
    const QStringList paths = getSelectedFiles(this, QString(), QString(), QString());
    if (paths.isEmpty()) {
        return;
    }
    ui->attachmentsWidget->show();
    for (const QString& path : paths) {
        ui->attachmentsWidget->startFileUpload(path, nullptr, false);
    }
}

void EventComposerDialog::onAttachStorage()
{
    AttachStorageWidget picker(m_agent, nullptr);
    // Links to shared files are not composed by this client yet: the picker offers copies.
    picker.setLinksAttachEnabled(false);
    if (picker.exec() != QDialog::Accepted) {
        return;
    }
    for (StorageFileDirItem* item : picker.getSelectedItems()) {
        // Folders, entries without a name and null items are passed over; a selection that holds
        // nothing else leaves the attachments area as it was.
        if (item && !item->fullName().isEmpty() && !item->isDir()) {
            ui->attachmentsWidget->startFileUploadFromStorage(item);
            ui->attachmentsWidget->show();
        }
    }
}

void EventComposerDialog::setDragDropFocus(bool focused)
{
    // setStyleSheet() replaces the dialog's whole style sheet. A rule added to it elsewhere would
    // be lost at the first drag, so it belongs in both of these strings.
    setStyleSheet(focused ? QStringLiteral("QFrame#dragAndDropSelect{ border: 2px solid #007AFF; }")
                          : QStringLiteral("QFrame#dragAndDropSelect{ border: none; }"));
}

void EventComposerDialog::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && ui->attachmentsWidget->canAcceptMimeData(*event->mimeData())) {
        event->acceptProposedAction();
        setDragDropFocus(true);
    } else {
        event->ignore();
    }
}

void EventComposerDialog::dragMoveEvent(QDragMoveEvent* event)
{
    // Qt sends move events just after an accepted enter event, so the data has been checked by
    // then and needs no second look.
    event->accept();
}

void EventComposerDialog::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event)
    setDragDropFocus(false);
}

void EventComposerDialog::dropEvent(QDropEvent* event)
{
    if (event->mimeData() && ui->attachmentsWidget->tryAcceptMimeData(*event->mimeData())) {
        event->acceptProposedAction();
        ui->attachmentsWidget->show();
    }
    // A drop is not followed by a leave event, so the border has to be taken away here, whether or
    // not the data was accepted.
    setDragDropFocus(false);
}

// Tab order ----------------------------------------------------------------------

void EventComposerDialog::updateTabOrder()
{
    // The schedule page hides the form's fields, so the order there leaves them out. Has to run
    // again whenever the page changes, or Tab and focusNextPrevChild() would follow the other
    // page's list.
    if (ui->stackedWidget->currentWidget() == ui->pageGantt) {
        setTabOrder(QList<QWidget*> { ui->toolButtonRemove, ui->toolButtonAttachments, ui->toolButtonSendRequests,
            ui->toolButtonSave, ui->lineEditSubject, ui->toolButtonPriority, ui->pageGantt });
        return;
    }
    setTabOrder(QList<QWidget*> { ui->toolButtonRemove, ui->toolButtonAttachments, ui->toolButtonSendRequests,
        ui->toolButtonSchedule, ui->toolButtonSave, ui->lineEditSubject, ui->toolButtonPriority, ui->attendees,
        ui->optionalAttendees, ui->comboBoxCalendarSelection, ui->dateEditStart, ui->timeEditStart, ui->checkBoxAllDay,
        ui->dateEditEnd, ui->timeEditEnd, ui->btnFindTime, ui->recurrencyWidget, ui->cbWhere, ui->btnAddConference,
        ui->btnCancelConference, ui->plainTextEditDescription, ui->comboBoxStatus, ui->checkBoxPrivate,
        ui->comboBoxAlarm });
}

void EventComposerDialog::setTabOrder(const QList<QWidget*>& widgets)
{
    m_tabList = widgets;
    // Qt links two widgets per call, so the chain is built in list order: A, B, C needs the calls
    // A-B and then B-C. The list is kept for focusNextPrevChild().
    for (int i = 1; i < widgets.size(); ++i) {
        QWidget::setTabOrder(widgets.at(i - 1), widgets.at(i));
    }
}

bool EventComposerDialog::focusNextPrevChild(bool next)
{
    // Handles one case, going back from the first usable widget, and wraps to the last one. Hidden
    // or disabled widgets are skipped at both ends, so a locked remove button makes the next
    // usable one the first. Forward moves and the rest of the backward ones are left to QDialog.
    if (!next) {
        const auto usable = [](QWidget* widget) { return widget->isVisible() && widget->isEnabled(); };
        QWidget* first = nullptr;
        QWidget* last = nullptr;
        for (QWidget* widget : qAsConst(m_tabList)) {
            if (usable(widget)) {
                if (!first) {
                    first = widget;
                }
                last = widget;
            }
        }
        if (first && last && focusWidget() == first) {
            last->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    return QDialog::focusNextPrevChild(next);
}
