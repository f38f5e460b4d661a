#pragma once

// Stand-in of the base of stored contacts: a Peer with its local record ids. The
// contact-records subsystem replaces it.

#include "Types/Contacts/Peer.h"

class UniquePeer : public Peer
{
public:
    using Peer::Peer;

    /// The local record id; 0 for a record that was never stored.
    int iid() const { return m_iid; }
    /// The server's id of the record; 0 when unknown.
    int uid() const { return m_uid; }
    void setIid(int iid) { m_iid = iid; }
    void setUid(int uid) { m_uid = uid; }

private:
    int m_iid = 0;
    int m_uid = 0;
};
