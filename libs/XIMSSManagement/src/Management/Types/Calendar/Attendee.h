#pragma once

// Stand-in of the calendar core's attendee of an event, reduced to what the
// shared widgets show; the calendar core replaces it.

#include "Types/Mail/Address.h"

namespace Kestrune::Calendars {

/// One attendee of an event: the address, the role, the participation status and
/// whether a reply is asked for.
class Attendee
{
public:
    enum Role { ReqParticipant = 0, OptParticipant = 1, NonParticipant = 2, Chair = 3 };
    enum Partstat { NeedsAction = 0, Accepted = 1, Declined = 2, Tentative = 3, InProcess = 4, Completed = 5 };

    Attendee() = default;
    explicit Attendee(const Kestrune::Mail::Address& address, Role role = ReqParticipant,
        Partstat partstat = NeedsAction, bool rsvp = true)
        : m_address(address)
        , m_role(role)
        , m_partstat(partstat)
        , m_rsvp(rsvp)
    {
    }

    Kestrune::Mail::Address getAddress() const { return m_address; }
    void setAddress(const Kestrune::Mail::Address& address) { m_address = address; }
    Role getRole() const { return m_role; }
    void setRole(Role role) { m_role = role; }
    Partstat getPartstat() const { return m_partstat; }
    void setPartstat(Partstat partstat) { m_partstat = partstat; }
    bool getRsvp() const { return m_rsvp; }
    void setRsvp(bool rsvp) { m_rsvp = rsvp; }

private:
    Kestrune::Mail::Address m_address;
    Role m_role = ReqParticipant;
    Partstat m_partstat = NeedsAction;
    bool m_rsvp = true;
};

} // namespace Kestrune::Calendars
