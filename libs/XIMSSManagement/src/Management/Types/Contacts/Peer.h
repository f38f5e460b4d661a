#pragma once

// Stand-in of the base of contact records, reduced to what the roster request
// writes; the contact-records subsystem replaces it.

#include <QString>

/// A contact: its address and display name.
class Peer
{
public:
    /// An empty @p name makes the address the display name.
    explicit Peer(const QString& peer = QString(), const QString& name = QString());
    virtual ~Peer();

    QString getPeer() const { return m_peer; }
    QString getDisplayName() const { return m_displayName; }

private:
    QString m_peer;
    QString m_displayName;
};
