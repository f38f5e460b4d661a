/*
 * Translates attendees between objects and two XML interfaces, the XMLNode tree and the Qt stream
 * classes, and provides lookups over a collection of them. Roles and participation statuses pass
 * through two text tables whose positions match the enumerator values. Reading is lenient: missing
 * or unknown texts become the defaults ReqParticipant and NeedsAction. The two XML forms differ in
 * detail, so a change to one writer has to be checked against the reader of the same interface.
 * AttendeeCollection converts to and from plain address lists and finds or updates a status by
 * address.
 */
#include "Types/Calendar/Attendee.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Types/Xml/XmlNodeUtils.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/Assert.h>

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>

namespace Kestrune::Calendars {

namespace {

const std::array<QStringView, 3> RoleTexts = { u"REQ-PARTICIPANT", u"OPT-PARTICIPANT", u"NON-PARTICIPANT" };
// The index is cast straight to Partstat and back: "DECLINED" is at position 2 and Declined is 2.
// Reordering the texts would silently change the meaning of stored statuses.
const std::array<QStringView, 6> PartstatTexts
    = { u"NEEDS-ACTION", u"ACCEPTED", u"DECLINED", u"TENTATIVE", u"IN-PROCESS", u"COMPLETED" };

const QString MailtoPrefix = QStringLiteral("MAILTO:");

QString withoutMailto(QString text)
{
    return text.remove(MailtoPrefix, Qt::CaseSensitive);
}

} // namespace

QString RoleToString(Role role)
{
    if (role < 0 || size_t(role) >= RoleTexts.size()) {
        LIB_ASSERT_NOT_REACHED("Assert not reached!");
        return QString();
    }
    return RoleTexts[size_t(role)].toString();
}

Role RoleFromString(QStringView text)
{
    // An absent role is ordinary input and gets the default quietly; only a text that is present
    // but unknown is logged.
    if (text.isEmpty()) {
        return ReqParticipant;
    }
    for (size_t i = 0; i < RoleTexts.size(); ++i) {
        if (CompareIgnoringCase(text, RoleTexts[i])) {
            return Role(i);
        }
    }
    KLOG_WARNING(LoggerRegistry::instance()->defaultLogger(), "Encountered unknown ROLE value '{}'!", text.toString());
    return ReqParticipant;
}

QString PartstatToString(Partstat partstat)
{
    // The negative test comes before the conversion to size_t, which would turn a negative value
    // into a huge one. A value outside the table yields an empty string if execution goes on after
    // the assertion.
    if (partstat < 0 || size_t(partstat) >= PartstatTexts.size()) {
        LIB_ASSERT_NOT_REACHED("Assert not reached!");
        return QString();
    }
    return PartstatTexts[size_t(partstat)].toString();
}

Partstat PartstatFromString(QStringView text)
{
    if (text.isEmpty()) {
        return NeedsAction;
    }
    for (size_t i = 0; i < PartstatTexts.size(); ++i) {
        // Case does not matter when reading, so "accepted" and "ACCEPTED" both give Accepted.
        if (CompareIgnoringCase(text, PartstatTexts[i])) {
            return Partstat(i);
        }
    }
    KLOG_WARNING(
        LoggerRegistry::instance()->defaultLogger(), "Encountered unknown PARTSTAT value '{}'!", text.toString());
    return NeedsAction;
}

Attendee::Attendee(const Kestrune::Mail::Address& address, Role role, Partstat partstat, bool rsvp)
    : m_address(address)
    , m_role(role)
    , m_partstat(partstat)
    , m_rsvp(rsvp)
{
}

// Shorthand for a required participant who is asked to reply.
Attendee::Attendee(const Kestrune::Mail::Address& address, Partstat partstat)
    : Attendee(address, ReqParticipant, partstat, true)
{
}

bool Attendee::isNull() const
{
    // Null means equal to a default-constructed attendee. A reply request is part of that default,
    // so switching it off already makes the attendee non-null.
    return m_address.isNull() && m_role == ReqParticipant && m_partstat == NeedsAction && m_rsvp;
}

bool Attendee::equals(const Attendee& other) const
{
    return m_address == other.m_address && m_role == other.m_role && m_partstat == other.m_partstat
        && m_rsvp == other.m_rsvp;
}

void Attendee::applyToXML(XMLNode parent) const
{
    XMLNode node = parent.addChild("attendee");
    // The address is written bare here, without the "MAILTO:" that the stream writer puts in
    // front.
    if (!m_address.getPeer().isEmpty()) {
        node.addText(m_address.getPeer().toUtf8().constData());
    }
    // The UTF-8 buffer is a temporary that lives until the end of this statement, so its pointer
    // must not be kept for later use.
    node.addAttribute("CN", m_address.getRealName().toUtf8().constData());
    node.addAttribute("ROLE", RoleToString(m_role).toUtf8().constData());
    node.addAttribute("PARTSTAT", PartstatToString(m_partstat).toUtf8().constData());
    node.addAttribute("RSVP", m_rsvp ? "TRUE" : "FALSE");
}

Attendee Attendee::fromXML(const XMLNode& element)
{
    // The element name is compared case-sensitively. A wrong or empty node gives a default
    // attendee, which callers can detect with isNull().
    if (element.isEmpty() || qstrcmp(element.getName(), "attendee") != 0) {
        return Attendee();
    }
    Attendee attendee(
        Kestrune::Mail::Address(withoutMailto(XmlNodeUtils::text(element)), XmlNodeUtils::attribute(element, "CN")));
    attendee.m_partstat = PartstatFromString(XmlNodeUtils::attribute(element, "PARTSTAT"));
    attendee.m_role = RoleFromString(XmlNodeUtils::attribute(element, "ROLE"));
    // Our own writer always sends RSVP; an absent or other value keeps the request on.
    attendee.m_rsvp = !CompareIgnoringCase(XmlNodeUtils::attribute(element, "RSVP"), QStringLiteral("FALSE"));
    return attendee;
}

void Attendee::applyToXML(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("attendee"));
    // A name that is empty or only spaces is left out, whereas the XMLNode writer always writes
    // CN.
    if (!m_address.getRealName().trimmed().isEmpty()) {
        writer.writeAttribute(QStringLiteral("CN"), m_address.getRealName());
    }
    // Attributes have to be written before writeCharacters(), because the start tag is closed once
    // text follows.
    writer.writeAttribute(QStringLiteral("ROLE"), RoleToString(m_role));
    writer.writeAttribute(QStringLiteral("PARTSTAT"), PartstatToString(m_partstat));
    writer.writeAttribute(QStringLiteral("RSVP"), m_rsvp ? QStringLiteral("true") : QStringLiteral("false"));
    writer.writeCharacters(MailtoPrefix + m_address.getPeer());
    writer.writeEndElement();
}

std::optional<Attendee> Attendee::fromXML(QXmlStreamReader& reader)
{
    // The reader must already stand on the attendee's start tag. The test is repeated after the
    // assertion, so a misplaced reader gives nullopt and is not moved.
    const bool onAttendee = reader.isStartElement() && reader.name() == QLatin1String("attendee");
    LIB_ASSERT(onAttendee, "reader.name() == \"attendee\"");
    if (!onAttendee) {
        return std::nullopt;
    }
    // Taken before readElementText() below, which advances the reader. After a successful read it
    // stands on the attendee's end tag, so a caller's loop can simply go on with the next token.
    const QXmlStreamAttributes attributes = reader.attributes();
    Attendee attendee;
    attendee.m_address.setRealName(attributes.value(QLatin1String("CN")).toString());
    attendee.m_partstat = PartstatFromString(attributes.value(QLatin1String("PARTSTAT")));
    attendee.m_role = RoleFromString(attributes.value(QLatin1String("ROLE")));
    attendee.m_rsvp = attributes.value(QLatin1String("RSVP")) == QLatin1String("true");
    attendee.m_address.setUserName(withoutMailto(reader.readElementText()));
    return attendee;
}

AttendeeCollection::AttendeeCollection(const Kestrune::Mail::AddressCollection& addresses, Role role)
{
    fromAddressCollection(addresses, role);
}

void AttendeeCollection::fromAddressCollection(const Kestrune::Mail::AddressCollection& addresses, Role role)
{
    // Replaces the previous content. Null addresses are skipped, so the collection can end up
    // shorter than the address list; the others start as NeedsAction with a reply requested.
    clear();
    for (const Kestrune::Mail::Address& address : addresses) {
        if (!address.isNull()) {
            append(Attendee(address, role, NeedsAction, true));
        }
    }
}

Kestrune::Mail::AddressCollection AttendeeCollection::toAddressCollection() const
{
    Kestrune::Mail::AddressCollection addresses;
    addresses.reserve(size());
    // Yields one address per attendee in the same order, so positions in both lists correspond.
    for (const Attendee& attendee : *this) {
        addresses.append(attendee.getAddress());
    }
    return addresses;
}

QStringList AttendeeCollection::toString() const
{
    QStringList texts;
    texts.reserve(size());
    for (const Attendee& attendee : *this) {
        texts.append(attendee.getAddress().toString());
    }
    return texts;
}

bool AttendeeCollection::tryGetPartstatBy(const Kestrune::Mail::Address& address, Partstat& partstat) const
{
    // The output is set even when the result is false, so a caller that ignores the return value
    // sees NeedsAction, not an old value.
    partstat = NeedsAction;
    if (address.isNull()) {
        return false;
    }
    for (const Attendee& attendee : *this) {
        // Compares whole addresses with their own equality, unlike setPartstat, which looks only
        // at the peer part. The first match decides.
        if (attendee.getAddress() == address) {
            partstat = attendee.getPartstat();
            return true;
        }
    }
    return false;
}

bool AttendeeCollection::setPartstat(QStringView emailAddress, Partstat partstat)
{
    // Iterates by reference so that the stored attendee is changed, not a copy. Only the first
    // match is updated; false means that nothing was changed.
    for (Attendee& attendee : *this) {
        if (CompareIgnoringCase(attendee.getAddress().getPeer(), emailAddress)) {
            attendee.setPartstat(partstat);
            return true;
        }
    }
    return false;
}

bool AttendeeCollection::setPartstat(const Kestrune::Mail::Address& address, Partstat partstat)
{
    // Only the peer part is passed on, so a different display name does not prevent a match.
    return setPartstat(address.getPeer(), partstat);
}

} // namespace Kestrune::Calendars
