/*
 * Converts a contact group to and from its "vCardGroup" element. fillVCard() rebuilds the member
 * list that the object itself is and takes over the identifier, name and note; toVCard() writes
 * the same parts back. The folder name is not part of the card and is left alone by both.
 */
#include "Types/Contacts/AddressGroupPeer.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Types/Contacts/VCardWriting.h"
#include "Types/Xml/XmlNodeUtils.h"

AddressGroupPeer::AddressGroupPeer(const QString& peer, const QString& displayName)
    : UniquePeer(peer, displayName)
{
}

void AddressGroupPeer::fillVCard(XMLNode vCardGroup)
{
    // Empties the member list alone. The identifier, name and note keep their old values unless
    // the card supplies new ones.
    clear();
    if (vCardGroup.isEmpty()) {
        KLOG_INFO(Kestrune::LoggerRegistry::instance()->defaultLogger(), "VCard is empty for {}", _peer);
        return;
    }
    const int count = vCardGroup.nChildNode();
    for (int i = 0; i < count; ++i) {
        const XMLNode child = vCardGroup.getChildNode(i);
        const QByteArray name(child.getName());
        const XMLNode value = child.getChildNode("VALUE");
        // Tested before the check for a missing VALUE, so a member without an address is still
        // kept with its name. The name is read from the first attribute, whatever it is called;
        // toVCard() writes CN there.
        if (name == "MEMBER") {
            auto member = QSharedPointer<Peer>::create();
            member->setDisplayName(QString::fromUtf8(child.getAttributeValue(0)));
            if (!value.isEmpty()) {
                member->setPeer(XmlNodeUtils::text(value));
            }
            append(member);
        } else if (value.isEmpty()) {
            continue;
        } else if (name == "UID") {
            _peer = XmlNodeUtils::text(value);
        } else if (name == "FN") {
            _displayName = XmlNodeUtils::text(value);
        } else if (name == "NOTE") {
            m_note = XmlNodeUtils::text(value);
        }
    }
}

XMLNode AddressGroupPeer::toVCard() const
{
    using namespace VCardWriting;
    XMLNode card = XMLNode::createXMLTopNode("vCardGroup");
    addValueElement(card, "FN", _displayName);
    addValueElement(card, "NOTE", m_note);
    addValueElement(card, "UID", _peer);
    for (const QSharedPointer<Peer>& member : *this) {
        XMLNode element = card.addChild("MEMBER");
        // A null member still yields an element with empty name and address, so the number of
        // members is kept. The UTF-8 temporary lives until this statement ends; a pointer to it
        // stored beforehand would dangle.
        element.addAttribute("CN", member ? member->getDisplayName().toUtf8().constData() : "");
        addTextElement(element, "VALUE", member ? member->getPeer() : QString());
    }
    return card;
}

// One non-empty address is enough and its form is not examined. Null members are passed over, and
// an empty group gives false.
bool AddressGroupPeer::hasValidEmails() const
{
    for (const QSharedPointer<Peer>& member : *this) {
        if (member && !member->getPeer().isEmpty()) {
            return true;
        }
    }
    return false;
}
