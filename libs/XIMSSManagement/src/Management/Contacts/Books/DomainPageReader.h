#pragma once

#include "Transactions/TransactionErrorInfo.h"
#include "Types/Contacts/DomainPeer.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QVector>

class InMsg_DirectoryData;
class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// One page of a search in the server's directory ("listDirectory"), for the server search of
/// the contacts page. One search per reader: success() with the entries found (also when the
/// request failed after some arrived), or error(); finished() once in every case, also after
/// stop(). Entries and signals are the reader's own: its signals come on its own thread.
class DomainPageReader : public QObject
{
    Q_OBJECT

public:
    explicit DomainPageReader(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);

    /// At most @p limit entries under @p baseDn whose address or common name contains
    /// @p text (every entry when it is empty); Normal priority up to 100 entries, else Low.
    void readPage(const QString& baseDn, int limit, const QString& text);
    void readPage(int limit, const QString& text) { readPage(QString(), limit, text); }
    /// Cancels the running request.
    void stop();

    /// The directory filter for @p text: "(|(mail=*text*)(cn=*text*))" with @p text escaped as
    /// an RFC 4515 assertion value ("*", "(", ")", "\" and NUL as "\2a" ...); empty for an
    /// empty text.
    [[nodiscard]] static QString searchFilter(const QString& text);
    /// One directory record ("directoryData" as XML text) as an entry; @p cookie becomes the
    /// record's "cookie" attribute (empty without one). Null for a record that is no XML.
    [[nodiscard]] static QSharedPointer<DomainPeer> createDomainPeer(const QString& xml, QString& cookie);

Q_SIGNALS:
    void success(const QVector<QSharedPointer<DomainPeer>>& peers);
    void error(const TransactionErrorInfo& error);
    void finished();

private:
    void processInMessage(QSharedPointer<InMsg_DirectoryData> data);
    void onTransactionFinish(Transaction* transaction);
    void finish(bool succeeded, bool canceled, const TransactionErrorInfo& info);

    /// Guards m_transaction only, which the completion clears on the agent's thread.
    QMutex m_mutex;
    Kestrune::Environment::XIMSSAgent* m_agent;
    QVector<QSharedPointer<DomainPeer>> m_results;
    Transaction* m_transaction = nullptr;
};
