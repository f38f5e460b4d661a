#pragma once

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVector>

class QAbstractItemModel;
class QModelIndex;
class QPoint;
class QTreeView;
class QWidget;
class SubscribeWidget;

/// What the folder actions of every page's folder tree (mail, calendars, contacts) have in
/// common: they follow the tree's current folder to show and enable their menu entries, open
/// their menu on the tree's context requests, find a folder's row by its name, and show a
/// subscription panel. A page owns one (as a child of the page) and hands it its tree; the
/// subclass builds the menus and carries out the entries. GUI thread only.
class FolderTreeActions : public QObject
{
    Q_OBJECT

public:
    ~FolderTreeActions() override;

    /// Follows the tree's current folder and opens the menus on its context requests; null
    /// lets go of the previous tree. Call again after giving the tree a new model (its
    /// selection model is then a new one).
    void setTreeView(QTreeView* tree);
    QTreeView* treeView() const;

    /// The row of @p fullName in a folder tree (or its proxy): the row with exactly that name,
    /// else the first whose name differs only in letter case; invalid when none.
    static QModelIndex findFolder(const QAbstractItemModel* proxy, const QString& fullName);

protected:
    /// Which change of the tree's current index is followed: a move to another row only, or
    /// any move (another column of the same row included).
    enum class Follow { CurrentRow, CurrentIndex };

    explicit FolderTreeActions(QWidget* page, Follow follow = Follow::CurrentRow);

    /// The tree asked for a context menu at @p pos (in the tree's viewport coordinates).
    virtual void treeContextMenuRequested(const QPoint& pos) = 0;
    /// The tree's current folder changed; also called by setTreeView() with the tree's current
    /// index and an invalid previous one.
    virtual void treeCurrentChanged(const QModelIndex& current, const QModelIndex& previous) = 0;

    /// Shows @p panel at @p at (global coordinates), moved inside the screen; null shows nothing.
    static void showSubscriptionPanel(SubscribeWidget* panel, const QPoint& at);

    QPointer<QTreeView> m_tree;

private:
    Follow m_follow;
    QVector<QMetaObject::Connection> m_treeConnections;
};
