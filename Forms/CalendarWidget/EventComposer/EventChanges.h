#pragma once

// What the event composer compares to know whether closing it loses anything.

#include "Mail/MIME.h"
#include "Types/Mail/Address.h"

#include <QString>
#include <QVector>

/// A summary of the composer's form: the subject as typed, the attendees followed by the
/// optional attendees, the description and the attachments. Dates, recurrence, location,
/// calendar, status, privacy, priority and alarm are not part of it.
class EventChangesInfo
{
public:
    EventChangesInfo() = default;
    EventChangesInfo(const QString& subject, const Kestrune::Mail::AddressCollection& attendees,
        const QString& description, const QVector<Kestrune::Mail::MIME>& attachments);

    const QString& subject() const { return m_subject; }
    const Kestrune::Mail::AddressCollection& attendees() const { return m_attendees; }
    const QString& description() const { return m_description; }
    const QVector<Kestrune::Mail::MIME>& attachments() const { return m_attachments; }

    void setSubject(const QString& subject) { m_subject = subject; }
    void setAttendees(const Kestrune::Mail::AddressCollection& attendees) { m_attendees = attendees; }
    /// Appends @p attendees, in their order, after those held.
    void addAttendees(const Kestrune::Mail::AddressCollection& attendees);
    void setDescription(const QString& description) { m_description = description; }
    void setAttachments(const QVector<Kestrune::Mail::MIME>& attachments) { m_attachments = attachments; }

    /// Subjects, attendees (position by position, address and name), descriptions and
    /// attachments all equal.
    bool equal(const EventChangesInfo& other) const;
    bool operator==(const EventChangesInfo& other) const { return equal(other); }
    bool operator!=(const EventChangesInfo& other) const { return !equal(other); }

private:
    QString m_subject;
    Kestrune::Mail::AddressCollection m_attendees;
    QString m_description;
    QVector<Kestrune::Mail::MIME> m_attachments;
};

/// The form as it was filled and as it is at closing time.
class EventChanges
{
public:
    void setOld(const EventChangesInfo& info) { m_old = info; }
    void setNew(const EventChangesInfo& info) { m_new = info; }
    const EventChangesInfo& oldInfo() const { return m_old; }
    const EventChangesInfo& newInfo() const { return m_new; }
    bool hasChanges() const { return m_old != m_new; }

private:
    EventChangesInfo m_old;
    EventChangesInfo m_new;
};
