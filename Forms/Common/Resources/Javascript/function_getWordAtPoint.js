// The word under the point (x, y) in viewport coordinates, or null.
function getWordAtPoint(elem, x, y)
{
    if (!elem) {
        return null;
    }
    if (elem.nodeType === elem.TEXT_NODE) {
        var range = elem.ownerDocument.createRange();
        range.selectNodeContents(elem);
        var length = range.endOffset;
        for (var i = 0; i < length; ++i) {
            range.setStart(elem, i);
            range.setEnd(elem, i + 1);
            var box = range.getBoundingClientRect();
            if (box.left <= x && box.right >= x && box.top <= y && box.bottom >= y) {
                range.expand("word");
                var word = range.toString();
                range.detach();
                return word;
            }
        }
        range.detach();
        return null;
    }
    for (var child = elem.firstChild; child; child = child.nextSibling) {
        var r = child.ownerDocument.createRange();
        r.selectNodeContents(child);
        var rect = r.getBoundingClientRect();
        r.detach();
        if (rect.left <= x && rect.right >= x && rect.top <= y && rect.bottom >= y) {
            return getWordAtPoint(child, x, y);
        }
    }
    return null;
}
