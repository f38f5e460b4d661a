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

tran_SMIMEUnlock::tran_SMIMEUnlock(const QString& password, QObject* receiver, FinishCallback finish, Priority priority)
    : Transaction(priority, receiver, std::move(finish), new OutMsg_SMIMEUnlock(password))
{
}

tran_SMIMELock::OutMsg_SMIMELock::OutMsg_SMIMELock()
    : OutMessageBase(QStringLiteral("SMIMELock"))
{
}

tran_SMIMELock::tran_SMIMELock(QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_SMIMELock())
{
}

tran_SMIMESet::OutMsg_SMIMESet::OutMsg_SMIMESet(const QString& password)
    : OutMessageBase(QStringLiteral("SMIMESet"))
    , m_password(password)
{
}

void tran_SMIMESet::OutMsg_SMIMESet::applyToXML(XMLNode element) const
{
    element.addAttribute("mode", "new");
    element.addAttribute("password", m_password.toUtf8().constData());
}

tran_SMIMESet::tran_SMIMESet(const QString& password, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_SMIMESet(password))
    , m_password(password)
{
}

} // namespace Kestrune::Mail
