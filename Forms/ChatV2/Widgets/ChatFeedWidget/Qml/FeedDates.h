#pragma once

// The feeds' dates in the user's time zone, for DateUtils.js ("Kestrune.ChatFeed" FeedDates 1.0,
// a singleton of each engine). Worked out by QTimeZone: a script library of zone rules
// evaluated in every feed's engine cost about half of a feed's opening.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimeZone>

class FeedDates : public QObject
{
    Q_OBJECT

public:
    explicit FeedDates(QObject* parent = nullptr);

    /// The wall-clock reading of @p date in @p zone as "yyyy/MM/dd HH:mm:ss" (what a script's
    /// Date parses back as that local reading); the system's zone when @p zone is empty or
    /// unknown; empty for an invalid date.
    Q_INVOKABLE QString wallClock(const QDateTime& date, const QString& zone);
    /// A message header's date of @p date in @p zone: "HH:mm" when it falls on @p now's day
    /// there, "dd MMMM, HH:mm" (month names of the locale named @p locale) in @p now's year,
    /// else "dd/MM/yyyy, HH:mm"; empty for an invalid date. One call where the script made
    /// six conversions for every group's header.
    Q_INVOKABLE QString headerText(
        const QDateTime& date, const QString& zone, const QDateTime& now, const QString& locale);

private:
    /// @p date read in @p zone (the system's zone when empty or unknown).
    QDateTime inZone(const QDateTime& date, const QString& zone);

    QString m_zoneId;
    QTimeZone m_zone;
};
