#pragma once

// The feeds' dates in the user's time zone, for DateUtils.js ("Kestrune.ChatFeed" FeedDates 1.0,
// a singleton of each engine). Worked out by QTimeZone: a script library of zone rules
// evaluated in every feed's engine cost about half of a feed's opening.
//
// Moments come as a script Date's milliseconds since the epoch (`date.getTime()`), not as Date
// objects: the engine hands a Date over as a local-time QDateTime, which costs several lookups of
// the system zone (each a stat of /etc/localtime) for every argument, and its reading in the
// feed's zone as many again; a few hundred of them at every opening of a chat.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimeZone>

class FeedDates : public QObject
{
    Q_OBJECT

public:
    explicit FeedDates(QObject* parent = nullptr);

    /// The wall-clock reading of the moment @p msecs (since the epoch) in @p zone as "yyyy/MM/dd HH:mm:ss" (what a
    /// script's Date parses back as that local reading); the system's zone when @p zone is empty or unknown; empty for
    /// an invalid moment (NaN).
    Q_INVOKABLE QString wallClock(double msecs, const QString& zone);
    /// A message header's date of the moment @p msecs in @p zone: "HH:mm" when it falls on @p now's day
    /// there, "dd MMMM, HH:mm" (month names of the locale named @p locale) in @p now's year,
    /// else "dd/MM/yyyy, HH:mm"; empty for an invalid moment. One call where the script made
    /// six conversions for every group's header.
    Q_INVOKABLE QString headerText(double msecs, const QString& zone, double now, const QString& locale);

private:
    /// The moment @p msecs read in @p zone (the system's zone when empty or unknown); invalid
    /// for NaN.
    QDateTime inZone(double msecs, const QString& zone);

    QString m_zoneId;
    QTimeZone m_zone;
};
