/*
 * Adds roster data to the person card: group, presence, status text and photo hash. Reading a card
 * runs the base reader first and then fills in what a roster member needs, all under the record's
 * lock; the other setters here take no lock. Status text and presence meet in getStatusMessage(),
 * which falls back to the presence word.
 */
#include "Types/Contacts/RosterPeer.h"

#include "Types/Xml/XmlNodeUtils.h"

#include <iterator>
#include <mutex>

RosterPeer::RosterPeer(const QString& peer, const QString& displayName, const QString& group)
    : ExtendedPeer(peer, displayName)
    , _group(group)
{
}

void RosterPeer::fillVCard(XMLNode vCard)
{
    // The lock is recursive, so code called from here may take it again on the same thread.
    std::lock_guard<QRecursiveMutex> guard(lock());
    m_hasVCard = true;
    ExtendedPeer::fillVCard(vCard);
    // A name chosen earlier is kept; just a missing name or one that repeats the address gives way
    // to the card's.
    if (_displayName.isEmpty() || _displayName == _peer) {
        const XMLNode names = vCard.getChildNode("N");
        const QString given = XmlNodeUtils::text(names.getChildNode("GIVEN"));
        const QString family = XmlNodeUtils::text(names.getChildNode("FAMILY"));
        if (!given.isEmpty() && !family.isEmpty()) {
            QByteArray joined = QStringLiteral("%1 %2").arg(given, family).toUtf8();
            if (joined.size() > 4095) {
                // Cut at a character boundary: never in the middle of a UTF-8 sequence.
                int end = 4095;
                // at(end) is the first byte to be dropped. If a three-byte character starts at
                // 4094, byte 4095 is a continuation byte, so end steps back to 4094 and the whole
                // character goes.
                while (end > 0 && (uchar(joined.at(end)) & 0xC0) == 0x80) {
                    --end;
                }
                joined.truncate(end);
            }
            _displayName = QString::fromUtf8(joined);
        }
    }
    // A card without the hash leaves the earlier one in place.
    const XMLNode hash = vCard.getChildNode("X-PHOTO-HASH").getChildNode("VALUE");
    if (!hash.isEmpty()) {
        m_photoHash = XmlNodeUtils::text(hash);
    }
}

void RosterPeer::setGroup(const QString& group)
{
    if (!group.isEmpty() && group != _group) {
        _group = group;
    }
}

QString RosterPeer::getStatusMessage() const
{
    return _statusMessage.isEmpty() ? statusWord(m_status) : _statusMessage;
}

void RosterPeer::setStatusMessage(const QString& message)
{
    if (!message.isEmpty() && message != _statusMessage) {
        _statusMessage = message;
    }
}

XIMSS::PeerStatus RosterPeer::getStatus() const
{
    return static_cast<XIMSS::PeerStatus>(m_status);
}

void RosterPeer::setStatus(XIMSS::PeerStatus status)
{
    m_status = static_cast<int>(status);
}

XIMSS::PeerStatus RosterPeer::getStoredStatus() const
{
    return static_cast<XIMSS::PeerStatus>(m_storedStatus);
}

void RosterPeer::setStoredStatus(XIMSS::PeerStatus status)
{
    m_storedStatus = static_cast<int>(status);
}

QString RosterPeer::statusWord(int status)
{
    // The presence value is the index, so the order must follow the enumeration: 0 gives
    // "Offline", 8 "Online", while -1 and 10 give "n/a".
    static const char* const words[]
        = { "Offline", "DnD", "OnPhone", "BeBack", "Busy", "InMeeting", "OutLunch", "Away", "Online", "Mobile" };
    if (status < 0 || status >= int(std::size(words))) {
        return QStringLiteral("n/a");
    }
    return QString::fromLatin1(words[status]);
}
