/*
 * Fills an account and the server state with messenger data described in JSON. Contacts and
 * histories are either generated from counts or written out message by message, and both kinds of
 * history pass through historyRecord and appendHistory, so they have the same form as messages
 * sent at run time. Missing JSON values read as zero or empty and mostly switch their part off.
 * Rooms are loaded separately, into the state that the accounts share.
 */
#include "XimssTestServer/MessengerFixture.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/MessengerHistory.h"
#include "XimssTestServer/ServerState.h"

#include <QJsonArray>

#include <algorithm>

namespace XimssTest {

namespace {

/// Keeps a generated fixture from exhausting memory by a typing slip.
constexpr int MaxGenerated = 1000000;

// Clamps to the range 0 to MaxGenerated: -5 becomes 0 and 2000000 becomes 1000000.
int bounded(int value)
{
    return std::max(0, std::min(value, MaxGenerated));
}

} // namespace

// The roster and the generated dialogs both take their addresses from here, so dialog 7 belongs to
// contact 7 as long as both counts reach 7.
QString generatedPersonAddress(int number, const QString& domain)
{
    return QStringLiteral("person%1@%2").arg(number).arg(domain);
}

// Puts the records one minute apart, the last one a minute before the end time. With 3 records
// they lie 3, 2 and 1 minutes before it, and the third is the account's own, as is every third one
// after it. Zero records give an empty result.
QByteArray generatedHistory(const QString& peer, const QString& peerName, int records, const QDateTime& end)
{
    const QString author = peerName.isEmpty() ? peer : QStringLiteral("%1 <%2>").arg(peerName, peer);
    QByteArray file;
    const QDateTime start = end.addSecs(-60 * qint64(records));
    for (int i = 0; i < records; ++i) {
        file += historyRecord(start.addSecs(60 * qint64(i)), i % 3 == 2, author,
            QStringLiteral("Message %1 of a long history").arg(i + 1));
    }
    return file;
}

void generateRoster(Account& account, const QString& domain, int count)
{
    for (int number = 1; number <= bounded(count); ++number) {
        RosterEntry entry;
        entry.name = QStringLiteral("Person %1").arg(number);
        entry.subscription = QStringLiteral("both");
        account.roster.insert(generatedPersonAddress(number, domain), entry);
    }
}

// The parts run in a fixed order and only append, so a peer named in several of them gets one file
// with the generated dialog first, then the written messages, then the generated history.
void loadMessengerFixture(const QJsonObject& object, Account& account, const QString& domain)
{
    generateRoster(account, domain, object.value(QStringLiteral("generatedRoster")).toInt());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QJsonObject dialogs = object.value(QStringLiteral("generatedDialogs")).toObject();
    // A dialog has one record unless told otherwise, while the number of dialogs defaults to none.
    const int records = bounded(dialogs.value(QStringLiteral("records")).toInt(1));
    for (int number = 1; number <= bounded(dialogs.value(QStringLiteral("count")).toInt()); ++number) {
        const QString peer = generatedPersonAddress(number, domain);
        // Each dialog ends a second earlier than the one before: the last record of person 1 is 61
        // seconds old, that of person 2 is 62. The dialogs therefore have distinct last times,
        // with the lowest number the newest.
        appendHistory(account, peer,
            generatedHistory(peer, QStringLiteral("Person %1").arg(number), records, now.addSecs(-number)),
            QStringLiteral("chat"));
    }
    // Written histories: {"peer", "name", "chatType", "messages": [{"minutesAgo", "own", "text"}]},
    // oldest first, for a demo that reads like a conversation.
    for (const QJsonValue& value : object.value(QStringLiteral("messengerHistories")).toArray()) {
        const QJsonObject history = value.toObject();
        const QString peer = history.value(QStringLiteral("peer")).toString();
        if (peer.isEmpty()) {
            continue;
        }
        const QString name = history.value(QStringLiteral("name")).toString();
        const QString author = name.isEmpty() ? peer : QStringLiteral("%1 <%2>").arg(name, peer);
        QByteArray file;
        const QJsonArray messages = history.value(QStringLiteral("messages")).toArray();
        for (int i = 0; i < std::min(int(messages.size()), MaxGenerated); ++i) {
            const QJsonObject message = messages.at(i).toObject();
            // The value of "minutesAgo" is not bounded, so it is widened before the
            // multiplication; from 35791395 minutes on, the product in seconds no longer fits an
            // int.
            file += historyRecord(now.addSecs(-60 * qint64(message.value(QStringLiteral("minutesAgo")).toInt())),
                message.value(QStringLiteral("own")).toBool(), author,
                message.value(QStringLiteral("text")).toString());
        }
        // The records are joined first and appended in one call. An entry without messages still
        // creates an empty history file with its chat type.
        appendHistory(account, peer, file, history.value(QStringLiteral("chatType")).toString(QStringLiteral("chat")));
    }
    for (const QJsonValue& value : object.value(QStringLiteral("generatedHistories")).toArray()) {
        const QJsonObject history = value.toObject();
        const QString peer = history.value(QStringLiteral("peer")).toString();
        if (peer.isEmpty()) {
            continue;
        }
        appendHistory(account, peer,
            generatedHistory(peer, history.value(QStringLiteral("name")).toString(),
                bounded(history.value(QStringLiteral("records")).toInt()), now),
            QStringLiteral("chat"));
    }
}

void loadMessengerRooms(const QJsonArray& rooms, ServerState& state)
{
    for (const QJsonValue& value : rooms) {
        const QJsonObject object = value.toObject();
        QString address = object.value(QStringLiteral("room")).toString();
        if (address.isEmpty()) {
            continue;
        }
        if (!address.contains(QLatin1Char('@'))) {
            address += QStringLiteral("@conference.") + state.domain;
        }
        // An address listed twice leads to the same room, and the later entry overwrites these
        // fields.
        MessengerRoom& room = state.messengerRooms[address];
        room.name = address.section(QLatin1Char('@'), 0, 0);
        // The owner by login, or by an address of this domain ("alice@example.test").
        const QString owner = object.value(QStringLiteral("owner")).toString();
        // Rooms compare their owner with a login, so the local domain is cut off. A bare "alice"
        // has no part after the at sign and stays as it is, as does an address of another domain.
        room.owner = owner.section(QLatin1Char('@'), 1).compare(state.domain, Qt::CaseInsensitive) == 0
            ? owner.section(QLatin1Char('@'), 0, 0)
            : owner;
        room.subject = object.value(QStringLiteral("subject")).toString();
        // The kind becomes the "chatType" of the history files that room messages create.
        room.kind = object.value(QStringLiteral("kind")).toString(QStringLiteral("multichat"));
    }
}

} // namespace XimssTest
