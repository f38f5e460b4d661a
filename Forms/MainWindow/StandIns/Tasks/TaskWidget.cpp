#include "MainWindow/StandIns/Tasks/TaskWidget.h"

#include "NotifyBlockFactory.h"
#include "Tasks/Bridge/TaskBridges.h"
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
}
