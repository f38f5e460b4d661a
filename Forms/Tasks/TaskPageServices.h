#pragma once

// What the task module lends the rest of the program from the start, without its page: the
// task bridges of all accounts, the task banners, previews and texts of mails, the compose
// kit's "Convert to task", the composer's storage chooser, the side pane's task provider and
// its task menu, and the overdue count of the current account for the sidebar's badge. The
// main window makes it at start; the tasks page, made when first opened, shows its bridges.
//
// Threads: the GUI thread.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSharedPointer>

namespace TasksUi {

class EmbeddedModuleTaskProvider;
class TaskBridges;
class TaskComposeSdkImplementation;
class TaskManagerBridge;
class TaskNotifyBannerFactory;

class TaskPageServices : public QObject
{
    Q_OBJECT

public:
    /// Makes the bridges of the accounts known and registers the pieces other modules embed.
    explicit TaskPageServices(QObject* parent = nullptr);
    ~TaskPageServices() override;

    TaskBridges* bridges() const { return m_bridges; }
    /// The task composer the compose kit runs; the page composes with it too.
    TaskComposeSdkImplementation* composer() const { return m_composeFactory.data(); }
    /// The bridge of the current account; null when it has none.
    TaskManagerBridge* currentBridge() const;
    /// The overdue tasks of the current account.
    int unreadCount() const;
    /// The open task composers are asked about their changes, and what is kept is written.
    static void aboutToQuit();

Q_SIGNALS:
    /// The overdue tasks of the current account changed in number, or the account changed.
    void unreadCountChanged(int count);

private:
    void followCurrentAccount();
    void releaseBridge(TaskManagerBridge* bridge);

    TaskBridges* m_bridges;
    QSharedPointer<TaskNotifyBannerFactory> m_bannerFactory;
    QSharedPointer<TaskComposeSdkImplementation> m_composeFactory;
    QSharedPointer<EmbeddedModuleTaskProvider> m_embeddedProvider;
    QMetaObject::Connection m_countConnection;
};

} // namespace TasksUi
