#pragma once

#include "Folders/BaseMailboxItem.h"

/// Makes the nodes of a folder tree: each module has factories for its folder nodes.
class AbstractMailboxItemFabric
{
public:
    virtual ~AbstractMailboxItemFabric() = default;
    /// A new node already carrying its folder, full name and display name; the caller owns it.
    virtual BaseMailboxItem* create() const = 0;
};

/// The root of the account's server folders: no folder, full name "MRLN-SERVER-MAILBOX".
class RootServerMailboxItemFabric : public AbstractMailboxItemFabric
{
public:
    explicit RootServerMailboxItemFabric(const QString& displayName)
        : m_displayName(displayName)
    {
    }
    BaseMailboxItem* create() const override
    {
        auto* node = new BaseMailboxItem;
        node->setFullName(BaseMailboxItem::rootServerName());
        node->setDisplayName(m_displayName);
        return node;
    }

private:
    QString m_displayName;
};
