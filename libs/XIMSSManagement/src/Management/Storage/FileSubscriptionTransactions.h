#pragma once

// The requests of the account's list of subscriptions to other users' stored files and
// folders ("~user/path"), which the server keeps.

#include "Transactions/AttributeRequest.h"
#include "Transactions/StorageInMessages.h"
#include "Transactions/Transaction.h"

#include <QSharedPointer>
#include <QVector>
#include <functional>

namespace Kestrune::Storage {

/// "fileSubList" (Low): the server answers one "fileSubscription" per subscription, each
/// handed to the callback (when set, while the receiver exists).
class tran_FileSubList : public Transaction
{
public:
    using SubscriptionCallback = std::function<void(QSharedPointer<InMsg_FileSubscription>)>;

    class OutMsg_FileSubList : public AttributeRequest
    {
    public:
        OutMsg_FileSubList();
    };

    tran_FileSubList(SubscriptionCallback onSubscription, QObject* receiver, FinishCallback onFinished);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    SubscriptionCallback m_onSubscription;
};

/// "fileSubUpdate" (High): adds (attribute "mode" = "add") or removes (no "mode") the given
/// subscriptions, one "fileSubscription" child per non-empty path in list order.
class tran_FileSubUpdate : public Transaction
{
public:
    class OutMsg_FileSubUpdate : public AttributeRequest
    {
    public:
        OutMsg_FileSubUpdate(const QVector<QString>& files, bool add);
        void applyToXML(XMLNode element) const override;

    private:
        QVector<QString> m_files;
        bool m_add;
    };

    tran_FileSubUpdate(const QVector<QString>& files, bool add, QObject* receiver, FinishCallback onFinished);

    QVector<QString> files() const { return m_files; }
    bool isAdd() const { return m_add; }

private:
    QVector<QString> m_files;
    bool m_add;
};

} // namespace Kestrune::Storage
