/*
 * Turns a "readIM" element into a typed message object. registerMessengerInMessages() ties the
 * element name to the class, and fillFrom() then reads the element once into a fresh object,
 * relying on the members' initial values for whatever the element lacks.
 */
#include "Transactions/MessengerInMessages.h"

#include "Transactions/InMessageStorage.tpp"
#include "Types/Xml/XmlNodeUtils.h"

#include <cstring>

void registerMessengerInMessages(InMessageStorage& storage)
{
    storage.registerMessage<Kestrune::Messenger::InMsg_ReadIM>(QStringLiteral("readIM"));
}

namespace Kestrune::Messenger {

InMsg_ReadIM::InMsg_ReadIM(const QString& id)
    : InMessageBase(id, QStringLiteral("readIM"))
{
}

void InMsg_ReadIM::fillFrom(XMLNode element)
{
    peer = XmlNodeUtils::attribute(element, "peer");

    const char* type = element.getAttribute("type");
    if (type != nullptr) {
        // A "chat" counts as a group chat too when its peer starts with "chatgroup-", so peer must
        // be read first: type "chat" with peer "chatgroup-7" gives true.
        isGroupChat = std::strcmp(type, "groupchat") == 0
            || (std::strcmp(type, "chat") == 0 && peer.startsWith(QLatin1String("chatgroup-")));
    }
    const char* carbon = element.getAttribute("carbonFromInstance");
    isCarbon = carbon != nullptr && *carbon != '\0';

    // In a group chat clientID supplies the sender's name and clientId stays empty.
    if (isGroupChat) {
        peerName = XmlNodeUtils::attribute(element, "clientID");
    } else {
        peerName = XmlNodeUtils::attribute(element, "peerName");
        clientId = XmlNodeUtils::attribute(element, "clientID");
    }

    if (!element.getChildNode("composing").isEmpty()) {
        kind = Composing;
    } else if (!element.getChildNode("paused").isEmpty()) {
        kind = Paused;
    } else if (!element.getChildNode("active").isEmpty() || !element.getChildNode("gone").isEmpty()) {
        kind = Active;
    } else {
        // Lookups on a missing node give an empty node and a null text, so the chain needs one
        // null check; without a match kind stays Message.
        const char* infoType = element.getChildNode("messageInfo").getChildNode("type").getText();
        if (infoType != nullptr && std::strcmp(infoType, "roomDeleted") == 0) {
            kind = RoomDeleted;
        }
    }

    const XMLNode bodyNode = element.getChildNode("body");
    if (!bodyNode.isEmpty()) {
        body = XmlNodeUtils::text(bodyNode);
    }
    // A subject outranks the kinds found above, while a body read before it is kept.
    const XMLNode subjectNode = element.getChildNode("subject");
    if (!subjectNode.isEmpty()) {
        subject = XmlNodeUtils::text(subjectNode);
        kind = Subject;
    }
    // Checked last, so an invitation wins over every other kind and its "from" replaces the
    // peerName read above.
    const XMLNode invite = element.getChildNode("x").getChildNode("invite");
    if (!invite.isEmpty()) {
        peerName = XmlNodeUtils::attribute(invite, "from");
        kind = Invite;
    }
}

} // namespace Kestrune::Messenger
