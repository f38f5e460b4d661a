.pragma library

function extension(url) {
    var text = String(url)
    var dot = text.lastIndexOf(".")
    return dot < 0 ? "" : text.substring(dot).toLowerCase()
}

function isImage(url) {
    return [".png", ".svg", ".jpg", ".jpeg", ".jpe", ".jfif", ".tiff", ".tif", ".dib", ".heic", ".bmp"]
        .indexOf(extension(url)) >= 0
}

// The recorder writes Opus in Ogg (".oga") where the media back end can, PCM WAV elsewhere.
var voiceSuffixes = [".wav", ".oga", ".ogg", ".opus"]

function isAudio(url) {
    return [".mp3"].concat(voiceSuffixes).indexOf(extension(url)) >= 0
}

function isAudioMessage(url) {
    return voiceSuffixes.indexOf(extension(url)) >= 0 && String(url).indexOf("voice-message") >= 0
}

function isUrl(text, pattern) {
    return new RegExp(pattern, "g").test(text)
}

function isSameDay(d1, d2) {
    return d1.getDate() === d2.getDate() && d1.getMonth() === d2.getMonth() && d1.getFullYear() === d2.getFullYear()
}

function pad(n) {
    return n < 10 ? "0" + n : "" + n
}

function dateText(d) {
    return pad(d.getDate()) + "." + pad(d.getMonth() + 1) + "." + d.getFullYear()
}

function timeText(d) {
    return d.getHours() + ":" + pad(d.getMinutes())
}

// "dd.MM.yyyy hh:mm:ss" of the note's time, as the reply quote carries it.
function replyTime(d) {
    return dateText(d) + " " + pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":" + pad(d.getSeconds())
}

// "mm:ss", or "hh:mm:ss" when the sound lasts an hour or more; "00:00" for 0 or less.
function audioTime(ms, duration) {
    var total = Math.max(0, Math.floor(ms / 1000))
    var text = pad(Math.floor(total / 60) % 60) + ":" + pad(total % 60)
    return duration >= 3600000 ? pad(Math.floor(total / 3600)) + ":" + text : text
}

// How many line breaks text holds.
function lineBreaks(text) {
    var count = 0
    for (var at = text.indexOf("\n"); at >= 0; at = text.indexOf("\n", at + 1))
        ++count
    return count
}

// What a row starts, as ChatHistoryModel::rowStarts tells it.
var startsDay = 1
var startsRun = 2
