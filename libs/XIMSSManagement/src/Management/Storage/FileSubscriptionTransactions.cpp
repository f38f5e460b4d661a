/*
 * Reads and changes the account's subscription list. The listing hands each subscription to a
 * callback as it arrives, while the update writes its paths as child elements when the message is
 * turned into XML.
 */
#include "Storage/FileSubscriptionTransactions.h"

#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"

namespace Kestrune::Storage {

tran_FileSubList::OutMsg_FileSubList::OutMsg_FileSubList()
    : AttributeRequest(QStringLiteral("fileSubList"))
{
}

tran_FileSubList::tran_FileSubList(SubscriptionCallback onSubscription, QObject* receiver, FinishCallback onFinished)
    : Transaction(Low, receiver, std::move(onFinished), new OutMsg_FileSubList())
    , m_onSubscription(std::move(onSubscription))
{
}

void tran_FileSubList::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const auto subscription = message.dynamicCast<InMsg_FileSubscription>();
    // The cast gives null for any other message, which then goes to the base class; a subscription
    // ends here, even when no callback takes it.
    if (!subscription) {
        Transaction::processInMessageCore(message);
        return;
    }
    if (m_onSubscription && checkFinishReceiver()) {
        m_onSubscription(subscription);
    }
}

tran_FileSubUpdate::OutMsg_FileSubUpdate::OutMsg_FileSubUpdate(const QVector<QString>& files, bool add)
    : AttributeRequest(QStringLiteral("fileSubUpdate"))
    , m_files(files)
    , m_add(add)
{
}

void tran_FileSubUpdate::OutMsg_FileSubUpdate::applyToXML(XMLNode element) const
{
    AttributeRequest::applyToXML(element);
    // For { "~user/a", "", "~user/b" } this writes two children and logs one warning. If every
    // path is empty, the element simply has no children.
    for (const QString& file : m_files) {
        if (file.isEmpty()) {
            KLOG_WARNING(Kestrune::LoggerRegistry::instance()->defaultLogger(), "Current file is empty!");
            continue;
        }
        XMLNode child = element.addChild("fileSubscription");
        addAttribute(child, "fileName", file);
        if (m_add) {
            addAttribute(child, "mode", QStringLiteral("add"));
        }
    }
}

tran_FileSubUpdate::tran_FileSubUpdate(
    const QVector<QString>& files, bool add, QObject* receiver, FinishCallback onFinished)
    : Transaction(High, receiver, std::move(onFinished), new OutMsg_FileSubUpdate(files, add))
    , m_files(files)
    , m_add(add)
{
}

} // namespace Kestrune::Storage
