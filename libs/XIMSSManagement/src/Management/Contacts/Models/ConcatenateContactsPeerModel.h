#pragma once

// The contact list the contacts page and the compact contact selector show: the account's
// contacts, the server directory's search results and the local address book's contacts,
// appended one after the other, with each contact's e-mail addresses (or a group's members)
// as a second tree level; and the proxy that sorts it and hides server results the account's
// list already holds.

#include "Contacts/Models/ContactsPeerModel.h"
#include "Types/Mail/Mailbox.h"

#include <QConcatenateTablesProxyModel>
#include <QPointer>
#include <QSortFilterProxyModel>

namespace Kestrune::Environment {
class XIMSSAgent;
}

class ConcatenateContactsPeerModel : public QConcatenateTablesProxyModel
{
    Q_OBJECT

public:
    using Roles = BaseContactsPeerModel::Roles;

    explicit ConcatenateContactsPeerModel(QObject* parent = nullptr);
    ~ConcatenateContactsPeerModel() override;

    /// The contact list of @p agent's account; empty until select() is called.
    static ConcatenateContactsPeerModel* createContactsPeerModel(
        Kestrune::Environment::XIMSSAgent* agent, QObject* parent);

    /// Each source is appended after those already set and its busy and error signals are
    /// relayed. The model takes the sources over.
    void setContactsModel(ContactsPeerModel* model);
    void setServerContactsModel(BaseContactsPeerModel* model);
    void setLocalContactsModel(ContactsPeerModel* model);
    ContactsPeerModel* contactsModel() const { return m_contactsModel; }
    BaseContactsPeerModel* serverContactsModel() const { return m_serverContactsModel; }
    ContactsPeerModel* localContactsModel() const { return m_localContactsModel; }

    /// Passed on to every source; starts no query.
    void setFindString(const QString& text, bool everywhere);
    void setFilterFolder(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    QString findString() const { return m_findString; }
    bool flagFindEverywhere() const { return m_findEverywhere; }
    QString filterFolderName() const;

    /// Re-runs the query of every source.
    void select();
    /// True while any source is selecting.
    bool isSelected() const;
    /// True when the search text goes to the server's directory as well (the status line then
    /// counts the results alone).
    bool isServerSearch() const;
    /// How many times select() ran.
    int selectCount() const { return m_selectCount; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

Q_SIGNALS:
    void dbError(const DBErrorInfo& error);
    void selectStarted();
    void selectFinished();

private Q_SLOTS:
    /// A new copy of the local address book: its source is made again, last, without rows
    /// until the next select().
    void onReloadLocalContacts();
    /// The folder the list shows was renamed: the list follows it and is read again.
    void onMailboxRename(QSharedPointer<Kestrune::Mail::Mailbox> folder, const QString& oldName);

private:
    void appendSource(BaseContactsPeerModel* model);
    /// The source index of a child row of this model; invalid for a top-level index.
    QModelIndex childSourceIndex(const QModelIndex& index) const;
    static bool isChild(const QModelIndex& index) { return index.isValid() && index.internalPointer() != nullptr; }

    QString m_findString;
    bool m_findEverywhere = false;
    QSharedPointer<Kestrune::Mail::Mailbox> m_filterFolder;
    QPointer<ContactsPeerModel> m_contactsModel;
    QPointer<BaseContactsPeerModel> m_serverContactsModel;
    QPointer<ContactsPeerModel> m_localContactsModel;
    int m_selectCount = 0;
};

/// Sorts the loaded rows of the combined list by address and hides a server-search row whose
/// address the account's list already holds. Placeholders and child rows always stay.
class ContactsPeerProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ContactsPeerProxyModel(QObject* parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
