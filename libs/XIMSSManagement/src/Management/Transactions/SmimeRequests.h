#pragma once

// Requests on the account's S/MIME private key.

#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QString>

namespace Kestrune::Mail {

/// "SMIMEUnlock" (High): unlocks the account's S/MIME private key on the server
/// with its password. The password travels in the attribute "password", which
/// the network log masks.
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

    tran_SMIMEUnlock(const QString& password, QObject* receiver, FinishCallback finish);
};

} // namespace Kestrune::Mail
