#pragma once

// The task lists of one account as the task views see them: one ProjectItem per list (a
// folder-tree node that knows whether it is the account's default list, the "taskbox", and
// paints its icon in the list's colour), the tree of the page's list column under one fake
// root "Projects", its proxy that hides the taskbox and other accounts' plain roots, and the
// flat model of all lists in the order they were added.
//
// Threads: the GUI thread.

#include "Folders/AbstractMailboxItemFabric.h"
#include "Folders/BaseMailboxItem.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Tasks/TasksSettings.h"
#include "Types/Mail/Mailbox.h"

#include <QAbstractListModel>
#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QSharedPointer>
#include <QSortFilterProxyModel>
#include <QString>

namespace TasksUi {

class ProjectItem : public QObject, public BaseMailboxItem
{
    Q_OBJECT

public:
    ProjectItem(QSharedPointer<Tasks::TasksSettings> settings, QSharedPointer<Kestrune::Mail::Mailbox> mailbox);

    /// The account's default list (names compared ignoring case); read again by markDirty().
    bool isTaskbox() const { return m_isTaskbox; }
    QColor color() const;
    /// The list's icon in its colour; cached until markDirty().
    QPixmap icon() const;
    /// The list's icon for a selected row; cached for good.
    QPixmap selectedIcon() const;
    /// Drops the cached icon and reads the names and the default list again.
    void markDirty();

    static QString TaskboxLocaleString();
    static QPixmap TaskboxIcon(const QColor& color);
    static QPixmap SharedProjectIcon(const QColor& color);
    static QPixmap ProjectIcon(const QColor& color);

    /// The full name of the tree's fake root.
    static QString FakeRootName() { return QStringLiteral("MRLN_PROJECT_FAKE_ROOT"); }

private:
    QPixmap pictureIn(const QColor& color) const;

    QSharedPointer<Tasks::TasksSettings> m_settings;
    bool m_isTaskbox = false;
    QColor m_taskboxColor;
    QColor m_selectedColor;
    mutable QPixmap m_icon;
    mutable QPixmap m_selectedIcon;
};

class ProjectItemFabric : public AbstractMailboxItemFabric
{
public:
    ProjectItemFabric(QSharedPointer<Tasks::TasksSettings> settings, QSharedPointer<Kestrune::Mail::Mailbox> mailbox)
        : m_settings(std::move(settings))
        , m_mailbox(std::move(mailbox))
    {
    }
    BaseMailboxItem* create() const override { return new ProjectItem(m_settings, m_mailbox); }

private:
    QSharedPointer<Tasks::TasksSettings> m_settings;
    QSharedPointer<Kestrune::Mail::Mailbox> m_mailbox;
};

class TreeProjectModel : public BaseMailboxItemModel
{
    Q_OBJECT

public:
    enum Role {
        TaskboxRole = 266,
        FakeRootRole,
        RootSharedRole,
        DisplayNameRole,
        ColorRole,
        IconRole,
        SelectedIconRole,
    };

    TreeProjectModel(QSharedPointer<Tasks::TasksSettings> settings, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// The list of that full name, or null.
    ProjectItem* projectItem(const QString& fullName) const;
    void verifyFakerootExists();

    /// A top-level row (the fake root), or an index of no model; works through proxies.
    static bool isFakeRoot(const QModelIndex& index);
    /// Whether the list at @p index belongs to another account; works through proxies.
    bool isShared(const QModelIndex& index) const;

public Q_SLOTS:
    void addMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    /// The list gets a new item under its new name.
    void renameMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName);

private:
    ProjectItem* m_fakeRoot = nullptr;
    QSharedPointer<Tasks::TasksSettings> m_settings;
};

/// The task page's view of the tree: the taskbox and other accounts' plain roots hidden.
class TreeProjectProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

class FlatProjectModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        TaskboxRole = Qt::UserRole,
        DisplayNameRole,
        FullNameRole,
        SharedRole,
        ColorRole,
        IconRole,
        SelectedIconRole
    };

    FlatProjectModel(QSharedPointer<Tasks::TasksSettings> settings, QObject* parent = nullptr);
    ~FlatProjectModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void addMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    /// Removes the first list of that full name; nothing when there is none.
    void deleteMailbox(const QString& fullName);
    /// Gives the row holding @p mailbox (the same record) a new item under its new name, so
    /// that task items of the old name lose their list.
    void renameMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName);
    /// Repaints the row of the list with its icon made again.
    void updateMailbox(const QString& fullName);
    /// The item of the list of that full name, or null.
    ProjectItem* projectItem(const QString& fullName) const;
    QStringList fullNames() const;

private:
    int rowOf(const QString& fullName) const;

    QSharedPointer<Tasks::TasksSettings> m_settings;
    QList<QSharedPointer<ProjectItem>> m_projects;
};

} // namespace TasksUi
