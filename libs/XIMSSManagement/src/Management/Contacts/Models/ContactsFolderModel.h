#pragma once

// The folder tree of an account's contact books: the roster root ("Buddies"), the domain
// directory folders, the server address books, the directory books ("Simple Address Books")
// and the local address book ("Local Contacts"), with its filtering and sorting proxy.

#include "Folders/AbstractMailboxItemFabric.h"
#include "Folders/BaseMailboxItem.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Folders/BaseMailboxItemProxyModel.h"
#include "Types/Mail/Mailbox.h"

#include <QObject>
#include <QSharedPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// A node of the tree that stands for a contact book.
class ContactFolderItem : public BaseMailboxItem
{
public:
    enum FolderType {
        None = 0, ///< no type; as a filter: every folder
        Roster = 1, ///< the roster root
        Domain = 2, ///< a domain directory folder, or a folder of the local address book
        Address = 3, ///< a server address book, or the local root
        Directory = 4, ///< the directory root and the directory books
    };

    ContactFolderItem() = default;
    ~ContactFolderItem() override;

    FolderType type() const;
    void setType(FolderType type);

    /// The key name of @p type ("Domain" for Domain); empty for a value that is no key.
    static QString toQString(FolderType type);
    /// The value of a key name; None for a text that is no key name.
    static FolderType fromQString(const QString& name);

private:
    FolderType m_type = Address;
};

Q_DECLARE_METATYPE(ContactFolderItem::FolderType)

/// Makes a ContactFolderItem of one type bound to one folder, with an optional display name.
class ContactFolderItemFabric : public AbstractMailboxItemFabric
{
public:
    ContactFolderItemFabric(ContactFolderItem::FolderType type, QSharedPointer<Kestrune::Mail::Mailbox> folder,
        QString displayName = QString());
    ~ContactFolderItemFabric() override;

    BaseMailboxItem* create() const override;

private:
    ContactFolderItem::FolderType m_type;
    QSharedPointer<Kestrune::Mail::Mailbox> m_folder;
    QString m_displayName;
};

class ContactsFolderModel : public BaseMailboxItemModel
{
    Q_OBJECT

public:
    /// The item's FolderType as an int (for ContactFolderItem rows).
    static constexpr int FolderTypeRole = Qt::UserRole + 10;

    /// The tree of @p agent's contact books, kept in step with them. Only the folder picker of
    /// the folder dialogs asks for the "Server Contacts" root (@p withServerRoot).
    static ContactsFolderModel* createContactsFolderModel(
        Kestrune::Environment::XIMSSAgent* agent, bool withServerRoot, QObject* parent);

    /// A tree holding only the roster and directory roots.
    explicit ContactsFolderModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    /// The made-up folders of the two fixed roots, and the domain book's root folder (null
    /// until a domain folder is inserted; "$domain$" wins over the first one inserted).
    QSharedPointer<Kestrune::Mail::Mailbox> rosterRoot() const { return m_rosterRoot; }
    QSharedPointer<Kestrune::Mail::Mailbox> directoryRoot() const { return m_directoryRoot; }
    QSharedPointer<Kestrune::Mail::Mailbox> domainRoot() const { return m_domainRoot; }

public Q_SLOTS:
    /// A server address book: under the server root (the top level without one), nested by
    /// its "/"-separated name.
    void insertAddressBookFolder(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    /// A directory book, under "Simple Address Books".
    void insertDirectoryBookFolder(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    /// A domain folder, at the top level or under @p parent.
    void insertDomainBookFolder(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    void insertDomainBookFolder(QSharedPointer<Kestrune::Mail::Mailbox> folder, BaseMailboxItem* parent);
    /// Rebuilds the local branch ("Local Contacts") whole.
    void updateLocalFolders();

private:
    BaseMailboxItem* m_directoryRootItem = nullptr;
    QSharedPointer<Kestrune::Mail::Mailbox> m_rosterRoot;
    QSharedPointer<Kestrune::Mail::Mailbox> m_directoryRoot;
    QSharedPointer<Kestrune::Mail::Mailbox> m_domainRoot;
};

/// Filters the contact folder tree by folder type (a kept folder keeps its ancestors) and sorts
/// it: contact books before plain path levels, by type, then by name; the local root last
/// among the books. Views sort it on column 0 in descending order.
class ContactsFolderProxyModel : public BaseMailboxItemProxyModel
{
    Q_OBJECT

public:
    explicit ContactsFolderProxyModel(QObject* parent = nullptr);

    void setFilterFolderType(ContactFolderItem::FolderType type);
    ContactFolderItem::FolderType filterFolderType() const { return m_folderType; }
    /// True for the None filter, or for a ContactFolderItem of exactly the filter's type.
    bool checkFolderType(BaseMailboxItem* item) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    ContactFolderItem::FolderType m_folderType = ContactFolderItem::None;
};
