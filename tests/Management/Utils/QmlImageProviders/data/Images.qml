import QtQuick 2.15

Item {
    property alias fileIcon: fileIcon
    property alias avatar: avatar
    Image { id: fileIcon; source: "image://fileFormat/notes.txt"; sourceSize: Qt.size(64, 64) }
    Image { id: avatar; source: "image://avatar/ann@x.com"; sourceSize: Qt.size(48, 48) }
}
