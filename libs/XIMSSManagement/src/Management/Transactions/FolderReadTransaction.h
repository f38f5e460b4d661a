#pragma once

#include "Transactions/FolderMessages.h"
#include "Transactions/FolderViewRequests.h"
#include "Transactions/Transaction.h"

#include <QSharedPointer>

#include <functional>

/// "folderRead" of one item of a folder view (a message, an event, a contact),
/// carrying the item: every folder message that arrives for the request is
/// handed with the item to the item function; the completion callback reads
/// the item back from the finished transaction.
template <typename T>
class tran_FolderRead : public Transaction
{
public:
    using ItemFunction = std::function<void(QSharedPointer<T>, QSharedPointer<InMsg_FolderMessage>)>;

    tran_FolderRead(Priority priority, QObject* receiver, FinishCallback finish, OutMsg_FolderRead* request)
        : Transaction(priority, receiver, std::move(finish), request)
    {
    }

    ItemFunction function;
    int uid = 0;
    QSharedPointer<T> item;

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override
    {
        const QSharedPointer<InMsg_FolderMessage> folderMessage = message.template dynamicCast<InMsg_FolderMessage>();
        if (!folderMessage || !function) {
            return;
        }
        // Keep the message alive for the call, whatever the function does with it.
        const QSharedPointer<InMsg_FolderMessage> held = folderMessage;
        function(item, held);
    }
};
