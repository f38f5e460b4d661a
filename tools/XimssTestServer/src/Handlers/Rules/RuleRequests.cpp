/*
 * Serves the requests that list, read, store, remove, rename and reprioritise the mail rules kept
 * in the account's mailRules map. The six handlers first pass checkType(), and those that need an
 * existing rule look it up through namedRule(). Both helpers record the failure in the context
 * themselves, so a handler just returns when they refuse. A rule's name is held twice, as the map
 * key and as the "name" attribute of its element, and the two must stay equal.
 */
#include "Handlers/Rules/RuleRequests.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"

namespace XimssTest {

namespace {

/// Not 404, which the client takes for a broken connection.
constexpr int UnknownRule = 520;
const QString AutoReply = QStringLiteral("#Vacation");

// A request without "type" counts as "mailIn", so only a different explicit type is refused. On
// false the failure is already recorded and the caller must return without adding data.
bool checkType(RequestContext& context)
{
    const QString type = context.request().attribute(QStringLiteral("type"), QStringLiteral("mailIn"));
    if (type != QLatin1String("mailIn")) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("unsupported rule type"));
        return false;
    }
    return true;
}

/// The stored rule of the request's "name"; null (and the failure) when there is none.
XmlElement* namedRule(RequestContext& context)
{
    const QString name = context.request().attribute(QStringLiteral("name"));
    auto it = context.account()->mailRules.find(name);
    if (it == context.account()->mailRules.end()) {
        context.fail(UnknownRule, QStringLiteral("rule not found"));
        return nullptr;
    }
    // The pointer leads into the account's own map, so ruleUpdate() can edit the rule in place. It
    // must not be used after that entry is removed.
    return &it.value();
}

/// "ruleList": one "rule" per rule with its name and priority, without its content.
void ruleList(RequestContext& context)
{
    if (!checkType(context)) {
        return;
    }
    for (const XmlElement& rule : qAsConst(context.account()->mailRules)) {
        // The name comes from the element rather than from the map key, which is why ruleRename()
        // has to change both.
        context.addData(XmlElement(QStringLiteral("rule"))
                            .setAttribute(QStringLiteral("type"), QStringLiteral("mailIn"))
                            .setAttribute(QStringLiteral("name"), rule.attribute(QStringLiteral("name")))
                            .setAttribute(QStringLiteral("priority"), rule.attribute(QStringLiteral("priority"))));
    }
}

void ruleRead(RequestContext& context)
{
    if (!checkType(context)) {
        return;
    }
    if (const XmlElement* rule = namedRule(context)) {
        context.addData(*rule);
    }
}

/// "ruleSet": stores (or replaces) the rule with its comment, conditions and actions.
/// Switching the auto-reply off forgets whom it answered.
void ruleSet(RequestContext& context)
{
    if (!checkType(context)) {
        return;
    }
    const XmlElement& request = context.request();
    const QString name = request.attribute(QStringLiteral("name"));
    bool numeric = false;
    // The priority must parse completely as an integer: "5" passes, while "5x", an empty or an
    // absent value is refused. It is written back from the number, so "007" is stored as "7".
    const int priority = request.attribute(QStringLiteral("priority")).toInt(&numeric);
    // Trimming serves only this test against blank names. The name is stored with its spaces, and
    // later requests must give it in the same form.
    if (name.trimmed().isEmpty() || !numeric) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid rule"));
        return;
    }
    XmlElement rule(QStringLiteral("rule"));
    rule.setAttribute(QStringLiteral("type"), QStringLiteral("mailIn"))
        .setAttribute(QStringLiteral("name"), name)
        .setAttribute(QStringLiteral("priority"), QString::number(priority));
    // Only these three kinds of children are taken over, in the order of the request; others are
    // dropped without an error.
    for (const XmlElement& child : request.children()) {
        if (child.name() == QLatin1String("comment") || child.name() == QLatin1String("condition")
            || child.name() == QLatin1String("action")) {
            rule.addChild(child);
        }
    }
    Account* account = context.account();
    account->mailRules.insert(name, rule);
    // For the auto-reply a priority of 0 or below means switched off. With the list emptied,
    // earlier correspondents count as not yet answered when it is switched on again.
    if (name == AutoReply && priority <= 0) {
        account->repliedAddresses.clear();
    }
}

void ruleRemove(RequestContext& context)
{
    if (!checkType(context) || !namedRule(context)) {
        return;
    }
    context.account()->mailRules.remove(context.request().attribute(QStringLiteral("name")));
}

void ruleRename(RequestContext& context)
{
    if (!checkType(context)) {
        return;
    }
    const QString newName = context.request().attribute(QStringLiteral("newName"));
    if (newName.trimmed().isEmpty()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid rule name"));
        return;
    }
    XmlElement* rule = namedRule(context);
    if (!rule) {
        return;
    }
    Account* account = context.account();
    // A taken name is refused instead of overwriting the other rule. Renaming a rule to its
    // present name ends here too, since the rule itself holds that name.
    if (account->mailRules.contains(newName)) {
        context.fail(ServerErrors::WrongState, QStringLiteral("rule already exists"));
        return;
    }
    // The copy has to be made before the removal, which destroys the element that the pointer
    // refers to.
    XmlElement moved = *rule;
    moved.setAttribute(QStringLiteral("name"), newName);
    account->mailRules.remove(context.request().attribute(QStringLiteral("name")));
    account->mailRules.insert(newName, moved);
}

/// "ruleUpdate": a new priority.
void ruleUpdate(RequestContext& context)
{
    if (!checkType(context)) {
        return;
    }
    bool numeric = false;
    const int priority = context.request().attribute(QStringLiteral("priority")).toInt(&numeric);
    if (!numeric) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid priority"));
        return;
    }
    if (XmlElement* rule = namedRule(context)) {
        rule->setAttribute(QStringLiteral("priority"), QString::number(priority));
    }
}

} // namespace

void registerRuleRequests(HandlerTable& table)
{
    table.add(QStringLiteral("ruleList"), ruleList);
    table.add(QStringLiteral("ruleRead"), ruleRead);
    table.add(QStringLiteral("ruleSet"), ruleSet);
    table.add(QStringLiteral("ruleRemove"), ruleRemove);
    table.add(QStringLiteral("ruleRename"), ruleRename);
    table.add(QStringLiteral("ruleUpdate"), ruleUpdate);
}

} // namespace XimssTest
