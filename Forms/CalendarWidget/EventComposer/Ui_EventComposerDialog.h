/*
 * Gives the code behind a dialog named access to its widgets: one object holds a plain pointer for
 * each, and two methods work on a dialog handed in by the caller. All pointers start null, so a
 * widget can be used only once its member has been assigned. The members are public, with no
 * accessor or check between them and the code that uses them.
 */
#pragma once

// The widgets of the event composer's window, built in code.

class AttachmentsContainerWidget;
// Declarations are enough here because the class holds only pointers. Code that calls a widget's
// methods, or passes it on as a QWidget, must include that widget's own header.
class AttendesScheduleWidget;
class ErrorMessageWidget;
class MainButton;
class PeerListSelectorWidget;
class PrimaryButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialog;
class QFontIconButton;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QTimeEdit;
class QVBoxLayout;
class QWidget;
class RecurrencyWidget;
class SavingComboBox;
class ToolBarButton;
class TreeComboBox;
class WarningOutsideAddressDomainWidget;
namespace LibUi {
class Checkbox;
// A different type from the global ToolBarButton above: the namespace and the capital B both
// differ, and pointers to the two can't be mixed.
class ToolbarButton;
} // namespace LibUi

// There is no destructor, so destroying this object deletes no widget. A copy would point to the
// same widgets as the original.
class Ui_EventComposerDialog
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* dragAndDropSelect = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* toolbar = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    LibUi::ToolbarButton* toolButtonRemove = nullptr;
    LibUi::ToolbarButton* toolButtonAttachments = nullptr;
    LibUi::ToolbarButton* toolButtonSendRequests = nullptr;
    LibUi::ToolbarButton* toolButtonSchedule = nullptr;
    LibUi::ToolbarButton* toolButtonSave = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frameEventName = nullptr;
    QLineEdit* lineEditSubject = nullptr;
    QFontIconButton* toolButtonPriority = nullptr;
    ErrorMessageWidget* errorWidget = nullptr;
    WarningOutsideAddressDomainWidget* warningWidget = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QFrame* frameEventContent = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    AttendesScheduleWidget* pageGantt = nullptr;
    AttachmentsContainerWidget* attachmentsWidget = nullptr;

    QLabel* labelAttendees = nullptr;
    PeerListSelectorWidget* attendees = nullptr;
    QLabel* labelOptionalAttendees = nullptr;
    PeerListSelectorWidget* optionalAttendees = nullptr;
    QLabel* labelCalendarSelection = nullptr;
    TreeComboBox* comboBoxCalendarSelection = nullptr;
    QLabel* labelStart = nullptr;
    // The start is split over two editors: the date here, the time of day in timeEditStart. A full
    // QDateTime needs both, and the same goes for the end.
    QDateEdit* dateEditStart = nullptr;
    QTimeEdit* timeEditStart = nullptr;
    LibUi::Checkbox* checkBoxAllDay = nullptr;
    QLabel* labelEnd = nullptr;
    QDateEdit* dateEditEnd = nullptr;
    QTimeEdit* timeEditEnd = nullptr;
    MainButton* btnFindTime = nullptr;
    QLabel* labelException = nullptr;
    QLabel* labelRecurrence = nullptr;
    RecurrencyWidget* recurrencyWidget = nullptr;
    QLabel* labelWhere = nullptr;
    QFrame* frameLocation = nullptr;
    SavingComboBox* cbWhere = nullptr;
    QFrame* frameConference = nullptr;
    PrimaryButton* btnAddConference = nullptr;
    ToolBarButton* btnCancelConference = nullptr;
    QLabel* labelDescription = nullptr;
    QPlainTextEdit* plainTextEditDescription = nullptr;
    QLabel* labelStatus = nullptr;
    QComboBox* comboBoxStatus = nullptr;
    LibUi::Checkbox* checkBoxPrivate = nullptr;
    QLabel* labelAlarm = nullptr;
    QComboBox* comboBoxAlarm = nullptr;
    /// Shown while an alarm is chosen and the program's own reminders are off.
    QLabel* labelAlarmHint = nullptr;

    // No member keeps the dialog, so retranslateUi has to be given it again.
    void setupUi(QDialog* dialog);
    /// The form's own texts again (after a language change).
    void retranslateUi(QDialog* dialog);
};
