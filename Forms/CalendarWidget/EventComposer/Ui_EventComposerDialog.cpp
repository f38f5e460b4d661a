/*
 * Builds the widget tree of the event composer and gives it its texts. setupUi() stacks a toolbar,
 * a scroll area and the attachments inside one frame that fills the dialog; the scroll area holds
 * the subject row, two message widgets and a stack with the form and the schedule page. The form
 * is a grid with captions mostly in column 0 and inputs from column 1 on. Widgets are created
 * without texts and stored in members, which retranslateUi() then fills, so it can only run after
 * they exist.
 */
#include "Forms/CalendarWidget/EventComposer/Ui_EventComposerDialog.h"

#include "Forms/CalendarWidget/EventComposer/AttendesScheduleWidget.h"
#include "Forms/CalendarWidget/EventComposer/RecurrencyWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Forms/UtilityClasses/WarningOutsideAddressDomainWidget.h"

#include <LibUi/Checkbox.h>
#include <LibUi/ToolbarButton.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Looks texts up in one fixed context. The same context name stands in the QT_TRANSLATE_NOOP
// entries of the alarm table; if the two differ, the alarm texts are no longer found and stay
// untranslated.
QString tr(const char* text)
{
    return QCoreApplication::translate("EventComposerDialog", text);
}

// Returns its argument with the concrete type kept, so a widget or layout can be created, named
// and assigned in one expression. Object names are what findChild() and style sheet id selectors
// match; changing one breaks such users without a compile error.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// For rows of a single line, where centring puts the caption level with its field. The captions of
// the tall rows, location and description, are made by hand because they align to the top.
QLabel* caption(const char* name, QWidget* parent)
{
    auto* label = named(new QLabel(parent), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// Meant to run once per dialog. Children belong to their Qt parents and go away with the dialog,
// so the members are plain pointers that must not be deleted separately or used after it.
void Ui_EventComposerDialog::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("EventComposerDialog"));
    dialog->resize(680, 800);
    // The minimum width equals the initial one, so the dialog can be widened but not narrowed,
    // while its height can shrink from 800 to 680.
    dialog->setMinimumSize(680, 680);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));

    verticalLayout_2 = named(new QVBoxLayout(dialog), "verticalLayout_2");
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    verticalLayout_2->setSpacing(0);
    dragAndDropSelect = named(new QFrame(dialog), "dragAndDropSelect");
    verticalLayout_2->addWidget(dragAndDropSelect);
    verticalLayout = named(new QVBoxLayout(dragAndDropSelect), "verticalLayout");
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSpacing(0);

    toolbar = named(new QFrame(dragAndDropSelect), "toolbar");
    toolbar->setFixedHeight(60);
    horizontalLayout = named(new QHBoxLayout(toolbar), "horizontalLayout");
    horizontalLayout->setContentsMargins(8, 0, 8, 0);
    horizontalLayout->setSpacing(8);
    toolButtonRemove = named(new LibUi::ToolbarButton(toolbar), "toolButtonRemove");
    toolButtonAttachments = named(new LibUi::ToolbarButton(toolbar), "toolButtonAttachments");
    toolButtonSendRequests = named(new LibUi::ToolbarButton(toolbar), "toolButtonSendRequests");
    toolButtonSchedule = named(new LibUi::ToolbarButton(toolbar), "toolButtonSchedule");
    toolButtonSave = named(new LibUi::ToolbarButton(toolbar), "toolButtonSave");
    horizontalLayout->addWidget(toolButtonRemove);
    // This stretch and the equal one before Save share the spare width: Remove stays at the left
    // edge, Save at the right, and the three buttons between them float in the middle.
    horizontalLayout->addStretch(1);
    horizontalLayout->addWidget(toolButtonAttachments);
    horizontalLayout->addWidget(toolButtonSendRequests);
    horizontalLayout->addWidget(toolButtonSchedule);
    horizontalLayout->addStretch(1);
    horizontalLayout->addWidget(toolButtonSave);
    verticalLayout->addWidget(toolbar);

    scrollArea = named(new QScrollArea(dragAndDropSelect), "scrollArea");
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The contents follow the size of the viewport. As the horizontal bar is off, a row whose
    // minimum width exceeds the viewport would be cut off with no bar to reach the rest.
    scrollArea->setWidgetResizable(true);
    // Created without a parent; setWidget() below hands it to the scroll area, which owns it from
    // then on.
    scrollAreaWidgetContents = named(new QWidget, "scrollAreaWidgetContents");
    // Just a starting geometry: once the scroll area holds the widget, it resizes it.
    scrollAreaWidgetContents->setGeometry(0, 0, 679, 729);
    verticalLayout_3 = named(new QVBoxLayout(scrollAreaWidgetContents), "verticalLayout_3");
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    verticalLayout_3->setSpacing(0);

    frameEventName = named(new QFrame(scrollAreaWidgetContents), "frameEventName");
    // Maximum makes the height hint the upper limit, so the subject row leaves spare height to the
    // stack below.
    frameEventName->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* nameRow = named(new QHBoxLayout(frameEventName), "horizontalLayout_6");
    nameRow->setContentsMargins(16, 20, 16, 20);
    nameRow->setSpacing(12);
    lineEditSubject = named(new QLineEdit(frameEventName), "lineEditSubject");
    lineEditSubject->setFixedHeight(22);
    // The field takes no drops itself; Qt offers a drag over it to the nearest ancestor that
    // accepts drops.
    lineEditSubject->setAcceptDrops(false);
    toolButtonPriority = named(new QFontIconButton(frameEventName), "toolButtonPriority");
    toolButtonPriority->setFixedWidth(20);
    toolButtonPriority->setFocusPolicy(Qt::StrongFocus);
    toolButtonPriority->setCheckable(true);
    toolButtonPriority->setAutoRaise(true);
    toolButtonPriority->setChecked(false);
    nameRow->addWidget(lineEditSubject);
    nameRow->addWidget(toolButtonPriority);
    verticalLayout_3->addWidget(frameEventName);

    errorWidget = named(new ErrorMessageWidget(scrollAreaWidgetContents), "errorWidget");
    // An explicit hide() keeps the widget hidden when the dialog is shown, and the layout reserves
    // no room for it. It appears only after its own show(); the same holds for the other widgets
    // hidden here.
    errorWidget->hide();
    verticalLayout_3->addWidget(errorWidget);
    warningWidget = named(new WarningOutsideAddressDomainWidget(scrollAreaWidgetContents), "warningWidget");
    warningWidget->hide();
    verticalLayout_3->addWidget(warningWidget);

    stackedWidget = named(new QStackedWidget(scrollAreaWidgetContents), "stackedWidget");
    frameEventContent = named(new QFrame(stackedWidget), "frameEventContent");
    frameEventContent->setFocusPolicy(Qt::NoFocus);
    gridLayout_2 = named(new QGridLayout(frameEventContent), "gridLayout_2");
    gridLayout_2->setSpacing(16);
    // Keeps the form from being squeezed below the minimum its rows need; when the viewport is
    // lower than that, the scroll area scrolls instead.
    gridLayout_2->setSizeConstraint(QLayout::SetMinimumSize);
    gridLayout_2->setContentsMargins(16, 16, 20, 12);
    // Columns 1 and 2 have the same stretch, so date and time fields share the spare width, while
    // the caption column has none and stays narrow.
    gridLayout_2->setColumnStretch(1, 1);
    gridLayout_2->setColumnStretch(2, 1);
    pageGantt = named(new AttendesScheduleWidget(stackedWidget), "pageGantt");
    pageGantt->setFocusPolicy(Qt::NoFocus);
    // The order of adding sets the page index: 0 is the form, 1 the schedule. Code that switches
    // pages by number depends on it.
    stackedWidget->addWidget(frameEventContent);
    stackedWidget->addWidget(pageGantt);
    stackedWidget->setCurrentIndex(0);
    verticalLayout_3->addWidget(stackedWidget);
    // Comes after the contents have received their layout, as QScrollArea requires; a layout
    // installed later would leave them invisible.
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout->addWidget(scrollArea);

    attachmentsWidget = named(new AttachmentsContainerWidget(dragAndDropSelect), "attachmentsWidget");
    attachmentsWidget->hide();
    verticalLayout->addWidget(attachmentsWidget);

    QWidget* form = frameEventContent;
    // Gives a widget focus by Tab and by click, then returns it so that the call can sit inside
    // addWidget(). The helpers for date, time and combo boxes set the same policy themselves.
    const auto input = [](QWidget* widget) {
        widget->setFocusPolicy(Qt::StrongFocus);
        return widget;
    };
    labelAttendees = caption("labelAttendees", form);
    attendees = named(new PeerListSelectorWidget(form), "attendees");
    gridLayout_2->addWidget(labelAttendees, 0, 0);
    // The last two numbers are the row and column span: one row, columns 1 to 4. Fields that share
    // a row, such as the start date and time, take one column each instead.
    gridLayout_2->addWidget(input(attendees), 0, 1, 1, 4);
    labelOptionalAttendees = named(new QLabel(form), "labelOptionalAttendees");
    // This caption stands above its field rather than beside it, so the optional attendees use
    // rows 1 and 2 and the calendar choice follows in row 3. A new row in between means
    // renumbering the rows below.
    gridLayout_2->addWidget(labelOptionalAttendees, 1, 1);
    optionalAttendees = named(new PeerListSelectorWidget(form), "optionalAttendees");
    gridLayout_2->addWidget(input(optionalAttendees), 2, 1, 1, 4);

    labelCalendarSelection = caption("labelCalendarSelection", form);
    comboBoxCalendarSelection = named(new TreeComboBox(form), "comboBoxCalendarSelection");
    comboBoxCalendarSelection->setMinimumSize(90, 25);
    comboBoxCalendarSelection->setMaximumHeight(25);
    gridLayout_2->addWidget(labelCalendarSelection, 3, 0);
    gridLayout_2->addWidget(input(comboBoxCalendarSelection), 3, 1, 1, 4);

    // Makes the start and end fields alike. The format is fixed and does not follow the locale:
    // day 5 of month 3 shows as 05/03 and the year.
    const auto dateEdit = [form](const char* name) {
        auto* edit = named(new QDateEdit(form), name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edit->setMinimumHeight(25);
        edit->setFocusPolicy(Qt::StrongFocus);
        return edit;
    };
    // Without an AM/PM part in the format, hh counts 24 hours: half past two in the afternoon
    // shows as 14:30.
    const auto timeEdit = [form](const char* name) {
        auto* edit = named(new QTimeEdit(form), name);
        edit->setDisplayFormat(QStringLiteral("hh:mm"));
        edit->setMinimumHeight(25);
        edit->setFocusPolicy(Qt::StrongFocus);
        return edit;
    };
    labelStart = caption("labelStart", form);
    dateEditStart = dateEdit("dateEditStart");
    timeEditStart = timeEdit("timeEditStart");
    checkBoxAllDay = named(new LibUi::Checkbox(form), "checkBoxAllDay");
    gridLayout_2->addWidget(labelStart, 4, 0);
    gridLayout_2->addWidget(dateEditStart, 4, 1);
    gridLayout_2->addWidget(timeEditStart, 4, 2);
    gridLayout_2->addWidget(input(checkBoxAllDay), 4, 3);
    labelEnd = caption("labelEnd", form);
    dateEditEnd = dateEdit("dateEditEnd");
    timeEditEnd = timeEdit("timeEditEnd");
    btnFindTime = named(new MainButton(form), "btnFindTime");
    gridLayout_2->addWidget(labelEnd, 5, 0);
    gridLayout_2->addWidget(dateEditEnd, 5, 1);
    gridLayout_2->addWidget(timeEditEnd, 5, 2);
    gridLayout_2->addWidget(input(btnFindTime), 5, 3);
    labelException = named(new QLabel(form), "labelException");
    // Limits the label to the height of one field, so that a longer text cannot push the rows
    // below it down.
    labelException->setMaximumHeight(25);
    gridLayout_2->addWidget(labelException, 6, 1, 1, 4);

    labelRecurrence = caption("labelRecurrence", form);
    recurrencyWidget = named(new RecurrencyWidget(form), "recurrencyWidget");
    recurrencyWidget->setMinimumHeight(25);
    gridLayout_2->addWidget(labelRecurrence, 7, 0);
    gridLayout_2->addWidget(input(recurrencyWidget), 7, 1, 1, 4);

    // Has no parent until addLayout() below places it in the grid. The label is created on the
    // form, so its ownership does not depend on that step.
    auto* whereColumn = named(new QVBoxLayout, "verticalLayout_5");
    // Four pixels on top lower the caption against the upper edge of the location box beside it.
    whereColumn->setContentsMargins(0, 4, 0, 0);
    labelWhere = named(new QLabel(form), "labelWhere");
    labelWhere->setAlignment(Qt::AlignRight | Qt::AlignTop);
    whereColumn->addWidget(labelWhere, 0, Qt::AlignTop);
    frameLocation = named(new QFrame(form), "frameLocation");
    auto* locationColumn = named(new QVBoxLayout(frameLocation), "verticalLayout_11");
    locationColumn->setContentsMargins(0, 0, 0, 0);
    locationColumn->setSpacing(8);
    cbWhere = named(new SavingComboBox(frameLocation), "cbWhere");
    // Free text can be typed as well as an entry chosen.
    cbWhere->setEditable(true);
    cbWhere->setFixedHeight(25);
    cbWhere->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cbWhere->setFocusPolicy(Qt::StrongFocus);
    // Both conference buttons sit in a frame of their own, so hiding the frame removes the whole
    // row and gives its height back.
    frameConference = named(new QFrame(frameLocation), "frameConference");
    auto* conferenceRow = named(new QHBoxLayout(frameConference), "horizontalLayout_2");
    conferenceRow->setContentsMargins(0, 0, 0, 0);
    conferenceRow->setSpacing(6);
    btnAddConference = named(new PrimaryButton(frameConference), "btnAddConference");
    btnAddConference->setFixedHeight(28);
    btnAddConference->setFocusPolicy(Qt::StrongFocus);
    btnCancelConference = named(new ToolBarButton(frameConference), "btnCancelConference");
    btnCancelConference->setFixedSize(24, 28);
    btnCancelConference->setIconSize(QSize(20, 20));
    btnCancelConference->setFocusPolicy(Qt::StrongFocus);
    conferenceRow->addWidget(btnAddConference);
    conferenceRow->addWidget(btnCancelConference);
    // Takes the rest of the width, so the buttons stay together on the left instead of spreading
    // out.
    conferenceRow->addStretch(1);
    locationColumn->addWidget(cbWhere);
    locationColumn->addWidget(frameConference);
    // The location keeps to the top of its row; the description takes the height to spare.
    locationColumn->addStretch(1);
    frameLocation->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    gridLayout_2->addLayout(whereColumn, 8, 0, Qt::AlignTop);
    gridLayout_2->addWidget(frameLocation, 8, 1, 1, 4);

    labelDescription = named(new QLabel(form), "labelDescription");
    labelDescription->setAlignment(Qt::AlignRight | Qt::AlignTop);
    plainTextEditDescription = named(new QPlainTextEdit(form), "plainTextEditDescription");
    plainTextEditDescription->setMinimumHeight(48);
    // Ignored disregards the width hint, so the text box does not influence how wide the form
    // wants to be and takes what its columns give.
    plainTextEditDescription->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    plainTextEditDescription->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Tab leaves the description for the next field instead of inserting a tab character, which
    // keeps the form usable by keyboard.
    plainTextEditDescription->setTabChangesFocus(true);
    plainTextEditDescription->setFocusPolicy(Qt::StrongFocus);
    gridLayout_2->addWidget(labelDescription, 9, 0);
    // The one row with a stretch factor, so height the other rows do not need goes to the
    // description.
    gridLayout_2->setRowStretch(9, 1);
    gridLayout_2->addWidget(plainTextEditDescription, 9, 1, 1, 4);

    // Minimum and maximum height are both 25, which fixes the height; the width starts at 90 and
    // may grow.
    const auto combo = [form](const char* name) {
        auto* box = named(new QComboBox(form), name);
        box->setMinimumSize(90, 25);
        box->setMaximumHeight(25);
        box->setFocusPolicy(Qt::StrongFocus);
        return box;
    };
    labelStatus = caption("labelStatus", form);
    comboBoxStatus = combo("comboBoxStatus");
    checkBoxPrivate = named(new LibUi::Checkbox(form), "checkBoxPrivate");
    gridLayout_2->addWidget(labelStatus, 10, 0);
    gridLayout_2->addWidget(comboBoxStatus, 10, 1);
    gridLayout_2->addWidget(input(checkBoxPrivate), 10, 2);
    labelAlarm = caption("labelAlarm", form);
    comboBoxAlarm = combo("comboBoxAlarm");
    gridLayout_2->addWidget(labelAlarm, 11, 0);
    gridLayout_2->addWidget(comboBoxAlarm, 11, 1);
    // Beside the alarm: why a chosen reminder would not fire here.
    labelAlarmHint = named(new QLabel(form), "labelAlarmHint");
    // Shown literally: with the default automatic detection, a translation containing markup could
    // be rendered as rich text.
    labelAlarmHint->setTextFormat(Qt::PlainText);
    // The hint is longer than its columns may allow, so it wraps and grows in height rather than
    // demanding width.
    labelAlarmHint->setWordWrap(true);
    labelAlarmHint->hide();
    gridLayout_2->addWidget(labelAlarmHint, 11, 2, 1, 3);
    // The 22 alarm choices; set-up fills them from the alarm triggers, retranslateUi() names them.
    for (int i = 0; i < 22; ++i) {
        // Empty entries reserve the rows, because setItemText() in retranslateUi() changes
        // existing items and adds none.
        comboBoxAlarm->addItem(QString());
    }
    // Stays last: the function dereferences the members assigned above and names the alarm rows
    // just added.
    retranslateUi(dialog);
}

// Creates nothing and sets texts on existing widgets, so it may be called again after a change of
// language.
void Ui_EventComposerDialog::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(tr("Edit calendar event"));
    toolButtonRemove->setText(tr("Remove"));
    toolButtonAttachments->setText(tr("Attachments"));
    toolButtonSendRequests->setText(tr("Send Requests"));
    toolButtonSchedule->setText(tr("Schedule"));
    toolButtonSave->setText(tr("Save"));
    lineEditSubject->setPlaceholderText(tr("Event name"));
    toolButtonPriority->setToolTip(tr("Priority"));
    toolButtonPriority->setText(tr("..."));
    labelAttendees->setText(tr("Attendees"));
    labelOptionalAttendees->setText(tr("Optional attendees:"));
    labelCalendarSelection->setText(tr("Calendar"));
    labelStart->setText(tr("Starts"));
    checkBoxAllDay->setText(tr("All-Day Event"));
    labelEnd->setText(tr("Ends"));
    // The source text begins with U+0421, a Cyrillic letter that looks like a Latin C.
    // Translations are found by the exact source text, so an entry typed with the Latin letter
    // would not match.
    btnFindTime->setText(tr("\u0421losest available slot"));
    // Empties the label on each call; a text put there at run time has to be set again after a new
    // translation pass.
    labelException->setText(QString());
    labelRecurrence->setText(tr("Recurrence"));
    labelWhere->setText(tr("Where"));
    btnAddConference->setText(tr("Add Conference"));
    labelDescription->setText(tr("Description"));
    labelStatus->setText(tr("Status"));
    checkBoxPrivate->setText(tr("Private"));
    labelAlarm->setText(tr("Alarm"));
    labelAlarmHint->setText(
        tr("Reminders of this program are off: turn on \u201cvia Maerlune\u201d in Settings, Calendar."));
    // QT_TRANSLATE_NOOP marks the literals for extraction and leaves them untranslated; tr() looks
    // them up in the loop below. Position ties a text to its row: 0 is "Disabled", 5 is "30 min",
    // 21 is "3 weeks". An entry inserted in the middle shifts the names of all later rows, so the
    // items and whatever is attached to them must move along.
    static const char* const alarms[] = { QT_TRANSLATE_NOOP("EventComposerDialog", "Disabled"),
        QT_TRANSLATE_NOOP("EventComposerDialog", "0 min"), QT_TRANSLATE_NOOP("EventComposerDialog", "5 min"),
        QT_TRANSLATE_NOOP("EventComposerDialog", "10 min"), QT_TRANSLATE_NOOP("EventComposerDialog", "15 min"),
        QT_TRANSLATE_NOOP("EventComposerDialog", "30 min"), QT_TRANSLATE_NOOP("EventComposerDialog", "1 hour"),
        QT_TRANSLATE_NOOP("EventComposerDialog", "2 hours"), QT_TRANSLATE_NOOP("EventComposerDialog", "3 hours"),
        QT_TRANSLATE_NOOP("EventComposerDialog", "4 hours"), QT_TRANSLATE_NOOP("EventComposerDialog", "5 hours"),
        QT_TRANSLATE_NOOP("EventComposerDialog", "6 hours"), QT_TRANSLATE_NOOP("EventComposerDialog", "7 hours"),
        QT_TRANSLATE_NOOP("EventComposerDialog", "8 hours"), QT_TRANSLATE_NOOP("EventComposerDialog", "12 hours"),
        QT_TRANSLATE_NOOP("EventComposerDialog", "1 day"), QT_TRANSLATE_NOOP("EventComposerDialog", "2 days"),
        QT_TRANSLATE_NOOP("EventComposerDialog", "3 days"), QT_TRANSLATE_NOOP("EventComposerDialog", "4 days"),
        QT_TRANSLATE_NOOP("EventComposerDialog", "1 week"), QT_TRANSLATE_NOOP("EventComposerDialog", "2 weeks"),
        QT_TRANSLATE_NOOP("EventComposerDialog", "3 weeks") };
    // Stops at the shorter of box and table. With 20 rows the last two texts go unused; with 25,
    // rows 22 to 24 keep the text they have. Only texts change, so the selected row and the data
    // of the items survive a new translation.
    for (int i = 0; i < comboBoxAlarm->count() && i < int(std::size(alarms)); ++i) {
        comboBoxAlarm->setItemText(i, tr(alarms[i]));
    }
}
