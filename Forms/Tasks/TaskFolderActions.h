#pragma once

#include "FolderTree/FolderTreeActions.h"

#include <functional>

class QModelIndex;
class QPoint;
class QWidget;

namespace TasksUi {

class TaskManagerBridge;

/// What a person does with the task lists of the tasks page's tree: the list menu (rename,
/// remove, colour) and creating a list. Every change goes through the current account's
/// bridge; the tree follows only the bridge's list of folders, so nothing here changes it,
/// and a refusal of the server shows as a bubble on the page. The fake root and shared lists
/// carry no menu. The page owns one and hands it its tree. GUI thread only.
class TaskFolderActions : public FolderTreeActions
{
    Q_OBJECT

public:
    /// @p page parents the menu, the dialogs and the bubbles; @p bridge answers the current
    /// account's bridge (null without one) each time an action runs.
    TaskFolderActions(QWidget& page, std::function<TaskManagerBridge*()> bridge);
    ~TaskFolderActions() override;

    /// Runs the list menu for the row at @p pos (in the tree's viewport coordinates) modally.
    void openListMenu(const QPoint& pos);
    /// The create dialog, then the new list with the colour chosen there.
    void createList();
    void renameList(const QModelIndex& index);
    /// Asks first; removes only on "Delete".
    void removeList(const QModelIndex& index);
    void setListColor(const QModelIndex& index, int colorIndex);

Q_SIGNALS:
    /// A right-click on a list chooses it first, as a click on it does (emitted before the menu
    /// opens, for any valid row).
    void listPressed(const QModelIndex& index);

protected:
    void treeContextMenuRequested(const QPoint& pos) override { openListMenu(pos); }
    void treeCurrentChanged(const QModelIndex&, const QModelIndex&) override { }

private:
    QWidget& m_page;
    std::function<TaskManagerBridge*()> m_bridge;
};

} // namespace TasksUi
