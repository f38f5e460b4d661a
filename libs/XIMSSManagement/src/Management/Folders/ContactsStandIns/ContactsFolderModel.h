#pragma once

// Stand-ins of the folder tree of the account's contact folders (address books, domain-book
// and directory folders, the local address book) and of its proxy. They show the folders the
// account's contacts manager holds; the contact-records subsystem replaces them.

#include "Folders/BaseMailboxItemModel.h"
#include "Folders/BaseMailboxItemProxyModel.h"

#include <QSortFilterProxyModel>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// A node of the contact folder tree.
class ContactFolderItem : public BaseMailboxItem
{
};

class ContactsFolderModel : public BaseMailboxItemModel
{
    Q_OBJECT

public:
    /// The folder tree of @p agent's contact folders; empty without a contacts manager.
    static ContactsFolderModel* createContactsFolderModel(
        Kestrune::Environment::XIMSSAgent* agent, bool flag, QObject* parent);

    /// The node of the domain book's root folder; null when the account has none.
    BaseMailboxItem* domainRoot() const { return m_domainRoot; }

private:
    explicit ContactsFolderModel(QObject* parent)
        : BaseMailboxItemModel(parent)
    {
    }

    BaseMailboxItem* m_domainRoot = nullptr;
};

/// The sorting and filtering proxy of the contact folder tree (sorted by display name).
class ContactsFolderProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ContactsFolderProxyModel(QObject* parent = nullptr);
};
