/*
 * Handles the second login step and the password requests of an account. The two-factor pair
 * shares state through the session: the start request records the chosen method's type, and the
 * complete request finds the method by that type, compares the code and ends the pending state.
 * The password requests work on the account itself, and the recovery address set by one decides
 * the answer of the other. A handler that succeeds without data to return simply ends without
 * reporting a failure.
 */
#include "Handlers/Account/AccountRequests.h"

#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

namespace XimssTest {

namespace {

// Returns a pointer into the account's own list, or null for no account or no such type. It is
// meant for use within one request; the session remembers the type instead of the pointer.
const SecondFactorMethod* findMethod(const Account* account, const QString& type)
{
    if (account) {
        for (const SecondFactorMethod& method : account->secondFactor) {
            if (method.type == type) {
                return &method;
            }
        }
    }
    return nullptr;
}

void x2AuthStart(RequestContext& context)
{
    Session* session = context.session();
    if (!session->secondFactorPending) {
        context.fail(ServerErrors::WrongState, QStringLiteral("no two-factor authentication pending"));
        return;
    }
    const SecondFactorMethod* method = findMethod(context.account(), context.request().text());
    if (!method) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown two-factor method"));
        return;
    }
    // The index is optional. With two addresses 0 and 1 pass and 2 is refused; the ok flag is
    // needed because toInt also gives 0 for text that is no number.
    if (context.request().hasAttribute(QStringLiteral("index"))) {
        bool ok = false;
        const int index = context.request().attribute(QStringLiteral("index")).toInt(&ok);
        if (!ok || index < 0 || index >= method->addresses.size()) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("invalid address index"));
            return;
        }
    }
    // Set only after the checks have passed, so a refused start leaves an earlier choice in place.
    session->secondFactorType = method->type;
    XmlElement answer(QStringLiteral("x2auth"));
    // The "user" attribute is sent only for a method that has a code set.
    if (!method->code.isEmpty()) {
        answer.setAttribute(QStringLiteral("user"), QStringLiteral("1"));
    }
    context.addData(answer);
}

void x2AuthComplete(RequestContext& context)
{
    Session* session = context.session();
    const SecondFactorMethod* method = findMethod(context.account(), session->secondFactorType);
    // The session must still be pending and the recorded type must still name one of the account's
    // methods; otherwise the client has to start first.
    if (!session->secondFactorPending || !method) {
        context.fail(ServerErrors::WrongState, QStringLiteral("two-factor authentication not started"));
        return;
    }
    // A wrong code leaves both the pending flag and the chosen method as they were, so the client
    // can send another code without a new start.
    if (context.request().text() != method->code) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("incorrect code"));
        return;
    }
    session->secondFactorPending = false;
}

void recoverPassword(RequestContext& context)
{
    // This request is served before login, so the account is looked up by the name in the request
    // instead of being taken from the session.
    const Account* account = context.state().findAccount(context.request().attribute(QStringLiteral("userName")));
    // The texts and the code are the server's own: the client tells the cases apart by them.
    if (!account) {
        context.fail(ServerErrors::UnknownUser, QStringLiteral("unknown user account"));
    } else if (account->recoveryEmail.isEmpty()) {
        context.fail(ServerErrors::NotFound, QStringLiteral("no password recovery E-mail address has been specified"));
    }
}

void passwordModify(RequestContext& context)
{
    Account* account = context.account();
    const XmlElement& request = context.request();
    // The old password is required even when only the recovery address changes.
    if (!account || request.attribute(QStringLiteral("oldPassword")) != account->password) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("incorrect password"));
        return;
    }
    // A missing attribute leaves the password alone, while an empty one is an error. That error
    // returns before either field is changed, so a refused request has no partial effect.
    if (request.hasAttribute(QStringLiteral("newPassword"))) {
        if (request.attribute(QStringLiteral("newPassword")).isEmpty()) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("empty password"));
            return;
        }
        account->password = request.attribute(QStringLiteral("newPassword"));
    }
    // Unlike the password, the recovery address may be set to empty, which removes it;
    // recoverPassword then answers NotFound.
    if (request.hasAttribute(QStringLiteral("recoveryEmail"))) {
        account->recoveryEmail = request.attribute(QStringLiteral("recoveryEmail"));
    }
}

} // namespace

void registerAccountRequests(HandlerTable& table)
{
    table.add(QStringLiteral("x2AuthStart"), x2AuthStart);
    table.add(QStringLiteral("x2AuthComplete"), x2AuthComplete);
    table.add(QStringLiteral("passwordModify"), passwordModify);
    table.add(QStringLiteral("recoverPassword"), recoverPassword, HandlerScope::PreSession);
}

} // namespace XimssTest
