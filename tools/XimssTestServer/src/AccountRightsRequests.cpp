#include "AccountRightsRequests.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

namespace XimssTest {

namespace {

/// "accountRightsGet userName=…" (the session's own account without one): one
/// "accountRights userName=…" with the account's rights as its text; an account the server
/// does not know fails.
void accountRightsGet(RequestContext& context)
{
    QString name = context.request().attribute(QStringLiteral("userName"));
    if (name.isEmpty()) {
        name = context.account()->userName;
    }
    const Account* account = context.state().findAccount(name);
    if (!account) {
        context.fail(ServerErrors::NotFound, QStringLiteral("Unknown account"));
        return;
    }
    context.addData(XmlElement(QStringLiteral("accountRights"))
                        .setAttribute(QStringLiteral("userName"), name)
                        .setText(account->fixture.value(QStringLiteral("accountRights")).toString()));
}

} // namespace

void registerAccountRightsRequests(HandlerTable& table)
{
    table.add(QStringLiteral("accountRightsGet"), accountRightsGet);
}

} // namespace XimssTest
