#pragma once

// Conversion between text vCards (VCardText.h) and the contact records: a file becomes one
// ExtendedPeer per card, and one contact becomes one vCard 2.1 file. Stateless; any thread.

#include "Forms/ContactsWidget/MaerluneSDK/VCardText.h"
#include "Types/Contacts/ExtendedPeer.h"

#include <QList>
#include <QVector>

namespace VCard {

/// One record per complete card of the file, in file order; empty when it cannot be read.
QList<ExtendedPeer> ReadFromFile(const QString& path);
QList<ExtendedPeer> ConvertToPeers(const QList<vCard>& cards);
/// The card's fields; the record's own address is never taken from the card. A photo is
/// taken only as data carried in the card: a photo that names a file or a web address is
/// not opened or fetched, and the record gets none.
ExtendedPeer ConvertToPeer(const vCard& card);
/// "yyyyMMdd" gets "T000000", a 15-character date-time passes, "yyyy-MM-dd" (3.0 and 4.0
/// cards) is read as the first form; anything else gives an empty text.
QString ConvertDate(const QString& text);
QVector<ExtendedEMail> ConvertEmail(const vCardProperty& property);
QVector<ExtendedAddress> ConvertAddress(const vCardProperty& property);
QVector<ExtendedPhone> ConvertTel(const QList<vCardProperty>& properties);
/// The Base64 text of a PHOTO (or X-MS-CARDPICTURE) property: inline Base64, or the data
/// of a "data:" address; empty for references to files or web addresses.
QByteArray ConvertPhoto(const vCardProperty& property);

vCard ConvertToVCard(const Peer& peer);
/// False when the file cannot be opened for writing.
bool WriteFile(const Peer& peer, const QString& path);

} // namespace VCard
