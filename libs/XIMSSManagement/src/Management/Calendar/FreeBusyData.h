#pragma once

// What the server answers to a free/busy read: the busy periods of one user, and the period
// the answer covers. Plain values, readable on any thread.

#include "Calendar/BusyStatus.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTimeZone>

class QXmlStreamReader;

namespace Kestrune::Calendars {

/// One busy period.
class FreeBusy
{
public:
    FreeBusy() = default;
    FreeBusy(const QDateTime& start, const QDateTime& end, BusyStatus::Type busyStatus);

    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    BusyStatus::Type busyStatus() const { return m_busyStatus; }
    /// Nothing was read: both times null and the status BUSY.
    bool isNull() const;

    /// The "freebusy" element at which @p reader stands ("fbtype", "dtstart", "dtend"); the null
    /// value at any other element. Wall-clock times are meant in @p zone. Does not move the reader.
    static FreeBusy fromXml(QXmlStreamReader& reader, const QTimeZone& zone);

private:
    QDateTime m_start;
    QDateTime m_end;
    BusyStatus::Type m_busyStatus = BusyStatus::BUSY;
};

/// The period an answer covers.
class VFreeBusy
{
public:
    VFreeBusy() = default;
    VFreeBusy(const QDateTime& start, const QDateTime& end, const QDateTime& stamp);

    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    QDateTime stamp() const { return m_stamp; }
    bool isNull() const { return m_start.isNull() && m_end.isNull() && m_stamp.isNull(); }

    /// The "vfreebusy" element at which @p reader stands; see FreeBusy::fromXml().
    static VFreeBusy fromXml(QXmlStreamReader& reader, const QTimeZone& zone);

private:
    QDateTime m_start;
    QDateTime m_end;
    QDateTime m_stamp;
};

/// One user's answer: the user as the server names it, the covered period and the busy
/// periods in document order.
class FreeBusyData
{
public:
    FreeBusyData() = default;
    explicit FreeBusyData(const QString& userName);
    FreeBusyData(const QString& userName, const VFreeBusy& vFreeBusy, const QList<FreeBusy>& freeBusy);

    QString userName() const { return m_userName; }
    VFreeBusy vFreeBusy() const { return m_vFreeBusy; }
    QList<FreeBusy> freeBusy() const { return m_freeBusy; }
    bool isNull() const { return m_userName.isEmpty() && m_vFreeBusy.isNull() && m_freeBusy.isEmpty(); }
    /// No busy periods, whatever else it holds.
    bool isEmpty() const { return m_freeBusy.isEmpty(); }

    /// Reads the text of a whole "freeBusyData" answer. Every element is visited in document
    /// order at any depth. Date-times: "yyyyMMddTHHmmssZ" UTC, "yyyyMMddTHHmmss" wall-clock in
    /// @p zone, eight digits a date at 00:00 UTC, anything else null. An empty text (a warning)
    /// or one that is not well-formed (a critical line) gives an empty result.
    [[nodiscard]] static FreeBusyData fromXml(const QString& xml, const QTimeZone& zone);

private:
    QString m_userName;
    VFreeBusy m_vFreeBusy;
    QList<FreeBusy> m_freeBusy;
};

} // namespace Kestrune::Calendars

Q_DECLARE_METATYPE(Kestrune::Calendars::FreeBusyData)
