#include "Tasks/Embeds/StandIns/CreateTaskWidget.h"

#include "Agent/XIMSSAgent.h"
#include "Tasks/Bridge/TaskManagerBridge.h"

#include <LibUi/ButtonMain.h>

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace TasksUi {

CreateTaskWidget* CreateTaskWidget::ConstructForPublish(TaskManagerBridge* bridge, QWidget* parent)
{
    auto* composer = new CreateTaskWidget(bridge, parent);
    composer->setAttribute(Qt::WA_DeleteOnClose);
    return composer;
}

CreateTaskWidget* CreateTaskWidget::ConstructForEdit(
    TaskManagerBridge* bridge, const Tasks::Task& task, QWidget* parent)
{
    CreateTaskWidget* composer = ConstructForPublish(bridge, parent);
    composer->m_edited = task;
    composer->m_task = task;
    composer->setWindowTitle(tr("Edit task"));
    composer->m_create->setText(tr("Save"));
    composer->setSubject(task.subject);
    composer->setDescription(task.description);
    return composer;
}

void CreateTaskWidget::setAssignee(const Kestrune::Calendars::Attendee& assignee)
{
    m_task.participants.clear();
    if (!assignee.getAddress().getPeer().isEmpty()) {
        m_task.participants.append(assignee);
    }
}

CreateTaskWidget::CreateTaskWidget(TaskManagerBridge* bridge, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_bridge(bridge)
    , m_subject(new QPlainTextEdit(this))
    , m_description(new QPlainTextEdit(this))
    , m_files(new QLabel(this))
    , m_create(new LibUi::ButtonMain(this))
{
    setObjectName(QStringLiteral("CreateTaskWidget"));
    setWindowTitle(tr("Create task"));
    resize(480, 360);

    m_task.isOrganizer = true;
    if (Kestrune::Environment::XIMSSAgent* agent = bridge ? bridge->agent() : nullptr) {
        m_task.organizer.userName = agent->peer();
        m_task.organizer.realName = agent->displayName();
    }
    m_task.mailbox = bridge ? bridge->settings()->mainMailbox() : QString();
    m_task.priority = Tasks::Priority::Normal;

    m_subject->setObjectName(QStringLiteral("subjectTextEdit"));
    QFont titleFont = font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::Medium);
    m_subject->setFont(titleFont);
    m_subject->setPlaceholderText(tr("Title"));
    m_subject->setTabChangesFocus(true);
    m_subject->setMaximumHeight(m_subject->fontMetrics().lineSpacing() * 3);
    m_description->setObjectName(QStringLiteral("descriptionTextEdit"));
    m_description->setPlaceholderText(tr("Description"));
    m_description->setTabChangesFocus(true);
    // Plain text: the names come from the message, that is from other people.
    m_files->setObjectName(QStringLiteral("attachmentsLabel"));
    m_files->setTextFormat(Qt::PlainText);
    m_files->setWordWrap(true);
    m_files->hide();
    m_create->setObjectName(QStringLiteral("btnCreate"));
    m_create->setText(tr("Create"));
    m_create->setFontAwesomeIcon(static_cast<LibFontAwesome::Glyph>(0xF00C));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_create);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_subject);
    layout->addWidget(m_description, 1);
    layout->addWidget(m_files);
    layout->addLayout(buttons);

    connect(m_subject, &QPlainTextEdit::textChanged, this, &CreateTaskWidget::validate);
    connect(m_create, &LibUi::AbstractButton::clicked, this, &CreateTaskWidget::onCreateClicked);
    m_subject->setFocus();
    validate();
}

void CreateTaskWidget::setSubject(const QString& subject)
{
    m_subject->setPlainText(subject);
}

void CreateTaskWidget::setDescription(const QString& description)
{
    m_description->setPlainText(description);
}

void CreateTaskWidget::setFiles(const QString& mailbox, qint64 uid, const Kestrune::Mail::MimeCollection& attachments)
{
    m_offeredFiles.clear();
    QStringList names;
    for (const auto& part : attachments) {
        m_offeredFiles.append(CopyFile { part.fileName(), part.estimatedSize(), mailbox, uid, part.partID() });
        names << part.fileName();
    }
    m_files->setText(tr("Not copied into the task: %1").arg(names.join(QStringLiteral(", "))));
    m_files->setVisible(!names.isEmpty());
}

bool CreateTaskWidget::canSave() const
{
    return !m_subject->toPlainText().isEmpty();
}

void CreateTaskWidget::validate()
{
    m_create->setEnabled(canSave());
}

void CreateTaskWidget::onCreateClicked()
{
    if (!canSave() || !m_bridge) {
        return;
    }
    if (m_edited) {
        PublishActionPayload payload = PublishActionPayload::ConstructForEdit(*m_edited);
        payload.mailbox = m_edited->mailbox;
        payload.subject = m_subject->toPlainText();
        payload.description = m_description->toPlainText();
        m_bridge->publish(std::move(payload),
            TaskManagerBridge::ActionPolicy(TaskManagerBridge::SaveToDatabase | TaskManagerBridge::Execute));
        close();
        return;
    }
    PublishActionPayload payload;
    payload.mailbox = m_task.mailbox;
    payload.subject = m_subject->toPlainText();
    payload.description = m_description->toPlainText();
    payload.priority = m_task.priority;
    if (m_task.endAt.isValid()) {
        payload.deadline = m_task.endAt.toUTC();
    }
    if (!m_task.participants.isEmpty()) {
        payload.assignee = m_task.participants.first().getAddress();
    }
    payload.organizer = Kestrune::Mail::Address(m_task.organizer.userName, m_task.organizer.realName);
    payload.localFiles = QList<LocalFile>();
    payload.cloudFiles = QList<CloudFile>();
    payload.copyFiles = QList<CopyFile>();
    payload.completion = 0;
    m_bridge->publish(std::move(payload),
        TaskManagerBridge::ActionPolicy(TaskManagerBridge::SaveToDatabase | TaskManagerBridge::Execute));
    close();
}

} // namespace TasksUi
