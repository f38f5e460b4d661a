import QtQuick 2.15
import Kestrune.ChatFeed 1.0
import Kestrune.Names 1.0
import "../utils/DateUtils.js" as DateUtils

// The first message of a group: avatar, author, date and indicators above the content.
//
// The places are fixed: the author's name, the address (when it shows), the date and the
// indicators follow one another 4 pixels apart on the header's line. What only some messages
// show (the address, the indicators) and what only the pointer needs (the click and hover areas
// of the avatar and the name, made when the message is first hovered) is made when needed.
Item {
    id: root
    objectName: "messageFirst"
    // The row's data (its model object, or a map of the same roles).
    property var rowModel
    // A search result's card: the sender as written, no quotes, forwarded block or send error.
    property bool card: false
    property int paddingLeft: 24
    property real paddingRightFactor: 0.1
    readonly property bool asForwardAuthor: !card && $IsSavedMessages && !!rowModel.isForward
    readonly property string shownUserName: (asForwardAuthor ? rowModel.forwardUserName : rowModel.userName) || ""
    readonly property string shownDisplayName: (asForwardAuthor ? rowModel.forwardDisplayName : rowModel.displayName) || ""
    readonly property string shownAvatarId: (asForwardAuthor ? rowModel.forwardAvatarId : rowModel.avatarId) || ""
    // Whether the pointer is on the author's name (known once the pointer's areas are made).
    readonly property bool nameHovered: pointer !== null && pointer.nameHovered
    // Another member shows under the same name: the address is shown beside it; any author's
    // address shows while the pointer is on the name.
    readonly property bool showsAddress: !asForwardAuthor && ((!card && !!rowModel.sharedDisplayName) || nameHovered)
    // The indicators shown: local 1, status 2, pin 4.
    readonly property int shownIndicators: (rowModel.isLocal ? 1 : 0) | (rowModel.status > 0 ? 2 : 0)
                                           | (rowModel.isPinned ? 4 : 0)
    implicitHeight: 8 + Math.max(34, authorName.height + 3 + content.height) + 11
    height: implicitHeight

    property Item pointer: null
    property Item address: null
    property Item indicators: null
    // The status alone (most messages that show an indicator show only that): a picture of its
    // own, until another indicator shows beside it.
    property Item statusMark: null
    // The pointer is over the message (the feed's hover): the areas it needs are made.
    function pointerOver() {
        if (!pointer)
            pointer = make("AuthorPointer.qml", { message: root })
        content.pointerOver()
    }
    onShowsAddressChanged: updateHeader()
    onShownIndicatorsChanged: updateHeader()
    Component.onCompleted: updateHeader()

    function make(file, properties) {
        var component = Qt.createComponent(file)
        var made = component.createObject(root, properties)
        if (!made)
            console.warn(component.errorString())
        return made
    }
    function updateHeader() {
        if (showsAddress && !address)
            address = make("AuthorAddress.qml", { message: root })
        if (address)
            address.visible = showsAddress
        if ((shownIndicators & 5) && !indicators) {
            indicators = make("Indicators.qml", {
                x: Qt.binding(function () { return root.indicatorsX }),
                y: Qt.binding(function () { return root.headerY(indicators ? indicators.height : 0) }),
                status: Qt.binding(function () { return root.rowModel.status || 0 }),
                isLocal: Qt.binding(function () { return !!root.rowModel.isLocal }),
                isPinned: Qt.binding(function () { return !!root.rowModel.isPinned })
            })
        }
        if (shownIndicators === 2 && !indicators && !statusMark)
            statusMark = make("StatusIndicator.qml", { message: root })
        if (statusMark)
            statusMark.visible = shownIndicators === 2 && !indicators
    }

    function openCard() {
        $Signaller.openUserCard(shownUserName, shownDisplayName)
        var link = "mrln://mention?userName=" + shownUserName + "&displayName=" + shownDisplayName
        Qt.callLater(function () { $QmlConnector.openUrl(link) })
    }

    function linkAt(globalX, globalY) { return content.linkAt(globalX, globalY) }

    Image {
        id: avatar
        objectName: "avatar"
        x: root.paddingLeft
        y: 8 + 2
        width: 32
        height: 32
        source: "image://avatar/" + root.shownAvatarId
        sourceSize: Qt.size(32, 32)
        cache: false
    }
    Text {
        id: authorName
        objectName: "authorName"
        x: avatar.x + 40
        y: 8
        text: Names.shown(root.shownDisplayName)
        textFormat: Text.PlainText
        font.family: "Open Sans"
        font.pixelSize: 14
        font.weight: Font.Medium
        font.underline: root.nameHovered
        color: root.rowModel.isFromMe && !root.asForwardAuthor ? "#F16822" : ThemeManager.link
    }
    Text {
        id: date
        objectName: "messageDate"
        x: (root.address !== null && root.address.visible ? root.address.x + root.address.width
                                                           : authorName.x + authorName.width) + 4
        y: root.headerY(height)
        text: root.rowModel.date ? DateUtils.headerText(root.rowModel.date, $TimeZone, Qt.locale()) : ""
        textFormat: Text.PlainText
        font.family: "Open Sans"
        font.pixelSize: 12
        color: ThemeManager.textAlt
    }
    // Where the indicators start, 4 pixels after the date.
    readonly property real indicatorsX: date.x + date.width + 4
    // The top of an item of @p height centred on the header's line.
    function headerY(height) { return authorName.y + Math.floor((authorName.height - height) / 2) }
    readonly property real authorNameRight: authorName.x + authorName.width
    readonly property alias avatarItem: avatar
    readonly property alias nameItem: authorName
    MessageContent {
        id: content
        x: authorName.x
        y: authorName.y + authorName.height + 3
        width: root.width - x - root.width * root.paddingRightFactor
        rowModel: root.rowModel
        card: root.card
    }
}
