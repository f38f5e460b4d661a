#pragma once

// The feeds' dates in the user's time zone, for DateUtils.js ("Kestrune.ChatFeed" FeedDates 1.0,
// a singleton of each engine). Worked out by QTimeZone: a script library of zone rules
// evaluated in every feed's engine cost about half of a feed's opening.
//
// Moments come as a script Date's milliseconds since the epoch (`date.getTime()`), not as Date
// objects, and the texts go back ready to show: the engine hands a Date over as a local-time
// QDateTime, and a script Date parsed from a wall-clock text or formatted by the locale looks the
// system's zone up again, each time a stat of /etc/localtime, a few hundred of them at every
// opening of a chat.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimeZone>

class FeedDates : public QObject
{
    Q_OBJECT

public:
    explicit FeedDates(QObject* parent = nullptr);

    /// Whether the moment @p msecs (since the epoch) falls on @p now's day in @p zone (the
    /// system's zone when @p zone is empty or unknown); false for an invalid moment (NaN).
    Q_INVOKABLE bool isToday(double msecs, const QString& zone, double now);
    /// The wall-clock time "HH:mm" of the moment @p msecs in @p zone; empty for an invalid moment.
    Q_INVOKABLE QString time(double msecs, const QString& zone);
    /// A date divider's day of the moment @p msecs in @p zone (the caller shows its own "Today"):
    /// "dd MMMM" (month names of the locale named @p locale) in @p now's year, else "dd/MM/yyyy";
    /// empty for an invalid moment.
    Q_INVOKABLE QString dividerText(double msecs, const QString& zone, double now, const QString& locale);
    /// A message header's date of the moment @p msecs in @p zone: "HH:mm" when it falls on @p now's day
    /// there, else the divider's day (above) and ", HH:mm"; empty for an invalid moment. One call where
    /// the script made six conversions for every group's header.
    Q_INVOKABLE QString headerText(double msecs, const QString& zone, double now, const QString& locale);

private:
    /// The moment @p msecs read in @p zone (the system's zone when empty or unknown); invalid
    /// for NaN.
    QDateTime inZone(double msecs, const QString& zone);
    /// The day @p shown as dividers and headers write it: with the month's name in @p today's
    /// year, with the year otherwise.
    static QString dayText(const QDate& shown, const QDate& today, const QString& locale);

    QString m_zoneId;
    QTimeZone m_zone;
};
