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

private:
    QString m_zoneId;
    QTimeZone m_zone;
};
