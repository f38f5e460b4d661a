// The server's forms of an event: the folder report of its message, the message tree it is
// read from and kept as its details, and the body of the calendar requests.

#include "Calendar/CalendarEvent.h"

#include "Transactions/FolderMessages.h"
#include "Types/Mail/Mailbox.h"
#include "Types/Xml/XmlNodeUtils.h"
#include "Utils/DateUtils.h"

#include <QMutexLocker>

namespace Kestrune::Calendars {

namespace {

bool isPart(const XMLNode& node, const char* type, const char* subtype)
{
    // Both attributes must match exactly, letter case included.
    return XmlNodeUtils::attribute(node, "type") == QLatin1String(type)
        && XmlNodeUtils::attribute(node, "subtype") == QLatin1String(subtype);
}

bool hasTypes(const XMLNode& node)
{
    // Asks whether the attributes are there at all; an empty value still passes.
    return node.getAttribute("type") != nullptr && node.getAttribute("subtype") != nullptr;
}

bool isMime(const XMLNode& node)
{
    // An empty node has no name, so the name is tested before it is compared.
    return node.getName() && qstrcmp(node.getName(), "MIME") == 0 && hasTypes(node);
}

Kestrune::Mail::Address addressOf(const XMLNode& node)
{
    return Kestrune::Mail::Address(XmlNodeUtils::text(node), XmlNodeUtils::attribute(node, "realName"));
}

} // namespace

// Takes over the summary the folder listing gives, under the lock. The fields reset first describe
// this report alone and stay empty if it is null or leaves them out; the UIDs and the summary keep
// their earlier values unless the report brings new ones.
void CalendarEvent::fromFolderReport(const QSharedPointer<InMsg_FolderReport>& report, const QTimeZone& serverZone)
{
    QMutexLocker locker(&m_lock);
    m_organizer = Kestrune::Mail::Address();
    m_attendees.clear();
    m_eventUid = QString();
    m_priority = PriorityNone;
    m_size = 0;
    m_dateCreated = QDateTime();
    if (!report) {
        return;
    }
    const XMLNode element = report->rawXml();
    const XMLNode from = element.getChildNode("E-From");
    if (!from.isEmpty()) {
        m_organizer = addressOf(from);
    }
    if (const char* uid = element.getAttribute("UID")) {
        m_uid = XmlNodeUtils::toInt(uid);
    }
    // The number that stays when the server stores the item again comes as an attribute or,
    // from a view that asked for it as a field, as a child.
    if (const char* origUid = element.getAttribute("ORIGUID")) {
        m_origUid = XmlNodeUtils::toInt(origUid);
    } else if (!element.getChildNode("ORIGUID").isEmpty()) {
        m_origUid = XmlNodeUtils::text(element.getChildNode("ORIGUID")).toInt();
    }
    const XMLNode subject = element.getChildNode("Subject");
    if (!subject.isEmpty()) {
        m_summary = XmlNodeUtils::text(subject);
    }
    const XMLNode to = element.getChildNode("E-To");
    if (!to.isEmpty()) {
        // Holds the first E-To address as a provisional attendee; fromXMLTree() empties the list
        // before it reads the full event.
        m_attendees.append(Attendee(addressOf(to), ReqParticipant, NeedsAction, true));
    }
    const XMLNode size = element.getChildNode("SIZE");
    if (!size.isEmpty()) {
        m_size = XmlNodeUtils::text(size).toInt();
    }
    const XMLNode created = element.getChildNode("INTERNALDATE");
    if (!created.isEmpty()) {
        m_dateCreated = AppUtils::Date::ConvertFromXIMSSDate(XmlNodeUtils::text(created), serverZone);
    }
    const XMLNode messageId = element.getChildNode("Message-ID");
    if (!messageId.isEmpty()) {
        m_eventUid = XmlNodeUtils::text(messageId);
    }
    const XMLNode priority = element.getChildNode("Pty");
    if (!priority.isEmpty()) {
        m_priority = PriorityFromEmailHeader(XmlNodeUtils::text(priority));
    }
}

bool CalendarEvent::fromXML(const XMLNode& given)
{
    // The tree still belongs to the caller, so its message form is copied and later changes to it
    // cannot reach the details.
    return fromXMLTree(given, false);
}

// Reads the whole event from its message tree. An empty tree returns false before anything is
// changed; after that the old lists are gone even if the reading fails. The result is that of the
// last calendar part met, and false when there is none.
bool CalendarEvent::fromXMLTree(const XMLNode& given, bool ownTree)
{
    QMutexLocker locker(&m_lock);
    if (given.isEmpty()) {
        return false;
    }
    // The details are the innermost message form ("EMail" within "EMail"), copied once; a
    // tree of the event's own that is that form already is kept as it is.
    XMLNode detailsNode = given;
    bool nested = false;
    for (XMLNode email = given.getChildNode("EMail"); !email.isEmpty(); email = email.getChildNode("EMail")) {
        detailsNode = email;
        nested = true;
    }
    // An inner form is copied even from an own tree, so that the details stand alone without the
    // layers around them.
    m_details = ownTree && !nested ? given : detailsNode.deepCopy();
    // Any text kept for the old details no longer matches and goes with them.
    m_detailsText = QString();
    m_detailsTextKept = false;
    // The loops below append, so without this a second reading would double the attachments and
    // exceptions.
    m_attendees.clear();
    m_exceptions.clear();
    m_removedExceptions.clear();
    m_mimes.clear();
    bool result = false;
    // An event read from a mail (an invitation shown in the reader) is in no calendar yet: its
    // parts name no calendar view.
    const QString view = m_calendarName.isEmpty() ? QString() : Kestrune::Mail::Mailbox::fetchViewName(m_calendarName);

    const auto addAttachment = [&](const XMLNode& part) {
        // The part is tied to the event's UID as it is now, so m_uid has to be set before the tree
        // is read. Parts that give a null MIME are left out.
        const Kestrune::Mail::MIME mime = Kestrune::Mail::MIME::fromXML(part, view, m_uid);
        if (!mime.isNull()) {
            m_mimes.append(mime);
        }
    };

    XMLNode current = given;
    for (int i = 0;; ++i) {
        const XMLNode child = current.getChildNode(i);
        if (child.isEmpty()) {
            break;
        }
        const char* name = child.getName();
        if (!name) {
            continue;
        }
        if (qstrcmp(name, "EMail") == 0) {
            current = child;
            // Steps into the inner message: the loop's ++i turns -1 into 0, so reading restarts at
            // its first child. Siblings after this "EMail" are not visited, while those before it
            // have been read already.
            i = -1;
        } else if (qstrcmp(name, "replyComment") == 0) {
            m_comment = XmlNodeUtils::text(child);
        } else if (isMime(child)) {
            if (isPart(child, "text", "calendar")) {
                result = fromICalendarXML(child.getChildNode(0));
            } else if (XmlNodeUtils::attribute(child, "type") == QLatin1String("multipart")) {
                // A multipart body is searched for the calendar data, changed occurrences and
                // attachments. A top-level part that is neither calendar nor multipart adds
                // nothing.
                for (int j = 0;; ++j) {
                    const XMLNode part = child.getChildNode("MIME", j);
                    if (part.isEmpty()) {
                        break;
                    }
                    if (!hasTypes(part)) {
                        continue;
                    }
                    if (isPart(part, "text", "calendar")) {
                        result = fromICalendarXML(part.getChildNode(0));
                    } else if (isPart(part, "message", "rfc822")) {
                        // An embedded message with an "EMail" child is a mail attached to the
                        // event; one without it describes a changed occurrence of the series.
                        if (part.nChildNode("EMail") > 0) {
                            addAttachment(part);
                        } else {
                            auto instance = QSharedPointer<CalendarEvent>::create();
                            // The exception starts from the master's fields and then reads its own
                            // over them, so the order of these two calls matters. It copies the
                            // master as read so far, which is why the calendar part needs to come
                            // before the exceptions.
                            instance->copyFromParentEvent(*this);
                            instance->fromXML(part);
                            m_exceptions.append(instance);
                        }
                    } else if (XmlNodeUtils::attribute(part, "type") == QLatin1String("multipart")) {
                        // The deepest level searched: here whatever is not calendar data counts as
                        // an attachment, embedded messages and further multiparts included.
                        for (int k = 0;; ++k) {
                            const XMLNode inner = part.getChildNode("MIME", k);
                            if (inner.isEmpty()) {
                                break;
                            }
                            if (!hasTypes(inner)) {
                                continue;
                            }
                            if (isPart(inner, "text", "calendar")) {
                                result = fromICalendarXML(inner.getChildNode(0));
                            } else {
                                addAttachment(inner);
                            }
                        }
                    } else {
                        addAttachment(part);
                    }
                }
            }
        }
    }
    return result;
}

bool CalendarEvent::update(const QSharedPointer<InMsg_FolderMessage>& message)
{
    // A null message gives false and leaves the event as it was.
    return message && fromXML(message->rawXml());
}

// The way back from fromXMLTree(): builds the details anew from the fields, in a shape that method
// can read. Call it after changing fields, or the details still describe the old event.
void CalendarEvent::applyDetails()
{
    QMutexLocker locker(&m_lock);
    XMLNode email = XMLNode::createXMLTopNode("EMail");
    if (!m_mimes.isEmpty()) {
        // With attachments the calendar part becomes the first child of a multipart/mixed, ahead
        // of the files; without them it stands directly under "EMail".
        XMLNode mixed = email.addChild("MIME");
        mixed.addAttribute("type", "multipart");
        mixed.addAttribute("subtype", "mixed");
        XMLNode calendar = mixed.addChild("MIME");
        calendar.addAttribute("type", "text");
        calendar.addAttribute("subtype", "calendar");
        applyToICalendarXML(calendar);
        // qAsConst keeps the loop from detaching the list, which would copy it if it is shared.
        for (const Kestrune::Mail::MIME& mime : qAsConst(m_mimes)) {
            mime.applyToXML(mixed);
        }
    } else {
        XMLNode calendar = email.addChild("MIME");
        calendar.addAttribute("type", "text");
        calendar.addAttribute("subtype", "calendar");
        applyToICalendarXML(calendar);
        calendar.addChild("noMIME");
    }
    m_details = email;
    m_detailsText = QString();
    m_detailsTextKept = false;
}

// The calendar data alone as text, under a made-up top element. Attachments are not in it, so a
// change to them does not change the text.
QString CalendarEvent::versionText() const
{
    XMLNode top = XMLNode::createXMLTopNode("version");
    applyToICalendarXML(top);
    return XmlNodeUtils::toXmlString(top, false);
}

// Writes the body of a request: the attachments go straight into the parent beside the calendar
// data, not into a multipart as in applyDetails(). Without any, "noMIME" is added in their place.
void CalendarEvent::applyToXML(XMLNode parent) const
{
    QMutexLocker locker(&m_lock);
    applyToICalendarXML(parent);
    if (m_mimes.isEmpty()) {
        parent.addChild("noMIME");
        return;
    }
    for (const Kestrune::Mail::MIME& mime : m_mimes) {
        mime.applyToXML(parent);
    }
}

QSharedPointer<CalendarEvent> CalendarEvent::fromMime(const Kestrune::Mail::MIME& part)
{
    if (part.type() != MimeType::Text || part.subtype() != MimeSubtype::Calendar || part.value().isEmpty()) {
        return {};
    }
    auto event = QSharedPointer<CalendarEvent>::create();
    // The part's value is the calendar XML itself, so its root is read directly, where
    // fromXMLTree() has to take the first child of the MIME node. If it cannot be read, the new
    // event is dropped and the caller gets null.
    const XMLNode root = XMLNode::parseString(part.value().constData());
    return event->fromICalendarXML(root) ? event : QSharedPointer<CalendarEvent>();
}

} // namespace Kestrune::Calendars
