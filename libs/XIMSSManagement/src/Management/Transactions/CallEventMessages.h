#pragma once

// The events of the server's call control: what happens to a call leg, read into typed
// messages by their tags. The events are data from the server: every field is read as
// text or number without trusting it, signal codes outside 0..999 read as 0, and the
// session description is read by SDPObject's bounded reader.

#include "Transactions/InMessageBase.h"
#include "Types/Calls/CallHelpers.h"
#include "Types/Calls/SDPObject.h"

#include <QString>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerCallEventMessages(InMessageStorage& storage);

/// The readers the events share.
class CallEventMessage : public InMessageBase
{
public:
    /// The largest signal code kept; larger or negative ones read as 0.
    static constexpr int MaxSignalCode = 999;

protected:
    CallEventMessage(const QString& id, const QString& name);

    /// The attribute's value when present; @p field stays as it is otherwise.
    static void readAttribute(const XMLNode& element, const char* name, QString& field);
    /// "signalCode" as a decimal number, 0 without digits or outside 0..MaxSignalCode.
    static int readSignalCode(const XMLNode& element);
    /// The "sdp" element anywhere inside @p element; an empty description without one.
    static SDPObject readSdp(const XMLNode& element);
};

/// "callIncoming": a peer calls; the description is its offer.
class InMsg_CallIncoming : public CallEventMessage
{
public:
    explicit InMsg_CallIncoming(const QString& id);
    void fillFrom(XMLNode element) override;

    QString callLeg() const { return m_callLeg; }
    QString peer() const { return m_peer; }
    QString peerName() const { return m_peerName; }
    QString callId() const { return m_callId; }
    QString transferredBy() const { return m_transferredBy; }
    SDPObject sdp() const { return m_sdp; }
    QString toQString() const;

private:
    QString m_callLeg;
    QString m_peer;
    QString m_peerName;
    QString m_callId;
    QString m_transferredBy;
    SDPObject m_sdp;
};

/// "callProvisioned": the callee is alerted; the description may come early.
class InMsg_CallProvisioned : public CallEventMessage
{
public:
    explicit InMsg_CallProvisioned(const QString& id);
    /// The description is read wherever it stands among the children.
    void fillFrom(XMLNode element) override;

    QString callLeg() const { return m_callLeg; }
    QString callId() const { return m_callId; }
    QString tag() const { return m_tag; }
    SDPObject sdp() const { return m_sdp; }

private:
    QString m_callLeg;
    QString m_callId;
    QString m_tag;
    SDPObject m_sdp;
};

/// "callConnected": the call is answered; the description is the peer's answer.
class InMsg_CallConnected : public CallEventMessage
{
public:
    explicit InMsg_CallConnected(const QString& id);
    void fillFrom(XMLNode element) override;

    QString callLeg() const { return m_callLeg; }
    QString callId() const { return m_callId; }
    QString peer() const { return m_peer; }
    /// The peer's real name when the server gives one ("peerName"); empty otherwise.
    QString peerName() const { return m_peerName; }
    QString tag() const { return m_tag; }
    SDPObject sdp() const { return m_sdp; }
    QString toQString() const;

private:
    QString m_callLeg;
    QString m_callId;
    QString m_peer;
    QString m_peerName;
    QString m_tag;
    SDPObject m_sdp;
};

/// "callDisconnected": the call leg ended, with the SIP code and the server's text.
class InMsg_CallDisconnected : public CallEventMessage
{
public:
    explicit InMsg_CallDisconnected(const QString& id);
    void fillFrom(XMLNode element) override;

    QString callLeg() const { return m_callLeg; }
    int code() const { return m_code; }
    QString errorText() const { return m_errorText; }

private:
    QString m_callLeg;
    int m_code = 0;
    QString m_errorText;
};

/// "callUpdateRequest": the peer asks to change the call with a new description.
class InMsg_CallUpdateRequest : public CallEventMessage
{
public:
    explicit InMsg_CallUpdateRequest(const QString& id);
    void fillFrom(XMLNode element) override;

    QString callLeg() const { return m_callLeg; }
    QString callID() const { return m_callID; }
    /// The "tag" attribute.
    QString value() const { return m_value; }
    SDPObject sdp() const { return m_sdp; }

private:
    QString m_callLeg;
    QString m_callID;
    QString m_value;
    SDPObject m_sdp;
};

/// "callUpdated": the outcome of this side's update.
class InMsg_CallUpdated : public CallEventMessage
{
public:
    explicit InMsg_CallUpdated(const QString& id);
    void fillFrom(XMLNode element) override;

    QString callLeg() const { return m_callLeg; }
    QString peer() const { return m_peer; }
    QString peerName() const { return m_peerName; }
    int code() const { return m_code; }
    QString errorText() const { return m_errorText; }
    SDPObject sdp() const { return m_sdp; }
    QString toQString() const;

private:
    QString m_callLeg;
    QString m_peer;
    QString m_peerName;
    int m_code = 0;
    QString m_errorText;
    SDPObject m_sdp;
};

/// "callUpdateSolicited"; read, not acted on.
class InMsg_CallUpdateSolicited : public CallEventMessage
{
public:
    explicit InMsg_CallUpdateSolicited(const QString& id);
    void fillFrom(XMLNode element) override;

    QString callLeg() const { return m_callLeg; }
    QString tag() const { return m_tag; }
    SDPObject sdp() const { return m_sdp; }

private:
    QString m_callLeg;
    QString m_tag;
    SDPObject m_sdp;
};

/// "callOpCompleted"; read, not acted on.
class InMsg_CallOpCompleted : public CallEventMessage
{
public:
    explicit InMsg_CallOpCompleted(const QString& id);
    void fillFrom(XMLNode element) override;

    QString callLeg() const { return m_callLeg; }

private:
    QString m_callLeg;
};

/// "callOpFailed"; read, not acted on.
class InMsg_CallOpFailed : public CallEventMessage
{
public:
    explicit InMsg_CallOpFailed(const QString& id);
    void fillFrom(XMLNode element) override;

    QString callLeg() const { return m_callLeg; }
    int code() const { return m_code; }
    QString errorText() const { return m_errorText; }

private:
    QString m_callLeg;
    int m_code = 0;
    QString m_errorText;
};

/// "callDTMF": a key the peer pressed (an SDP::DTMFCode number as the element's text).
class InMsg_CallDTMF : public CallEventMessage
{
public:
    explicit InMsg_CallDTMF(const QString& id);
    void fillFrom(XMLNode element) override;

    QString callLeg() const { return m_callLeg; }
    int code() const { return m_code; }

private:
    QString m_callLeg;
    int m_code = 0;
};

/// "callTransferred"; read, not acted on.
class InMsg_CallTransferred : public CallEventMessage
{
public:
    explicit InMsg_CallTransferred(const QString& id);
    void fillFrom(XMLNode element) override;

    QString callLeg() const { return m_callLeg; }
    QString peer() const { return m_peer; }
    QString peerName() const { return m_peerName; }
    QString callId() const { return m_callId; }

private:
    QString m_callLeg;
    QString m_peer;
    QString m_peerName;
    QString m_callId;
};

/// "makeCallReport": the status text of a call made for the user; finished without one.
class InMsg_MakeCallReport : public CallEventMessage
{
public:
    explicit InMsg_MakeCallReport(const QString& id);
    void fillFrom(XMLNode element) override;

    QString currentStatus() const { return m_currentStatus; }
    bool isFinished() const { return m_currentStatus.isEmpty(); }

private:
    QString m_currentStatus;
};
