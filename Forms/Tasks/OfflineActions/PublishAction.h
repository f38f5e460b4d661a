#pragma once

// The organiser creates a task or publishes a changed one: the task shows in its list at once,
// is published as a VTODO in its list's calendar, and the action ends when the server's copy
// of the task comes back through the list's synchronisation (the stored row goes only then).
// Local files that were not uploaded yet go first, one after the other; copies of message
// parts and storage files travel as references in the request.
// A publish that fails for good takes its view change back and lets bulk loads show the task
// again; one that failed on the network keeps both and runs again.
// An edit goes out only over the version it was made from: when the list's stored copy is a
// later version, that is this client's own edit already done (the same content: booked done
// without sending) or another device's (kept; the edit is not sent and the user is told both);
// an edit of a task the list no longer holds is not sent either (removed on another device).

#include "Forms/Tasks/OfflineActions/ActionPayloads.h"
#include "Forms/Tasks/OfflineActions/ITaskOfflineAction.h"
#include "Forms/Tasks/OfflineActions/TaskActionHost.h"
#include "Mail/MIME.h"
#include "Tasks/Task.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace TasksUi {

class PublishAction : public ITaskOfflineAction
{
    Q_OBJECT

public:
    /// Gives an empty uuid a new one, builds the action and shows the task in the views.
    static std::unique_ptr<PublishAction> Create(TaskActionHost& host, PublishActionPayload payload);

    PublishAction(TaskActionHost& host, PublishActionPayload payload);
    ~PublishAction() override;

    /// The iCalendar UID a new task published by the action @p uuid gets: the uuid at the
    /// account's server, the same in every run of that action.
    static QString NewTaskUid(const TaskActionHost& host, const QString& uuid);

    const PublishActionPayload& payload() const { return m_payload; }
    /// The task as shown and published.
    const Tasks::Task& task() const { return m_task; }

    /// The run has ended at the server and the action waits for the server's copy of the task.
    bool awaitsServerCopy() const { return m_waiting && !future().isFinished(); }
    QString taskKey() const override { return m_task.taskUid; }
    /// Whether the action publishes a new task (not an edit).
    bool isNewTask() const { return !m_payload.isEdit(); }
    void exec() override;
    void cancel() override;
    void applyViewFirst() override;
    void saveToDatabase() override;
    void removeFromDatabase() override;

    /// The payload's attachments as the parts of the published request, in the order local,
    /// copied, storage files; nothing when the payload names no file list.
    static std::optional<Kestrune::Mail::MimeCollection> PayloadFilesToMimeCollection(
        const PublishActionPayload& payload);

private Q_SLOTS:
    void onFileUploadCompleted(const QString& uploadId, const QString& localPath);

private:
    /// Uploads the first local file still to go, or publishes once none is left.
    void uploadNextFile();
    void makeTaskObjectFromPayload();
    /// An edit's check of the list's stored copy, then the run (or the end without one).
    void checkStoredCopy();
    void onStoredCopy(const QFuture<Tasks::Task>& copy);
    /// Whether @p copy carries what this edit publishes.
    bool carriesThisEdit(const Tasks::Task& copy) const;
    /// Ends the action without sending it: the views show the server's copy again and the row goes.
    void dropUnsent(const QString& title, const QString& text);
    /// The run proper: the uploads, then the publish.
    void run();
    void submit();
    /// Watches for the server's copy of the task during run @p run and after it.
    void registerCallback(int run);
    /// The server's copy is back, stored under @p storedUid: the action is done.
    void complete(quint32 storedUid);
    void fail(const QException& error);

    TaskActionHost& m_host;
    Tasks::Task m_task;
    int m_runId = 0;
    /// The server's copy came back during the current run.
    bool m_arrived = false;
    /// The message UID the server's copy arrived under.
    quint32 m_arrivedUid = 0;
    /// The current run has ended and waits for the server's copy.
    bool m_waiting = false;
    PublishActionPayload m_payload;
    /// Local files of the current run still to upload, in payload order.
    QStringList m_pendingUploads;
    std::shared_ptr<PublishActionDbProviderAsync> m_table;
};

} // namespace TasksUi
