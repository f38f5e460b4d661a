#pragma once

// A contact record that is stored: its row in a contacts table, its number and size on the
// server, and its synchronisation state.

#include "Types/Agent/ObjectState.h"
#include "Types/Contacts/Peer.h"

class UniquePeer : public Peer
{
    Q_GADGET
    Q_PROPERTY(int _iid MEMBER _iid)
    Q_PROPERTY(int _uid MEMBER _uid)
    Q_PROPERTY(int _size MEMBER _size)
    Q_PROPERTY(Kestrune::Environment::ObjectState _state MEMBER _state)

public:
    /// Row id, UID and size -1, state 0.
    explicit UniquePeer(const QString& peer = QString(), const QString& displayName = QString());

    /// Row id in the record's contacts table; -1 for a record never stored.
    int iid() const { return _iid; }
    void setIID(int iid) { _iid = iid; }
    /// The record's number on the server (for address-book entries the UID of the message
    /// that holds the card); -1 when unknown.
    int uid() const { return _uid; }
    void setUID(int uid) { _uid = uid; }
    int size() const { return _size; }
    void setSize(int size) { _size = size; }
    Kestrune::Environment::ObjectState objectState() const { return _state; }
    void setObjectState(Kestrune::Environment::ObjectState state) { _state = state; }

    bool equal(const UniquePeer& other) const;
    bool operator==(const UniquePeer& other) const { return equal(other); }
    bool operator!=(const UniquePeer& other) const { return !equal(other); }

protected:
    int _iid = -1;
    int _uid = -1;
    int _size = -1;
    Kestrune::Environment::ObjectState _state = Kestrune::Environment::osNone;
};

Q_DECLARE_METATYPE(QSharedPointer<UniquePeer>)
