#include "MainWindow/StandIns/Tasks/TaskWidget.h"

#include "EmbeddedModuleRegistry.h"
#include "NotifyBlockFactory.h"
#include "Tasks/Bridge/TaskBridges.h"
#include "Tasks/Embeds/EmbeddedModuleTaskWidget.h"
#include "Tasks/Embeds/TaskNotifyBannerFactory.h"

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

    // The side pane's task list shows the first account with tasks (the stand-in has no
    // current account of its own).
    m_embeddedProvider = QSharedPointer<TasksUi::EmbeddedModuleTaskProvider>::create();
    m_embeddedProvider->setBridge(m_bridges->firstBridge());
    connect(m_bridges, &TasksUi::TaskBridges::bridgesChanged, this,
        [this] { m_embeddedProvider->setBridge(m_bridges->firstBridge()); });
    EmbeddedModuleRegistry::Instance()->add(m_embeddedProvider);
}

TaskWidget::~TaskWidget()
{
    EmbeddedModuleRegistry::Instance()->remove(m_embeddedProvider);
}
