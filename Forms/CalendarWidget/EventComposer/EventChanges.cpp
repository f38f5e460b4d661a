/*
 * Holds one state of the composer's form and compares it with another. List sizes are compared
 * before elements, so that one index is valid in both lists.
 */
#include "Forms/CalendarWidget/EventComposer/EventChanges.h"

EventChangesInfo::EventChangesInfo(const QString& subject, const Kestrune::Mail::AddressCollection& attendees,
    const QString& description, const QVector<Kestrune::Mail::MIME>& attachments)
    : m_subject(subject)
    , m_attendees(attendees)
    , m_description(description)
    , m_attachments(attachments)
{
}

void EventChangesInfo::addAttendees(const Kestrune::Mail::AddressCollection& attendees)
{
    m_attendees += attendees;
}

bool EventChangesInfo::equal(const EventChangesInfo& other) const
{
    if (m_subject != other.m_subject || m_attendees.size() != other.m_attendees.size()) {
        return false;
    }
    // Compares position by position: the attendees A, B and B, A count as different, although the
    // same people are invited.
    for (int i = 0; i < m_attendees.size(); ++i) {
        if (!(m_attendees.at(i) == other.m_attendees.at(i))) {
            return false;
        }
    }
    if (m_description != other.m_description || m_attachments.size() != other.m_attachments.size()) {
        return false;
    }
    for (int i = 0; i < m_attachments.size(); ++i) {
        if (!(m_attachments.at(i) == other.m_attachments.at(i))) {
            return false;
        }
    }
    return true;
}
