#pragma once

#include <QJsonObject>

namespace XimssTest {

class HandlerTable;
class RequestContext;
struct Account;
class ServerState;

/// The instant-messaging roster between the server's accounts: "rosterList", "rosterSet",
/// the presences and subscription requests that follow from them, and "iqSend" for a vCard.
void registerRosterRequests(HandlerTable& table);

/// Tells the accounts that see the presence of the context's account its new presence (after
/// "presenceSet" or a "signalBind" for presence).
void announcePresence(RequestContext& context);
/// The same for @p account, after one of its sessions came or went.
void announcePresence(ServerState& state, const Account& account);

/// Reads the fixture's "roster" of an account: a list of objects with "peer", "name",
/// "subscription" ("none", "to", "from", "both"), "ask" (true: a pending request of the
/// account) and "group"; and "rosterRequests", the addresses that ask for its presence.
void loadRosterFixture(const QJsonObject& object, Account& account);

} // namespace XimssTest
