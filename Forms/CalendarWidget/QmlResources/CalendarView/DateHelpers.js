.pragma library

// Dates of the calendar views are local JavaScript dates whose fields are the wall-clock
// time of the application's zone; no zone arithmetic happens here.

function dayStart(date) {
    return new Date(date.getFullYear(), date.getMonth(), date.getDate());
}

function addDays(date, days) {
    var result = new Date(date.getFullYear(), date.getMonth(), date.getDate() + days,
                          date.getHours(), date.getMinutes());
    return result;
}

function addMonths(date, months) {
    var result = new Date(date.getFullYear(), date.getMonth() + months, 1);
    var last = new Date(result.getFullYear(), result.getMonth() + 1, 0).getDate();
    result.setDate(Math.min(date.getDate(), last));
    return result;
}

function sameDay(a, b) {
    return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

// Whole days from a to b (wall-clock days, so a daylight-saving change does not count).
function daysBetween(a, b) {
    var ua = Date.UTC(a.getFullYear(), a.getMonth(), a.getDate());
    var ub = Date.UTC(b.getFullYear(), b.getMonth(), b.getDate());
    return Math.round((ub - ua) / 86400000);
}

// Monday 0 … Sunday 6.
function weekDayIndex(date) {
    return (date.getDay() + 6) % 7;
}

// The first day of the week holding date, for a week starting on firstWeekDay (Monday 0).
function weekStart(date, firstWeekDay) {
    var shift = (weekDayIndex(date) - firstWeekDay + 7) % 7;
    return addDays(dayStart(date), -shift);
}

// The first day of the six-week grid of date's month.
function monthGridStart(date, firstWeekDay) {
    return weekStart(new Date(date.getFullYear(), date.getMonth(), 1), firstWeekDay);
}

function minutesOfDay(date) {
    if (!date)
        return 0
    return date.getHours() * 60 + date.getMinutes();
}

function withMinutes(day, minutes) {
    return new Date(day.getFullYear(), day.getMonth(), day.getDate(), Math.floor(minutes / 60), minutes % 60);
}

function pad(value) {
    return value < 10 ? "0" + value : "" + value;
}

// "hh:mm" of a wall-clock minute of a day (1440 is the next midnight, "00:00").
function minuteText(minute) {
    var m = ((minute % 1440) + 1440) % 1440
    return pad(Math.floor(m / 60)) + ":" + pad(m % 60)
}

function timeText(date) {
    if (!date)
        return ""
    return pad(date.getHours()) + ":" + pad(date.getMinutes());
}

// A month's title, "January 2027": the standalone name (the nominative, not the genitive a
// date's "MMMM" gives) with its first letter upper-cased, as a title starts (Russian month
// names are written in lower case), and the year.
function monthTitle(date) {
    var name = Qt.locale().standaloneMonthName(date.getMonth())
    return name.charAt(0).toLocaleUpperCase() + name.slice(1) + " " + date.getFullYear()
}
