/*
 * Serves the requests that list and update an account's access list and tell which rights a viewer
 * holds on an account. The list lives as a JSON object in the account's fixture; handlers read it
 * into a sorted map, and an update writes the whole map back. Listing and updating first pass
 * through a check that the request means the session's own account, while the rights query may
 * name another one. Rights texts go through one normalising step, so that joining two texts works
 * as a union of their letters.
 */
#include "Handlers/Account/AccountAclRequests.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QJsonObject>

namespace XimssTest {

namespace {

/// The letters of @p rights without repeats, in the server's fixed order.
QString normalised(const QString& rights)
{
    static const QString order = QStringLiteral("lrswdicapxj");
    QString result;
    // Walking the fixed order instead of the input both sorts the known letters and drops their
    // repeats.
    for (const QChar letter : order) {
        if (rights.contains(letter)) {
            result.append(letter);
        }
    }
    // Letters outside the fixed order are kept, after the known ones and in order of first
    // appearance: "dzrz" gives "rd" from the first loop and "rdz" after this one.
    for (const QChar letter : rights) {
        if (!order.contains(letter) && !result.contains(letter)) {
            result.append(letter);
        }
    }
    return result;
}

const QString AclKey = QStringLiteral("accountACL");

// Reads the stored list into a map of its own, so changes to the result reach the account only
// through setAcl. An account without a stored list gives an empty map. Rights are normalised here
// because a fixture may hold them in another order or with repeats.
QMap<QString, QString> aclOf(const Account& account)
{
    QMap<QString, QString> acl;
    const QJsonObject stored = account.fixture.value(AclKey).toObject();
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        acl.insert(it.key(), normalised(it.value().toString()));
    }
    return acl;
}

// Replaces the stored object as a whole, so a pattern missing from the map is gone from the
// account afterwards.
void setAcl(Account& account, const QMap<QString, QString>& acl)
{
    QJsonObject stored;
    for (auto it = acl.constBegin(); it != acl.constEnd(); ++it) {
        stored.insert(it.key(), it.value());
    }
    account.fixture.insert(AclKey, stored);
}

// The request names the account by "userName"; another account's list is not served.
Account* ownAccount(RequestContext& context)
{
    Account* account = context.account();
    const QString userName = context.request().attribute(QStringLiteral("userName"));
    // No "userName" means the session's own account, which may also be named by either its user
    // name or its login. On a null result the failure is already reported, and the caller just
    // returns.
    if (!userName.isEmpty() && userName != account->userName && userName != account->login) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("access to that account is not permitted"));
        return nullptr;
    }
    return account;
}

void accountAclList(RequestContext& context)
{
    const Account* account = ownAccount(context);
    if (!account) {
        return;
    }
    XmlElement reply(QStringLiteral("accountACL"));
    reply.setAttribute(QStringLiteral("userName"), account->userName);
    const QMap<QString, QString> acl = aclOf(*account);
    for (auto it = acl.constBegin(); it != acl.constEnd(); ++it) {
        reply.addChild(XmlElement(QStringLiteral("aclElem"))
                           .setAttribute(QStringLiteral("pattern"), it.key())
                           .setText(it.value()));
    }
    context.addData(reply);
}

void accountAclUpdate(RequestContext& context)
{
    Account* account = ownAccount(context);
    if (!account) {
        return;
    }
    // The elements are applied to this copy, which is stored after the last one. A failure part
    // way returns before that, so the account keeps its old list even if earlier elements were
    // valid.
    QMap<QString, QString> acl = aclOf(*account);
    for (const XmlElement& element : context.request().children()) {
        if (element.name() != QLatin1String("aclElem")) {
            continue;
        }
        const QString pattern = element.attribute(QStringLiteral("pattern"));
        if (pattern.isEmpty()) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("aclElem without pattern"));
            return;
        }
        const QString mode = element.attribute(QStringLiteral("mode"));
        const QString letters = element.text();
        if (mode.isEmpty()) {
            acl.insert(pattern, normalised(letters));
        } else if (mode == QLatin1String("add")) {
            // A new pattern starts from empty text, so "add" also creates an entry. For "lr" plus
            // "rs" the joined "lrrs" normalises to "lrs".
            acl.insert(pattern, normalised(acl.value(pattern) + letters));
        } else if (mode == QLatin1String("sub")) {
            // Taking away the last letter leaves an entry with empty rights, which is still
            // listed; "clear" is what drops the entry itself.
            QString kept = acl.value(pattern);
            for (const QChar letter : letters) {
                kept.remove(letter);
            }
            acl.insert(pattern, kept);
        } else if (mode == QLatin1String("clear")) {
            acl.remove(pattern);
        } else {
            context.fail(ServerErrors::BadRequest, QStringLiteral("unknown aclElem mode"));
            return;
        }
    }
    setAcl(*account, acl);
}

// The rights the session's account holds on the account named by "userName" (its own when
// none): the named account's access-list entry for it, or all rights on itself; a fixture may
// give an account its rights text outright ("accountRights", e.g. an administrator's).
void accountRightsGet(RequestContext& context)
{
    const Account* viewer = context.account();
    const QString userName = context.request().attribute(QStringLiteral("userName"));
    const Account* owner = userName.isEmpty() ? viewer : context.state().findAccount(userName);
    if (!owner) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown account"));
        return;
    }
    QString rights;
    const QString fixed = owner->fixture.value(QStringLiteral("accountRights")).toString();
    // The fixed text is taken from the named account, wins over both cases below and is passed on
    // as written, without normalising.
    if (!fixed.isEmpty()) {
        rights = fixed;
    } else if (owner == viewer) {
        rights = normalised(QStringLiteral("lrswdicapxj"));
    } else {
        const QMap<QString, QString> acl = aclOf(*owner);
        // The entries for the viewer's login, its user name and "anyone" add up, and a missing one
        // counts as empty. With "lr" for the login and "ls" for "anyone" the result is "lrs".
        rights
            = normalised(acl.value(viewer->login) + acl.value(viewer->userName) + acl.value(QStringLiteral("anyone")));
    }
    context.addData(XmlElement(QStringLiteral("accountRights"))
                        .setAttribute(QStringLiteral("userName"), userName.isEmpty() ? owner->login : userName)
                        .setText(rights));
}

} // namespace

void registerAccountAclRequests(HandlerTable& table)
{
    table.add(QStringLiteral("accountACLList"), accountAclList);
    table.add(QStringLiteral("accountACLUpdate"), accountAclUpdate);
    table.add(QStringLiteral("accountRightsGet"), accountRightsGet);
}

} // namespace XimssTest
