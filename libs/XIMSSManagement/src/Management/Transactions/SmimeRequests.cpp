#include "Transactions/SmimeRequests.h"

namespace Kestrune::Mail {

tran_SMIMEUnlock::OutMsg_SMIMEUnlock::OutMsg_SMIMEUnlock(const QString& password)
    : OutMessageBase(QStringLiteral("SMIMEUnlock"))
    , m_password(password)
{
}

void tran_SMIMEUnlock::OutMsg_SMIMEUnlock::applyToXML(XMLNode element) const
{
    element.addAttribute("password", m_password.toUtf8().constData());
}

tran_SMIMEUnlock::tran_SMIMEUnlock(const QString& password, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_SMIMEUnlock(password))
{
}

} // namespace Kestrune::Mail
