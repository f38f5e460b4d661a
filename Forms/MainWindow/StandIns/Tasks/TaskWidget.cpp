#include "MainWindow/StandIns/Tasks/TaskWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "ComposeSdk.h"
#include "EmailTextFactories.h"
#include "EmbeddedModuleRegistry.h"
#include "MailWidget/AttachStorageWidget.h"
#include "NotifyBlockFactory.h"
#include "Tasks/Bridge/TaskBridges.h"
#include "Tasks/Composer/CreateTaskWidget.h"
#include "Tasks/Embeds/EmbeddedModuleTaskWidget.h"
#include "Tasks/Embeds/TaskComposeSdkImplementation.h"
#include "Tasks/Embeds/TaskNotifyBannerFactory.h"
#include "Tasks/Embeds/TaskPreviewFactory.h"
#include "Tasks/Embeds/TaskTextFactory.h"

#include <QPointer>

TaskWidget::TaskWidget(QWidget* parent)
    : ModulePageStandIn(tr("Tasks"), MainSidebar::WidgetType::None, parent)
    , m_bridges(new TasksUi::TaskBridges(this))
{
    setObjectName(QStringLiteral("TaskWidget"));
    connect(m_bridges, &TasksUi::TaskBridges::overdueCountChanged, this,
        [this](qint64 count) { setUnreadCount(static_cast<int>(count)); });

    // The registry keeps the factory for good; it finds no bridge once this page is gone.
    auto factory = QSharedPointer<TasksUi::TaskNotifyBannerFactory>::create();
    QPointer<TasksUi::TaskBridges> bridges(m_bridges);
    factory->setBridgeGetterCallback(
        [bridges](const QString& peer) { return bridges ? bridges->bridge(peer) : nullptr; });
    NotifyBlockFactory::Register(factory);

    // The preview and reader text of task mails hold no state: registered once per process.
    static const bool textsRegistered = [] {
        EmailPreviewFactory::Register(QSharedPointer<TasksUi::TaskPreviewFactory>::create());
        EmailTextFactory::Register(QSharedPointer<TasksUi::TaskTextFactory>::create());
        return true;
    }();
    Q_UNUSED(textsRegistered)

    // The side pane's task list and the composer of other modules ("Convert to task") work
    // on the current account, or on the first account with tasks while none is current.
    m_embeddedProvider = QSharedPointer<TasksUi::EmbeddedModuleTaskProvider>::create();
    m_composeFactory = QSharedPointer<TasksUi::TaskComposeSdkImplementation>::create();
    followCurrentBridge();
    connect(m_bridges, &TasksUi::TaskBridges::bridgesChanged, this, &TaskWidget::followCurrentBridge);
    connect(AgentManager::instance(), &AgentManager::currentAgentChanged, this, &TaskWidget::followCurrentBridge);
    EmbeddedModuleRegistry::Instance()->add(m_embeddedProvider);
    TaskComposeSdk::Register(m_composeFactory);
    // The composer's "Attach" > "File Storage" runs the mail composer's storage chooser.
    TasksUi::CreateTaskWidget::SetStorageChooser(
        [](Kestrune::Environment::XIMSSAgent* agent, QWidget* parent, const auto& chosen) {
            AttachStorageWidget dialog(agent, parent);
            dialog.setLinksAttachEnabled(false);
            if (dialog.exec() == QDialog::Accepted) {
                chosen(dialog.getSelectedItems());
            }
        });
}

void TaskWidget::aboutToQuit()
{
    ModulePageStandIn::aboutToQuit();
    TasksUi::CreateTaskWidget::NotifyAppAboutToQuit();
}

TaskWidget::~TaskWidget()
{
    TaskComposeSdk::Remove(m_composeFactory);
    EmbeddedModuleRegistry::Instance()->remove(m_embeddedProvider);
}

void TaskWidget::followCurrentBridge()
{
    const Kestrune::Environment::XIMSSAgent* current = AgentManager::instance()->getCurrentAgent();
    TasksUi::TaskManagerBridge* bridge = current ? m_bridges->bridge(current->peer()) : nullptr;
    if (!bridge) {
        bridge = m_bridges->firstBridge();
    }
    m_embeddedProvider->setBridge(bridge);
    m_composeFactory->setBridge(bridge);
}
