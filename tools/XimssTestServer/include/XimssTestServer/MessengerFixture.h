#pragma once

// Generated messenger data for large fixtures and benchmarks: long history files and big
// rosters (src/Handlers/Messenger/MessengerFixture.cpp).

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace XimssTest {

struct Account;
class ServerState;

/// The address of the generated person @p number (from 1): "person<number>@<domain>".
QString generatedPersonAddress(int number, const QString& domain);

/// @p records records of a history with @p peer ("Name <address>" as the author of the
/// partner's lines), a minute apart and ending a minute before @p end, the user's own line
/// every third one; each text names its number.
QByteArray generatedHistory(const QString& peer, const QString& peerName, int records, const QDateTime& end);

/// Adds @p count roster entries, generated people 1 to @p count ("Person <n>", subscription
/// "both"), to @p account.
void generateRoster(Account& account, const QString& domain, int count);

/// Reads an account's generated messenger data from its fixture object:
///   "generatedRoster": 5000,                       roster of people 1..5000
///   "generatedDialogs": { "count": 5000, "records": 3 },
///                                                  a history file with each of people 1..count
///   "generatedHistories": [ { "peer": "bob@example.test", "name": "Bob", "records": 100000 } ]
/// History files get the attribute "chatType" "chat".
void loadMessengerFixture(const QJsonObject& object, Account& account, const QString& domain);

/// Rooms of the room service from the fixture's top-level "messengerRooms":
///   [ { "room": "team", "owner": "alice", "subject": "Plans", "kind": "groupchat" } ]
/// ("room" the name before "@conference.<domain>", or a whole address; "kind" "multichat"
/// unless given). They have no occupants until sessions enter them.
void loadMessengerRooms(const QJsonArray& rooms, ServerState& state);

} // namespace XimssTest
