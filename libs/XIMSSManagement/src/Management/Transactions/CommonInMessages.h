#pragma once

// The incoming messages that belong to no module: the final "response" of
// every request, alerts, the session description and named session data, the
// server clock, the pre-session feature list and the known values.

#include "Transactions/InMessageBase.h"
#include "Types/Agent/XIMSSAlert.h"
#include "Types/Agent/XIMSSFeatures.h"
#include "Types/Agent/XIMSSKnownValues.h"
#include "Types/Agent/XIMSSSessionInfo.h"

#include <QDomDocument>
#include <QString>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerCommonInMessages(InMessageStorage& storage);

/// "response": the end of a request.
///
/// The code is the "errorNum" attribute read as a decimal number (reading
/// stops at the first non-digit). A response is a failure when its code is
/// not 0, when it carries a non-empty "errorText", or when "errorNum" is
/// present but holds no digits; a failure without a usable non-zero number
/// gets the code 500, so it can never pass for a success. Final: a transaction tells a response
/// by its exact type.
class InMsg_Response final : public InMessageBase
{
public:
    explicit InMsg_Response(const QString& id);
    void fillFrom(XMLNode element) override;

    int getResponseCode() const { return m_responseCode; }
    QString getResponseText() const { return m_responseText; }
    bool hasError() const { return m_responseCode != 0; }

    /// The code of a failure whose "errorNum" gives no non-zero number.
    static constexpr int UnnumberedErrorCode = 500;

private:
    int m_responseCode = 0;
    QString m_responseText;
};

/// "alert": a text that the server pushes to the user.
class InMsg_Alert : public InMessageBase
{
public:
    explicit InMsg_Alert(const QString& id);
    void fillFrom(XMLNode element) override;
    XIMSSAlert alert() const { return m_alert; }

private:
    XIMSSAlert m_alert;
};

/// "session": the description of the session.
class InMsg_Session : public InMessageBase
{
public:
    explicit InMsg_Session(const QString& id);
    void fillFrom(XMLNode element) override;
    XIMSS::XIMSSSessionInfo sessionInfo() const { return m_sessionInfo; }

private:
    XIMSS::XIMSSSessionInfo m_sessionInfo;
};

/// "sessionData": the session's named data; the document's root is the element itself.
class InMsg_SessionData : public InMessageBase
{
public:
    explicit InMsg_SessionData(const QString& id);
    /// Text that does not parse leaves a document without content; nothing is logged.
    void fillFrom(XMLNode element) override;
    QDomDocument rawXml() const { return m_document; }

private:
    QDomDocument m_document;
};

/// "sessionDataModified": the session data have changed; no fields.
class InMsg_SessionDataModified : public InMessageBase
{
public:
    explicit InMsg_SessionDataModified(const QString& id);
    void fillFrom(XMLNode element) override;
};

/// "currentTime": the server clock as raw XIMSS date texts.
class InMsg_CurrentTime : public InMessageBase
{
public:
    explicit InMsg_CurrentTime(const QString& id);
    void fillFrom(XMLNode element) override;
    QString gmtTime() const { return m_gmtTime; }
    QString localTime() const { return m_localTime; }

private:
    QString m_gmtTime;
    QString m_localTime;
};

/// "features": what a server offers before login.
class InMsg_Features : public InMessageBase
{
public:
    explicit InMsg_Features(const QString& id);
    void fillFrom(XMLNode element) override;
    XIMSSFeatures features() const { return m_features; }

private:
    XIMSSFeatures m_features;
};

/// "knownValues": the server's tables of known values.
class InMsg_KnownValues : public InMessageBase
{
public:
    explicit InMsg_KnownValues(const QString& id);
    void fillFrom(XMLNode element) override;
    XIMSS::XIMSSKnownValues knownValues() const { return m_knownValues; }

private:
    XIMSS::XIMSSKnownValues m_knownValues;
};
