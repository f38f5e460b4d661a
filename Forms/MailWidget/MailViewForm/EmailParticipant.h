#pragma once

#include "Forms/UtilityClasses/QLabelClickable.h"

#include "Types/Mail/Address.h"

/// One clickable address of a message's recipients, coloured differently under the mouse.
class EmailParticipant : public QLabelClickable
{
    Q_OBJECT

public:
    explicit EmailParticipant(QWidget* parent = nullptr);

    /// Shows @p address (see displayText()); with @p addComma a "," follows it.
    void setAddress(const Kestrune::Mail::Address& address, bool addComma);
    Kestrune::Mail::Address address() const { return m_address; }
    void updateStylesheet();

    /// The text shown for an address: its display name (without surrounding
    /// apostrophes), or the bare address when there is none or it is "none". A name
    /// that could pass for another address is followed by the address ("Name <addr>").
    static QString displayText(const Kestrune::Mail::Address& address);
    /// Whether the display name @p name could be taken for another sender than @p peer:
    /// it holds an address, or names a domain that is not the address's own.
    static bool isMisleadingName(const QString& name, const QString& peer);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHover(bool hover);

    Kestrune::Mail::Address m_address;
};

/// The clickable sender line of the message view.
class EmailSender : public QLabelClickable
{
    Q_OBJECT

public:
    explicit EmailSender(QWidget* parent = nullptr);

    /// Shows the From address and any @p others a message names as From too; a @p sender
    /// other than it (the "Sender" header of a message sent on someone's behalf) is shown
    /// first: "<sender> on behalf of <From>".
    void setAddress(const Kestrune::Mail::Address& address, const Kestrune::Mail::Address& sender = {},
        const Kestrune::Mail::AddressCollection& others = {});
    Kestrune::Mail::Address address() const { return m_address; }
    void updateStylesheet();

Q_SIGNALS:
    void addressClicked(const Kestrune::Mail::Address& address);

private:
    Kestrune::Mail::Address m_address;
};
