#pragma once

// Stand-ins of the contact list models: the account's contacts (server and local together)
// as a two-level tree, a contact or group per top row with child rows for the e-mail
// addresses of a contact and the members of a group, filtered by folder and search text; and
// its proxy. They read the records the account's contacts manager holds and answer the roles
// of the real contact lists (BaseContactsPeerModel); the combined model replaces them.

#include "Contacts/Models/ContactsPeerModel.h"
#include "Types/Contacts/ContactPeerItem.h"
#include "Types/Mail/Mailbox.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QVector>

namespace Kestrune::Environment {
class XIMSSAgent;
}
class ContactsManager;

class ConcatenateContactsPeerModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // The roles of the real contact lists.
    using Roles = BaseContactsPeerModel::Roles;

    /// The contact list of @p agent's account; empty until select() is called.
    static ConcatenateContactsPeerModel* createContactsPeerModel(
        Kestrune::Environment::XIMSSAgent* agent, QObject* parent);

    /// Lists only the contacts of @p folder (all folders for a null one) from the next select().
    void setFilterFolder(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    /// Lists only the contacts whose name or address contains @p text (any case); with
    /// @p everywhere, in every folder.
    void setFindString(const QString& text, bool everywhere);
    /// Re-runs the query.
    void select();
    /// How many times select() ran.
    int selectCount() const { return m_selectCount; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    ConcatenateContactsPeerModel(ContactsManager* contacts, QObject* parent);

    QPointer<ContactsManager> m_contacts;
    QSharedPointer<Kestrune::Mail::Mailbox> m_folder;
    QString m_findString;
    bool m_everywhere = false;
    QVector<QSharedPointer<ContactPeerItem>> m_rows;
    int m_selectCount = 0;
};

/// The sorting and filtering proxy of the contact list (sorted by display name, any case).
class ContactsPeerProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ContactsPeerProxyModel(QObject* parent = nullptr);
};
