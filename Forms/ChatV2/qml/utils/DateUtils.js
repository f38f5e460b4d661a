.pragma library
// Dates in the user's time zone. The zone rules and the texts are the application's, through
// FeedDates, which takes a moment as its milliseconds: a Date handed over, parsed back from a
// text or formatted by the locale costs lookups of the system's zone.
.import Kestrune.ChatFeed 1.0 as Native

// A Date's (or a number's) milliseconds since the epoch.
function msecs(date) {
    return Number(date)
}

function isToday(date, zone) {
    if (!date)
        return false
    return Native.FeedDates.isToday(msecs(date), zone ? zone : "", Date.now())
}

function time(date, zone) {
    if (!date)
        return ""
    return Native.FeedDates.time(msecs(date), zone ? zone : "")
}

// The date divider's text without "Today" (the caller translates it): "dd MMMM" this year,
// else "dd/MM/yyyy".
function dividerText(date, zone, locale) {
    if (!date)
        return ""
    return Native.FeedDates.dividerText(msecs(date), zone ? zone : "", Date.now(), locale ? locale.name : "")
}

// The header's date: "HH:mm" today, else the divider's day and ", HH:mm".
function headerText(date, zone, locale) {
    if (!date)
        return ""
    return Native.FeedDates.headerText(msecs(date), zone ? zone : "", Date.now(), locale ? locale.name : "")
}
