.pragma library
// The feed's pure layout and formatting rules.

// @p size scaled down into @p box (a side of 0 is free); unchanged when it fits.
function scaleDown(size, box) {
    var w = size.width, h = size.height
    if (w <= 0 || h <= 0)
        return { width: w, height: h }
    var fitsW = box.width === 0 || w <= box.width
    var fitsH = box.height === 0 || h <= box.height
    if (fitsW && fitsH)
        return { width: w, height: h }
    var fw = box.width === 0 ? 0 : box.width / w
    var fh = box.height === 0 ? 0 : box.height / h
    var factor = (fw === 0 || fh === 0) ? Math.max(fw, fh) : Math.min(fw, fh)
    return { width: w * factor, height: h * factor }
}

function known(size) {
    return size && size.width > 0 && size.height > 0 ? size : { width: 316, height: 316 }
}

// The preview box of picture @p index among @p sizes.
function previewBox(sizes, index) {
    var n = sizes.length
    if (n <= 1)
        return { width: 316, height: 316 }
    if (n === 2) {
        var a = known(sizes[0]), b = known(sizes[1])
        var portraitA = a.width / a.height < 1, portraitB = b.width / b.height < 1
        if (portraitA && portraitB)
            return { width: 0, height: 316 }
        if (!portraitA && !portraitB)
            return { width: 316, height: 0 }
        var widest = a.width >= b.width ? a : b
        var maxHeight = Math.round(Math.min(316, widest.height * 316 / widest.width))
        var own = known(sizes[index])
        if (own.width / own.height >= 1)
            return { width: 316, height: own.height }
        return { width: 316, height: Math.min(own.height, maxHeight) }
    }
    if (n === 3)
        return { width: 0, height: 188 }
    if (n === 4)
        return { width: 0, height: 140 }
    if (n === 5)
        return { width: 0, height: 128 }
    return { width: 0, height: 96 }
}

function previewSize(sizes, index) {
    var size = scaleDown(known(sizes[index]), previewBox(sizes, index))
    return { width: Math.round(size.width), height: Math.round(size.height) }
}

// The index of the last preview that fits into @p width (spacing 2 between previews); 0 when none fits.
function visibleCount(sizes, width) {
    var total = 0
    var last = 0
    for (var i = 0; i < sizes.length; ++i) {
        total += previewSize(sizes, i).width
        if (total > width)
            return last
        last = i
    }
    return last
}

function two(n) { return n < 10 ? "0" + n : "" + n }

// "mm:ss" of the audio rows; "00:00" for 0 or less.
function audioPosition(ms) {
    if (!(ms > 0))
        return "00:00"
    var seconds = Math.floor(ms / 1000)
    return two(Math.floor(seconds / 60) % 60) + ":" + two(seconds % 60)
}

// "mm:ss", or "hh:mm:ss" from a full hour on.
function videoTime(ms) {
    var seconds = Math.max(0, Math.floor(ms / 1000))
    var h = Math.floor(seconds / 3600)
    var text = two(Math.floor(seconds / 60) % 60) + ":" + two(seconds % 60)
    return h > 0 ? two(h) + ":" + text : text
}

function badgeText(count) {
    return count >= 100 ? "99+" : "" + count
}

// Whether row @p index opens a group (its header is shown).
function opensGroup(row, previous, dividerShown) {
    if (!previous)
        return true
    if (previous.dateDay < row.dateDay)
        return true
    if (previous.isServiceMessage && !row.isServiceMessage)
        return true
    if (row.replyModel || row.isForward || row.isPinned || dividerShown)
        return true
    return previous.userName !== row.userName
}
