/*
 * Handles the roster change request against the account of the request's context. Both checks on
 * the attributes come before the first write, so a refused request leaves the roster as it was.
 */
#include "RosterRequests.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"

#include <QStringList>

namespace XimssTest {

namespace {

/// "rosterSet peer=… [name=…] [subscription=…]" with an optional "group" child: changes
/// the peer's entry. "remove" deletes it; "update" and an absent subscription keep the
/// entry's subscription; any other word is stored as the entry's subscription.
void rosterSet(RequestContext& context)
{
    const QString peer = context.request().attribute(QStringLiteral("peer"));
    if (peer.isEmpty() || !peer.contains(QLatin1Char('@'))) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid peer"));
        return;
    }
    static const QStringList words { QStringLiteral("update"), QStringLiteral("remove"), QStringLiteral("subscribed"),
        QStringLiteral("unsubscribed"), QStringLiteral("subscribe"), QStringLiteral("subBoth"),
        QStringLiteral("unsubscribe") };
    // Presence is kept apart from the value: an absent attribute passes the check below, while a
    // present one must be in the list.
    const bool hasSubscription = context.request().hasAttribute(QStringLiteral("subscription"));
    const QString subscription = context.request().attribute(QStringLiteral("subscription"));
    if (hasSubscription && !words.contains(subscription)) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid subscription"));
        return;
    }
    Account* account = context.account();
    if (subscription == QLatin1String("remove")) {
        account->roster.remove(peer);
        return;
    }
    // Indexing creates the entry when the peer has none yet, so the same path adds and edits. The
    // reference writes straight into the account's roster.
    RosterEntry& entry = account->roster[peer];
    // An absent name keeps the stored one, while a name given as empty clears it. The group below
    // likewise changes only when its child element is there.
    if (context.request().hasAttribute(QStringLiteral("name"))) {
        entry.name = context.request().attribute(QStringLiteral("name"));
    }
    if (hasSubscription && subscription != QLatin1String("update")) {
        entry.subscription = subscription;
    }
    if (const XmlElement* group = context.request().firstChild(QStringLiteral("group"))) {
        entry.group = group->text();
    }
}

} // namespace

void registerRosterRequests(HandlerTable& table)
{
    table.add(QStringLiteral("rosterSet"), rosterSet);
}

} // namespace XimssTest
