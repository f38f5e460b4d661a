#pragma once

// Stand-in of the Tasks page until the tasks page module provides it: the module's name,
// undockable. Like the real page it keeps the task bridges of the accounts, registers the
// task blocks of the mail reader, the preview and text of task mails, the side pane's task
// list and the task composer of other modules, gives the composer its file-storage chooser,
// asks the open composers about their changes at quit, and shows the number of overdue tasks
// on its sidebar entry.

#include "ModulePageStandIn.h"

#include <QSharedPointer>

namespace TasksUi {
class TaskBridges;
class EmbeddedModuleTaskProvider;
class TaskComposeSdkImplementation;
} // namespace TasksUi

class TaskWidget : public ModulePageStandIn
{
    Q_OBJECT

public:
    explicit TaskWidget(QWidget* parent = nullptr);
    ~TaskWidget() override;

    TasksUi::TaskBridges* bridges() const { return m_bridges; }
    /// Asks the open task composers about their unsaved changes and stores what is kept.
    void aboutToQuit() override;

private:
    void followCurrentBridge();

    TasksUi::TaskBridges* m_bridges;
    QSharedPointer<TasksUi::EmbeddedModuleTaskProvider> m_embeddedProvider;
    QSharedPointer<TasksUi::TaskComposeSdkImplementation> m_composeFactory;
};
