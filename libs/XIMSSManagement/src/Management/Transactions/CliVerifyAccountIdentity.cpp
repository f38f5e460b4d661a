#include "Transactions/CliVerifyAccountIdentity.h"

CliVerifyAccountIdentity::CliVerifyAccountIdentity(const QString& account, const Kestrune::Mail::Address& identity)
    : m_account(account)
    , m_identity(identity)
{
}

QString CliVerifyAccountIdentity::name() const
{
    return QStringLiteral("VERIFYACCOUNTIDENTITY");
}

QString CliVerifyAccountIdentity::params() const
{
    return QStringLiteral("\"%1\" FOR \"%2\"").arg(escapeQuoted(m_account), escapeQuoted(identityToCliView()));
}

QString CliVerifyAccountIdentity::identityToCliView() const
{
    if (m_identity.isRealNameSet()) {
        return QStringLiteral("%1 <%2>").arg(m_identity.getRealName(), m_identity.getPeer());
    }
    return m_identity.getPeer();
}

bool CliVerifyAccountIdentity::isSendable() const
{
    return isQuotable(m_account) && isQuotable(identityToCliView());
}
