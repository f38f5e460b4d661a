/*
 * Keeps the details of a contact card and moves them to and from vCard XML, stored JSON text and
 * QVariant lists. The phone, e-mail and address vectors are the source; the variants and the
 * joined strings are derived from them and are rebuilt under the same lock after each change made
 * here. Copying rebuilds the vectors from the other record's variants, so it depends on that
 * refresh. Methods that change a list call locked helpers while holding the lock themselves, which
 * is why the mutex is recursive.
 */
#include "Types/Contacts/ExtendedPeer.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Types/Contacts/VCardWriting.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <mutex>

namespace {

// Two records' locks, lower address first, so that two threads working on the same pair
// never wait on each other in opposite order.
class PairLock
{
public:
    // When both arguments are the same mutex, as when a record is compared with itself, it is
    // locked twice and later unlocked twice. That works because the mutex is recursive.
    PairLock(QRecursiveMutex& a, QRecursiveMutex& b)
        : m_first(&a < &b ? a : b)
        , m_second(&a < &b ? b : a)
    {
        m_first.lock();
        m_second.lock();
    }
    ~PairLock()
    {
        m_second.unlock();
        m_first.unlock();
    }
    PairLock(const PairLock&) = delete;
    PairLock& operator=(const PairLock&) = delete;

private:
    QRecursiveMutex& m_first;
    QRecursiveMutex& m_second;
};

// Writes one JSON object per item, in list order. An e-mail without an address becomes {}, so the
// number of entries is kept, and an empty list gives an empty array rather than a null variant.
template <typename Item>
QVariant storedText(const QVector<Item>& items)
{
    QJsonArray array;
    for (const Item& item : items) {
        array.append(item.toQJsonObject());
    }
    return QVariant(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

// Text that does not parse, or whose top level is not an array, gives an empty list. An array
// element that is not an object is read as an empty object, so for e-mails
// [{"email":"A","type":1}, 5] gives Work "A" and an empty Home entry.
template <typename Item>
QVector<Item> fromStoredText(const QVariant& stored)
{
    QVector<Item> items;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(stored.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError) {
        return items;
    }
    const QJsonArray array = document.array();
    items.reserve(array.size());
    for (const QJsonValue& value : array) {
        items.append(Item(value.toObject()));
    }
    return items;
}

// Empty values keep their place: "A", "" and "B" give "A, , B".
template <typename Item>
QString joinedValues(const QVector<Item>& items)
{
    QStringList values;
    values.reserve(items.size());
    for (const Item& item : items) {
        values << item.getValue();
    }
    return values.join(QStringLiteral(", "));
}

// Includes entries with an empty value; they are dropped on the way back, in valuesFromVariant.
template <typename Item>
QVariant valueVariant(const QVector<Item>& items)
{
    QVariantList list;
    list.reserve(items.size());
    for (const Item& item : items) {
        list << QVariantMap { { QStringLiteral("_value"), item.getValue() },
            { QStringLiteral("_type"), int(item.getType()) } };
    }
    return QVariant(list);
}

// The reverse of valueVariant, except that entries with an empty value are left out: three entries
// with one of them empty come back as two. A missing "_type" reads as 0, and a variant that holds
// no list gives an empty vector.
template <typename Item>
QVector<Item> valuesFromVariant(const QVariant& variant)
{
    QVector<Item> items;
    const QVariantList list = variant.toList();
    for (const QVariant& element : list) {
        const QVariantMap map = element.toMap();
        const QString value = map.value(QStringLiteral("_value")).toString();
        if (!value.isEmpty()) {
            items.append(Item(typename Item::Type(map.value(QStringLiteral("_type")).toInt()), value));
        }
    }
    return items;
}

} // namespace

ExtendedPeer::ExtendedPeer(const QString& peer, const QString& displayName)
    : UniquePeer(peer, displayName)
{
}

ExtendedPeer::ExtendedPeer(const ExtendedPeer& other)
    : UniquePeer(other)
{
    // Only the source is locked, since no other thread can know the object under construction yet.
    // The mutex itself is not copied; the new record has its own.
    std::lock_guard<QRecursiveMutex> guard(other.m_lock);
    deepCopy(other);
}

ExtendedPeer& ExtendedPeer::operator=(const ExtendedPeer& other)
{
    // Assigning a record to itself would rebuild its lists from its own variants, so it stops
    // here.
    if (this == &other) {
        return *this;
    }
    // Both records stay locked until the return, so no other thread that takes these locks sees a
    // half-assigned card.
    PairLock guard(m_lock, other.m_lock);
    UniquePeer::operator=(other);
    deepCopy(other);
    return *this;
}

ExtendedPeer::~ExtendedPeer() = default;

// Takes no lock; the caller must hold the other record's lock, and this one's too if other threads
// can reach it.
void ExtendedPeer::deepCopy(const ExtendedPeer& other)
{
    _peer = other._peer;
    _displayName = other._displayName;
    _iid = other._iid;
    _uid = other._uid;
    _size = other._size;
    _state = other._state;
    m_photo = other.m_photo;
    _firstName = other._firstName;
    _lastName = other._lastName;
    _middleName = other._middleName;
    _suffix = other._suffix;
    _birthday = other._birthday;
    _organization = other._organization;
    _unit = other._unit;
    _jobTitle = other._jobTitle;
    _profession = other._profession;
    _webSite = other._webSite;
    _postalLabel = other._postalLabel;
    _note = other._note;
    // The lists come from the variants, not from the other vectors. If a vector were changed
    // without a refresh, the copy would receive the old entries. Entries with an empty value do
    // not reach the copy.
    m_phones = setExtendedPhonesFromVariant(other._phoneVariant);
    m_emails = setExtendedEmailsFromVariant(other._emailVariant);
    m_addresses = setExtendedAddressesFromVariant(other._addressVariant);
    _phoneVariant = other._phoneVariant;
    _emailVariant = other._emailVariant;
    _addressVariant = other._addressVariant;
    _phonesListString = other._phonesListString;
    _emailsListString = other._emailsListString;
}

void ExtendedPeer::clearAvatar()
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    m_photo.clear();
}

// The vector is returned by value, so the caller can walk it without the lock; later changes to
// the record do not show in it.
QVector<ExtendedPhone> ExtendedPeer::getPhoneList() const
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return m_phones;
}

QVector<ExtendedEMail> ExtendedPeer::getEmailsList() const
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return m_emails;
}

QVector<ExtendedAddress> ExtendedPeer::getAddressesList() const
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return m_addresses;
}

// Duplicates and empty values are accepted as they are.
void ExtendedPeer::addPhone(const ExtendedPhone& phone)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    m_phones.append(phone);
    // Done before the lock is released, so that list, joined string and variant agree for the next
    // thread that takes it.
    refreshPhoneForms();
}

void ExtendedPeer::addEmail(const ExtendedEMail& email)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    m_emails.append(email);
    refreshEmailForms();
}

// Addresses have a variant form but no joined string, so that is all there is to refresh.
void ExtendedPeer::addAddress(const ExtendedAddress& address)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    m_addresses.append(address);
    setAddressVariant();
}

// Takes over the caller's vector, which must not be relied on to keep its content afterwards.
void ExtendedPeer::setPhones(QVector<ExtendedPhone>&& phones)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    m_phones = std::move(phones);
    refreshPhoneForms();
}

void ExtendedPeer::setEmails(const QVector<ExtendedEMail>& emails)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    m_emails = emails;
    refreshEmailForms();
}

void ExtendedPeer::setAddresses(QVector<ExtendedAddress>&& addresses)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    m_addresses = std::move(addresses);
    setAddressVariant();
}

void ExtendedPeer::clearPhoneList()
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    m_phones.clear();
    // Without this, a copy made after the clearing would bring the old numbers back from the
    // variant.
    refreshPhoneForms();
}

void ExtendedPeer::clearEmailList()
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    m_emails.clear();
    refreshEmailForms();
}

void ExtendedPeer::clearAddressList()
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    m_addresses.clear();
    setAddressVariant();
}

// Built from the list at each call, not taken from the joined string kept in the record.
QString ExtendedPeer::getPhoneListToString() const
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return joinedValues(m_phones);
}

QString ExtendedPeer::getEmailListToString() const
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return joinedValues(m_emails);
}

QVariant ExtendedPeer::serializePhoneNumbers() const
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return storedText(m_phones);
}

QVariant ExtendedPeer::serializeEmailAddresses() const
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return storedText(m_emails);
}

QVariant ExtendedPeer::serializeAddresses() const
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    return storedText(m_addresses);
}

// Replaces the list in any case: unreadable text leaves the record with no phone numbers rather
// than with the earlier ones.
void ExtendedPeer::deserializePhoneNumbers(const QVariant& stored)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    m_phones = fromStoredText<ExtendedPhone>(stored);
    refreshPhoneForms();
}

void ExtendedPeer::deserializeEmailAddresses(const QVariant& stored)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    m_emails = fromStoredText<ExtendedEMail>(stored);
    refreshEmailForms();
}

// Entries with no text at all are kept in the list here, though a later copy through the variant
// drops those of type Home or Work.
void ExtendedPeer::deserializeAddresses(const QVariant& stored)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    m_addresses = fromStoredText<ExtendedAddress>(stored);
    setAddressVariant();
}

void ExtendedPeer::setPhoneVariant()
{
    // A second lock by the same thread when the call comes from refreshPhoneForms; a plain mutex
    // would block here for ever.
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    _phoneVariant = valueVariant(m_phones);
}

void ExtendedPeer::setEmailVariant()
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    _emailVariant = valueVariant(m_emails);
}

void ExtendedPeer::setAddressVariant()
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    QVariantList list;
    list.reserve(m_addresses.size());
    for (const ExtendedAddress& address : qAsConst(m_addresses)) {
        // The keys must match those read in setExtendedAddressesFromVariant; a key changed on one
        // side alone would lose that field in each copy of a record.
        list << QVariantMap { { QStringLiteral("_postBox"), address.getPostBox() },
            { QStringLiteral("_suite"), address.getSuite() }, { QStringLiteral("_street"), address.getStreet() },
            { QStringLiteral("_city"), address.getCity() }, { QStringLiteral("_state"), address.getState() },
            { QStringLiteral("_postalCode"), address.getPostalCode() },
            { QStringLiteral("_country"), address.getCountry() }, { QStringLiteral("_type"), int(address.getType()) } };
    }
    _addressVariant = QVariant(list);
}

QVector<ExtendedPhone> ExtendedPeer::setExtendedPhonesFromVariant(const QVariant& variant)
{
    return valuesFromVariant<ExtendedPhone>(variant);
}

QVector<ExtendedEMail> ExtendedPeer::setExtendedEmailsFromVariant(const QVariant& variant)
{
    return valuesFromVariant<ExtendedEMail>(variant);
}

// Rebuilds addresses from the maps made by setAddressVariant; a missing key reads as an empty text
// or type 0.
QVector<ExtendedAddress> ExtendedPeer::setExtendedAddressesFromVariant(const QVariant& variant)
{
    QVector<ExtendedAddress> addresses;
    const QVariantList list = variant.toList();
    for (const QVariant& element : list) {
        const QVariantMap map = element.toMap();
        ExtendedAddress address;
        address.setPostBox(map.value(QStringLiteral("_postBox")).toString());
        address.setSuite(map.value(QStringLiteral("_suite")).toString());
        address.setStreet(map.value(QStringLiteral("_street")).toString());
        address.setCity(map.value(QStringLiteral("_city")).toString());
        address.setState(map.value(QStringLiteral("_state")).toString());
        address.setPostalCode(map.value(QStringLiteral("_postalCode")).toString());
        address.setCountry(map.value(QStringLiteral("_country")).toString());
        address.setType(ExtendedAddress::Type(map.value(QStringLiteral("_type")).toInt()));
        // An entry with just a city is kept, and one with no text and type 0 or 1 is dropped. With
        // no text but type 7 it is kept, since isEmpty() is false for such a type.
        if (!address.isEmpty()) {
            addresses.append(address);
        }
    }
    return addresses;
}

// Both records are locked for the whole comparison. Lists must agree in order as well as content:
// e-mails [A, B] and [B, A] are unequal. The joined strings and variants are not compared here,
// being derived from the lists.
bool ExtendedPeer::equal(const ExtendedPeer& other) const
{
    PairLock guard(m_lock, other.m_lock);
    return UniquePeer::equal(other) && m_photo == other.m_photo && _firstName == other._firstName
        && _lastName == other._lastName && _middleName == other._middleName && _suffix == other._suffix
        && _birthday == other._birthday && _organization == other._organization && _unit == other._unit
        && _jobTitle == other._jobTitle && _profession == other._profession && _webSite == other._webSite
        && _postalLabel == other._postalLabel && _note == other._note && m_phones == other.m_phones
        && m_emails == other.m_emails && m_addresses == other.m_addresses;
}

// Call with the lock held: the joined string is written before setPhoneVariant takes the lock
// itself.
void ExtendedPeer::refreshPhoneForms()
{
    _phonesListString = joinedValues(m_phones);
    setPhoneVariant();
}

void ExtendedPeer::refreshEmailForms()
{
    _emailsListString = joinedValues(m_emails);
    setEmailVariant();
}

// Builds a new card from the current fields under the lock. An XMLNode is a counted reference to
// its node, so filling "element" or "names" after addChild changes the card itself.
XMLNode ExtendedPeer::toVCard() const
{
    using namespace VCardWriting;
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    XMLNode card = XMLNode::createXMLTopNode("vCard");
    addValueElement(card, "X-FILE-AS", _displayName);
    // A record without listed e-mails still sends its own address; as soon as the list has one
    // entry, only the list is written.
    if (m_emails.isEmpty()) {
        addValueElement(card, "EMAIL", _peer);
    }
    for (const ExtendedEMail& email : m_emails) {
        XMLNode element = card.addChild("EMAIL");
        addTypeElement(element, ExtendedEMail::toQString(email.getType()));
        addTextElement(element, "VALUE", email.getValue());
    }
    for (const ExtendedAddress& address : m_addresses) {
        XMLNode element = card.addChild("ADR");
        addTypeElement(element, ExtendedAddress::toQString(address.getType()));
        addTextElement(element, "POBOX", address.getPostBox());
        addTextElement(element, "EXTADD", address.getSuite());
        addTextElement(element, "STREET", address.getStreet());
        addTextElement(element, "LOCALITY", address.getCity());
        addTextElement(element, "REGION", address.getState());
        addTextElement(element, "PCODE", address.getPostalCode());
        addTextElement(element, "CTRY", address.getCountry());
    }
    for (const ExtendedPhone& phone : m_phones) {
        XMLNode element = card.addChild("TEL");
        addTypeElement(element, ExtendedPhone::toQString(phone.getType()));
        addTextElement(element, "VALUE", phone.getValue());
    }
    XMLNode names = card.addChild("N");
    // The display name goes out here and as X-FILE-AS; fillVCard reads neither, so reading a card
    // leaves the display name as it was.
    addTextElement(names, "PREFIX", _displayName);
    addTextElement(names, "SUFFIX", _suffix);
    addTextElement(names, "GIVEN", _firstName);
    addTextElement(names, "MIDDLE", _middleName);
    addTextElement(names, "FAMILY", _lastName);
    addValueElement(card, "BDAY", _birthday);
    XMLNode organisation = card.addChild("ORG");
    addTextElement(organisation, "ORGNAME", _organization);
    addTextElement(organisation, "ORGUNIT", _unit);
    addValueElement(card, "TITLE", _jobTitle);
    addValueElement(card, "LABEL", _postalLabel);
    addValueElement(card, "ROLE", _profession);
    addValueElement(card, "URL", _webSite);
    XMLNode photo = card.addChild("PHOTO");
    photo.addChild("VALUE");
    // The photo bytes are written as Latin-1 text with no encoding step, so they must already be
    // in the text form the card needs. fillVCard stores them back the same way.
    addTextElement(photo, "BINVAL", QString::fromLatin1(m_photo));
    addValueElement(card, "NOTE", _note);
    return card;
}

// Reads a received card into this record. Phones, e-mails, addresses and photo are replaced as a
// whole, while a text field changes only if its element is present. With e-mails [A, B] and title
// "T", a card holding just one EMAIL C leaves [C] and "T".
void ExtendedPeer::fillVCard(XMLNode vCard)
{
    std::lock_guard<QRecursiveMutex> guard(m_lock);
    // Checked before the lists are cleared, so an empty card leaves the record as it was.
    if (vCard.isEmpty()) {
        KLOG_INFO(Kestrune::LoggerRegistry::instance()->defaultLogger(), "VCard is empty for {}", _peer);
        return;
    }
    m_phones.clear();
    m_emails.clear();
    m_addresses.clear();

    const auto valueOf = [](const XMLNode& element) { return XmlNodeUtils::text(element.getChildNode("VALUE")); };
    // Overwrites the field only when the child exists; an ORG without ORGUNIT keeps the earlier
    // unit.
    const auto takeChild = [](const XMLNode& element, const char* name, QString& field) {
        const XMLNode child = element.getChildNode(name);
        if (!child.isEmpty()) {
            field = XmlNodeUtils::text(child);
        }
    };

    const int count = vCard.nChildNode();
    for (int i = 0; i < count; ++i) {
        const XMLNode child = vCard.getChildNode(i);
        // The names are compared exactly, including case, and unknown elements are passed over.
        // Repeated EMAIL, TEL and ADR elements add up, while for a repeated TITLE the last one
        // wins.
        const QByteArray name(child.getName());
        if (name == "EMAIL") {
            m_emails.append(ExtendedEMail(child));
        } else if (name == "TEL") {
            m_phones.append(ExtendedPhone(child));
        } else if (name == "ADR") {
            m_addresses.append(ExtendedAddress(child));
        } else if (name == "N") {
            takeChild(child, "FAMILY", _lastName);
            takeChild(child, "GIVEN", _firstName);
            takeChild(child, "MIDDLE", _middleName);
            takeChild(child, "SUFFIX", _suffix);
        } else if (name == "BDAY") {
            takeChild(child, "VALUE", _birthday);
        } else if (name == "ORG") {
            takeChild(child, "ORGNAME", _organization);
            takeChild(child, "ORGUNIT", _unit);
        } else if (name == "ROLE") {
            // Unlike takeChild, this assigns even when the element has no VALUE child, so the
            // earlier text is not kept. The same holds for TITLE, LABEL, URL and NOTE.
            _profession = valueOf(child);
        } else if (name == "TITLE") {
            _jobTitle = valueOf(child);
        } else if (name == "LABEL") {
            _postalLabel = valueOf(child);
        } else if (name == "URL") {
            _webSite = valueOf(child);
        } else if (name == "NOTE") {
            _note = valueOf(child);
        }
    }

    // Looked up outside the loop so that a card without a PHOTO clears the earlier picture.
    const XMLNode photo = vCard.getChildNode("PHOTO");
    m_photo = photo.isEmpty() ? QByteArray() : XmlNodeUtils::text(photo.getChildNode("BINVAL")).toLatin1();

    // The loop filled the vectors directly, so the derived forms still describe the earlier card
    // until these calls; they must come last and under the same lock.
    refreshPhoneForms();
    refreshEmailForms();
    setAddressVariant();
}
