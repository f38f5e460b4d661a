/*
 * Pairs an address with a display name, settles which name is shown for a person, and finds the
 * card inside a message. For a message, cardOfMessage() locates the card element and
 * updateFromMessage() hands it to the virtual fillVCard(), so the derived record decides which
 * fields change.
 */
#include "Types/Contacts/Peer.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/Assert.h>

#include <QRegularExpression>

Peer::Peer(const QString& peer, const QString& displayName)
    : _peer(peer)
    , _displayName(displayName.isEmpty() ? peer : displayName)
{
}

Peer::~Peer() = default;

void Peer::fillVCard(XMLNode /*vCard*/)
{
    LIB_ASSERT_NOT_REACHED("virtual void Peer::fillVCard(XMLNode)");
}

XMLNode Peer::toVCard() const
{
    LIB_ASSERT_NOT_REACHED("virtual XMLNode Peer::toVCard() const");
    return XMLNode::emptyNode();
}

QString Peer::displayNameIfEmpty(const QString& name, const QString& fallback)
{
    return name.isEmpty() ? fallback : name;
}

bool Peer::isKnownName(const QString& name, const QString& address)
{
    // The address is compared without regard to case, since a name that merely repeats it tells
    // nothing new. "none" is matched exactly, so "None" passes as a name.
    return !name.isEmpty() && name != QLatin1String("none") && name.compare(address, Qt::CaseInsensitive) != 0;
}

QString Peer::caption(const QString& ownName, const QString& contactName, const QString& address)
{
    // simplified() turns a name made of blanks into an empty one, which isKnownName() then
    // rejects.
    const QString contact = contactName.simplified();
    if (isKnownName(contact, address)) {
        return contact;
    }
    const QString own = ownName.simplified();
    return isKnownName(own, address) ? own : address;
}

QString Peer::toQString() const
{
    return _displayName.isEmpty() ? _peer : QStringLiteral("%1 <%2>").arg(_displayName, _peer);
}

QString Peer::toEscapingQString() const
{
    static const QRegularExpression separators(QStringLiteral("[,/;]"));
    const QString text = toQString();
    return text.contains(separators) ? QStringLiteral("\"%1\"").arg(text) : text;
}

QSharedPointer<Peer> Peer::createFrom(const QString& text)
{
    QString address;
    QString name;
    StringUtils::parsePeerAndRealName(text, address, name);
    // An empty text splits into nothing; the record stays empty rather than naming a bare
    // "@server" address that no one owns.
    return QSharedPointer<Peer>::create(address, name);
}

void Peer::updateFromMessage(const XMLNode& message, bool group)
{
    if (message.isEmpty()) {
        return;
    }
    const Kestrune::Logger logger = Kestrune::LoggerRegistry::instance()->defaultLogger();
    if (group) {
        KLOG_INFO(logger, "Enter to update from AddressGroup");
    } else {
        KLOG_INFO(logger, "Enter to update from Extended!");
    }
    const XMLNode card = cardOfMessage(message, group);
    if (card.isEmpty()) {
        KLOG_DEBUG(logger, "Recived FolderMessage without vCard MIME");
        return;
    }
    fillVCard(card);
}

XMLNode Peer::cardOfMessage(const XMLNode& message, bool group)
{
    if (message.isEmpty()) {
        return XMLNode::emptyNode();
    }
    XMLNode node = message;
    // The "EMail" step is optional, so the search also works when the caller passes the "EMail"
    // element itself.
    if (const XMLNode email = node.getChildNode("EMail"); !email.isEmpty()) {
        node = email;
    }
    // Each round goes one level deeper, so the loop ends at the innermost "MIME" at the latest. It
    // stops at the first level holding either kind of card: when a group is wanted and that level
    // has just a "vCard", the result is the empty node. Sibling parts after the first "MIME" are
    // not searched.
    while (node.getChildNode("vCard").isEmpty() && node.getChildNode("vCardGroup").isEmpty()
        && !node.getChildNode("MIME").isEmpty()) {
        node = node.getChildNode("MIME");
    }
    return node.getChildNode(group ? "vCardGroup" : "vCard");
}

bool Peer::equal(const Peer& other) const
{
    return _peer == other._peer && _displayName == other._displayName;
}
