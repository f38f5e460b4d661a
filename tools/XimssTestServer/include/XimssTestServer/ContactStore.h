#pragma once

#include <QByteArray>
#include <QString>

namespace XimssTest {

class HandlerTable;
class ServerState;
struct Mailbox;

/// "contactAppend": stores the request's card ("vCard" or "vCardGroup") in the address book
/// named by "targetMailbox"; with "replacesUID" the stored card of that UID is replaced (with
/// "checkOld" "yes" the request fails when there is none). Answers "messageAdded" with the new
/// UID.
void registerContactRequests(HandlerTable& table);

/// The message text that holds one card in an address book (a mailbox of class
/// "IPF.Contact"): a text/directory part whose body is the card's XML ("<vCard>..." or
/// "<vCardGroup>..."), with the card's name (formatted, filing, or given and family name) as
/// subject and its first e-mail address
/// (a group: "GROUP") as recipient, which the folder listing reports as "Subject" and "E-To".
QByteArray contactMessageText(const QString& cardXml);

/// Appends the card to @p mailbox; returns its UID, or 0 when the text is no card.
int appendContact(Mailbox& mailbox, const QString& cardXml);

/// Stores a card in @p login's address book @p mailbox and tells the open views; returns its
/// UID, or 0 when the address book is not there or the text is no card.
int putContact(ServerState& state, const QString& login, const QString& mailbox, const QString& cardXml);
/// Removes the card of @p uid and tells the open views; false when there is none.
bool removeContact(ServerState& state, const QString& login, const QString& mailbox, int uid);

} // namespace XimssTest
