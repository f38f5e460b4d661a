/*
 * Shows one task and lets the user complete it, move it to another list, change its status or ask
 * to edit it. The constructor builds the fixed widgets once; setTask copies the task into members,
 * fills those widgets and makes new badges, and setTaskTexts writes the texts that depend on the
 * language. setBridge has to come before setTask, which shows nothing without a bridge. A move
 * goes straight to the bridge, whereas completion, status and editing leave as signals for the
 * owner to carry out.
 */
#include "Forms/Tasks/TaskViewWidget.h"

#include "Agent/XIMSSAgent.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/BadgeWidget.h"
#include "Forms/Tasks/Composer/ProjectPickerWidget.h"
#include "Forms/Tasks/Composer/TaskHelper.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/Assert.h>
#include <LibUi/PopupPlacement.h>
#include <LibUi/TranslatedTexts.h>

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace TasksUi {

namespace {

QColor Theme(ColorName name)
{
    return ThemeManager::instance()->color(name);
}

QFrame* Line(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("color: %1").arg(Theme(ColorName::FgLine).name()));
    return line;
}

// QLabel guesses the format by default; plain text keeps markup in a person's name from being
// rendered.
QLabel* PlainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TaskViewWidget::TaskViewWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TaskViewWidget"));
    // Both this widget and the scrolled content are watched, so that a double click on either asks
    // for editing. One that a child ignores travels up to them.
    installEventFilter(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    content->installEventFilter(this);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(16);
    layout->setContentsMargins(24, 24, 24, 24);

    auto* header = new QFrame(content);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setSpacing(8);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    m_check = new QFontIconButton(header);
    m_check->setObjectName(QStringLiteral("btnCheck"));
    m_check->setFixedSize(28, 28);
    m_check->setIconSize(QSize(20, 20));
    headerLayout->addWidget(m_check, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(12);
    m_name = new ElidedLabel(header);
    m_name->setObjectName(QStringLiteral("lblName"));
    m_description = new ElidedLabel(header);
    m_description->setObjectName(QStringLiteral("lblDescription"));
    for (ElidedLabel* label : { m_name, m_description }) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        label->setLineLimiter(-1);
        label->setAdaptiveHeight(true);
    }
    QFont nameFont = m_name->font();
    nameFont.setPixelSize(16);
    nameFont.setWeight(QFont::DemiBold);
    m_name->setFont(nameFont);
    texts->addWidget(m_name);
    texts->addWidget(m_description);
    headerLayout->addLayout(texts, 1);
    m_priority = new QFontIconLabel(header);
    m_priority->setObjectName(QStringLiteral("lblPriority"));
    m_priority->setFixedSize(20, 20);
    headerLayout->addWidget(m_priority, 0, Qt::AlignTop);
    layout->addWidget(header);

    m_badgeFrame = new QFrame(content);
    m_badgeFrame->setObjectName(QStringLiteral("badgeContainerFrame"));
    m_badgeFrame->setMinimumHeight(28);
    auto* badgeLayout = new QHBoxLayout(m_badgeFrame);
    badgeLayout->setSpacing(0);
    badgeLayout->setContentsMargins(35, 0, 8, 0);
    m_badges = new FlowLayout(0, 8, 8);
    badgeLayout->addLayout(m_badges);
    layout->addWidget(m_badgeFrame);
    layout->addWidget(Line(content));

    auto* translated = new LibUi::TranslatedTexts(this, "TasksUi::TaskViewWidget");
    // Makes one row of title, avatar and name, and hands the widgets back through its reference
    // parameters. The title is passed untranslated, since the translator object needs the source
    // text to set the label again in another language. titleLabel may be null when the caller has
    // no need to hide the title later.
    const auto personRow = [&](const char* title, QLabel*& avatar, QLabel*& name, QLabel** titleLabel) {
        auto* frame = new QFrame(content);
        frame->setFixedHeight(28);
        auto* row = new QHBoxLayout(frame);
        row->setSpacing(8);
        row->setContentsMargins(35, 0, 0, 0);
        auto* label = PlainLabel(QString(), frame);
        translated->set(label, "text", title);
        label->setStyleSheet(QStringLiteral("color: %1").arg(Theme(ColorName::TxtAlt).name()));
        label->setMinimumWidth(80);
        avatar = new QLabel(frame);
        avatar->setFixedSize(24, 24);
        name = PlainLabel(QString(), frame);
        name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addWidget(label);
        row->addWidget(avatar);
        row->addWidget(name, 1);
        if (titleLabel) {
            *titleLabel = label;
        }
        return frame;
    };
    QFrame* organizer = personRow(QT_TR_NOOP("Organizer"), m_orgAvatar, m_orgName, nullptr);
    organizer->setObjectName(QStringLiteral("organizerFrame"));
    m_orgName->setObjectName(QStringLiteral("lblOrgUsername"));
    layout->addWidget(organizer);
    // Kept in a member because setTask hides the line together with the assignee.
    m_assigneeLine = Line(content);
    m_assigneeLine->setObjectName(QStringLiteral("line_2"));
    layout->addWidget(m_assigneeLine);
    QFrame* assignee = personRow(QT_TR_NOOP("Assignee"), m_assigneeAvatar, m_assigneeName, &m_assigneeTitle);
    assignee->setObjectName(QStringLiteral("assigneeFrame"));
    m_assigneeName->setObjectName(QStringLiteral("lblAssigneeUsername"));
    layout->addWidget(assignee);
    layout->addStretch();

    m_files = new AttachmentsContainerWidget(this);
    m_files->setObjectName(QStringLiteral("attachmentsWidget"));
    m_files->setBorderPosition(AttachmentsContainerWidget::Top);
    outer->addWidget(m_files);

    connect(m_check, &QAbstractButton::clicked, this, &TaskViewWidget::onCheckClicked);
    // These texts are put together from the task and cannot be tied to one source string, so they
    // are written anew by setTaskTexts, which does nothing while no task is shown.
    translated->follow([this] { setTaskTexts(); });
    // Last, since it uses the badge frame, the badge layout and the files widget made above.
    clear();
}

// Stores the bridge only; a task already on view is not drawn again. The other methods check the
// bridge for null before they use it.
void TaskViewWidget::setBridge(TaskManagerBridge* bridge)
{
    m_bridge = bridge;
}

void TaskViewWidget::setCompletionIcon(bool completed)
{
    m_check->setIcon(
        LibFontAwesome::Glyph(completed ? 0xF00C : 0xF111), Theme(ColorName::TxtAlt), LibFontAwesome::Style::Light);
}

// Removes what setTask makes anew for each task, the badges, and hides the files. It leaves m_task
// and the header's texts alone.
void TaskViewWidget::clear()
{
    m_badgeFrame->hide();
    // takeAt passes the layout item to the caller, and deleting an item does not delete its
    // widget, so both are deleted here. Otherwise the old badges would stay as children of the
    // frame.
    while (QLayoutItem* item = m_badges->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The badges are gone, so the pointers must not outlive them; a null m_statusBadge also tells
    // setTaskTexts that no task is shown.
    m_deadlineBadge = nullptr;
    m_projectBadge = nullptr;
    m_statusBadge = nullptr;
    m_files->hide();
    m_files->clear();
}

// Decides who may use the badges. A task without participants counts as the user's own; otherwise
// only the first participant is compared, ignoring case. Without an agent the peer is empty, so a
// task assigned to a named peer gives false.
bool TaskViewWidget::assignedToUserOrNobody() const
{
    if (m_task.participants.isEmpty()) {
        return true;
    }
    const QString peer = m_bridge && m_bridge->agent() ? m_bridge->agent()->peer() : QString();
    return CompareIgnoringCase(m_task.participants.first().getAddress().getPeer(), peer);
}

void TaskViewWidget::setTask(const TaskItem& item)
{
    LibAssertion::Assert(item.projectItem() != nullptr, "item.projectItem()", LIBASSERTION_LOCATION);
    LibAssertion::Assert(!m_bridge.isNull(), "_bridge", LIBASSERTION_LOCATION);
    // Must run before the badges are made, or those of the previous task would remain beside the
    // new ones.
    clear();
    // Without its list or an account the task cannot be shown: the view stays empty.
    if (!item.projectItem() || !m_bridge) {
        m_task = Tasks::Task();
        m_project = nullptr;
        return;
    }
    m_project = item.projectItem();
    // The view works on its own copy, which the later slots read and change; the caller's item is
    // not touched.
    m_task = item.task();
    m_local = item.isLocal();

    setWindowTitle(QString(m_task.subject).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // completed is optional: an absent value and anything other than 100, such as 99, both show as
    // not completed.
    setCompletionIcon(m_task.completed && *m_task.completed == 100);
    // A local task's button keeps its normal look but its clicks go nowhere, while a shared list
    // greys it out. All three settings are written for every task because the button is reused.
    m_check->blockSignals(m_local);
    m_check->setCursor(m_local ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_check->setEnabled(!m_project->isShared());

    const Tasks::Priority priority = item.priority();
    const auto [style, glyph] = TaskHelper::iconStyle(priority);
    const QColor priorityColor = priority == Tasks::Priority::High ? QColor("#E1645B") : Theme(ColorName::TxtAlt);
    m_priority->setIcon(glyph);
    m_priority->setIconStyle(priorityColor, style);

    m_name->setText(m_task.subject);
    const QString description = m_task.description.trimmed();
    m_description->setText(description);
    // The text was trimmed, so a description of nothing but blanks is hidden too.
    m_description->setVisible(!description.isEmpty());

    // The real name is shown if there is one, else the user name; the avatar is looked up by user
    // name either way.
    const QString organizer
        = m_task.organizer.realName.isEmpty() ? m_task.organizer.userName : m_task.organizer.realName;
    m_orgAvatar->setPixmap(AvatarStorage::instance()->userAvatar(m_task.organizer.userName, organizer, { 24, 24 }));
    m_orgName->setText(organizer);

    const bool assigned = !m_task.participants.isEmpty();
    if (assigned) {
        const Kestrune::Mail::Address address = m_task.participants.first().getAddress();
        m_assigneeName->setText(address.realNameOrPeer());
        m_assigneeAvatar->setPixmap(
            AvatarStorage::instance()->userAvatar(address.getPeer(), address.realNameOrPeer(), { 24, 24 }));
    }
    // Without an assignee the name and avatar still hold those of the task before, so they have to
    // be hidden rather than left.
    for (QWidget* widget :
        std::initializer_list<QWidget*> { m_assigneeName, m_assigneeAvatar, m_assigneeTitle, m_assigneeLine }) {
        widget->setVisible(assigned);
    }

    // The files open and download from the task's message in its list.
    const Kestrune::Mail::MimeCollection files = TaskHelper::FileParts(m_task.mailbox, m_task.uid, m_task.files);
    // clear() has hidden the files widget, so it stays hidden without files or an agent. For a
    // local task the files are listed but disabled.
    if (!files.isEmpty() && m_bridge->agent()) {
        m_files->init(m_bridge->agent());
        m_files->setUid(m_task.uid);
        m_files->setMailbox(m_task.mailbox);
        m_files->setMimeAttachments(files);
        m_files->setDownloadAllVisible(!m_local);
        m_files->setEnabled(!m_local);
        m_files->show();
    }

    if (m_task.endAt.isValid()) {
        // Badges start with an empty title; setTaskTexts fills it in, so that the first display
        // and a change of language take the same path.
        m_deadlineBadge = new BadgeWidget(QString(), m_badgeFrame);
        m_deadlineBadge->setObjectName(QStringLiteral("deadlineBadge"));
        m_deadlineBadge->setIcon(LibFontAwesome::Style::Light, LibFontAwesome::Glyph(0xF783), Theme(ColorName::TxtAlt));
        m_badges->addWidget(m_deadlineBadge);
    }
    m_projectBadge = new BadgeWidget(QString(), m_badgeFrame);
    m_projectBadge->setObjectName(QStringLiteral("projectBadge"));
    // Moving needs all four: a list that is not shared, a task that is not local, isOrganizer set,
    // and no assignee other than the user. A task the user organizes but has given to someone else
    // therefore keeps its list.
    m_projectBadge->setEnabled(!m_project->isShared() && !m_local && m_task.isOrganizer && assignedToUserOrNobody());
    connect(m_projectBadge, &BadgeWidget::clicked, this, &TaskViewWidget::pickProject);
    m_badges->addWidget(m_projectBadge);

    const TaskStatus::Status status = TaskStatus::GetStatusForTask(m_task);
    m_statusBadge = new BadgeWidget(QString(), m_badgeFrame);
    m_statusBadge->setObjectName(QStringLiteral("statusBadge"));
    m_statusBadge->setIcon(
        LibFontAwesome::Style::Solid, TaskStatus::StatusGlyph(status), TaskStatus::StatusColor(status));
    // Looser than the list badge: an assignee may change the status without being the organizer.
    m_statusBadge->setEnabled(assignedToUserOrNobody());
    connect(m_statusBadge, &BadgeWidget::clicked, this, &TaskViewWidget::pickStatus);
    m_badges->addWidget(m_statusBadge);
    m_badgeFrame->setVisible(m_badges->count() > 0);
    // Set before setTaskTexts, which draws the list badge from it.
    m_badgeMailbox = m_project->fullName();
    setTaskTexts();
}

void TaskViewWidget::setTaskTexts()
{
    // The status badge is made for each task shown, so its absence means there is nothing to
    // write.
    if (!m_statusBadge) {
        return;
    }
    if (m_deadlineBadge) {
        m_deadlineBadge->setTitle(
            TaskItemHelper::DateToStringLocale(m_task.endAt.toTimeZone(TaskHelper::DeadlineZone())));
    }
    setProjectBadgeLook(m_badgeMailbox);
    m_statusBadge->setTitle(TaskStatus::StatusToString(TaskStatus::GetStatusForTask(m_task)));
    // The placeholder is translated, so it belongs here and not in setTask. The test is on the
    // user name, and it replaces what setTask wrote.
    if (m_task.organizer.userName.isEmpty()) {
        m_orgName->setText(tr("Organizer is not set"));
    }
}

void TaskViewWidget::setProjectBadgeLook(const QString& mailbox)
{
    if (!m_projectBadge || !m_bridge) {
        return;
    }
    // Remembered so that a later change of language redraws the list last picked.
    m_badgeMailbox = mailbox;
    const bool main = mailbox == m_bridge->settings()->mainMailbox();
    const ProjectItem* item = m_bridge->treeProjectModel()->projectItem(mailbox);
    // The main mailbox shows a translated name of its own instead of the folder's, with a fixed
    // theme colour; other lists take their colour from the settings.
    if (main) {
        m_projectBadge->setIcon(
            LibFontAwesome::Style::Light, LibFontAwesome::Glyph(0xF01C), Theme(ColorName::TxtAltSecondary));
        m_projectBadge->setTitle(ProjectItem::TaskboxLocaleString());
        return;
    }
    // A mailbox name that begins with a tilde gets the glyph for shared lists.
    const bool shared = mailbox.startsWith(QLatin1Char('~'));
    m_projectBadge->setIcon(LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(shared ? 0xF007 : 0xF111),
        m_bridge->settings()->color(mailbox));
    // A list missing from the tree is named by the last part of its path: "Tasks/Work/Home" gives
    // "Home". Without a slash lastIndexOf is -1, so mid(0) keeps the whole name.
    m_projectBadge->setTitle(item ? item->displayName() : mailbox.mid(mailbox.lastIndexOf(QLatin1Char('/')) + 1));
}

// Flips the view's own copy first and then signals the new state: 100 becomes 0, while 40 or no
// value at all becomes 100. A second click thus undoes the first even if setTask has not run in
// between.
void TaskViewWidget::onCheckClicked()
{
    if (m_task.completed && *m_task.completed == 100) {
        m_task.completed = 0;
    } else {
        m_task.completed = 100;
    }
    Q_EMIT toggleCompletion(m_task.mailbox, static_cast<int>(m_task.uid), *m_task.completed == 100);
}

void TaskViewWidget::pickProject()
{
    if (!m_bridge || !m_projectBadge) {
        return;
    }
    // The picker gets the task's present mailbox, and the list chosen comes back through the
    // callback to setMailbox.
    ProjectPickerWidget::PopupUnder(
        m_bridge, m_task.mailbox, *m_projectBadge, this, [this](const QString& mailbox) { setMailbox(mailbox); });
}

// Shows the new list at once, without waiting for the outcome of the move, and then sends the move
// to the bridge.
void TaskViewWidget::setMailbox(const QString& mailbox)
{
    if (!m_bridge) {
        return;
    }
    setProjectBadgeLook(mailbox);
    // Saved before m_task.mailbox is overwritten; otherwise source and target of the move would be
    // the same. The uid sent is the one the task has in the source list.
    const QString source = m_task.mailbox;
    m_task.mailbox = mailbox;
    MoveActionPayload payload;
    payload.sourceMailbox = source;
    payload.targetMailbox = mailbox;
    payload.uid = m_task.uid;
    // The two flags are joined with a bitwise or, and the result is cast back to the policy type
    // that move() takes.
    m_bridge->move(std::move(payload),
        TaskManagerBridge::ActionPolicy(TaskManagerBridge::SaveToDatabase | TaskManagerBridge::Execute));
}

void TaskViewWidget::pickStatus()
{
    if (!m_statusBadge) {
        return;
    }
    // The menu lives until the end of this method, so the chosen action can still be read after it
    // closes.
    std::unique_ptr<LibUi::PopupMenu> menu(TaskHelper::CreateStatusMenu(m_task, this));
    // A null result means nothing was chosen, and no signal is sent. An action whose data is not a
    // status counts as New.
    if (QAction* chosen = LibUi::ExecInTheCenter(*menu, *m_statusBadge)) {
        const QVariant data = chosen->data();
        Q_EMIT changeStatus(m_task.mailbox, static_cast<int>(m_task.uid),
            data.canConvert<TaskStatus::Status>() ? data.value<TaskStatus::Status>() : TaskStatus::New);
    }
}

// Returning true ends the double click here. If it went on from the content to its parents, it
// could reach this widget, which is watched too, and ask for editing twice. Other events pass
// through unchanged.
bool TaskViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        Q_EMIT editRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace TasksUi
