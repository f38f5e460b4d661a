#pragma once

// Requests on the XIMSS session itself: no-operation, end of session, the
// session's description, its named data, session options and the server's
// pre-session feature list.

#include "Transactions/CommonInMessages.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QMap>
#include <QString>

#include <functional>

/// "noop" (High).
class tran_Noop : public Transaction
{
public:
    class OutMsg_Noop : public OutMessageBase
    {
    public:
        OutMsg_Noop();
    };
    tran_Noop(QObject* receiver, FinishCallback finish);
};

/// "bye" (High): ends the server session.
class tran_Bye : public Transaction
{
public:
    class OutMsg_Bye : public OutMessageBase
    {
    public:
        OutMsg_Bye();
    };
    tran_Bye(QObject* receiver, FinishCallback finish);
};

/// "readSession" (Normal): keeps the description of the "session" reply.
class tran_ReadSession : public Transaction
{
public:
    using SessionCallback = std::function<void(QSharedPointer<InMsg_Session>)>;

    class OutMsg_ReadSession : public OutMessageBase
    {
    public:
        OutMsg_ReadSession();
    };
    tran_ReadSession(QObject* receiver, FinishCallback finish);

    XIMSS::XIMSSSessionInfo sessionInfo() const { return m_sessionInfo; }
    /// Called with each "session" message while the receiver exists, before the response.
    void setCallback(SessionCallback callback) { m_callback = std::move(callback); }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    XIMSS::XIMSSSessionInfo m_sessionInfo;
    SessionCallback m_callback;
};

/// "getSessionData" (Normal): one named datum, or all of them without a name.
class tran_GetSessionData : public Transaction
{
public:
    class OutMsg_GetSessionData : public OutMessageBase
    {
    public:
        explicit OutMsg_GetSessionData(const QString& dataName);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_dataName;
    };
    tran_GetSessionData(const QString& name, QObject* receiver, FinishCallback finish);
    tran_GetSessionData(QObject* receiver, FinishCallback finish);

    /// A single datum under the requested name (a text or a "date" child), or
    /// one entry per keyed child element (its "key" attribute and its text).
    QMap<QString, QString> result() const { return m_result; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    QString m_name;
    QMap<QString, QString> m_result;
};

/// "setSessionData" (Normal): writes a named datum, or deletes it with an empty value.
class tran_SetSessionData : public Transaction
{
public:
    /// An empty value writes "delete"=name. Otherwise "name"=name and the
    /// value: as the only child when it is one well-formed XML element, else as text.
    class OutMsg_SetSessionData : public OutMessageBase
    {
    public:
        OutMsg_SetSessionData(const QString& dataName, const QString& value);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_dataName;
        QString m_value;
    };
    tran_SetSessionData(const QString& name, const QString& value, QObject* receiver, FinishCallback finish);
    tran_SetSessionData(const QString& name, QObject* receiver, FinishCallback finish);
};

/// "setSessionOption" (High): "name" and "value", both always written.
class tran_SetSessionOption : public Transaction
{
public:
    class OutMsg_SetSessionOption : public OutMessageBase
    {
    public:
        OutMsg_SetSessionOption(const QString& optionName, const QString& value);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_optionName;
        QString m_value;
    };
    tran_SetSessionOption(const QString& name, const QString& value, QObject* receiver, FinishCallback finish);
};

/// "listFeatures" (High): the server's pre-session features for a domain.
class tran_ListFeatures : public Transaction
{
public:
    class OutMsg_ListFeatures : public OutMessageBase
    {
    public:
        explicit OutMsg_ListFeatures(const QString& domain);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_domain;
    };
    explicit tran_ListFeatures(const QString& domain);
    tran_ListFeatures(const QString& domain, QObject* receiver, FinishCallback finish);
    tran_ListFeatures(QObject* receiver, FinishCallback finish);

    /// The features of the "features" reply; the reset value when none arrived.
    XIMSSFeatures features() const { return m_features; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    XIMSSFeatures m_features;
};
