#pragma once

// The item requests of the folder readers: a one-item browse and a one-item read that carry
// the item they were sent for.

#include "Transactions/FolderViewRequests.h"
#include "Transactions/MessageDelivery.h"
#include "Types/Mail/Mailbox.h"

#include <QSharedPointer>

#include <functional>

/// A "folderBrowse" of one item's UID that carries the item it was sent for.
template <typename T>
class tran_FolderBrowseByItem : public tran_FolderBrowse
{
public:
    tran_FolderBrowseByItem(Priority priority, QSharedPointer<Kestrune::Mail::Mailbox> folder, QSharedPointer<T> item,
        ReportCallback onReport, QObject* receiver, FinishCallback finish)
        : tran_FolderBrowse(priority, folder, item ? item->uid() : 0, item ? item->uid() : 0, ByUID,
            std::move(onReport), receiver, std::move(finish))
        , m_item(std::move(item))
    {
    }
    ~tran_FolderBrowseByItem() override { m_item.reset(); }

    QSharedPointer<T> item() const { return m_item; }

private:
    QSharedPointer<T> m_item;
};

/// A "folderRead" of one item (Normal), with the total size limit derived from the item's
/// size, that carries the item it was sent for. Each "folderMessage" of the reply goes to
/// the message callback while the receiver exists.
template <typename T>
class tran_FolderRead : public Transaction
{
public:
    using MessageCallback = std::function<void(QSharedPointer<InMsg_FolderMessage>)>;

    tran_FolderRead(const QString& view, QSharedPointer<T> item, int sizeLimit, MessageCallback onMessage,
        QObject* receiver, FinishCallback finish)
        : Transaction(Normal, receiver, std::move(finish), new OutMsg_FolderRead(view, item->uid(), sizeLimit))
        , m_item(std::move(item))
        , m_onMessage(std::move(onMessage))
    {
    }

    QSharedPointer<T> item() const { return m_item; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override
    {
        MessageDelivery::deliver<InMsg_FolderMessage>(*this, message, m_onMessage);
    }

private:
    QSharedPointer<T> m_item;
    MessageCallback m_onMessage;
};
