.pragma library
// Dates in the user's time zone (the zone rules are the application's, through FeedDates, which
// takes a moment as its milliseconds: a Date handed over costs lookups of the system's zone).
.import Kestrune.ChatFeed 1.0 as Native

var testNow = null

function now() {
    return testNow ? new Date(testNow) : new Date()
}

// The date as a wall-clock date of the zone (formatted there and parsed back).
function convert(date, zone) {
    if (!date)
        return new Date(NaN)
    return new Date(Native.FeedDates.wallClock(new Date(date).getTime(), zone ? zone : ""))
}

function isToday(date, zone) {
    var a = convert(date, zone), b = convert(now(), zone)
    return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate()
}

function isThisYear(date, zone) {
    return convert(date, zone).getFullYear() === convert(now(), zone).getFullYear()
}

function pad(n) { return n < 10 ? "0" + n : "" + n }

function time(date, zone) {
    var d = convert(date, zone)
    return pad(d.getHours()) + ":" + pad(d.getMinutes())
}

// The date divider's text without "Today" (the caller translates it).
function dividerText(date, zone, locale) {
    var d = convert(date, zone)
    return isThisYear(date, zone) ? d.toLocaleDateString(locale, "dd MMMM") : d.toLocaleDateString(locale, "dd/MM/yyyy")
}

// The header's date: "HH:mm" today, "dd MMMM, HH:mm" this year, else "dd/MM/yyyy, HH:mm"
// (worked out natively: a header is made with every group's row).
function headerText(date, zone, locale) {
    if (!date)
        return ""
    return Native.FeedDates.headerText(new Date(date).getTime(), zone ? zone : "", now().getTime(),
                                       locale ? locale.name : "")
}
