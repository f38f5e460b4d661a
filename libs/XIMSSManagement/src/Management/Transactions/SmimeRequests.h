#pragma once

// Requests on the account's S/MIME private key.

#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QString>

namespace Kestrune::Mail {

/// "SMIMEUnlock": unlocks the account's S/MIME private key on the server with its
/// password. The password travels in the attribute "password", which the network log
/// masks. Sent with High priority unless the caller asks for another.
class tran_SMIMEUnlock : public Transaction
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

    tran_SMIMEUnlock(const QString& password, QObject* receiver, FinishCallback finish, Priority priority = Normal);
};

/// "SMIMELock" without attributes: locks the private key again.
class tran_SMIMELock : public Transaction
{
public:
    class OutMsg_SMIMELock : public OutMessageBase
    {
    public:
        OutMsg_SMIMELock();
    };

    tran_SMIMELock(QObject* receiver, FinishCallback finish);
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

} // namespace Kestrune::Mail
