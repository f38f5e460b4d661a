#pragma once

#include "Types/Mail/Address.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

#include <functional>

namespace Kestrune::Environment {
class XIMSSAgent;
}
class AddressGroupPeer;
class Peer;

/// The actions of the contact widgets that modules above the shared widgets carry out: the
/// mail module opens composers, the main window starts chats and calls and knows the audio
/// and video devices, the contacts module edits cards and groups. Each module sets its
/// entries once at start-up (GUI thread). An entry nobody set does nothing: no composer, no
/// chat, no call, no device, and the editors answer "rejected".
struct ContactActions
{
    /// A new mail to one address, with the extra fields of a "mailto:" link.
    struct Mail
    {
        Kestrune::Mail::Address to;
        QStringList cc;
        QStringList bcc;
        QString subject;
        /// Already HTML (the caller escapes plain text).
        QString htmlBody;
    };

    static ContactActions& instance();

    std::function<void(const Mail&)> composeMail;
    std::function<void(Kestrune::Environment::XIMSSAgent*, const QString& peer)> startChat;
    std::function<void(Kestrune::Environment::XIMSSAgent*, QSharedPointer<Peer> contact, bool video)> startCall;
    std::function<bool()> hasAudioDevice;
    std::function<bool()> hasCamera;
    /// Opens the modal card editor on @p contact (null: an empty card); true when accepted.
    std::function<bool(QSharedPointer<Peer> contact)> editContact;
    /// Opens the modal group editor on @p group; true when accepted.
    std::function<bool(QSharedPointer<AddressGroupPeer> group)> editGroup;
};
