#pragma once

// The base of every change the user makes to tasks (publish, accept, decline, cancel,
// move). An action is applied to the task views at once, stored in its own table so that it
// survives a restart or a lost connection, run against the server and removed from its table
// when it is done. Its owner queues it by uuid, runs it and follows it through future().
//
// While it waits, an action carries its journal row (an OfflineChange: the row's key is its
// place in the order the user made the changes, its command the action's name, its error the
// last failure's), so that the queue orders, skips and retries actions by the journal's own
// rules (OfflineJournal::sortInUserOrder, isReplayable). The row lives with the action; the
// payload itself stays in the action's table.
//
// Threads: an action lives on the thread of its owner (the GUI thread); its futures may be
// watched from any thread.

#include "Database/OfflineChange.h"
#include "Database/OfflineChangeCommand.h"
#include "Logging/Logger.h"
#include "Transactions/Badge.h"
#include <LibCore/QPromise.h>

#include <QException>
#include <QFuture>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <memory>

class IViewFirst;

/// The call site of a log line of an action.
#define TASK_ACTION_LOC                                                                                                \
    Kestrune::LoggerSourceLoc                                                                                          \
    {                                                                                                                  \
        __LINE__, __FILE__, __PRETTY_FUNCTION__                                                                        \
    }

class ITaskOfflineAction : public QObject, public OfflineChangeCommand
{
    Q_OBJECT

public:
    /// An empty @p uuid is a broken invariant (reported); the action is built all the same.
    ITaskOfflineAction(const QString& uuid, const QString& name, QObject* parent = nullptr);
    /// An unfinished completion is cancelled and reported finished.
    ~ITaskOfflineAction() override;

    /// A future on the current completion; one taken before reset() keeps the old one.
    QFuture<void> future() const;
    QString uuid() const { return m_uuid; }
    QString actionName() const { return m_actionName; }
    /// Whether a failure stays for good. A failure of a request that broke with the
    /// connection (codes 404 and 499) clears it: such an action is reset and run again after
    /// the next synchronisation with the server.
    bool isFatal() const { return m_fatal; }

    /// Ready for another run: a fresh completion replaces the current one, which is
    /// cancelled and reported finished when it had not ended yet.
    void reset();
    /// Reports the completion finished, whether or not a failure was recorded.
    void finish();
    /// Records a failure without finishing; the first recorded failure stays. A request
    /// failure is logged and decides isFatal().
    void setException(const QException& error);

    /// The action's journal row; never null. Until its owner attaches one, a row of its own
    /// without a key (-1).
    QSharedPointer<OfflineChange> offlineChange() const { return m_change; }
    /// Attaches @p change as the action's row; a null change is ignored.
    void setOfflineChange(QSharedPointer<OfflineChange> change) override;

    /// Runs the action against the server; it ends with finish(), after setException() when
    /// it failed.
    void exec() override = 0;
    virtual void cancel() = 0;
    /// Shows the action's effect in the task views before the server confirmed it.
    virtual void applyViewFirst() = 0;
    virtual void saveToDatabase() = 0;
    virtual void removeFromDatabase() = 0;

    /// Takes back the effect applyViewFirst() showed, if it is still shown.
    void revertViewFirst();

    /// The iCalendar UID of the task the action changes, when a later change of the same task
    /// must wait for it (see TaskManagerBridge); empty for one that no other change follows.
    virtual QString taskKey() const { return QString(); }
    /// The task @p taskUid of @p mailbox is stored under the message UID @p uid now (an earlier
    /// publish of it is done): an action that names the task by message UID names it by this
    /// one and keeps it in its row. Nothing for the others.
    virtual void followStoredTask(const QString& mailbox, const QString& taskUid, quint32 uid)
    {
        Q_UNUSED(mailbox)
        Q_UNUSED(taskUid)
        Q_UNUSED(uid)
    }

    /// "[<action name> (<uuid>)]: <text>" at the four levels.
    void dbgln(const QString& text, Kestrune::LoggerSourceLoc loc) const;
    void infoln(const QString& text, Kestrune::LoggerSourceLoc loc) const;
    void warnln(const QString& text, Kestrune::LoggerSourceLoc loc) const;
    void critln(const QString& text, Kestrune::LoggerSourceLoc loc) const;

    /// The log line's text.
    QString logText(const QString& text) const;

protected:
    /// Shows @p change in the task views and keeps it, so that revertViewFirst() can take it
    /// back; a null change (nothing to show) is kept as none.
    void applyViewChange(std::unique_ptr<IViewFirst> change);

    /// Keeps @p payload in the action's @p table, which survives a restart; an action
    /// without a table keeps nothing.
    template <typename Table, typename Payload>
    static void storeRow(const std::shared_ptr<Table>& table, const Payload& payload)
    {
        if (table) {
            table->upsert(payload);
        }
    }
    /// Removes the action's row once its job is done.
    template <typename Table, typename Payload>
    void dropRow(const std::shared_ptr<Table>& table, const Payload& payload)
    {
        infoln(QStringLiteral("Job is done, removing action from the queue."), TASK_ACTION_LOC);
        if (table) {
            table->remove(payload);
        }
    }

private:
    QString m_uuid;
    QString m_actionName;
    bool m_fatal = true;
    std::unique_ptr<LibCore::QPromise<void>> m_completion;
    std::unique_ptr<IViewFirst> m_viewChange;
    QSharedPointer<OfflineChange> m_change;
};
