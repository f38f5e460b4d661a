// Enter inside a quotation splits it and leaves an unquoted line, in the style of
// new text, between the two halves.

var settingsStyleDiv = "<div><br></div>";

// The styled empty line that replaces the quoted one; the editor sets it after
// every page load.
function setSettingsStyleDiv(html)
{
    settingsStyleDiv = html;
}

// How many elements named @p tag enclose the selection (the common ancestor
// included); -1 without a selection range.
function whichTag(tag)
{
    var selection = window.getSelection();
    if (!selection || selection.rangeCount === 0) {
        return -1;
    }
    var name = tag.toUpperCase();
    var count = 0;
    for (var node = selection.getRangeAt(0).commonAncestorContainer; node; node = node.parentNode) {
        if (node.nodeType === Node.ELEMENT_NODE && node.nodeName === name) {
            ++count;
        }
    }
    return count;
}

document.addEventListener("keypress", function(event) {
    if (event.keyCode !== 13) {
        return;
    }
    var level = whichTag("blockquote");
    if (level <= 0) {
        return;
    }
    var selection = window.getSelection();
    var kept = selection.getRangeAt(0).cloneRange();
    document.execCommand("InsertParagraph", false, null);
    selection.removeAllRanges();
    selection.addRange(kept);
    document.execCommand("InsertParagraph", false, null);
    for (var i = 0; i < level; ++i) {
        document.execCommand("Outdent", false, null);
    }
    document.execCommand("insertHTML", false, settingsStyleDiv);
}, false);
