#pragma once

// The requests on the account's server-side S/MIME key that the crypto manager sends.

#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QString>

/// "SMIMEUnlock" with the attribute "password".
class tran_CryptoSmimeUnlock : public Transaction
{
public:
    class OutMsg_SMIMEUnlock : public OutMessageBase
    {
    public:
        explicit OutMsg_SMIMEUnlock(const QString& password);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_password;
    };

    tran_CryptoSmimeUnlock(const QString& password, QObject* receiver, FinishCallback finish);
};

/// "SMIMELock" without attributes.
class tran_CryptoSmimeLock : public Transaction
{
public:
    class OutMsg_SMIMELock : public OutMessageBase
    {
    public:
        OutMsg_SMIMELock();
    };

    tran_CryptoSmimeLock(QObject* receiver, FinishCallback finish);
};

/// "SMIMESet" with "mode" = "new" and "password": a new key and certificate. The password
/// is kept for the reply.
class tran_SMIMESet : public Transaction
{
public:
    class OutMsg_SMIMESet : public OutMessageBase
    {
    public:
        explicit OutMsg_SMIMESet(const QString& password);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_password;
    };

    tran_SMIMESet(const QString& password, QObject* receiver, FinishCallback finish);
    QString password() const { return m_password; }

private:
    QString m_password;
};
