#include "Transactions/CallEventMessages.h"

#include "Transactions/InMessageStorage.tpp"

void registerCallEventMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_CallDisconnected>(QStringLiteral("callDisconnected"));
    storage.registerMessage<InMsg_CallProvisioned>(QStringLiteral("callProvisioned"));
    storage.registerMessage<InMsg_CallConnected>(QStringLiteral("callConnected"));
    storage.registerMessage<InMsg_CallIncoming>(QStringLiteral("callIncoming"));
    storage.registerMessage<InMsg_CallUpdateRequest>(QStringLiteral("callUpdateRequest"));
    storage.registerMessage<InMsg_CallUpdated>(QStringLiteral("callUpdated"));
    storage.registerMessage<InMsg_CallUpdateSolicited>(QStringLiteral("callUpdateSolicited"));
    storage.registerMessage<InMsg_CallOpCompleted>(QStringLiteral("callOpCompleted"));
    storage.registerMessage<InMsg_CallOpFailed>(QStringLiteral("callOpFailed"));
    storage.registerMessage<InMsg_CallDTMF>(QStringLiteral("callDTMF"));
    storage.registerMessage<InMsg_CallTransferred>(QStringLiteral("callTransferred"));
    storage.registerMessage<InMsg_MakeCallReport>(QStringLiteral("makeCallReport"));
}

CallEventMessage::CallEventMessage(const QString& id, const QString& name)
    : InMessageBase(id, name)
{
}

void CallEventMessage::fillFrom(XMLNode /*element*/)
{
}

InMsg_CallDisconnected::InMsg_CallDisconnected(const QString& id)
    : CallEventMessage(id, QStringLiteral("callDisconnected"))
{
}

InMsg_CallProvisioned::InMsg_CallProvisioned(const QString& id)
    : CallEventMessage(id, QStringLiteral("callProvisioned"))
{
}

InMsg_CallConnected::InMsg_CallConnected(const QString& id)
    : CallEventMessage(id, QStringLiteral("callConnected"))
{
}

InMsg_CallIncoming::InMsg_CallIncoming(const QString& id)
    : CallEventMessage(id, QStringLiteral("callIncoming"))
{
}

InMsg_CallUpdateRequest::InMsg_CallUpdateRequest(const QString& id)
    : CallEventMessage(id, QStringLiteral("callUpdateRequest"))
{
}

InMsg_CallUpdated::InMsg_CallUpdated(const QString& id)
    : CallEventMessage(id, QStringLiteral("callUpdated"))
{
}

InMsg_CallUpdateSolicited::InMsg_CallUpdateSolicited(const QString& id)
    : CallEventMessage(id, QStringLiteral("callUpdateSolicited"))
{
}

InMsg_CallOpCompleted::InMsg_CallOpCompleted(const QString& id)
    : CallEventMessage(id, QStringLiteral("callOpCompleted"))
{
}

InMsg_CallOpFailed::InMsg_CallOpFailed(const QString& id)
    : CallEventMessage(id, QStringLiteral("callOpFailed"))
{
}

InMsg_CallDTMF::InMsg_CallDTMF(const QString& id)
    : CallEventMessage(id, QStringLiteral("callDTMF"))
{
}

InMsg_CallTransferred::InMsg_CallTransferred(const QString& id)
    : CallEventMessage(id, QStringLiteral("callTransferred"))
{
}

InMsg_MakeCallReport::InMsg_MakeCallReport(const QString& id)
    : CallEventMessage(id, QStringLiteral("makeCallReport"))
{
}
