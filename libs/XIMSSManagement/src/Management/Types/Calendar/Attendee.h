#pragma once

// The participants of calendar events and tasks: the role and participation status with
// their iCalendar texts, one attendee, and the ordered list of an event's attendees.
// Plain values without locks; the event or task that holds them guards them.

#include "Types/Mail/Address.h"

#include <xmlParser/xmlParser.h>

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <optional>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace Kestrune::Calendars {

/// The role of an attendee (iCalendar ROLE).
enum Role { ReqParticipant = 0, OptParticipant = 1, NonParticipant = 2 };

/// The participation status of an attendee (iCalendar PARTSTAT).
enum Partstat { NeedsAction = 0, Accepted = 1, Declined = 2, Tentative = 3, InProcess = 4, Completed = 5 };

/// "REQ-PARTICIPANT", "OPT-PARTICIPANT" or "NON-PARTICIPANT"; a value outside the
/// enumeration is a broken invariant and gives a null string.
QString RoleToString(Role role);
/// The role named by the text, letter case ignored. An empty text gives ReqParticipant;
/// an unknown one gives ReqParticipant with a warning.
Role RoleFromString(QStringView text);
/// "NEEDS-ACTION" … "COMPLETED"; a value outside the enumeration is a broken invariant
/// and gives a null string.
QString PartstatToString(Partstat partstat);
/// The status named by the text, letter case ignored. An empty text gives NeedsAction;
/// an unknown one (DELEGATED, say) gives NeedsAction with a warning.
Partstat PartstatFromString(QStringView text);

/// One participant: address, role, participation status and whether a reply is asked for.
class Attendee
{
public:
    Attendee() = default;
    explicit Attendee(const Kestrune::Mail::Address& address, Role role = ReqParticipant,
        Partstat partstat = NeedsAction, bool rsvp = true);
    Attendee(const Kestrune::Mail::Address& address, Partstat partstat);

    Kestrune::Mail::Address getAddress() const { return m_address; }
    void setAddress(const Kestrune::Mail::Address& address) { m_address = address; }
    void setUserName(const QString& userName) { m_address.setUserName(userName); }
    void setRealName(const QString& realName) { m_address.setRealName(realName); }
    Role getRole() const { return m_role; }
    void setRole(Role role) { m_role = role; }
    Partstat getPartstat() const { return m_partstat; }
    void setPartstat(Partstat partstat) { m_partstat = partstat; }
    bool rsvp() const { return m_rsvp; }
    bool getRsvp() const { return m_rsvp; }
    void setRsvp(bool rsvp) { m_rsvp = rsvp; }

    bool isRequired() const { return m_role == ReqParticipant; }
    bool isOptional() const { return m_role == OptParticipant; }
    /// True when the attendee equals a default-built one.
    bool isNull() const;
    /// Address (both strings, exact), role, status and reply request all equal.
    bool equals(const Attendee& other) const;
    bool operator==(const Attendee& other) const { return equals(other); }
    bool operator!=(const Attendee& other) const { return !equals(other); }

    /// Appends the "attendee" element of an event's XML form: the bare address as text,
    /// then the attributes CN (also when empty), ROLE, PARTSTAT and RSVP ("TRUE"/"FALSE").
    void applyToXML(XMLNode parent) const;
    /// Reads the element form. "MAILTO:" (exact case) is removed from the address; the
    /// reply request is read from RSVP ("FALSE" clears it). An element of another name
    /// gives a default attendee.
    static Attendee fromXML(const XMLNode& element);

    /// The streamed form of task records: CN only when set, ROLE, PARTSTAT, RSVP
    /// ("true"/"false") and the text "MAILTO:" followed by the address.
    void applyToXML(QXmlStreamWriter& writer) const;
    /// Reads the streamed form; the reader must stand on the start of an "attendee"
    /// element (anything else is a broken invariant and gives nothing).
    static std::optional<Attendee> fromXML(QXmlStreamReader& reader);

private:
    Kestrune::Mail::Address m_address;
    Role m_role = ReqParticipant;
    Partstat m_partstat = NeedsAction;
    bool m_rsvp = true;
};

/// The attendees of an event in their stored order.
class AttendeeCollection : public QVector<Attendee>
{
public:
    using QVector<Attendee>::QVector;
    AttendeeCollection() = default;
    AttendeeCollection(const QVector<Attendee>& other)
        : QVector<Attendee>(other)
    {
    }
    explicit AttendeeCollection(const Kestrune::Mail::AddressCollection& addresses, Role role = ReqParticipant);

    /// Replaces the list by one attendee (role, NeedsAction, reply asked) per address
    /// that is not null, in order.
    void fromAddressCollection(const Kestrune::Mail::AddressCollection& addresses, Role role);
    Kestrune::Mail::AddressCollection toAddressCollection() const;
    /// Address::toString() of every attendee.
    QStringList toString() const;
    /// The status of the first attendee whose address equals @p address exactly; false
    /// (and NeedsAction) for a null address or when there is none.
    bool tryGetPartstatBy(const Kestrune::Mail::Address& address, Partstat& partstat) const;
    /// Gives the first attendee whose e-mail address equals @p emailAddress, letter case
    /// ignored, the status; false when there is none.
    bool setPartstat(QStringView emailAddress, Partstat partstat);
    bool setPartstat(const Kestrune::Mail::Address& address, Partstat partstat);
};

} // namespace Kestrune::Calendars
