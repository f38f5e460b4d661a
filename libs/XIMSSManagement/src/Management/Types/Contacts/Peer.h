#pragma once

// The root of the contact records: an address with the name shown for it. Every record kind
// (address-book contacts and groups, directory entries, roster members, the own card) derives
// from it, and records travel between threads and modules as QSharedPointer values.

#include <xmlParser/xmlParser.h>

#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class Peer
{
    Q_GADGET
    Q_PROPERTY(QString _peer MEMBER _peer)
    Q_PROPERTY(QString _displayName MEMBER _displayName)

public:
    /// An empty @p displayName makes the address the display name.
    explicit Peer(const QString& peer = QString(), const QString& displayName = QString());
    Peer(const Peer&) = default;
    Peer& operator=(const Peer&) = default;
    virtual ~Peer();

    /// Fills the record from a "vCard" (or "vCardGroup") element. Record kinds without a card
    /// form report a broken invariant and change nothing.
    virtual void fillVCard(XMLNode vCard);
    /// The record as a card element; the empty node for kinds without a card form.
    virtual XMLNode toVCard() const;

    QString getPeer() const { return _peer; }
    void setPeer(const QString& peer) { _peer = peer; }
    QString getDisplayName() const { return _displayName; }
    void setDisplayName(const QString& name) { _displayName = name; }
    QString getDisplayOrPeerName() const { return displayNameIfEmpty(_displayName, _peer); }
    static QString displayNameIfEmpty(const QString& name, const QString& fallback);
    /// How a person is captioned in calls and conferences (tiles, member rows, window titles):
    /// @p contactName, the name of the user's contact record for them, when known (the user's
    /// own name for the person comes before what anyone else calls them); else @p ownName, the
    /// name the person gave themselves or the server gives them; else @p address. A name that
    /// is blank, "none" or the address itself counts as unknown.
    static QString caption(const QString& ownName, const QString& contactName, const QString& address);
    /// Whether @p name names the person at @p address: not blank, not "none", not the address
    /// itself (the test caption() applies to each name).
    static bool isKnownName(const QString& name, const QString& address);

    /// "Name <address>", or the address alone when the name is empty.
    QString toQString() const;
    /// toQString(), put between double quotes when it holds a comma, a slash or a semicolon,
    /// so that it stays one entry in an address list.
    QString toEscapingQString() const;

    /// A record from a typed address ("Name <address>" or a bare address). An empty text gives
    /// an empty record: no address is made up for it.
    static QSharedPointer<Peer> createFrom(const QString& text);

    /// Fills the record from the XML of a folder message that carries its card: the card is
    /// looked for under the message's "EMail" element and down its first "MIME" parts. A
    /// message without a card changes nothing.
    void updateFromMessage(const XMLNode& message, bool group);
    /// The card element ("vCardGroup" when @p group, else "vCard") of such a message, found the
    /// same way; the empty node when it has none.
    static XMLNode cardOfMessage(const XMLNode& message, bool group);

    bool equal(const Peer& other) const;
    bool operator==(const Peer& other) const { return equal(other); }
    bool operator!=(const Peer& other) const { return !equal(other); }

protected:
    QString _peer;
    QString _displayName;
};

Q_DECLARE_METATYPE(QSharedPointer<Peer>)
