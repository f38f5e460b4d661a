#pragma once

#include "FolderTree/ExpandedFolders.h"

#include <QtCore/QMap>
#include <QtCore/QModelIndex>
#include <QtCore/QObject>
#include <QtCore/QString>

class QTreeView;
class FolderManager;
class MailManager;

/// Remembers, per account, which folders of one tree view are expanded and which
/// folder is current, writes every change at once to the GUI settings (under
/// "<key>/TreeViewExpanding" and "<key>/TreeViewCurrent") and brings both back
/// with load(). Follows the renames and removals that the subscribed module
/// managers report, each for its own account.
///
/// Create it once the view has its model and selection model; the selection
/// model the view carries then is the one followed for the object's life.
class ExpandedFoldersSettings : public QObject
{
    Q_OBJECT

public:
    using CurrentFolders = QMap<QString, QString>;

    ExpandedFoldersSettings(const QString& settingsKey, QTreeView* view, QObject* parent);

    /// The item role that gives a row's full folder name (258 by default).
    void setFullNameRole(int role) { m_fullNameRole = role; }
    int fullNameRole() const { return m_fullNameRole; }

    /// Follows the folder renames and removals of one account's mail folders.
    void subscribeFolderManager(MailManager* manager, const QString& peer);
    /// The same for another module's folders (the address books, ...).
    void subscribeFolderManager(FolderManager* manager, const QString& peer);

    /// Restores the view from the settings: expands the remembered folders the model
    /// holds and makes the remembered current folder current; names the model does
    /// not hold are forgotten and the reduced state saved.
    void load();
    /// Writes both values and flushes the settings file.
    void save();

    const ExpandedFolders& expandedFolders() const { return m_expandedFolders; }
    const CurrentFolders& currentFolders() const { return m_currentFolders; }

    /// Registers the two stored value types (with their stream operators) under the
    /// names the settings file carries. Once per process, whoever calls first: the start
    /// and every instance's constructor call it, so a view's owner need not.
    static void registerMetaTypes();

public Q_SLOTS:
    /// A folder of @p peer's account was removed: it and the folders below it are
    /// forgotten, and the account's current folder when it is that folder.
    void onFolderRemove(const QString& folder, const QString& peer);
    /// A folder of @p peer's account was renamed.
    void onFolderRename(const QString& newName, const QString& oldName, const QString& peer);

private Q_SLOTS:
    void onFolderExpand(const QModelIndex& index);
    void onFolderCollapse(const QModelIndex& index);
    void onCurrentRowChanged(const QModelIndex& current);

private:
    QString nameOf(const QModelIndex& index) const;
    QString settingsPath(const QString& name) const;

    const QString m_settingsKey;
    ExpandedFolders m_expandedFolders;
    CurrentFolders m_currentFolders;
    QTreeView* m_view = nullptr;
    int m_fullNameRole = Qt::UserRole + 2;
};

Q_DECLARE_METATYPE(ExpandedFoldersSettings::CurrentFolders)
