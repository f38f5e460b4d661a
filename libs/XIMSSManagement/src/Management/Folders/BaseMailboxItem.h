#pragma once

#include "Types/Mail/Mailbox.h"

#include <QList>
#include <QMetaType>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>

/// One node of a folder tree: a folder, an intermediate level of a folder path, the root
/// of the account's server folders, of the local folders, or of one other account's shared
/// folders ("~account"). The tree model owns every node; parent and children are plain
/// references into the same set.
class BaseMailboxItem
{
public:
    BaseMailboxItem();
    virtual ~BaseMailboxItem();

    BaseMailboxItem(const BaseMailboxItem&) = delete;
    BaseMailboxItem& operator=(const BaseMailboxItem&) = delete;

    QSharedPointer<Kestrune::Mail::Mailbox> mailbox() const;
    /// Stores the folder and takes its full name (setFullName).
    void setMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);

    QString fullName() const;
    /// Sets the full name and, as display name, its part after the last "/".
    virtual void setFullName(const QString& name);
    QString displayName() const;
    void setDisplayName(const QString& name);
    /// A display name of the program's own (a made-up root), looked up in the interface language
    /// at every read, so that a language switch renames the node: @p context and @p source are
    /// literals marked with QT_TRANSLATE_NOOP where they are written.
    void setTranslatedDisplayName(const char* context, const char* source);

    BaseMailboxItem* parentItem() const;
    void setParentItem(BaseMailboxItem* parent);
    QList<BaseMailboxItem*> children() const;
    bool hasChildren() const;
    void addChild(BaseMailboxItem* child);
    void clearChildren();
    /// Does nothing for a position outside the list.
    void removeChild(int position);
    /// Removes the first occurrence; nothing when absent.
    void removeChild(BaseMailboxItem* child);

    bool isShared() const;
    /// The node of another account: its display name begins with "~".
    bool isRootShared() const;
    bool isLocal() const;
    bool isRootLocal() const;
    bool isRootServer() const;
    bool isRoot() const;
    /// Shared by another account, or shared by the user with others (a non-empty list).
    bool isSharedOrSubscribed() const;
    /// The folder's object state; osSynced for a node without folder.
    int objectState() const;
    /// The folder's state; Loaded for a node without folder.
    int mailboxState() const;

    static BaseMailboxItem* rootItem(BaseMailboxItem* node);
    BaseMailboxItem* rootItem();
    /// Every descendant once: parents before their descendants, later siblings before earlier ones.
    static QList<BaseMailboxItem*> allChildrenOf(BaseMailboxItem* node);

    /// "MRLN-LOCAL-MAILBOX": the full name of the local root and the prefix of every local folder.
    static QString localMailboxName() { return QStringLiteral("MRLN-LOCAL-MAILBOX"); }
    /// "MRLN-SERVER-MAILBOX": the full name of the server root.
    static QString rootServerName() { return QStringLiteral("MRLN-SERVER-MAILBOX"); }

protected:
    /// The node's one recursive lock: the fields a subclass adds are guarded by it too.
    QRecursiveMutex& lock() const { return m_lock; }

private:
    mutable QRecursiveMutex m_lock;
    QSharedPointer<Kestrune::Mail::Mailbox> m_mailbox;
    QString m_fullName;
    QString m_displayName;
    const char* m_displayContext = nullptr;
    const char* m_displaySource = nullptr;
    BaseMailboxItem* m_parent = nullptr;
    QList<BaseMailboxItem*> m_children;
};

Q_DECLARE_METATYPE(BaseMailboxItem*)
