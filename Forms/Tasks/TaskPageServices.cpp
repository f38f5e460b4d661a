/*
 * Ties the task module to the rest of the program for the lifetime of one object. The constructor
 * makes the bridges, registers the factories and callbacks that other modules call, and then
 * follows the current account; the destructor withdraws the composer, the menu runner and the side
 * pane's provider. A change of account and a change in the set of bridges both lead to
 * followCurrentAccount, which hands a bridge to the composer and the side pane and moves the count
 * connection.
 */
#include "Forms/Tasks/TaskPageServices.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "ComposeSdk.h"
#include "EmailTextFactories.h"
#include "EmbeddedModuleRegistry.h"
#include "Forms/Tasks/Bridge/TaskBridges.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/CreateTaskWidget.h"
#include "Forms/Tasks/EmbeddedModuleTaskWidget.h"
#include "Forms/Tasks/Embeds/TaskComposeSdkImplementation.h"
#include "Forms/Tasks/Embeds/TaskNotifyBannerFactory.h"
#include "Forms/Tasks/Embeds/TaskPreviewFactory.h"
#include "Forms/Tasks/Embeds/TaskTextFactory.h"
#include "Forms/Tasks/TaskWidget.h"
#include "Forms/UtilityClasses/AttachStorageWidget.h"
#include "NotifyBlockFactory.h"

#include <QPointer>

namespace TasksUi {

TaskPageServices::TaskPageServices(QObject* parent)
    : QObject(parent)
    , m_bridges(new TaskBridges(this))
{
    // Registered once; they follow the current account.
    m_bannerFactory = QSharedPointer<TaskNotifyBannerFactory>::create();
    // The factory is shared and may be kept alive elsewhere, so its callback watches the bridges
    // through a QPointer and answers null once they are deleted.
    QPointer<TaskBridges> bridges(m_bridges);
    m_bannerFactory->setBridgeGetterCallback(
        [bridges](const QString& peer) { return bridges ? bridges->bridge(peer) : nullptr; });
    NotifyBlockFactory::Register(m_bannerFactory);
    // A local static is initialised once per process, so a second TaskPageServices does not
    // register the preview and text factories again.
    static const bool textsRegistered = [] {
        EmailPreviewFactory::Register(QSharedPointer<TaskPreviewFactory>::create());
        EmailTextFactory::Register(QSharedPointer<TaskTextFactory>::create());
        return true;
    }();
    Q_UNUSED(textsRegistered)
    m_composeFactory = QSharedPointer<TaskComposeSdkImplementation>::create();
    TaskComposeSdk::Register(m_composeFactory);
    // The composer's "Attach" > "File Storage" runs the mail composer's storage chooser.
    CreateTaskWidget::SetStorageChooser(
        [](Kestrune::Environment::XIMSSAgent* agent, QWidget* parent, const auto& chosen) {
            AttachStorageWidget dialog(agent, parent);
            dialog.setLinksAttachEnabled(false);
            if (dialog.exec() == QDialog::Accepted) {
                chosen(dialog.getSelectedItems());
            }
        });
    m_embeddedProvider = QSharedPointer<EmbeddedModuleTaskProvider>::create();
    EmbeddedModuleRegistry::Instance()->add(m_embeddedProvider);
    EmbeddedModuleTaskWidget::SetTaskMenuRunner(&TaskWidget::RunEmbeddedTaskMenu);

    connect(
        AgentManager::instance(), &AgentManager::currentAgentChanged, this, &TaskPageServices::followCurrentAccount);
    connect(m_bridges, &TaskBridges::bridgeAboutToBeRemoved, this, &TaskPageServices::releaseBridge);
    connect(m_bridges, &TaskBridges::bridgesChanged, this, &TaskPageServices::followCurrentAccount);
    // Comes last because it uses both m_embeddedProvider and m_composeFactory. Nothing can be
    // connected to the signal yet, so a first value has to be read with unreadCount().
    followCurrentAccount();
}

TaskPageServices::~TaskPageServices()
{
    disconnect(m_countConnection);
    TaskComposeSdk::Remove(m_composeFactory);
    EmbeddedModuleTaskWidget::SetTaskMenuRunner(nullptr);
    EmbeddedModuleRegistry::Instance()->remove(m_embeddedProvider);
    // Deleted here rather than by ~QObject, which runs after the shared pointers of this class are
    // gone.
    delete m_bridges;
    m_bridges = nullptr;
}

TaskManagerBridge* TaskPageServices::currentBridge() const
{
    const Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    return agent && m_bridges ? m_bridges->bridge(agent->peer()) : nullptr;
}

int TaskPageServices::unreadCount() const
{
    const TaskManagerBridge* bridge = currentBridge();
    return bridge ? static_cast<int>(bridge->overdueCount()) : 0;
}

void TaskPageServices::aboutToQuit()
{
    CreateTaskWidget::NotifyAppAboutToQuit();
}

void TaskPageServices::followCurrentAccount()
{
    // Dropped first, or the count of the previous account would go on being emitted.
    disconnect(m_countConnection);
    // Until the current account has a bridge, the side pane and "Convert to task" use the
    // first account with tasks.
    TaskManagerBridge* bridge = currentBridge();
    // If only another account has a bridge, shown is that bridge, while the count emitted below is
    // 0 and no count connection is made.
    TaskManagerBridge* shown = bridge ? bridge : m_bridges->firstBridge();
    m_embeddedProvider->setBridge(shown);
    m_composeFactory->setBridge(shown);
    if (bridge) {
        m_countConnection = connect(bridge, &TaskManagerBridge::taskListUpdate, this,
            [this](qint64 count) { Q_EMIT unreadCountChanged(static_cast<int>(count)); });
    }
    Q_EMIT unreadCountChanged(unreadCount());
}

void TaskPageServices::releaseBridge(TaskManagerBridge* bridge)
{
    if (!bridge) {
        return;
    }
    if (bridge == currentBridge()) {
        disconnect(m_countConnection);
    }
    // Cleared whichever bridge goes, because the one in use may be the first account's rather than
    // the current one's; followCurrentAccount sets both again.
    m_embeddedProvider->setBridge(nullptr);
    m_composeFactory->setBridge(nullptr);
}

} // namespace TasksUi
