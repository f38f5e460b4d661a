/*
 * Adds the listing folder to a full contact card and makes it part of equality, so the same card
 * in two folders counts as two different entries.
 */
#pragma once

// An entry of the domain directory.

#include "Types/Contacts/ExtendedPeer.h"

class DomainPeer : public ExtendedPeer
{
public:
    explicit DomainPeer(const QString& peer = QString(), const QString& displayName = QString());

    /// The domain-directory folder that lists the entry.
    QString folderName() const { return m_folderName; }
    void setFolderName(const QString& name) { m_folderName = name; }

    bool equal(const DomainPeer& other) const
    {
        // The qualified call is needed: a plain equal(other) would call this method again without
        // end.
        return ExtendedPeer::equal(other) && m_folderName == other.m_folderName;
    }
    static bool equal(const QSharedPointer<DomainPeer>& a, const QSharedPointer<DomainPeer>& b);
    bool operator==(const DomainPeer& other) const { return equal(other); }
    bool operator!=(const DomainPeer& other) const { return !equal(other); }

private:
    QString m_folderName;
};

// Lets a QVariant, and so a model or a queued signal, carry the shared pointer.
Q_DECLARE_METATYPE(QSharedPointer<DomainPeer>)
