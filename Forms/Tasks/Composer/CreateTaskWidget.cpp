/*
 * Runs the window in which a task is created or edited. m_task is the working copy: the setters
 * for deadline, priority, status, assignee and list write it and refresh the matching badge or
 * button together, while title and description live in the two text inputs. Both constructors call
 * setupUi first, because it creates the badges that the setters use without a check. m_hasChanges
 * decides whether closing or quitting asks the user about saving. Windows opened through the two
 * Construct functions are kept in static registries until they are destroyed, so that quitting can
 * reach them.
 */
#include "Forms/Tasks/Composer/CreateTaskWidget.h"

#include "Agent/XIMSSAgent.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/AssigneePickerWidget.h"
#include "Forms/Tasks/Composer/BadgeWidget.h"
#include "Forms/Tasks/Composer/PlainTextEditWithoutLineBreaks.h"
#include "Forms/Tasks/Composer/ProjectPickerWidget.h"
#include "Forms/Tasks/Composer/TaskHelper.h"
#include "Forms/Tasks/Composer/Ui_CreateTaskWidget.h"
#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Forms/UtilityClasses/WidgetUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuWrappers.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/PopupPlacement.h>
#include <LibUi/PopupWidget.h>
#include <LibUi/ToolbarButton.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

namespace TasksUi {

namespace {

/// One edit window per task of one account: two accounts' lists may hold the same list name
/// and message UID.
struct EditInstanceKey
{
    // The address of the bridge's agent, or empty when there is no bridge or agent.
    QString account;
    QString mailbox;
    int uid = 0;

    // QMap treats two keys as the same when neither is less than the other, so all three fields
    // must take part. UID 7 in list "Work" of two accounts is told apart by the account alone.
    bool operator<(const EditInstanceKey& other) const
    {
        return std::tie(account, mailbox, uid) < std::tie(other.account, other.mailbox, other.uid);
    }
};

// Windows that create a new task. Any number may be open at once. The pointers are not owned: each
// entry is removed when its window is destroyed.
QList<CreateTaskWidget*>& OpenPublishWidgets()
{
    static QList<CreateTaskWidget*> widgets;
    return widgets;
}

// Windows that edit an existing task, at most one for each key. The pointers are not owned here
// either.
QMap<EditInstanceKey, CreateTaskWidget*>& OpenEditWidgets()
{
    static QMap<EditInstanceKey, CreateTaskWidget*> widgets;
    return widgets;
}

// Return is the main key and Enter the one on the keypad; keyPressEvent accepts either together
// with Ctrl.
const QList<int>& AcceptableSaveKeys()
{
    static const QList<int> keys { Qt::Key_Return, Qt::Key_Enter };
    return keys;
}

// Stands for "nobody" when passed to setAssignee, which tests isNull().
Kestrune::Calendars::Attendee NullAttendee()
{
    return Kestrune::Calendars::Attendee();
}

/// Fits the input's fixed height to its laid-out lines.
void SetTextInputHeight(QPlainTextEdit& input)
{
    // The layout of a plain text document reports its height in lines, not pixels, hence the
    // multiplication below. With 3 lines of 20 pixels, a document margin of 4 and no contents
    // margins, the input becomes 4 + 60 + 4 = 68 pixels high.
    const int lines = int(input.document()->documentLayout()->documentSize().height());
    const int lineHeight = input.fontMetrics().height();
    const int margin = int(input.document()->documentMargin());
    const QMargins contents = input.contentsMargins();
    const float height = float(contents.top() + margin) + float(lines * lineHeight) + float(margin + contents.bottom());
    input.setFixedHeight(int(height));
}

} // namespace

// --- Opening --------------------------------------------------------------------------------

CreateTaskWidget* CreateTaskWidget::ConstructForPublish(TaskManagerBridge* bridge, QWidget* parent)
{
    auto* composer = new CreateTaskWidget(bridge, parent);
    composer->setAttribute(Qt::WA_DeleteOnClose);
    OpenPublishWidgets().append(composer);
    // The call must be direct: the context object is the window being destroyed, so a queued call
    // would never run and a dangling pointer would stay in the list. The handler uses the pointer
    // only as a value to look up.
    connect(
        composer, &QObject::destroyed, composer, [composer] { OpenPublishWidgets().removeOne(composer); },
        Qt::DirectConnection);
    return composer;
}

// Gives each task one edit window. If one is already open for the key, it is brought forward and
// the passed task is dropped, so input the user has not saved is kept.
CreateTaskWidget* CreateTaskWidget::ConstructForEdit(TaskManagerBridge* bridge, Tasks::Task task, QWidget* parent)
{
    LibAssertion::Assert(!task.taskUid.isEmpty(), "!task.taskUid.isEmpty()", LIBASSERTION_LOCATION);
    const QString account = bridge && bridge->agent() ? bridge->agent()->peer() : QString();
    // Built before the task is moved into the constructor below, since its mailbox cannot be
    // relied on after that.
    const EditInstanceKey key { account, task.mailbox, int(task.uid) };
    CreateTaskWidget* composer = OpenEditWidgets().value(key);
    if (!composer) {
        composer = new CreateTaskWidget(bridge, std::move(task), parent);
        composer->setAttribute(Qt::WA_DeleteOnClose);
        OpenEditWidgets().insert(key, composer);
        // The key is captured by value and not rebuilt from m_task, because setMailbox may change
        // the task's list while the window is open. The entry has to be removed under the key it
        // was inserted with.
        connect(
            composer, &QObject::destroyed, composer, [key] { OpenEditWidgets().remove(key); }, Qt::DirectConnection);
    }
    // Reached for new and existing windows alike. Neither call makes a hidden window visible.
    composer->raise();
    composer->activateWindow();
    return composer;
}

// Returns a new list, the creating windows first and then the editing ones in key order. Changing
// it leaves the registries alone.
QList<CreateTaskWidget*> CreateTaskWidget::openComposers()
{
    return OpenPublishWidgets() + OpenEditWidgets().values();
}

CreateTaskWidget::CreateTaskWidget(TaskManagerBridge* bridge, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_ui(std::make_unique<Ui_CreateTaskWidget>())
    , m_bridge(bridge)
{
    // Set before setupUi, because the status and list badges ask isEditable() while they are built
    // and connect their menus only if it says yes. The organiser's address is filled in early for
    // the same reason.
    m_task.isOrganizer = true;
    if (Kestrune::Environment::XIMSSAgent* agent = bridge ? bridge->agent() : nullptr) {
        m_task.organizer.userName = agent->peer();
        m_task.organizer.realName = agent->displayName();
    }
    setupUi();
    setWindowTitle(tr("Create task"));
    m_ui->subjectTextEdit->setFocus();
    // A task that has not been created yet cannot be deleted, so the button is hidden.
    m_ui->btnDelete->hide();
    m_ui->frameLine->hide();
    setAssignee(NullAttendee());
    setPriority(Tasks::Priority::Normal);
    setStatus(TaskStatus::New);
    setDeadline(QDateTime());
    setMailbox(bridge ? bridge->settings()->mainMailbox() : QString());
}

// The task is moved into m_task before the body runs, so setupUi builds the badges from the real
// organiser and participants.
CreateTaskWidget::CreateTaskWidget(TaskManagerBridge* bridge, Tasks::Task task, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_ui(std::make_unique<Ui_CreateTaskWidget>())
    , m_bridge(bridge)
    , m_task(std::move(task))
    , m_isEditing(true)
{
    setupUi();
    fillUi();
    setWindowTitle(tr("Edit task"));
    m_ui->btnCreate->setText(tr("Save"));
    m_ui->subjectTextEdit->moveCursor(QTextCursor::End);
    runPositioningAfterSubjectChange();
    // Filling the inputs fires textChanged, which marks the window as changed. Resetting the flag
    // last lets an untouched window close without a question.
    m_hasChanges = false;
}

// Defined here, where the Ui class is complete, as the unique_ptr needs that to delete it.
CreateTaskWidget::~CreateTaskWidget() = default;

// The address that counts as the user's own. Without a bridge or agent the organiser's address
// takes its place.
QString CreateTaskWidget::ownAddress() const
{
    return m_bridge && m_bridge->agent() ? m_bridge->agent()->peer() : m_task.organizer.userName;
}

void CreateTaskWidget::fillUi()
{
    // Keeps the list the task came from, since setMailbox overwrites m_task.mailbox when the user
    // picks another.
    m_initialMailbox = m_task.mailbox;
    setDeadline(m_task.endAt);
    setMailbox(m_task.mailbox);
    setPriority(m_task.priority.value_or(Tasks::Priority::Normal));
    // Runs before setAssignee: it writes the matching participation status to the participant in
    // m_task, and the next line hands that updated participant on.
    setStatus(TaskStatus::GetStatusForTask(m_task));
    // The attendee is passed by value, which matters because setAssignee clears
    // m_task.participants before it uses its argument.
    setAssignee(m_task.participants.isEmpty() ? NullAttendee() : m_task.participants.first());
    setFiles(m_task.mailbox, m_task.uid, m_task.files);
    m_ui->subjectTextEdit->setPlainText(PlainTextEditWithoutLineBreaks::WithoutLineBreaks(m_task.subject));
    m_ui->descriptionTextEdit->setPlainText(m_task.description);
}

// Prepares the window once, before any setter runs. Signals are connected before the constructors
// fill in data, so the initial texts also reach the size and validation handlers.
void CreateTaskWidget::setupUi()
{
    m_ui->setupUi(this);
    LibUi::WrapAsPopupMenu(*m_ui->subjectTextEdit);
    LibUi::WrapAsPopupMenu(*m_ui->descriptionTextEdit);
    m_ui->btnDelete->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF2ED));
    m_ui->btnAttach->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF0C6));
    m_ui->btnCreate->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF00C));
    m_ui->scrollAreaWidgetContents->layout()->setAlignment(Qt::AlignTop);
    m_ui->scrollArea->setFrameShape(QFrame::NoFrame);
    m_ui->scrollArea->setMinimumHeight(88);
    m_ui->lblPriority->setIcon(LibFontAwesome::Glyph(0xF024), ThemeManager::instance()->color(ColorName::TxtAlt),
        LibFontAwesome::Style::Light);
    // A flag on the page, not a framed button.
    m_ui->lblPriority->setAutoRaise(true);
    m_ui->lblPriority->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // The menu is modal and lives until the end of the handler, so the chosen action is read while
    // its menu still exists. Dismissing the menu gives null and changes nothing.
    connect(m_ui->lblPriority, &QAbstractButton::clicked, this, [this] {
        std::unique_ptr<LibUi::PopupMenu> menu(
            TaskHelper::CreatePriorityMenu(m_task.priority.value_or(Tasks::Priority::Normal), this));
        if (QAction* chosen = menu->exec(QCursor::pos())) {
            setPriority(chosen->data().value<Tasks::Priority>());
            m_hasChanges = true;
        }
    });

    QFont titleFont = QApplication::font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::Medium);
    QFont descriptionFont = QApplication::font();
    descriptionFont.setPixelSize(14);
    // The separators in the theme's line colour, not in the text colour plain frames take.
    for (QFrame* line : { m_ui->line, m_ui->line_2 }) {
        line->setStyleSheet(QStringLiteral("QFrame { color: %1; }")
                                .arg(ThemeManager::instance()->color(ColorName::FgLine).name(QColor::HexArgb)));
    }
    for (QPlainTextEdit* input : { static_cast<QPlainTextEdit*>(m_ui->subjectTextEdit), m_ui->descriptionTextEdit }) {
        input->setFrameShape(QFrame::NoFrame);
        // The application's style sheet frames text inputs; these two lie on the page itself.
        // A style sheet of its own also sets the font, or the application's would win.
        const QFont font = input == m_ui->subjectTextEdit ? titleFont : descriptionFont;
        // Style sheets take CSS weights, not QFont's enumeration value, so Medium is written as
        // 500 and anything else as 400. The title therefore gets 18px and 500.
        input->setStyleSheet(QStringLiteral("QPlainTextEdit { border: none; background: transparent; font-size: %1px; "
                                            "font-weight: %2; }")
                                 .arg(font.pixelSize())
                                 .arg(font.weight() == QFont::Medium ? 500 : 400));
        // Each input is made as high as its text, so neither scrolls by itself; the surrounding
        // scroll area does. Tab moves the focus on instead of inserting a tab character.
        input->verticalScrollBar()->setEnabled(false);
        input->setTabChangesFocus(true);
        input->setAcceptDrops(false);
        input->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        input->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_ui->subjectTextEdit->setFont(titleFont);
    m_ui->subjectTextEdit->setPlaceholderText(tr("Title"));
    m_ui->descriptionTextEdit->setFont(descriptionFont);
    m_ui->descriptionTextEdit->setPlaceholderText(tr("Description"));

    setupAttachments();

    for (QPlainTextEdit* input : { static_cast<QPlainTextEdit*>(m_ui->subjectTextEdit), m_ui->descriptionTextEdit }) {
        // Typing, wrapping and setPlainText all change the document size, and each change refits
        // both inputs. The connection belongs to the current document's layout, so giving an input
        // another document would need a new one.
        connect(input->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &CreateTaskWidget::resizeDescriptionSubject);
        connect(input, &QPlainTextEdit::textChanged, this, [this] { m_hasChanges = true; });
    }
    connect(m_ui->subjectTextEdit, &QPlainTextEdit::cursorPositionChanged, this,
        &CreateTaskWidget::runPositioningAfterSubjectChange);
    connect(m_ui->descriptionTextEdit, &QPlainTextEdit::cursorPositionChanged, this,
        &CreateTaskWidget::runPositioningAfterDescriptionChange);
    // Keeps a selection in at most one of the two inputs, as if they were one page. Clearing the
    // other input's selection fires its selectionChanged too; the hasSelection() test there ends
    // the exchange after one step.
    connect(m_ui->subjectTextEdit, &QPlainTextEdit::selectionChanged, this, [this] {
        if (m_ui->subjectTextEdit->textCursor().hasSelection()) {
            QTextCursor cursor = m_ui->descriptionTextEdit->textCursor();
            cursor.clearSelection();
            m_ui->descriptionTextEdit->setTextCursor(cursor);
        }
    });
    connect(m_ui->descriptionTextEdit, &QPlainTextEdit::selectionChanged, this, [this] {
        if (m_ui->descriptionTextEdit->textCursor().hasSelection()) {
            QTextCursor cursor = m_ui->subjectTextEdit->textCursor();
            cursor.clearSelection();
            m_ui->subjectTextEdit->setTextCursor(cursor);
        }
    });
    connect(m_ui->btnCreate, &LibUi::AbstractButton::clicked, this, &CreateTaskWidget::onCreateClicked);
    connect(m_ui->btnDelete, &LibUi::AbstractButton::clicked, this, &CreateTaskWidget::onDeleteClicked);

    // Must exist before the four create calls, which add their badges to it. Their order is the
    // order of the badges on screen.
    m_badgesLayout = new FlowLayout(0, 8, 8);
    m_ui->settings->addLayout(m_badgesLayout);
    createDeadlineBadge();
    createAssigneeBadge();
    createStatusBage();
    createMailboxBadge();

    updateSubjectInputGeometry();
    updateDescriptionInputGeometry();
    // Gives the save button its first state. Later changes of the title, including the one made by
    // fillUi, arrive through the connection below.
    validate();
    connect(m_ui->subjectTextEdit, &QPlainTextEdit::textChanged, this, &CreateTaskWidget::validate);
}

// --- Badges ---------------------------------------------------------------------------------

bool CreateTaskWidget::isEditable() const
{
    // The status and the list can be changed by an organiser whose task is held by nobody or by
    // the organiser. The addresses are compared without regard to case. A task handed to somebody
    // else, or one organised by another person, gives false.
    return m_task.isOrganizer
        && (m_task.participants.isEmpty()
            || CompareIgnoringCase(m_task.participants.first().getAddress().getPeer(), ownAddress()));
}

void CreateTaskWidget::createDeadlineBadge()
{
    // A second call would otherwise add another badge to the layout and orphan the first.
    if (m_deadlineBadge) {
        return;
    }
    m_deadlineBadge = new BadgeWidget(this);
    m_deadlineBadge->setObjectName(QStringLiteral("deadlineBadge"));
    m_deadlineBadge->setIcon(LibFontAwesome::Glyph(0xF783));
    m_deadlineBadge->setControlBehavior(BadgeWidget::Clear);
    m_badgesLayout->addWidget(m_deadlineBadge);
    connect(m_deadlineBadge, &BadgeWidget::clicked, this, [this] {
        // The picker lives on the stack and its exec call blocks, so datePicked arrives while the
        // menu still exists. The connection ends with the menu.
        TaskDatePickerMenu menu(m_task.endAt, this);
        connect(&menu, &TaskDatePickerMenu::datePicked, this, [this](const QDateTime& date) {
            setDeadline(date);
            m_hasChanges = true;
        });
        menu.execIgnoringHorizontalOffset(AppUtils::Widget::CenterUnderWidget(menu, *m_deadlineBadge));
    });
    connect(m_deadlineBadge, &BadgeWidget::clearRequest, this, [this] {
        // An invalid date-time is how "no deadline" is stored. The setter leaves m_hasChanges
        // alone, so the handlers that act for the user set it themselves.
        setDeadline(QDateTime());
        m_hasChanges = true;
    });
}

void CreateTaskWidget::createAssigneeBadge()
{
    if (m_assigneeBadge) {
        return;
    }
    m_assigneeBadge = new BadgeWidget(this);
    m_assigneeBadge->setObjectName(QStringLiteral("assigneeBadge"));
    // A first image only: both constructors call setAssignee after setupUi, which sets the title
    // and replaces this image. The 50 x 50 avatar is scaled down by the badge.
    if (!m_task.participants.isEmpty()) {
        const Kestrune::Mail::Address address = m_task.participants.first().getAddress();
        m_assigneeBadge->setPixmap(
            AvatarStorage::instance()->userAvatar(address.getPeer(), address.getRealName(), QSize(50, 50)));
    } else {
        m_assigneeBadge->setIcon(LibFontAwesome::Glyph(0xF2BD));
    }
    m_assigneeBadge->setControlBehavior(BadgeWidget::Clear);
    m_badgesLayout->addWidget(m_assigneeBadge);
    connect(m_assigneeBadge, &BadgeWidget::clicked, this, [this] {
        // Unlike the date picker, this popup is allocated on the heap and deletes itself when
        // closed. The picker is its child and goes with it.
        auto* popup = new LibUi::PopupWidget(this);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        auto* picker = new AssigneePickerWidget(m_bridge, PickerWidgetBase::Popup, popup);
        picker->setObjectName(QStringLiteral("assigneePicker"));
        popup->setWidget(picker);
        connect(picker, &AssigneePickerWidget::selected, this,
            [this, popup](const Kestrune::Calendars::Attendee& attendee) {
                // The attendee is copied into the task first, because closing the popup also
                // releases the picker that sent it.
                setAssignee(attendee);
                popup->close();
            });
        popup->popupIgnoringHorizontalOffset(AppUtils::Widget::CenterUnderWidget(*popup, *m_assigneeBadge));
    });
    connect(m_assigneeBadge, &BadgeWidget::clearRequest, this, [this] { setAssignee(NullAttendee()); });
}

void CreateTaskWidget::createStatusBage()
{
    if (m_statusBadge) {
        return;
    }
    const TaskStatus::Status status = TaskStatus::GetStatusForTask(m_task);
    m_statusBadge = new BadgeWidget(TaskStatus::StatusToString(status), this);
    m_statusBadge->setObjectName(QStringLiteral("statusBadge"));
    m_statusBadge->setIcon(
        LibFontAwesome::Style::Solid, TaskStatus::StatusGlyph(status), TaskStatus::StatusColor(status));
    // Read once, while the badge is built. If false, the badge is disabled, has no caret and no
    // menu is connected to it.
    const bool editable = isEditable();
    m_statusBadge->setEnabled(editable);
    m_statusBadge->setControlBehavior(editable ? BadgeWidget::DropDown : BadgeWidget::None);
    m_badgesLayout->addWidget(m_statusBadge);
    if (editable) {
        // A click on the badge and one on its caret are separate signals; both open the same menu.
        connect(m_statusBadge, &BadgeWidget::clicked, this, &CreateTaskWidget::showStatusMenu);
        connect(m_statusBadge, &BadgeWidget::dropDownRequest, this, &CreateTaskWidget::showStatusMenu);
    }
}

void CreateTaskWidget::showStatusMenu()
{
    // The menu frees itself on closing, so no owner is kept here. The action's data holds the
    // status as an int, and dismissing the menu leaves the status as it was.
    LibUi::PopupMenu* menu = TaskHelper::CreateStatusMenu(m_task, window());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction* chosen = LibUi::ExecInTheCenter(*menu, *m_statusBadge)) {
        setStatus(chosen->data().value<TaskStatus::Status>());
    }
}

void CreateTaskWidget::createMailboxBadge()
{
    if (m_projectBadge) {
        return;
    }
    m_projectBadge = new BadgeWidget(this);
    m_projectBadge->setObjectName(QStringLiteral("projectBadge"));
    // The same rule as for the status badge: without the right to edit, the list is shown but no
    // picker is connected.
    const bool editable = isEditable();
    m_projectBadge->setEnabled(editable);
    m_projectBadge->setControlBehavior(editable ? BadgeWidget::DropDown : BadgeWidget::None);
    m_badgesLayout->addWidget(m_projectBadge);
    if (editable) {
        connect(m_projectBadge, &BadgeWidget::clicked, this, &CreateTaskWidget::showMailboxPicker);
        connect(m_projectBadge, &BadgeWidget::dropDownRequest, this, &CreateTaskWidget::showMailboxPicker);
    }
}

void CreateTaskWidget::showMailboxPicker()
{
    // The picker reports its choice through the callback, and setMailbox then updates badge and
    // task together.
    ProjectPickerWidget::PopupUnder(
        m_bridge, m_task.mailbox, *m_projectBadge, this, [this](const QString& mailbox) { setMailbox(mailbox); });
}

// --- Setters --------------------------------------------------------------------------------

void CreateTaskWidget::setSubject(const QString& subject)
{
    // The title is a single line, so line breaks are taken out before it is set. Setting it fires
    // textChanged, which counts as a change and validates the title again.
    m_ui->subjectTextEdit->setPlainText(PlainTextEditWithoutLineBreaks::WithoutLineBreaks(subject));
}

void CreateTaskWidget::setDescription(const QString& description)
{
    m_ui->descriptionTextEdit->setPlainText(description);
}

void CreateTaskWidget::setDeadline(const QDateTime& deadline)
{
    m_task.endAt = deadline;
    // An invalid date shows "No Date" and does not keep the clearing cross permanently visible, as
    // there is nothing to clear.
    m_deadlineBadge->setTitle(deadline.isValid() ? TaskItemHelper::DateToStringLocale(deadline) : tr("No Date"));
    m_deadlineBadge->setClearControlAlwaysVisible(deadline.isValid());
}

void CreateTaskWidget::setPriority(Tasks::Priority priority)
{
    m_task.priority = priority;
    const QColor alt = ThemeManager::instance()->color(ColorName::TxtAlt);
    if (priority == Tasks::Priority::High) {
        m_ui->lblPriority->setIcon(
            LibFontAwesome::Glyph(0xF06A), QColor(QStringLiteral("#E1645B")), LibFontAwesome::Style::Solid);
    } else if (priority == Tasks::Priority::Low) {
        m_ui->lblPriority->setIcon(LibFontAwesome::Glyph(0xF024), alt, LibFontAwesome::Style::Light);
    } else {
        // Normal and any value other than High and Low take this branch.
        m_ui->lblPriority->setIcon(LibFontAwesome::Glyph(0xF024), alt, LibFontAwesome::Style::Solid);
    }
}

void CreateTaskWidget::setStatus(TaskStatus::Status status)
{
    m_statusBadge->setIcon(
        LibFontAwesome::Style::Solid, TaskStatus::StatusGlyph(status), TaskStatus::StatusColor(status));
    m_statusBadge->setTitle(TaskStatus::StatusToString(status));
    // A task has no status field, so the choice is stored as completion: New and Declined clear
    // it, InProcess writes 50 and Completed 100. Accepted and Tentative leave it alone, since they
    // differ only in the participation status set below.
    switch (status) {
    case TaskStatus::New:
    case TaskStatus::Declined:
        m_task.completed.reset();
        break;
    case TaskStatus::InProcess:
        m_task.completed = 50;
        break;
    case TaskStatus::Completed:
        m_task.completed = 100;
        break;
    case TaskStatus::Accepted:
    case TaskStatus::Tentative:
        break;
    }
    if (!m_task.participants.isEmpty()) {
        // The first participant is the assignee. Every entry with the same address gets the new
        // participation status, so duplicates of that person cannot disagree.
        const QString peer = m_task.participants.first().getAddress().getPeer();
        for (Kestrune::Calendars::Attendee& participant : m_task.participants) {
            if (participant.getAddress().getPeer() == peer) {
                participant.setPartstat(TaskStatus::GetPartstatFromStatus(status));
            }
        }
    }
    m_status = status;
}

void CreateTaskWidget::setAssignee(Kestrune::Calendars::Attendee assignee)
{
    // The list is emptied before the new assignee is added, so a task leaves this method with one
    // participant or none.
    m_task.participants.clear();
    if (assignee.isNull()) {
        m_assigneeBadge->setTitle(tr("No Assignee"));
        m_assigneeBadge->setIcon(LibFontAwesome::Glyph(0xF2BD));
    } else {
        // Taken before the attendee is moved into the task on the next line; the title and avatar
        // below need the address after that.
        const Kestrune::Mail::Address address = assignee.getAddress();
        m_task.participants.append(std::move(assignee));
        m_assigneeBadge->setTitle(address.realNameOrPeer());
        m_assigneeBadge->setPixmap(
            AvatarStorage::instance()->userAvatar(address.getPeer(), address.getRealName(), BadgeWidget::ImageSize));
    }
    // The cross stays visible only while there is somebody to remove.
    m_assigneeBadge->setClearControlAlwaysVisible(!m_task.participants.isEmpty());
}

void CreateTaskWidget::setMailbox(const QString& mailbox)
{
    // The main list is shown under the translated name "Taskbox" with an inbox-like neutral icon;
    // any other list shows its own name and a dot in its configured colour.
    const QString main = m_bridge ? m_bridge->settings()->mainMailbox() : QString();
    if (mailbox == main) {
        QColor color;
        color.setNamedColor(ThemeManager::instance()->colorString(ColorName::TxtAltSecondary));
        m_projectBadge->setIcon(LibFontAwesome::Style::Light, LibFontAwesome::Glyph(0xF01C), color);
        m_projectBadge->setTitle(tr("Taskbox"));
    } else {
        const QColor color = m_bridge ? m_bridge->settings()->color(mailbox) : QColor();
        m_projectBadge->setIcon(LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(0xF111), color);
        m_projectBadge->setTitle(mailbox);
    }
    m_task.mailbox = mailbox;
}

// --- Saving and closing ---------------------------------------------------------------------

bool CreateTaskWidget::canSave() const
{
    // Only the title is required; a task may be saved without description, deadline or assignee.
    return !m_ui->subjectTextEdit->toPlainText().isEmpty();
}

void CreateTaskWidget::validate()
{
    m_ui->btnCreate->setEnabled(canSave());
}

void CreateTaskWidget::keyPressEvent(QKeyEvent* event)
{
    // The shortcut goes around the save button, so it has to test canSave() itself. Since only the
    // Ctrl flag is tested, Ctrl+Shift+Return saves as well.
    if (AcceptableSaveKeys().contains(event->key()) && event->modifiers().testFlag(Qt::ControlModifier) && canSave()) {
        onCreateClicked();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Close)) {
        event->accept();
        close();
    }
    QWidget::keyPressEvent(event);
}

void CreateTaskWidget::onCreateClicked()
{
    // Saving comes before close(), because closing asks the user while m_hasChanges is set and
    // also lets a window from the Construct functions delete itself.
    saveChanges(Exec);
    close();
}

void CreateTaskWidget::closeEvent(QCloseEvent* event)
{
    // Without changes there is nothing to ask, so the window closes at once.
    if (!m_hasChanges) {
        event->accept();
        return;
    }
    switch (getUserDecisionOnWindowClose()) {
    case UserDecision::Save:
        saveChanges(Exec);
        event->accept();
        break;
    case UserDecision::Discard:
        event->accept();
        break;
    case UserDecision::Cancel:
        // Ignoring the event keeps the window open with its input, and also keeps WA_DeleteOnClose
        // from deleting it.
        event->ignore();
        break;
    }
}

CreateTaskWidget::UserDecision CreateTaskWidget::getUserDecisionOnWindowClose()
{
    // Without a title the task cannot be saved, so the question then offers only Discard and
    // Cancel. Cancel is the default in both forms, so pressing Return by accident loses nothing.
    const bool noTitle = m_ui->subjectTextEdit->toPlainText().isEmpty();
    const int answer = noTitle
        ? StyledMessageBox::question(this, tr("Unsaved Changes"),
            tr("Are you sure you want to close this task without saving?"), QMessageBox::Discard | QMessageBox::Cancel,
            QMessageBox::Cancel)
        : StyledMessageBox::question(this, tr("Unsaved Changes"), tr("Do you want to save changes made to this Task?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Discard) {
        return UserDecision::Discard;
    }
    if (answer == QMessageBox::Save) {
        return UserDecision::Save;
    }
    // Any answer other than Discard or Save keeps the window open.
    return UserDecision::Cancel;
}

void CreateTaskWidget::onDeleteClicked()
{
    // This form of the question returns the position of the pressed button: 0 is Delete, 1 is
    // Cancel. Anything but 0 leaves the task alone.
    const int answer = StyledMessageBox::question(this, tr("Removing Task"),
        tr("Are you sure you want to delete this task?"), tr("Delete"), tr("Cancel"), QString(), 0, 1);
    if (answer != 0) {
        return;
    }
    if (m_bridge) {
        m_bridge->autoRemoveTask(m_task);
    }
    // Lets close() pass without offering to save a task the user has just chosen to delete.
    m_hasChanges = false;
    close();
}

void CreateTaskWidget::NotifyAppAboutToQuit()
{
    // The windows are copied first because closing one may remove it from the registries, which
    // must not happen while they are being iterated. The QPointers turn null for windows destroyed
    // in the meantime.
    QList<QPointer<CreateTaskWidget>> composers;
    for (CreateTaskWidget* composer : OpenPublishWidgets()) {
        composers.append(composer);
    }
    for (CreateTaskWidget* composer : OpenEditWidgets()) {
        composers.append(composer);
    }
    for (const QPointer<CreateTaskWidget>& composer : qAsConst(composers)) {
        if (composer) {
            composer->appAboutToQuit();
        }
        // Tested again, because appAboutToQuit() may show a dialog, and the window can be
        // destroyed while that dialog runs its event loop.
        if (composer) {
            composer->close();
        }
    }
}

CreateTaskWidget::UserDecision CreateTaskWidget::getUserDecisionOnAppQuit()
{
    const int answer = StyledMessageBox::question(this, tr("Unsaved Changes"),
        tr("Application is about to quit. Do you want to save changes made to this Task?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // There is no Cancel here, as quitting goes on either way. Only an explicit No discards; every
    // other answer saves, so input is not lost by dismissing the dialog.
    return answer == QMessageBox::No ? UserDecision::Discard : UserDecision::Save;
}

void CreateTaskWidget::appAboutToQuit()
{
    if (!m_hasChanges) {
        return;
    }
    if (getUserDecisionOnAppQuit() == UserDecision::Discard) {
        // NotifyAppAboutToQuit closes the window next; with the flag cleared, closeEvent does not
        // ask a second time.
        m_hasChanges = false;
        return;
    }
    // Elsewhere an empty title prevents saving. At this point the user has asked to save and
    // cannot be sent back to the form, so a default title is filled in.
    if (m_ui->subjectTextEdit->toPlainText().isEmpty()) {
        m_ui->subjectTextEdit->setPlainText(tr("Unnamed Task"));
    }
    saveChanges(NoExec);
}

// --- Geometry -------------------------------------------------------------------------------

void CreateTaskWidget::updateSubjectInputGeometry()
{
    SetTextInputHeight(*m_ui->subjectTextEdit);
}

void CreateTaskWidget::updateDescriptionInputGeometry()
{
    SetTextInputHeight(*m_ui->descriptionTextEdit);
}

void CreateTaskWidget::resizeDescriptionSubject()
{
    // Both inputs are fitted first, because the sum below reads their new heights. With margins of
    // 10 and 10, a spacing of 8 and inputs of 30 and 100 pixels, the limit is 158.
    updateSubjectInputGeometry();
    updateDescriptionInputGeometry();
    const QLayout* layout = m_ui->scrollAreaWidgetContents->layout();
    const QMargins margins = layout->contentsMargins();
    const int height = margins.top() + margins.bottom() + layout->spacing() + m_ui->subjectTextEdit->height()
        + m_ui->descriptionTextEdit->height();
    m_ui->scrollAreaWidgetContents->setMaximumHeight(height);
    // A maximum, not a fixed height: the area does not grow past its text, but a small window can
    // still make it shorter and let it scroll.
    m_ui->scrollArea->setMaximumHeight(height);
}

void CreateTaskWidget::showEvent(QShowEvent* event)
{
    resizeDescriptionSubject();
    QWidget::showEvent(event);
}

void CreateTaskWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width wraps the text differently and so changes the number of lines, which means the
    // heights have to be computed again.
    resizeDescriptionSubject();
}

void CreateTaskWidget::runPositioningAfterSubjectChange()
{
    QPointer<CreateTaskWidget> self(this);
    // The zero delay lets the current change finish, including the refit of the inputs, before the
    // cursor position is read. With the window as context object, the call is dropped if the
    // window is destroyed first.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            const QRect cursor = self->m_ui->subjectTextEdit->cursorRect();
            // The title lies at the top of the scrolled page, so its cursor position is used
            // without an offset. The two 50s keep some space visible around the cursor.
            self->m_ui->scrollArea->ensureVisible(cursor.left(), cursor.top(), 50, 50);
        }
    });
}

void CreateTaskWidget::runPositioningAfterDescriptionChange()
{
    QTimer::singleShot(0, this, [this] {
        m_ui->descriptionTextEdit->ensureCursorVisible();
        const QRect cursor = m_ui->descriptionTextEdit->cursorRect();
        // The cursor rectangle is relative to the description input, so the title's bottom edge
        // and the layout spacing are added to get a position on the page. With the title ending at
        // 39, a spacing of 8 and the cursor at 20, y is 67.
        const int y = m_ui->subjectTextEdit->geometry().bottom() + m_ui->scrollAreaWidgetContents->layout()->spacing()
            + cursor.top();
        m_ui->scrollArea->ensureVisible(cursor.left(), y, 50, 50);
    });
}

} // namespace TasksUi
