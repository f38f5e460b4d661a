#pragma once

// Stand-ins of the server's call-control events, reduced to what the incoming
// registry needs: each class is built under its tag and reads nothing yet. The
// calls core replaces them with its own classes (same names, same tags) that
// read the call leg, the codes and the session descriptions.

#include "Transactions/InMessageBase.h"

#include <QString>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerCallEventMessages(InMessageStorage& storage);

/// The common part of the stand-ins: the tag as the name, nothing read.
class CallEventMessage : public InMessageBase
{
public:
    CallEventMessage(const QString& id, const QString& name);
    void fillFrom(XMLNode element) override;
};

/// "callDisconnected".
class InMsg_CallDisconnected : public CallEventMessage
{
public:
    explicit InMsg_CallDisconnected(const QString& id);
};

/// "callProvisioned".
class InMsg_CallProvisioned : public CallEventMessage
{
public:
    explicit InMsg_CallProvisioned(const QString& id);
};

/// "callConnected".
class InMsg_CallConnected : public CallEventMessage
{
public:
    explicit InMsg_CallConnected(const QString& id);
};

/// "callIncoming".
class InMsg_CallIncoming : public CallEventMessage
{
public:
    explicit InMsg_CallIncoming(const QString& id);
};

/// "callUpdateRequest".
class InMsg_CallUpdateRequest : public CallEventMessage
{
public:
    explicit InMsg_CallUpdateRequest(const QString& id);
};

/// "callUpdated".
class InMsg_CallUpdated : public CallEventMessage
{
public:
    explicit InMsg_CallUpdated(const QString& id);
};

/// "callUpdateSolicited".
class InMsg_CallUpdateSolicited : public CallEventMessage
{
public:
    explicit InMsg_CallUpdateSolicited(const QString& id);
};

/// "callOpCompleted".
class InMsg_CallOpCompleted : public CallEventMessage
{
public:
    explicit InMsg_CallOpCompleted(const QString& id);
};

/// "callOpFailed".
class InMsg_CallOpFailed : public CallEventMessage
{
public:
    explicit InMsg_CallOpFailed(const QString& id);
};

/// "callDTMF".
class InMsg_CallDTMF : public CallEventMessage
{
public:
    explicit InMsg_CallDTMF(const QString& id);
};

/// "callTransferred".
class InMsg_CallTransferred : public CallEventMessage
{
public:
    explicit InMsg_CallTransferred(const QString& id);
};

/// "makeCallReport".
class InMsg_MakeCallReport : public CallEventMessage
{
public:
    explicit InMsg_MakeCallReport(const QString& id);
};
