#include "Handlers/Contacts/RosterRequests.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/Session.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QStringList>

// The roster follows the subscription rules of instant messaging: an entry's subscription
// says who sees whose presence ("to": the account sees the peer's, "from": the peer sees the
// account's). When the peer is an account of this server, both sides change together: a
// request ("subscribe") reaches the peer's sessions as a "presence" of type "subscribe" and
// waits among its requests until it answers ("subscribed", "unsubscribed"). Every changed
// entry is pushed to its owner's sessions as a "rosterItem".

namespace XimssTest {

namespace {

bool seesPeer(const QString& subscription)
{
    return subscription == QLatin1String("to") || subscription == QLatin1String("both");
}

bool seenByPeer(const QString& subscription)
{
    return subscription == QLatin1String("from") || subscription == QLatin1String("both");
}

QString subscriptionWord(bool to, bool from)
{
    return to && from ? QStringLiteral("both")
        : to          ? QStringLiteral("to")
        : from        ? QStringLiteral("from")
                      : QStringLiteral("none");
}

XmlElement itemElement(const QString& peer, const RosterEntry* entry)
{
    XmlElement item(QStringLiteral("rosterItem"));
    item.setAttribute(QStringLiteral("peer"), peer);
    if (!entry) {
        item.setAttribute(QStringLiteral("subscription"), QStringLiteral("remove"));
        return item;
    }
    if (!entry->name.isEmpty()) {
        item.setAttribute(QStringLiteral("name"), entry->name);
    }
    item.setAttribute(QStringLiteral("subscription"), entry->subscription);
    if (entry->ask) {
        item.setAttribute(QStringLiteral("ask"), QStringLiteral("subscribe"));
    }
    if (!entry->group.isEmpty()) {
        item.addChild(XmlElement(QStringLiteral("group")).setText(entry->group));
    }
    return item;
}

void queueToAccount(ServerState& state, const QString& login, const XmlElement& message)
{
    for (Session& session : state.sessions) {
        if (session.live && session.login == login) {
            session.queued.append(message);
        }
    }
}

void pushItem(ServerState& state, const Account& owner, const QString& peer)
{
    const auto it = owner.roster.constFind(peer);
    queueToAccount(state, owner.login, itemElement(peer, it == owner.roster.constEnd() ? nullptr : &*it));
}

/// The photo of an account (its fixture's "photo", Base64) and its hash; empty without one.
QByteArray photoOf(const Account& account)
{
    return account.fixture.value(QStringLiteral("photo")).toString().toLatin1();
}

QString photoHash(const Account& account)
{
    const QByteArray photo = photoOf(account);
    return photo.isEmpty() ? QString()
                           : QString::fromLatin1(QCryptographicHash::hash(photo, QCryptographicHash::Sha1).toHex());
}

/// The word of the presence saved in the account's "presence" preference (its "subKey" with
/// the "key" "presence"), empty without one.
QString savedPresenceWord(const Account& account)
{
    const auto pref = account.prefs.constFind(QStringLiteral("presence"));
    if (pref == account.prefs.constEnd()) {
        return QString();
    }
    QList<const XmlElement*> pending { &*pref };
    while (!pending.isEmpty()) {
        const XmlElement* element = pending.takeFirst();
        if (element->name() == QLatin1String("subKey")
            && element->attribute(QStringLiteral("key")) == QLatin1String("presence")) {
            return element->text().trimmed();
        }
        for (const XmlElement& child : element->children()) {
            pending.append(&child);
        }
    }
    return QString();
}

/// The presence of @p account as its watchers get it: in a live session, the word of its last
/// "presenceSet", or for a session bound for presence without one the saved presence ("online"
/// when none is saved); "unavailable" when no live session publishes one.
XmlElement presenceOf(const ServerState& state, const Account& account)
{
    QString word;
    for (const Session& session : state.sessions) {
        if (!session.live || session.login != account.login) {
            continue;
        }
        QString published = session.presence;
        if (published.isEmpty() && session.presenceBound) {
            published = savedPresenceWord(account);
            if (published.isEmpty()) {
                published = QStringLiteral("online");
            }
        }
        if (!published.isEmpty() && published != QLatin1String("offline")) {
            word = published;
        }
    }
    XmlElement presence(QStringLiteral("presence"));
    presence.setAttribute(QStringLiteral("peer"), account.userName);
    if (!account.realName.isEmpty()) {
        presence.setAttribute(QStringLiteral("name"), account.realName);
    }
    if (word.isEmpty()) {
        presence.setAttribute(QStringLiteral("type"), QStringLiteral("unavailable"));
    } else {
        presence.addChild(XmlElement(QStringLiteral("presence")).setText(word));
    }
    const QString hash = photoHash(account);
    if (!hash.isEmpty()) {
        presence.addChild(XmlElement(QStringLiteral("x")).addChild(XmlElement(QStringLiteral("photo")).setText(hash)));
    }
    return presence;
}

XmlElement subscribeRequest(const QString& from, const QString& name)
{
    XmlElement presence(QStringLiteral("presence"));
    presence.setAttribute(QStringLiteral("peer"), from);
    if (!name.isEmpty()) {
        presence.setAttribute(QStringLiteral("name"), name);
    }
    presence.setAttribute(QStringLiteral("type"), QStringLiteral("subscribe"));
    return presence;
}

/// "rosterList": every entry as a "rosterItem", then the presence of every peer of this
/// server whose presence the account sees, then the requests still waiting for an answer.
void rosterList(RequestContext& context)
{
    Account* account = context.account();
    for (auto it = account->roster.cbegin(); it != account->roster.cend(); ++it) {
        context.addData(itemElement(it.key(), &*it));
    }
    for (auto it = account->roster.cbegin(); it != account->roster.cend(); ++it) {
        const Account* peer = context.state().findAccount(it.key());
        if (peer && seesPeer(it->subscription)) {
            context.addData(presenceOf(context.state(), *peer));
        }
    }
    for (const QString& from : qAsConst(account->rosterRequests)) {
        const Account* asking = context.state().findAccount(from);
        context.addData(subscribeRequest(from, asking ? asking->realName : QString()));
    }
}

/// @p owner lets @p peer see its presence (or stops that): the two sides' entries change.
void grant(ServerState& state, Account& owner, const QString& peer, bool granted)
{
    owner.rosterRequests.removeAll(peer);
    const bool known = owner.roster.contains(peer);
    if (known || granted) {
        RosterEntry& entry = owner.roster[peer];
        entry.subscription = subscriptionWord(seesPeer(entry.subscription), granted);
        pushItem(state, owner, peer);
    }
    // A peer that has no entry for the owner keeps none: a grant it did not ask for waits in
    // the owner's entry and answers the peer's request at once when it comes.
    Account* other = state.findAccount(peer);
    if (!other || other == &owner || !other->roster.contains(owner.userName)) {
        return;
    }
    const bool asked = other->roster[owner.userName].ask;
    RosterEntry& theirs = other->roster[owner.userName];
    theirs.ask = false;
    theirs.subscription = subscriptionWord(granted, seenByPeer(theirs.subscription));
    if (theirs.name.isEmpty()) {
        theirs.name = owner.realName;
    }
    pushItem(state, *other, owner.userName);
    if (granted) {
        queueToAccount(state, other->login, presenceOf(state, owner));
    } else if (asked) {
        XmlElement refused(QStringLiteral("presence"));
        refused.setAttribute(QStringLiteral("peer"), owner.userName);
        refused.setAttribute(QStringLiteral("type"), QStringLiteral("unsubscribed"));
        queueToAccount(state, other->login, refused);
    }
}

/// @p owner asks to see @p peer's presence. A peer that lets it already answers at once.
void ask(ServerState& state, Account& owner, const QString& peer)
{
    RosterEntry& entry = owner.roster[peer];
    Account* other = state.findAccount(peer);
    if (seesPeer(entry.subscription)) {
        pushItem(state, owner, peer);
        return;
    }
    if (other && other->roster.contains(owner.userName) && seenByPeer(other->roster[owner.userName].subscription)) {
        entry.subscription = subscriptionWord(true, seenByPeer(entry.subscription));
        pushItem(state, owner, peer);
        queueToAccount(state, owner.login, presenceOf(state, *other));
        return;
    }
    entry.ask = true;
    pushItem(state, owner, peer);
    if (other && other != &owner && !other->rosterRequests.contains(owner.userName)) {
        other->rosterRequests.append(owner.userName);
        queueToAccount(state, other->login, subscribeRequest(owner.userName, owner.realName));
    }
}

/// @p owner no longer wants to see @p peer's presence.
void unsubscribe(ServerState& state, Account& owner, const QString& peer)
{
    if (owner.roster.contains(peer)) {
        RosterEntry& entry = owner.roster[peer];
        entry.ask = false;
        entry.subscription = subscriptionWord(false, seenByPeer(entry.subscription));
        pushItem(state, owner, peer);
    }
    Account* other = state.findAccount(peer);
    if (!other || other == &owner) {
        return;
    }
    other->rosterRequests.removeAll(owner.userName);
    if (other->roster.contains(owner.userName)) {
        RosterEntry& theirs = other->roster[owner.userName];
        theirs.subscription = subscriptionWord(seesPeer(theirs.subscription), false);
        pushItem(state, *other, owner.userName);
    }
}

/// "rosterSet peer=… [name=…] [subscription=…]" with an optional "group" child. "update" (or
/// no subscription) changes the name and group only; "remove" deletes the entry and ends the
/// subscriptions both ways; "subscribe", "subscribed", "unsubscribed", "unsubscribe" ask,
/// grant, refuse and withdraw; "subBoth" grants and asks.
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
    const bool hasSubscription = context.request().hasAttribute(QStringLiteral("subscription"));
    const QString subscription = context.request().attribute(QStringLiteral("subscription"));
    if (hasSubscription && !words.contains(subscription)) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid subscription"));
        return;
    }
    ServerState& state = context.state();
    Account* account = context.account();
    if (subscription == QLatin1String("remove")) {
        if (account->roster.contains(peer)) {
            unsubscribe(state, *account, peer);
            grant(state, *account, peer, false);
            account->roster.remove(peer);
            pushItem(state, *account, peer);
        }
        account->rosterRequests.removeAll(peer);
        return;
    }
    if (subscription != QLatin1String("unsubscribed") || account->roster.contains(peer)) {
        RosterEntry& entry = account->roster[peer];
        if (context.request().hasAttribute(QStringLiteral("name"))) {
            entry.name = context.request().attribute(QStringLiteral("name"));
        }
        if (const XmlElement* group = context.request().firstChild(QStringLiteral("group"))) {
            entry.group = group->text();
        }
    }
    if (subscription == QLatin1String("subscribed") || subscription == QLatin1String("subBoth")) {
        grant(state, *account, peer, true);
    } else if (subscription == QLatin1String("unsubscribed")) {
        grant(state, *account, peer, false);
    }
    if (subscription == QLatin1String("subscribe") || subscription == QLatin1String("subBoth")) {
        ask(state, *account, peer);
    } else if (subscription == QLatin1String("unsubscribe")) {
        unsubscribe(state, *account, peer);
    } else if (!hasSubscription || subscription == QLatin1String("update")) {
        pushItem(state, *account, peer);
    }
}

/// "iqSend peer=… iqid=… type=get" with a "vCard" child: the card of an account of this
/// server comes back as an "iqRead" of type "result" (name, photo and its hash); for any
/// other peer the "iqRead" is of type "error".
void iqSend(RequestContext& context)
{
    const XmlElement& request = context.request();
    const QString peer = request.attribute(QStringLiteral("peer"));
    XmlElement answer(QStringLiteral("iqRead"));
    answer.setAttribute(QStringLiteral("peer"), peer);
    answer.setAttribute(QStringLiteral("iqid"), request.attribute(QStringLiteral("iqid")));
    const Account* account = context.state().findAccount(peer);
    if (!request.firstChild(QStringLiteral("vCard")) || !account) {
        answer.setAttribute(QStringLiteral("type"), QStringLiteral("error"));
        context.queueAsync(answer);
        return;
    }
    answer.setAttribute(QStringLiteral("type"), QStringLiteral("result"));
    const auto value = [](const QString& name, const QString& text) {
        return XmlElement(name).addChild(XmlElement(QStringLiteral("VALUE")).setText(text));
    };
    XmlElement card(QStringLiteral("vCard"));
    card.addChild(value(QStringLiteral("FN"), account->realName));
    const QStringList names = account->realName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (names.size() >= 2) {
        card.addChild(XmlElement(QStringLiteral("N"))
                          .addChild(XmlElement(QStringLiteral("FAMILY")).setText(names.last()))
                          .addChild(XmlElement(QStringLiteral("GIVEN")).setText(names.first())));
    }
    const QByteArray photo = photoOf(*account);
    if (!photo.isEmpty()) {
        card.addChild(XmlElement(QStringLiteral("PHOTO"))
                          .addChild(XmlElement(QStringLiteral("TYPE")).setText(QStringLiteral("image/png")))
                          .addChild(XmlElement(QStringLiteral("BINVAL")).setText(QString::fromLatin1(photo))));
        card.addChild(value(QStringLiteral("X-PHOTO-HASH"), photoHash(*account)));
    }
    answer.addChild(card);
    context.queueAsync(answer);
}

} // namespace

void announcePresence(RequestContext& context)
{
    if (const Account* account = context.account()) {
        announcePresence(context.state(), *account);
    }
}

void announcePresence(ServerState& state, const Account& account)
{
    const XmlElement presence = presenceOf(state, account);
    for (const Account& watcher : state.accounts) {
        const auto entry = watcher.roster.constFind(account.userName);
        if (entry != watcher.roster.constEnd() && seesPeer(entry->subscription)) {
            queueToAccount(state, watcher.login, presence);
        }
    }
}

void loadRosterFixture(const QJsonObject& object, Account& account)
{
    for (const QJsonValue& value : object.value(QStringLiteral("roster")).toArray()) {
        const QJsonObject item = value.toObject();
        RosterEntry entry;
        entry.name = item.value(QStringLiteral("name")).toString();
        entry.subscription = item.value(QStringLiteral("subscription")).toString(QStringLiteral("none"));
        entry.ask = item.value(QStringLiteral("ask")).toBool();
        entry.group = item.value(QStringLiteral("group")).toString();
        account.roster.insert(item.value(QStringLiteral("peer")).toString(), entry);
    }
    for (const QJsonValue& value : object.value(QStringLiteral("rosterRequests")).toArray()) {
        account.rosterRequests.append(value.toString());
    }
}

void registerRosterRequests(HandlerTable& table)
{
    table.add(QStringLiteral("rosterList"), rosterList);
    table.add(QStringLiteral("rosterSet"), rosterSet);
    table.add(QStringLiteral("iqSend"), iqSend);
}

} // namespace XimssTest
