#pragma once

// The incoming instant message of the first-generation messenger.

#include "Transactions/InMessageBase.h"

#include <QString>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerMessengerInMessages(InMessageStorage& storage);

namespace Kestrune::Messenger {

/// "readIM": one instant message or chat-state notice. Fields are public and
/// never change after fillFrom().
class InMsg_ReadIM : public InMessageBase
{
public:
    /// What the element carries; the values are compared as numbers elsewhere.
    enum Kind : qint32 { Invite = 1, Message = 2, Composing = 3, Paused = 4, Active = 5, Subject = 6, RoomDeleted = 8 };

    explicit InMsg_ReadIM(const QString& id);
    void fillFrom(XMLNode element) override;

    Kind kind = Message;
    QString body;
    QString peer; ///< the other party or the group chat
    QString peerName; ///< the sender's display name; for an invitation the inviter's address
    QString subject;
    QString clientId; ///< one-to-one messages only
    bool isGroupChat = false;
    bool isCarbon = false; ///< a copy of a message the user sent from another session
};

} // namespace Kestrune::Messenger
