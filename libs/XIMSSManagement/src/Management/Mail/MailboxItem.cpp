/*
 * Makes the tree nodes for mail folders and for the root of the local archive, and settles the
 * name and rank they show. A factory holds the agent and the folder until create() is called, then
 * builds the node, attaches the folder and sets a rank worked out from the mail manager's special
 * folders. The rank is computed once in create(); later changes have to go through setPriority().
 */
#include "Mail/MailboxItem.h"

#include "Agent/XIMSSAgent.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailManager.h"

#include <QCoreApplication>
#include <QMutexLocker>

using Kestrune::Environment::ObjectState;

MailboxItem::MailboxItem(Kestrune::Environment::XIMSSAgent* agent)
    : m_agent(agent)
{
    qRegisterMetaType<MailboxPriority>("MailboxPriority");
}

MailboxPriority MailboxItem::priority() const
{
    QMutexLocker locker(&lock());
    return m_priority;
}

void MailboxItem::setPriority(const MailboxPriority& priority)
{
    QMutexLocker locker(&lock());
    m_priority = priority;
}

// The base call comes first because the display names chosen below are laid over the plain name.
// The comparison with "INBOX" is exact, so "INBOX/Work" or "Inbox" keeps its own name, and so does
// the inbox itself when there is no agent, no settings or an empty configured name.
void MailboxItem::setFullName(const QString& name)
{
    BaseMailboxItem::setFullName(name);
    // The local archive keeps the name of the language it was made under; it shows the
    // current language's, looked up at every read so that a language switch renames it.
    if (EmailLocalStorageSystem::mayBeArchiveName(name)
        && EmailLocalStorageSystem::instance()->isArchiveMailbox(name)) {
        setTranslatedDisplayName(
            EmailLocalStorageSystem::ArchiveNameContext, EmailLocalStorageSystem::ArchiveNameSource);
        return;
    }
    if (name != QLatin1String("INBOX") || !m_agent) {
        return;
    }
    const MailManager* manager = MailManager::of(m_agent);
    const auto settings = manager ? manager->getSettings() : nullptr;
    if (settings && !settings->getInboxViewName().isEmpty()) {
        setDisplayName(settings->getInboxViewName());
    }
}

MailboxItemFabric::MailboxItemFabric(
    Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::Mailbox> folder)
    : m_agent(agent)
    , m_folder(std::move(folder))
{
}

// Returns a new node that the caller has to take over. The first matching test wins, so a
// "~account/..." folder that the manager reports as the sent folder ranks as Sent, not Shared.
// Without a manager only Shared, Local and Other are possible.
BaseMailboxItem* MailboxItemFabric::create() const
{
    auto* node = new MailboxItem(m_agent);
    node->setMailbox(m_folder);
    const MailManager* manager = m_agent ? MailManager::of(m_agent) : nullptr;
    MailboxPriority priority = MailboxPriority::Other;
    if (manager && manager->isInboxFolder(m_folder)) {
        priority = MailboxPriority::Inbox;
    } else if (manager && manager->isSentFolder(m_folder)) {
        priority = MailboxPriority::Sent;
    } else if (manager && m_folder && manager->isDraftFolder(m_folder->fullName())) {
        priority = MailboxPriority::Drafts;
    } else if (manager && manager->isJunkFolder(m_folder)) {
        priority = MailboxPriority::Junk;
    } else if (manager && manager->isTrashFolder(m_folder)) {
        priority = MailboxPriority::Trash;
    } else if (m_folder && m_folder->isShared()) {
        // A local folder needs both marks, the state that excludes it from syncing and the local
        // name prefix; with only one of them it stays Other.
        priority = MailboxPriority::Shared;
    } else if (m_folder && m_folder->getObjectState() == ObjectState::osIgnoreSync
        && m_folder->fullName().startsWith(BaseMailboxItem::localMailboxName())) {
        priority = MailboxPriority::Local;
    }
    node->setPriority(priority);
    return node;
}

BaseMailboxItem* RootLocalMailboxItemFabric::create() const
{
    // A plain base node, not a MailboxItem, so MailboxItemModel::data() gives no priority and an
    // unseen count of 0 for it.
    auto* node = new BaseMailboxItem;
    node->setFullName(BaseMailboxItem::localMailboxName());
    node->setTranslatedDisplayName(
        "RootLocalMailboxItemFabric", QT_TRANSLATE_NOOP("RootLocalMailboxItemFabric", "Local Mailboxes"));
    return node;
}
