/*
 * Converts contacts between vCard files and peers in both directions. Reading goes from file to
 * cards to ExtendedPeer, with helpers for the fields that need more than a copy; writing builds a
 * card from a peer and saves it. The helpers answer a missing or unusable property with an empty
 * result, so a bad photo or date does not cost the whole contact. Pictures are kept as base64 text
 * and decoded only to check them. The functions share no state, but reader and writer have to
 * agree on the position of each value.
 */
#include "Forms/ContactsWidget/MaerluneSDK/VCard.h"

#include "Utils/Gui/BoundedImage.h"

#include <QImage>

namespace VCard {

namespace {

// Compares values alone, whatever group the parameter belongs to; ConvertTel() also checks the
// group.
bool hasWorkParameter(const vCardProperty& property)
{
    for (const vCardParam& param : property.params())
        if (param.value().compare(QLatin1String("work"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Needed because QByteArray::fromBase64() skips characters outside its alphabet by default, so a
// link would decode to some bytes instead of failing. The limit of 128 keeps out accented Latin-1
// letters, which isLetterOrNumber() accepts. Empty text fails as well.
bool isBase64Text(const QByteArray& text)
{
    for (const char c : text)
        if (!(QChar::isLetterOrNumber(uchar(c)) && uchar(c) < 128) && c != '+' && c != '/' && c != '=')
            return false;
    return !text.isEmpty();
}

} // namespace

QList<ExtendedPeer> ReadFromFile(const QString& path)
{
    return ConvertToPeers(vCard::fromFile(path));
}

QList<ExtendedPeer> ConvertToPeers(const QList<vCard>& cards)
{
    QList<ExtendedPeer> peers;
    // Gives one peer per card, in the same order, even for a card with none of the known
    // properties.
    for (const vCard& card : cards)
        peers << ConvertToPeer(card);
    return peers;
}

ExtendedPeer ConvertToPeer(const vCard& card)
{
    ExtendedPeer peer;
    // N runs last name, first name, middle name, prefix, suffix; the prefix at index 3 is not
    // read. value() returns an empty string beyond the end, so "Doe;Jane" sets the last and first
    // name and leaves the rest empty.
    const QStringList n = card.property(QStringLiteral("N")).values();
    const QStringList org = card.property(QStringLiteral("ORG")).values();
    peer.setFirstName(n.value(1));
    peer.setMiddleName(n.value(2));
    peer.setLastName(n.value(0));
    peer.setSuffix(n.value(4));
    peer.setDisplayName(card.property(QStringLiteral("FN")).value());
    peer.setOrganization(org.value(0));
    peer.setUnit(org.value(1));
    peer.setJobTitle(card.property(QStringLiteral("TITLE")).value());
    peer.setWebSite(card.property(QStringLiteral("URL")).value());
    peer.setNote(card.property(QStringLiteral("NOTE")).value());
    peer.setBirthday(ConvertDate(card.property(QStringLiteral("BDAY")).value()));
    vCardProperty photo = card.property(QStringLiteral("PHOTO"));
    // The fallback is for a card without PHOTO. A PHOTO that is present but turned down by
    // ConvertPhoto() does not lead here.
    if (!photo.isValid())
        photo = card.property(QStringLiteral("X-MS-CARDPICTURE"));
    peer.setAvatar(ConvertPhoto(photo));
    // Emails and addresses are each read from a single property and give at most one entry, while
    // TEL is read as a list and gives one phone per property.
    peer.setEmails(ConvertEmail(card.property(QStringLiteral("EMAIL"))));
    peer.setAddresses(ConvertAddress(card.property(QStringLiteral("ADR"))));
    peer.setPhones(ConvertTel(card.properties(QStringLiteral("TEL"))));
    return peer;
}

QString ConvertDate(const QString& text)
{
    // The length picks the format, and the result has 15 characters: "19800517" becomes
    // "19800517T000000", and text already that long is returned unchanged.
    if (text.size() == 8)
        return text + QStringLiteral("T000000");
    if (text.size() == 15)
        return text;
    // "1980-05-17" is cut into "1980", "05" and "17" and gives the same "19800517T000000".
    if (text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-'))
        return text.left(4) + text.mid(5, 2) + text.mid(8, 2) + QStringLiteral("T000000");
    // Other shapes, such as "--0517" without a year, give an empty string.
    return QString();
}

QVector<ExtendedEMail> ConvertEmail(const vCardProperty& property)
{
    if (!property.isValid())
        return {};
    return { ExtendedEMail(hasWorkParameter(property) ? ExtendedEMail::Work : ExtendedEMail::Home, property.value()) };
}

QVector<ExtendedAddress> ConvertAddress(const vCardProperty& property)
{
    if (!property.isValid())
        return {};
    // ConvertToVCard() writes these seven parts in the same order, so a change of index here needs
    // the same change there. Missing trailing parts come out empty.
    const QStringList values = property.values();
    ExtendedAddress address;
    address.setType(hasWorkParameter(property) ? ExtendedAddress::Work : ExtendedAddress::Home);
    address.setPostBox(values.value(0));
    address.setSuite(values.value(1));
    address.setStreet(values.value(2));
    address.setCity(values.value(3));
    address.setState(values.value(4));
    address.setPostalCode(values.value(5));
    address.setCountry(values.value(6));
    return { address };
}

QVector<ExtendedPhone> ConvertTel(const QList<vCardProperty>& properties)
{
    QVector<ExtendedPhone> phones;
    for (const vCardProperty& property : properties) {
        // The kind is a bare word (2.1: "TEL;WORK") or a TYPE value (3.0 and 4.0:
        // "TYPE=voice,work"), in any case; work goes before cell, anything else is home.
        const auto has = [&property](QLatin1String kind) {
            for (const vCardParam& param : property.params())
                if ((param.group() == vCardParam::Bare || param.group() == vCardParam::Type)
                    && param.value().compare(kind, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        ExtendedPhone::Type type = ExtendedPhone::Home;
        if (has(QLatin1String("work")))
            type = ExtendedPhone::Work;
        else if (has(QLatin1String("cell")))
            type = ExtendedPhone::Cell;
        // 4.0 writes the number as a tel: URI (VALUE=uri); the number is what follows.
        QString number = property.value();
        // Drops the four characters of the scheme: "tel:555" becomes "555".
        if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
            number = number.mid(4);
        phones << ExtendedPhone(type, number);
    }
    return phones;
}

QByteArray ConvertPhoto(const vCardProperty& property)
{
    if (!property.isValid())
        return {};
    for (const vCardParam& param : property.params()) {
        // Upper case makes the test independent of how the card spells it. VALUE=BINARY passes,
        // since its data is inline.
        const QString value = param.value().toUpper();
        // VALUE=URI / VALUE=URL: a reference, never followed.
        if (value.startsWith(QLatin1String("VALUE=")) && !value.endsWith(QLatin1String("BINARY")))
            return {};
    }
    QString text = property.value().trimmed();
    // A data URI keeps its content after the first comma: "data:image/png;base64,AAAA" leaves
    // "AAAA". Without a comma left(-1) returns the whole text, and the comma test then rejects it.
    if (text.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        const int comma = text.indexOf(QLatin1Char(','));
        const QString header = text.left(comma);
        if (comma < 0 || !header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
            return {};
        text = text.mid(comma + 1);
    }
    QByteArray data = text.toUtf8();
    // Blanks and tabs can remain from folded lines, and isBase64Text() would reject the picture
    // because of them.
    data.replace(' ', QByteArray()).replace('\t', QByteArray());
    // Anything else ("http://...", "file:///...", a path) is not picture data; nor is a picture
    // beyond the decoding bounds, which is not decoded to find out.
    if (!isBase64Text(data) || AppUtils::Image::readBoundedImage(QByteArray::fromBase64(data)).isNull())
        return {};
    // The decoded image served only as a test; the base64 text is returned, which is the form
    // ConvertToVCard() puts into PHOTO.
    return data;
}

vCard ConvertToVCard(const Peer& peer)
{
    vCard card;
    // FN and EMAIL are written for every peer, even when their text is empty.
    card.addProperty(vCardProperty(QStringLiteral("FN"), QStringList { peer.getDisplayName() }));
    card.addProperty(
        vCardProperty(QStringLiteral("EMAIL"), QStringList { peer.getPeer() }, { vCardParam(QStringLiteral("Work")) }));
    // The pointer cast gives null for a plain Peer, whose card then ends with these two
    // properties.
    const auto* extended = dynamic_cast<const ExtendedPeer*>(&peer);
    if (!extended)
        return card;
    // One filled part is enough to write N. The empty string at index 3 holds the place of the
    // prefix, so the suffix stays at index 4, where ConvertToPeer() looks for it.
    if (!extended->getLastName().isEmpty() || !extended->getFirstName().isEmpty()
        || !extended->getMiddleName().isEmpty() || !extended->getSuffix().isEmpty())
        card.addProperty(vCardProperty(QStringLiteral("N"),
            QStringList { extended->getLastName(), extended->getFirstName(), extended->getMiddleName(), QString(),
                extended->getSuffix() }));
    // Both parts are written even if one is empty; otherwise a lone unit would be read back as the
    // organization.
    if (!extended->getOrganization().isEmpty() || !extended->getUnit().isEmpty())
        card.addProperty(
            vCardProperty(QStringLiteral("ORG"), QStringList { extended->getOrganization(), extended->getUnit() }));
    const auto addText = [&card](const char* name, const QString& text) {
        if (!text.isEmpty())
            card.addProperty(vCardProperty(QString::fromLatin1(name), QStringList { text }));
    };
    addText("TITLE", extended->getJobTitle());
    addText("URL", extended->getWebSite());
    addText("NOTE", extended->note());
    addText("BDAY", extended->getBirthday());
    if (extended->hasAvatar()) {
        const QByteArray photo = extended->getAvatar();
        // Only the text before the first zero byte goes into the card; without one indexOf() gives
        // -1 and the photo is written whole.
        const int zero = photo.indexOf('\0');
        card.addProperty(vCardProperty(QStringLiteral("PHOTO"),
            QStringList { QString::fromUtf8(zero < 0 ? photo : photo.left(zero)) },
            { vCardParam(QStringLiteral("BASE64")) }));
    }
    // These follow the EMAIL made from getPeer(), which therefore stays first in the card.
    for (const ExtendedEMail& email : extended->getEmailsList())
        card.addProperty(vCardProperty(QStringLiteral("EMAIL"), QStringList { email.getValue() },
            { vCardParam(ExtendedEMail::toQString(email.getType())) }));
    for (const ExtendedAddress& address : extended->getAddressesList())
        card.addProperty(vCardProperty(QStringLiteral("ADR"),
            QStringList { address.getPostBox(), address.getSuite(), address.getStreet(), address.getCity(),
                address.getState(), address.getPostalCode(), address.getCountry() },
            { vCardParam(ExtendedAddress::toQString(address.getType())) }));
    for (const ExtendedPhone& phone : extended->getPhoneList())
        card.addProperty(vCardProperty(QStringLiteral("TEL"), QStringList { phone.getValue() },
            { vCardParam(ExtendedPhone::toQString(phone.getType())) }));
    return card;
}

bool WriteFile(const Peer& peer, const QString& path)
{
    // The result of saveToFile() is passed on unchanged, so the caller has to check it.
    return ConvertToVCard(peer).saveToFile(path);
}

} // namespace VCard
