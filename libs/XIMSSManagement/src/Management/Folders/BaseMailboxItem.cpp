/*
 * Keeps a node's folder, names and links under one recursive lock and works out from the names
 * what kind of node it is. setMailbox() feeds setFullName(), which also sets the plain display
 * name; the kind checks then read both names back through the locking getters. Parent and child
 * links are independent, so whoever links two nodes has to call both setParentItem() and
 * addChild(). Nothing here deletes a node.
 */
#include "Folders/BaseMailboxItem.h"

#include <QCoreApplication>

#include <QMutexLocker>

using Kestrune::Environment::ObjectState;
using Kestrune::Mail::Mailbox;

BaseMailboxItem::BaseMailboxItem() = default;

BaseMailboxItem::~BaseMailboxItem() = default;

QSharedPointer<Mailbox> BaseMailboxItem::mailbox() const
{
    QMutexLocker locker(&m_lock);
    return m_mailbox;
}

void BaseMailboxItem::setMailbox(QSharedPointer<Mailbox> mailbox)
{
    QMutexLocker locker(&m_lock);
    m_mailbox = std::move(mailbox);
    // setFullName() takes the lock again on the same thread, which works only because it is
    // recursive. A null folder clears the full name.
    setFullName(m_mailbox ? m_mailbox->fullName() : QString());
}

QString BaseMailboxItem::fullName() const
{
    QMutexLocker locker(&m_lock);
    return m_fullName;
}

void BaseMailboxItem::setFullName(const QString& name)
{
    QMutexLocker locker(&m_lock);
    m_fullName = name;
    // For "A/B" the slash is at 1, so the part from 2 on is "B"; without a slash lastIndexOf gives
    // -1 and the whole name is kept. A translated name set earlier still wins in displayName().
    m_displayName = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

QString BaseMailboxItem::displayName() const
{
    QMutexLocker locker(&m_lock);
    if (m_displaySource)
        return QCoreApplication::translate(m_displayContext, m_displaySource);
    return m_displayName;
}

void BaseMailboxItem::setDisplayName(const QString& name)
{
    QMutexLocker locker(&m_lock);
    m_displayName = name;
    // A null source is what makes displayName() return the plain name again.
    m_displaySource = nullptr;
}

void BaseMailboxItem::setTranslatedDisplayName(const char* context, const char* source)
{
    QMutexLocker locker(&m_lock);
    m_displayContext = context;
    m_displaySource = source;
}

BaseMailboxItem* BaseMailboxItem::parentItem() const
{
    QMutexLocker locker(&m_lock);
    return m_parent;
}

void BaseMailboxItem::setParentItem(BaseMailboxItem* parent)
{
    QMutexLocker locker(&m_lock);
    m_parent = parent;
}

QList<BaseMailboxItem*> BaseMailboxItem::children() const
{
    QMutexLocker locker(&m_lock);
    return m_children;
}

bool BaseMailboxItem::hasChildren() const
{
    QMutexLocker locker(&m_lock);
    return !m_children.isEmpty();
}

void BaseMailboxItem::addChild(BaseMailboxItem* child)
{
    QMutexLocker locker(&m_lock);
    m_children.append(child);
}

void BaseMailboxItem::clearChildren()
{
    QMutexLocker locker(&m_lock);
    m_children.clear();
}

void BaseMailboxItem::removeChild(int position)
{
    QMutexLocker locker(&m_lock);
    if (position >= 0 && position < m_children.size()) {
        m_children.removeAt(position);
    }
}

void BaseMailboxItem::removeChild(BaseMailboxItem* child)
{
    QMutexLocker locker(&m_lock);
    m_children.removeOne(child);
}

bool BaseMailboxItem::isShared() const
{
    return fullName().startsWith(QLatin1Char('~'));
}

bool BaseMailboxItem::isRootShared() const
{
    // "~account/Inbox" is shared but displays "Inbox", so it is no root; "~account" is both.
    return displayName().startsWith(QLatin1Char('~'));
}

bool BaseMailboxItem::isLocal() const
{
    return fullName().startsWith(localMailboxName());
}

bool BaseMailboxItem::isRootLocal() const
{
    return fullName() == localMailboxName();
}

bool BaseMailboxItem::isRootServer() const
{
    return fullName() == rootServerName();
}

bool BaseMailboxItem::isRoot() const
{
    return isRootLocal() || isRootShared() || isRootServer();
}

bool BaseMailboxItem::isSharedOrSubscribed() const
{
    const auto folder = mailbox();
    return isShared() || (folder && !folder->getAcl().isEmpty());
}

int BaseMailboxItem::objectState() const
{
    // The shared pointer copy keeps the folder alive through the call, which runs after the node's
    // lock is released.
    const auto folder = mailbox();
    return folder ? int(folder->getObjectState()) : int(ObjectState::osSynced);
}

int BaseMailboxItem::mailboxState() const
{
    const auto folder = mailbox();
    return folder ? int(folder->getState()) : int(Mailbox::Loaded);
}

BaseMailboxItem* BaseMailboxItem::rootItem(BaseMailboxItem* node)
{
    while (node && node->parentItem()) {
        node = node->parentItem();
    }
    return node;
}

BaseMailboxItem* BaseMailboxItem::rootItem()
{
    return rootItem(this);
}

QList<BaseMailboxItem*> BaseMailboxItem::allChildrenOf(BaseMailboxItem* node)
{
    QList<BaseMailboxItem*> result;
    if (!node) {
        return result;
    }
    // The last entry is taken first: with children A and B, and A1 below A, the result is B, A,
    // A1.
    QList<BaseMailboxItem*> stack = node->children();
    while (!stack.isEmpty()) {
        BaseMailboxItem* next = stack.takeLast();
        stack.append(next->children());
        result.append(next);
    }
    return result;
}
