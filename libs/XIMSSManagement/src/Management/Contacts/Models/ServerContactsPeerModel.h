#pragma once

#include "Contacts/Models/ContactsPeerModel.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Contacts/DomainPeer.h"

#include <QPointer>
#include <QVector>

class DomainPageReader;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The server directory's part of the combined contact list: each select() sends the search
/// text to the server's directory through a DomainPageReader (at most limit() entries, under
/// the chosen domain folder's base DN unless the search is everywhere) and the answer replaces
/// the rows. Only while server search is allowed, the text is not empty, the search is
/// everywhere or a domain folder is chosen, and the account is signed in. GUI thread.
class ServerContactsPeerModel : public BaseContactsPeerModel
{
    Q_OBJECT

public:
    ServerContactsPeerModel(ContactsManager* manager, const QSqlDatabase& database, QObject* parent);
    ~ServerContactsPeerModel() override;

    /// The server part of @p agent's contact list; no rows until select().
    static ServerContactsPeerModel* createServerContactsPeerModel(
        Kestrune::Environment::XIMSSAgent* agent, QObject* parent);

    /// True when a select() now would ask the server.
    bool isServerSearch() const;
    bool isServerError() const { return m_serverError; }
    bool isSelected() const { return m_selected; }
    int limit() const { return m_limit; }
    void setLimit(int limit) { m_limit = limit; }
    /// The row of exactly @p item; -1 when no row holds it.
    int rowOfItem(const ContactPeerItem* item) const;

    QSharedPointer<ContactPeerItem> fetchPeer(const QModelIndex& index) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    Q_INVOKABLE int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

public Q_SLOTS:
    /// Drops the rows and the search still running, then starts a new one when isServerSearch()
    /// and the account is signed in.
    void select();

Q_SIGNALS:
    void dbError(const DBErrorInfo& error);
    void selectStarted();
    void selectFinished();
    void errorServerPeers(const TransactionErrorInfo& error);

private Q_SLOTS:
    void insertServerPeers(const QVector<QSharedPointer<DomainPeer>>& records);

private:
    void clearRows();

    QPointer<DomainPageReader> m_reader;
    int m_limit = 100;
    bool m_selected = false;
    bool m_serverError = false;
    QVector<QSharedPointer<ContactPeerItem>> m_results;
};
