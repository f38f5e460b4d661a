#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

namespace Kestrune::Calendars {

/// The answers an organiser applied to their events or tasks: per object (iCalendar UID) and
/// attendee, the SEQUENCE and DTSTAMP of the last reply applied, so that an older reply read
/// later does not take the object back (replies may be read in any order).
///
/// Threads: the thread that owns it (the GUI thread).
class AppliedReplies
{
public:
    /// Whether a reply of @p attendee to @p uid with @p sequence and @p stamp is older than
    /// the last one applied: of an earlier sequence, or of the same one with an earlier stamp.
    /// A reply without a stamp (mail of older clients) is never older, nor is one of the same
    /// stamp.
    bool isOlder(const QString& uid, const QString& attendee, quint32 sequence, const QDateTime& stamp) const;
    /// Keeps the reply as the last applied one of @p attendee to @p uid.
    void note(const QString& uid, const QString& attendee, quint32 sequence, const QDateTime& stamp);

private:
    struct Applied
    {
        quint32 sequence = 0;
        QDateTime stamp;
    };
    static QString keyOf(const QString& uid, const QString& attendee);

    QHash<QString, Applied> m_applied;
};

} // namespace Kestrune::Calendars
