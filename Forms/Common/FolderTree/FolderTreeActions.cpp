/*
 * Binds one tree view at a time to the two hooks a subclass implements, for context menus and for
 * changes of the current folder. setTreeView() drops the connections to the earlier tree before it
 * makes new ones, then reports the present index once, so the subclass starts in step with the
 * tree. The two static helpers work without a bound tree.
 */
#include "FolderTree/FolderTreeActions.h"

#include "Folders/BaseMailboxItemModel.h"
#include "Forms/UtilityClasses/SubscribeWidget.h"

#include <LibUi/ScreenPlacement.h>

#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QTreeView>

FolderTreeActions::FolderTreeActions(QWidget* page, Follow follow)
    : QObject(page)
    , m_follow(follow)
{
}

FolderTreeActions::~FolderTreeActions() = default;

void FolderTreeActions::setTreeView(QTreeView* tree)
{
    for (const auto& connection : qAsConst(m_treeConnections)) {
        disconnect(connection);
    }
    m_treeConnections.clear();
    m_tree = tree;
    if (!tree) {
        return;
    }
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_treeConnections << connect(
        tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { treeContextMenuRequested(pos); });
    if (QItemSelectionModel* selection = tree->selectionModel()) {
        const auto follow = [this](const QModelIndex& current, const QModelIndex& previous) {
            treeCurrentChanged(current, previous);
        };
        m_treeConnections << (m_follow == Follow::CurrentRow
                ? connect(selection, &QItemSelectionModel::currentRowChanged, this, follow)
                : connect(selection, &QItemSelectionModel::currentChanged, this, follow));
    }
    // This is a virtual call into the subclass, so setTreeView() may run only once the subclass is
    // constructed.
    treeCurrentChanged(tree->currentIndex(), QModelIndex());
}

QTreeView* FolderTreeActions::treeView() const
{
    return m_tree;
}

QModelIndex FolderTreeActions::findFolder(const QAbstractItemModel* proxy, const QString& fullName)
{
    const QModelIndex start = proxy->index(0, 0);
    if (!start.isValid()) {
        return QModelIndex();
    }
    const auto flags = Qt::MatchRecursive | Qt::MatchFixedString | Qt::MatchWrap;
    QModelIndexList hits
        = proxy->match(start, BaseMailboxItemModel::FullNameRole, fullName, 1, flags | Qt::MatchCaseSensitive);
    // The second pass ignores case: with only "Inbox" present, "INBOX" is found here, but with
    // both present the first pass has already settled on the exact one.
    if (hits.isEmpty()) {
        hits = proxy->match(start, BaseMailboxItemModel::FullNameRole, fullName, 1, flags);
    }
    return hits.value(0);
}

void FolderTreeActions::showSubscriptionPanel(SubscribeWidget* panel, const QPoint& at)
{
    if (!panel) {
        return;
    }
    LibUi::EnsureInsideScreen(*panel, at);
    panel->show();
}
