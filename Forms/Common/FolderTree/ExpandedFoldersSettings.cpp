/*
 * Carries the expanded and current folders of a tree view between the view, memory and the GUI
 * settings. Signals from the view change the entry of the account that is current at that moment,
 * while manager notifications change the entry of the account given at subscription; both end in
 * save(). load() goes the other way: it replaces the state in memory, applies the current
 * account's part to the view and drops names the model lacks. The model has to hold its rows
 * before load() runs, since a name without a row is forgotten.
 */
#include "FolderTree/ExpandedFoldersSettings.h"

#include "Agent/AgentManager.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Mail/MailManager.h"
#include "Types/Mail/Mailbox.h"

#include <LibAssertion/Assert.h>

#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QTreeView>

ExpandedFoldersSettings::ExpandedFoldersSettings(const QString& settingsKey, QTreeView* view, QObject* parent)
    : QObject(parent)
    , m_settingsKey(settingsKey)
    , m_view(view)
{
    registerMetaTypes();
    if (!m_view) {
        return;
    }
    connect(m_view, &QTreeView::expanded, this, &ExpandedFoldersSettings::onFolderExpand);
    connect(m_view, &QTreeView::collapsed, this, &ExpandedFoldersSettings::onFolderCollapse);
    // A view without a model has no selection model; the current row is then not followed, as
    // nothing connects later.
    if (QItemSelectionModel* selection = m_view->selectionModel()) {
        connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { onCurrentRowChanged(current); });
    }
}

void ExpandedFoldersSettings::registerMetaTypes()
{
    static bool registered = false; // GUI thread only, as every view
    if (registered) {
        return;
    }
    registered = true;
    qRegisterMetaType<ExpandedFolders>("ExpandedFolders");
    // QVariant needs the stream operators to save and load these types, and the stored data
    // carries the type's name, so changing the string would make existing entries unreadable.
    qRegisterMetaTypeStreamOperators<ExpandedFolders>("ExpandedFolders");
    qRegisterMetaType<CurrentFolders>("ExpandedFoldersSettings::CurrentFolders");
    qRegisterMetaTypeStreamOperators<CurrentFolders>("ExpandedFoldersSettings::CurrentFolders");
}

void ExpandedFoldersSettings::subscribeFolderManager(MailManager* manager, const QString& peer)
{
    if (!manager) {
        return;
    }
    // The lambda holds its own copy of the peer, so a removal reaches this account even while
    // another one is current.
    connect(manager, &MailManager::mailboxRemoved, this,
        [this, peer](const QString& folder) { onFolderRemove(folder, peer); });
    connect(manager, &MailManager::mailboxRenamed, this,
        [this, peer](QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName) {
            if (mailbox) {
                onFolderRename(mailbox->fullName(), oldName, peer);
            }
        });
}

void ExpandedFoldersSettings::subscribeFolderManager(FolderManager* manager, const QString& peer)
{
    if (!manager) {
        return;
    }
    // The signal is overloaded in this manager, so the variant that carries the folder name has to
    // be picked explicitly.
    connect(manager, qOverload<const QString&>(&FolderManager::mailboxRemoved), this,
        [this, peer](const QString& folder) { onFolderRemove(folder, peer); });
    connect(manager, &FolderManager::mailboxRenamed, this,
        [this, peer](QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName) {
            if (mailbox) {
                onFolderRename(mailbox->fullName(), oldName, peer);
            }
        });
}

QString ExpandedFoldersSettings::nameOf(const QModelIndex& index) const
{
    if (!index.isValid() || !index.model()) {
        return QString();
    }
    return index.data(m_fullNameRole).toString();
}

QString ExpandedFoldersSettings::settingsPath(const QString& name) const
{
    return QStringLiteral("%1/%2").arg(m_settingsKey, name);
}

void ExpandedFoldersSettings::onFolderExpand(const QModelIndex& index)
{
    const QString name = nameOf(index);
    if (name.isEmpty()) {
        return;
    }
    m_expandedFolders.insert(AgentManager::instance()->getCurrentAgentPeer(), name);
    save();
}

void ExpandedFoldersSettings::onFolderCollapse(const QModelIndex& index)
{
    const QString name = nameOf(index);
    if (name.isEmpty()) {
        return;
    }
    // Forgets the folders below as well: collapsing "Work" also drops "Work/2024", so the next
    // load() does not reopen it.
    m_expandedFolders.remove(AgentManager::instance()->getCurrentAgentPeer(), name);
    save();
}

void ExpandedFoldersSettings::onCurrentRowChanged(const QModelIndex& current)
{
    // An invalid index, as when the view loses its current row, gives an empty name and leaves the
    // remembered folder in place.
    const QString name = nameOf(current);
    if (name.isEmpty()) {
        return;
    }
    m_currentFolders.insert(AgentManager::instance()->getCurrentAgentPeer(), name);
    save();
}

void ExpandedFoldersSettings::onFolderRemove(const QString& folder, const QString& peer)
{
    m_expandedFolders.remove(peer, folder);
    if (m_currentFolders.contains(peer) && m_currentFolders.value(peer) == folder) {
        m_currentFolders.remove(peer);
    }
    save();
}

void ExpandedFoldersSettings::onFolderRename(const QString& newName, const QString& oldName, const QString& peer)
{
    m_expandedFolders.replace(peer, oldName, newName);
    if (m_currentFolders.contains(peer) && m_currentFolders.value(peer) == oldName) {
        m_currentFolders.insert(peer, newName);
    }
    save();
}

void ExpandedFoldersSettings::save()
{
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    settings->setValue(settingsPath(QStringLiteral("TreeViewExpanding")), QVariant::fromValue(m_expandedFolders));
    settings->setValue(settingsPath(QStringLiteral("TreeViewCurrent")), QVariant::fromValue(m_currentFolders));
    settings->sync();
}

void ExpandedFoldersSettings::load()
{
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    const QVariant expanded = settings->value(settingsPath(QStringLiteral("TreeViewExpanding")));
    const QVariant current = settings->value(settingsPath(QStringLiteral("TreeViewCurrent")));
    // A missing entry or one of another type gives an empty state, so nothing held before the call
    // survives.
    m_expandedFolders = expanded.canConvert<ExpandedFolders>() ? expanded.value<ExpandedFolders>() : ExpandedFolders();
    m_currentFolders = current.canConvert<CurrentFolders>() ? current.value<CurrentFolders>() : CurrentFolders();

    const QString peer = AgentManager::instance()->getCurrentAgentPeer();
    // A copy, because the loop below can change m_expandedFolders, both directly and through the
    // view's expanded signal.
    const QSet<QString> names = m_expandedFolders.folders(peer);

    QAbstractItemModel* model = m_view ? m_view->model() : nullptr;
    LibAssertion::Assert(model != nullptr, "model", LIBASSERTION_LOCATION);
    if (!model) {
        return;
    }

    // Searches the first column at every level and stops at the first hit; an empty model gives an
    // invalid index.
    const auto find = [this, model](const QString& name) {
        const QModelIndexList hits = model->match(
            model->index(0, 0), m_fullNameRole, name, 1, Qt::MatchFlags(Qt::MatchRecursive | Qt::MatchExactly));
        return hits.isEmpty() ? QModelIndex() : hits.first();
    };

    bool changed = false;
    for (const QString& name : names) {
        const QModelIndex hit = find(name);
        if (hit.isValid()) {
            m_view->expand(hit);
            m_view->scrollTo(hit, QAbstractItemView::EnsureVisible);
        } else {
            m_expandedFolders.remove(peer, name);
            changed = true;
        }
    }

    // Tells whether the branch for the current folder has already written both values, so that
    // dropped expanded folders do not cause a second write.
    bool saved = false;
    const QString currentName = m_currentFolders.value(peer);
    if (!currentName.isEmpty()) {
        const QModelIndex hit = find(currentName);
        if (hit.isValid()) {
            m_view->setCurrentIndex(hit);
        } else {
            m_currentFolders.remove(peer);
            save();
            saved = true;
        }
    }
    if (changed && !saved) {
        save();
    }
}
