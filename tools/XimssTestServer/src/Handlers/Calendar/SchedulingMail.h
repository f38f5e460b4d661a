#pragma once

#include <QByteArray>
#include <QString>

namespace XimssTest {

struct Account;
class ServerState;

/// Puts a scheduling mail in @p login's @p mailboxName: its text/calendar part holds the
/// object @p objectXml ("vevent" or "vtodo") under @p method. @p from and @p subject are the
/// header values as they go on the wire. Open views are notified. Returns the new message's
/// UID, or 0 when the mailbox is not there.
int putSchedulingMail(ServerState& state, const QString& login, const QString& mailboxName, const QByteArray& from,
    const QByteArray& subject, const QString& method, const QString& objectXml);

/// The From header's value of a mail sent for the local account @p login: its real name and
/// address.
QByteArray schedulingSender(ServerState& state, const QString& login);

/// The subject of a scheduling mail: @p word and the object's summary ("Accepted: Review"),
/// the word alone when the object has none, the summary alone when @p word is empty.
QByteArray schedulingSubject(const QString& word, const QString& objectXml);

/// The answer's word as a reply's subject gives it, in the language of the answering
/// account's "Language" preference ("English" when it has none): the words of the status as
/// the client shows them.
QString answerWord(const Account& attendee, const QString& partstat);

} // namespace XimssTest
