#pragma once

#include "Folders/AbstractMailboxItemFabric.h"
#include "Folders/BaseMailboxItem.h"

#include <QMetaType>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The rank of a mail folder in the folder tree: lower values come first.
enum class MailboxPriority : quint8 {
    Inbox = 0,
    Drafts = 1,
    Sent = 2,
    Trash = 3,
    Junk = 4,
    Other = 6,
    Shared = 7, ///< a folder of another account ("~...")
    Local = 8, ///< a folder of the local archive
};

Q_DECLARE_METATYPE(MailboxPriority)

/// The node of one mail folder: a folder node with its rank among the special folders.
class MailboxItem : public BaseMailboxItem
{
public:
    explicit MailboxItem(Kestrune::Environment::XIMSSAgent* agent);

    MailboxPriority priority() const;
    void setPriority(const MailboxPriority& priority);
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }

    /// As the base; "INBOX" (exactly) then shows the inbox name of the account's mail settings.
    void setFullName(const QString& name) override;

private:
    MailboxPriority m_priority = MailboxPriority::Other;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
};

/// Makes the node of one mail folder and ranks it with the account's mail manager.
class MailboxItemFabric : public AbstractMailboxItemFabric
{
public:
    MailboxItemFabric(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::Mailbox> folder);
    BaseMailboxItem* create() const override;

private:
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    QSharedPointer<Kestrune::Mail::Mailbox> m_folder;
};

/// Makes the root of the local archive folders ("MRLN-LOCAL-MAILBOX", "Local Mailboxes").
class RootLocalMailboxItemFabric : public AbstractMailboxItemFabric
{
public:
    BaseMailboxItem* create() const override;
};
