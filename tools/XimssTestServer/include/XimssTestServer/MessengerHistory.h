#pragma once

// The history files of the first-generation messenger, "private/IM/<peer>.log" of each
// account (see src/Handlers/Messenger/MessengerRequests.h): what tests put there.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace XimssTest {

class ServerState;
struct Account;

/// One record of a history file, CR LF included.
QByteArray historyRecord(const QDateTime& time, bool own, const QString& author, const QString& text);
/// Appends @p record to @p owner's history file with @p peer, made when missing (with the
/// attribute "chatType" @p chatType).
void appendHistory(Account& owner, const QString& peer, const QByteArray& record, const QString& chatType);
/// The address of an account: its user name, or "<login>@<domain>".
QString accountAddress(const ServerState& state, const Account& account);

} // namespace XimssTest
