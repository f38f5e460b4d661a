#include "Forms/Tasks/OfflineActions/PublishAction.h"

#include "Agent/Modules/Storage/UploadManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/Commands/CalendarRequests.h"
#include "Forms/Tasks/OfflineActions/CalendarOperationExecutor.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Tasks/Parsing/TaskSerializable.h"
#include "Types/Mail/Mailbox.h"

#include <LibAssertion/Assert.h>

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QUuid>

#include <atomic>
#include <limits>

namespace TasksUi {

namespace {

/// Tasks built here carry negative UIDs (-2, -3, ...) until the server's copy replaces them.
qint64 NextUid()
{
    static std::atomic<qint64> counter { std::numeric_limits<qint64>::max() };
    return --counter;
}

/// The message UID a new task shows under until the server has it: negative as a signed
/// 32-bit number (no server UID is), and the same in every run of the action @p uuid, so that
/// a change the user made of the shown task, stored and read back after a restart, still names
/// it (FNV-1a of the uuid's text).
quint32 LocalUidOf(const QString& uuid)
{
    quint32 hash = 2166136261u;
    for (const char byte : uuid.toUtf8()) {
        hash = (hash ^ quint8(byte)) * 16777619u;
    }
    // Top bit set; never the all-ones value.
    return 0x80000000u | (hash % 0x7fffffffu);
}

} // namespace

std::optional<Kestrune::Mail::MimeCollection> PublishAction::PayloadFilesToMimeCollection(
    const PublishActionPayload& payload)
{
    if (!payload.localFiles && !payload.copyFiles && !payload.cloudFiles) {
        return std::nullopt;
    }
    Kestrune::Mail::MimeCollection parts;
    for (const LocalFile& file : payload.localFiles.value_or(QList<LocalFile>())) {
        // The name only: the folders of this computer are nobody else's business.
        Kestrune::Mail::MIME part
            = Kestrune::Mail::MIME::asFile(file.uploadId.value_or(QString()), QFileInfo(file.path).fileName());
        part.setEstimatedSize(file.size);
        parts.append(part);
    }
    for (const CopyFile& file : payload.copyFiles.value_or(QList<CopyFile>())) {
        Kestrune::Mail::MIME part;
        part.setFolderName(Kestrune::Mail::Mailbox::fetchViewName(file.mailbox));
        part.setUploadID(QString::number(file.uid));
        part.setPartID(file.partId);
        part.setDispositionName(file.fileName);
        part.setEstimatedSize(file.size);
        parts.append(part);
    }
    for (const CloudFile& file : payload.cloudFiles.value_or(QList<CloudFile>())) {
        const int slash = file.path.indexOf(QLatin1Char('/'));
        const QString name = slash < 0 ? file.path : file.path.mid(slash + 1);
        Kestrune::Mail::MIME part = Kestrune::Mail::MIME::asStorageFile(file.path, name, file.size);
        part.setEstimatedSize(file.size);
        parts.append(part);
    }
    return parts;
}

namespace {

} // namespace

std::unique_ptr<PublishAction> PublishAction::Create(TaskActionHost& host, PublishActionPayload payload)
{
    if (payload.uuid.isEmpty()) {
        payload.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    auto action = std::make_unique<PublishAction>(host, std::move(payload));
    action->applyViewFirst();
    return action;
}

PublishAction::PublishAction(TaskActionHost& host, PublishActionPayload payload)
    : ITaskOfflineAction(payload.uuid, QStringLiteral("TasksUi::PublishAction"))
    , m_host(host)
    , m_payload(std::move(payload))
    , m_table(host.publishActionDatabaseProvider().lock())
{
    infoln(QStringLiteral("Constructed!"), TASK_ACTION_LOC);
}

PublishAction::~PublishAction() = default;

void PublishAction::cancel()
{
}

QString PublishAction::NewTaskUid(const TaskActionHost& host, const QString& uuid)
{
    Kestrune::Environment::XIMSSAgent* agent = host.agent();
    const QString server = agent && agent->getConnectionInfo() ? agent->getConnectionInfo()->getServer() : QString();
    return uuid + QLatin1Char('@') + server;
}

void PublishAction::makeTaskObjectFromPayload()
{
    Tasks::Task task;
    task.mailbox = m_payload.mailbox;
    if (m_payload.isEdit()) {
        task.taskUid = *m_payload.itemUid;
        task.sequence = m_payload.sequence;
        // The edited version shows under the message UID of the task it replaces (the server's,
        // or the one a new task shows under until the server has it), so that what the user
        // does next with the shown task (a removal, a move) names that task. Under a UID of its
        // own it named no task: the cancel refused it, the move could not read it.
        const std::optional<Tasks::Task> listed = m_host.listedTask(m_payload.mailbox, task.taskUid);
        task.uid = listed ? listed->uid : quint32(qint32(NextUid() & 0xffffffff));
        task.origUid = quint32(qint32(NextUid() & 0xffffffff));
    } else {
        task.taskUid = NewTaskUid(m_host, m_payload.uuid);
        task.uid = LocalUidOf(m_payload.uuid);
        task.origUid = task.uid;
    }
    if (m_payload.deadline) {
        task.endAt = *m_payload.deadline;
    }
    task.organizer.userName = m_payload.organizer.getPeer();
    task.organizer.realName = m_payload.organizer.realNameOrPeer();
    Kestrune::Environment::XIMSSAgent* agent = m_host.agent();
    task.isOrganizer = agent && m_payload.organizer.getPeer() == agent->peer();
    task.subject = m_payload.subject;
    task.description = m_payload.description;
    task.completed = m_payload.completion.value_or(0);
    task.priority = m_payload.priority;
    if (const auto parts = PayloadFilesToMimeCollection(m_payload)) {
        for (const Kestrune::Mail::MIME& part : *parts) {
            task.files.append(Tasks::File { part.fileName(), QString(), part.estimatedSize() });
        }
    }
    // An edit of a task without participants carries an empty assignee: it has none.
    if (m_payload.assignee && !m_payload.assignee->getPeer().isEmpty()) {
        Kestrune::Calendars::Attendee assignee(*m_payload.assignee);
        // An edit that changes neither who does the task nor by when keeps the assignee's
        // answer: a new title does not make an accepted task new again. Progress (in process,
        // completed) follows the completion below instead.
        const auto kept = m_payload.keptPartstat();
        if (kept == Kestrune::Calendars::Accepted || kept == Kestrune::Calendars::Tentative
            || kept == Kestrune::Calendars::Declined) {
            assignee.setPartstat(*kept);
        }
        if (*task.completed == 100) {
            assignee.setPartstat(Kestrune::Calendars::Completed);
        } else if (*task.completed == 50) {
            assignee.setPartstat(Kestrune::Calendars::InProcess);
        }
        task.participants.append(assignee);
    }
    m_task = std::move(task);
}

void PublishAction::applyViewFirst()
{
    makeTaskObjectFromPayload();
    // The views show the version the server will hold (the publish writes the next sequence),
    // so that a further edit made from them is an edit of this one.
    Tasks::Task shown = m_task;
    if (shown.sequence) {
        shown.sequence = *shown.sequence + 1;
    }
    // A change made before is dropped, not reverted: the new one shows the same task.
    applyViewChange(m_host.showViewFirst(shown, m_payload.isEdit()));
}

void PublishAction::saveToDatabase()
{
    infoln(QStringLiteral("Saving to database!"), TASK_ACTION_LOC);
    storeRow(m_table, m_payload);
}

void PublishAction::removeFromDatabase()
{
    dropRow(m_table, m_payload);
}

void PublishAction::fail(const QException& error)
{
    setException(error);
    if (isFatal()) {
        // The server will never hold this version: the views show what it holds again.
        revertViewFirst();
        if (m_payload.isEdit()) {
            m_host.removeIgnoredTaskUid(m_task.taskUid);
        }
    }
    finish();
}

void PublishAction::exec()
{
    infoln(QStringLiteral("Executing..."), TASK_ACTION_LOC);
    if (m_payload.isEdit()) {
        m_host.addIgnoredTaskUid(m_task.taskUid);
        checkStoredCopy();
        return;
    }
    run();
}

void PublishAction::checkStoredCopy()
{
    // The watcher is a child of the action: destroyed with it, it reports nothing to a gone action.
    auto* read = new QFutureWatcher<Tasks::Task>(this);
    connect(read, &QFutureWatcherBase::finished, this, [this, read]() {
        read->deleteLater();
        onStoredCopy(read->future());
    });
    read->setFuture(m_host.storedCopy(m_payload.mailbox, m_task.taskUid));
}

void PublishAction::onStoredCopy(const QFuture<Tasks::Task>& copy)
{
    if (copy.resultCount() == 0) {
        try {
            QFuture<Tasks::Task>(copy).waitForFinished();
        } catch (const ObjectNotFound&) {
            infoln(QStringLiteral("The task is no longer in its list; the edit is not sent."), TASK_ACTION_LOC);
            dropUnsent(tr("Removed on another device"),
                tr("%1: this change was not sent; the task was removed on another device.").arg(m_task.subject));
            return;
        } catch (const QException&) {
            // Not read: the edit goes out unchecked, as before there was a check.
        }
        run();
        return;
    }
    const Tasks::Task stored = copy.result();
    if (stored.sequence.value_or(0) <= m_task.sequence.value_or(0)) {
        run();
        return;
    }
    if (carriesThisEdit(stored)) {
        infoln(QStringLiteral("The list holds this edit already; it is not sent again."), TASK_ACTION_LOC);
        complete(stored.uid);
        return;
    }
    infoln(QStringLiteral("Another device changed the task; the edit is not sent."), TASK_ACTION_LOC);
    dropUnsent(tr("Changed on another device"),
        tr("%1: this change was not sent (%2); the version of another device is kept (%3).")
            .arg(stored.subject, m_task.subject, stored.subject));
}

bool PublishAction::carriesThisEdit(const Tasks::Task& copy) const
{
    const auto sameTime = [](const QDateTime& a, const QDateTime& b) {
        return a.isValid() == b.isValid() && (!a.isValid() || a.toSecsSinceEpoch() == b.toSecsSinceEpoch());
    };
    return copy.subject == m_task.subject && copy.description == m_task.description && copy.priority == m_task.priority
        && copy.completed.value_or(0) == m_task.completed.value_or(0) && sameTime(copy.endAt, m_task.endAt);
}

void PublishAction::dropUnsent(const QString& title, const QString& text)
{
    revertViewFirst();
    removeFromDatabase();
    m_host.removeIgnoredTaskUid(m_task.taskUid);
    m_host.tell(title, text);
    finish();
}

void PublishAction::run()
{
    m_pendingUploads.clear();
    if (m_payload.localFiles) {
        for (const LocalFile& file : qAsConst(*m_payload.localFiles)) {
            if (!file.uploadId) {
                m_pendingUploads.append(file.path);
            }
        }
        uploadNextFile();
        return;
    }
    submit();
}

void PublishAction::uploadNextFile()
{
    if (m_pendingUploads.isEmpty()) {
        infoln(QStringLiteral("Uploads finished!"), TASK_ACTION_LOC);
        submit();
        return;
    }
    Kestrune::Environment::XIMSSAgent* agent = m_host.agent();
    const QString path = m_pendingUploads.first();
    if (!QFileInfo::exists(path)) {
        // The file is gone from this computer: the task can never carry it.
        m_pendingUploads.clear();
        fail(Exceptions::XimssOperationException(
            TransactionErrorInfo(500, QStringLiteral("The file to attach is missing"), QStringLiteral("upload"))));
        return;
    }
    if (!agent || !agent->getConnectionInfo()) {
        m_pendingUploads.clear();
        fail(Exceptions::XimssOperationException(TransactionErrorInfo(499, QStringLiteral("upload"))));
        return;
    }
    auto* upload = new UploadManager(agent->getConnectionInfo(), this);
    connect(upload, &UploadManager::complete, this, &PublishAction::onFileUploadCompleted);
    connect(upload, &UploadManager::complete, upload, &QObject::deleteLater);
    // A failed upload ends the run as a network failure: the action runs again later and
    // uploads what is still missing.
    connect(upload, &UploadManager::exceptionReceived, this, [this, upload](const QString& error) {
        upload->deleteLater();
        m_pendingUploads.clear();
        fail(Exceptions::XimssOperationException(TransactionErrorInfo(499, error, QStringLiteral("upload"))));
    });
    upload->setLocalPath(path);
    if (!upload->start()) {
        upload->deleteLater();
        m_pendingUploads.clear();
        fail(Exceptions::XimssOperationException(TransactionErrorInfo(499, QStringLiteral("upload"))));
    }
}

void PublishAction::onFileUploadCompleted(const QString& uploadId, const QString& localPath)
{
    LibAssertion::Assert(m_payload.localFiles.has_value(), "_payload.localFiles.has_value()", LIBASSERTION_LOCATION);
    if (!m_payload.localFiles) {
        return;
    }
    for (LocalFile& file : *m_payload.localFiles) {
        if (file.path == localPath && !file.uploadId) {
            file.uploadId = uploadId;
            break;
        }
    }
    m_pendingUploads.removeOne(localPath);
    infoln(QStringLiteral("File upload finished (%1/%2)")
               .arg(m_payload.localFiles->size() - m_pendingUploads.size())
               .arg(m_payload.localFiles->size()),
        TASK_ACTION_LOC);
    uploadNextFile();
}

void PublishAction::submit()
{
    infoln(QStringLiteral("Publishing..."), TASK_ACTION_LOC);
    Kestrune::Environment::XIMSSAgent* agent = m_host.agent();
    if (!agent) {
        fail(Exceptions::XimssOperationException(TransactionErrorInfo(404, QStringLiteral("calendarPublish"))));
        return;
    }
    // The server's copy may come back before the run has ended: the interception is in place
    // before the first request goes out.
    const int runId = ++m_runId;
    m_arrived = false;
    m_waiting = false;
    registerCallback(runId);
    const QString calendar = CalendarOperationExecutor::CalendarName(m_payload.mailbox);
    const Tasks::Task task = m_task;
    const std::optional<Kestrune::Mail::MimeCollection> files = PayloadFilesToMimeCollection(m_payload);
    const QFuture<void> run = CalendarOperationExecutor::Start(
        *agent, m_payload.mailbox, [calendar, task, files](QObject* receiver, Transaction::FinishCallback finish) {
            return new Kestrune::Calendars::tran_CalendarPublish(
                calendar, Tasks::TaskSerializable(task, files), receiver, std::move(finish));
        });
    // The watcher is a child of the action: destroyed with it, it reports nothing to a gone action.
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher]() {
        watcher->deleteLater();
        const QFuture<void> outcome = watcher->future();
        if (!outcome.isCanceled()) {
            m_waiting = true;
            if (m_arrived) {
                complete(m_arrivedUid);
            }
            return;
        }
        ++m_runId;
        try {
            QFuture<void>(outcome).waitForFinished();
            fail(Exceptions::XimssOperationException(TransactionErrorInfo(499, QStringLiteral("calendarPublish"))));
        } catch (const QException& error) {
            fail(error);
        }
    });
    watcher->setFuture(run);
}

void PublishAction::complete(quint32 storedUid)
{
    dbgln(QStringLiteral("Interception success! Cleaning up..."), TASK_ACTION_LOC);
    revertViewFirst();
    // The changes of the task waiting behind this one name what the server made; their rows
    // are written before this one's goes (one pool thread, in order), so a restart in between
    // finds either this row or theirs renamed.
    m_host.taskStoredAt(m_payload.mailbox, m_task.taskUid, storedUid);
    removeFromDatabase();
    if (m_payload.isEdit()) {
        m_host.removeIgnoredTaskUid(m_task.taskUid);
    }
    QPointer<PublishAction> self(this);
    QMetaObject::invokeMethod(
        this,
        [self]() {
            if (self) {
                self->finish();
            }
        },
        Qt::QueuedConnection);
}

void PublishAction::registerCallback(int run)
{
    dbgln(QStringLiteral("Registering interception callback for ItemUid='%1'").arg(m_task.taskUid), TASK_ACTION_LOC);
    QPointer<PublishAction> self(this);
    m_host.addPreAddOrUpdateCallback([self, run](const Tasks::Task& arriving) {
        if (!self || self->m_runId != run) {
            // The action is gone, or this run failed and a later one has its own callback.
            return true;
        }
        if (arriving.taskUid != self->m_task.taskUid) {
            self->dbgln(QStringLiteral("Task.ObjectUID ('%1') doesn't match what I was expecting '%2'")
                            .arg(arriving.taskUid, self->m_task.taskUid),
                TASK_ACTION_LOC);
            return false;
        }
        self->m_arrived = true;
        self->m_arrivedUid = arriving.uid;
        if (self->m_waiting) {
            self->complete(arriving.uid);
        }
        return true;
    });
}

} // namespace TasksUi
