// The run of non-white-space characters that ends at the caret, or "".
function getLastWordBeforeCaret()
{
    var selection = window.getSelection();
    if (!selection || selection.rangeCount === 0 || !selection.anchorNode) {
        return "";
    }
    var range = selection.getRangeAt(0);
    var before = document.createRange();
    before.setStart(selection.anchorNode, 0);
    before.setEnd(range.startContainer, range.startOffset);
    var text = before.toString();
    var match = /\S+$/.exec(text);
    return match ? match[0] : "";
}
