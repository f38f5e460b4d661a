#pragma once

#include "Types/Calendar/Attendee.h"
#include "Types/Mail/Address.h"

#include <QtWidgets/QToolButton>

/// A small tool button standing for one person among recipients or attendees. It reports
/// left and right releases inside itself; its colours come from the style sheet by class name.
class ParticipantButtonBase : public QToolButton
{
    Q_OBJECT

public:
    explicit ParticipantButtonBase(QWidget* parent = nullptr);

Q_SIGNALS:
    void rightClicked();
    void leftClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

/// A chip showing a mail address: the display name, or the address when there is none.
class AddressButtonBase : public ParticipantButtonBase
{
    Q_OBJECT

public:
    explicit AddressButtonBase(QWidget* parent = nullptr);
    AddressButtonBase(const Kestrune::Mail::Address& address, QWidget* parent);

    /// Shows the display name (or the address) and puts the address into the tool tip
    /// when a display name is set.
    void setAddress(const Kestrune::Mail::Address& address);
    Kestrune::Mail::Address address() const { return m_address; }

private:
    Kestrune::Mail::Address m_address;
};

/// A chip showing a calendar attendee as one picture: participation icon, name and,
/// for an optional attendee, a note.
class AttendeeButtonBase : public ParticipantButtonBase
{
    Q_OBJECT

public:
    explicit AttendeeButtonBase(QWidget* parent = nullptr);
    AttendeeButtonBase(const Kestrune::Calendars::Attendee& attendee, QWidget* parent);

    /// Redraws the picture with the current theme colours and pixel ratio.
    void setAttendee(const Kestrune::Calendars::Attendee& attendee);
    Kestrune::Calendars::Attendee attendee() const { return m_attendee; }

    QIcon attendeeIcon(const Kestrune::Calendars::Attendee& attendee) const;
    QPixmap buttonIcon(const Kestrune::Calendars::Attendee& attendee) const;

private:
    Kestrune::Calendars::Attendee m_attendee;
};

/// Address known as trusted (own domain or trusted list), not in the domain book.
class ParticipantButtonDefault : public AddressButtonBase
{
    Q_OBJECT
public:
    explicit ParticipantButtonDefault(QWidget* parent = nullptr)
        : AddressButtonBase(parent)
    {
    }
    ParticipantButtonDefault(const Kestrune::Mail::Address& address, QWidget* parent)
        : AddressButtonBase(address, parent)
    {
    }
};

/// Address found among the users of the account's domain.
class ParticipantButtonBlue : public AddressButtonBase
{
    Q_OBJECT
public:
    explicit ParticipantButtonBlue(QWidget* parent = nullptr)
        : AddressButtonBase(parent)
    {
    }
    ParticipantButtonBlue(const Kestrune::Mail::Address& address, QWidget* parent)
        : AddressButtonBase(address, parent)
    {
    }
};

/// Text that is not a valid mail address.
class ParticipantButtonRed : public AddressButtonBase
{
    Q_OBJECT
public:
    explicit ParticipantButtonRed(QWidget* parent = nullptr)
        : AddressButtonBase(parent)
    {
    }
    ParticipantButtonRed(const Kestrune::Mail::Address& address, QWidget* parent)
        : AddressButtonBase(address, parent)
    {
    }
};

/// Valid address outside the user's domain and not trusted.
class ParticipantButtonWarningOutsideAddressDomain : public AddressButtonBase
{
    Q_OBJECT
public:
    explicit ParticipantButtonWarningOutsideAddressDomain(QWidget* parent = nullptr)
        : AddressButtonBase(parent)
    {
    }
    ParticipantButtonWarningOutsideAddressDomain(const Kestrune::Mail::Address& address, QWidget* parent)
        : AddressButtonBase(address, parent)
    {
    }
};

class AttendeeButtonDefault : public AttendeeButtonBase
{
    Q_OBJECT
public:
    AttendeeButtonDefault(const Kestrune::Calendars::Attendee& attendee, QWidget* parent)
        : AttendeeButtonBase(attendee, parent)
    {
    }
};
