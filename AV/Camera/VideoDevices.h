#pragma once

#include <QDataStream>
#include <QList>
#include <QMetaType>
#include <QSize>
#include <QString>

/// A capture mode of a camera: its resolution and (maximum) frame rate. Kept in the settings
/// ("MediaDevices" / "VideoMode") by its stream form: the size, then the frame rate.
struct VideoMode
{
    QSize resolution { -1, -1 };
    qint32 frameRate = 0;

    bool operator==(const VideoMode& other) const
    {
        return resolution == other.resolution && frameRate == other.frameRate;
    }
    bool operator!=(const VideoMode& other) const { return !(*this == other); }
};

inline QDataStream& operator<<(QDataStream& out, const VideoMode& mode)
{
    return out << mode.resolution << mode.frameRate;
}

inline QDataStream& operator>>(QDataStream& in, VideoMode& mode)
{
    return in >> mode.resolution >> mode.frameRate;
}

/// One camera: the id its capture module knows it by (empty: no camera), its description
/// (what the user sees and the settings keep) and the modes it can deliver as I420.
struct CameraInfo
{
    QString deviceId;
    QString description;
    QList<VideoMode> videoModes;
};

/// The kind of a shared screen source.
namespace SharingSourceType {
enum Value {
    Unknown = 0, ///< no source
    Display = 1,
    App = 2, ///< one window
};
} // namespace SharingSourceType

/// A screen or window that can be shared: its capturer's source id (-1: none), title and kind.
struct ScreenInfo
{
    qint64 id = -1;
    QString title;
    SharingSourceType::Value type = SharingSourceType::Unknown;
};

Q_DECLARE_METATYPE(VideoMode)
Q_DECLARE_METATYPE(CameraInfo)
Q_DECLARE_METATYPE(ScreenInfo)

namespace AV {
/// Registers VideoMode (with its stream form), CameraInfo and ScreenInfo with Qt's type system.
void registerVideoDeviceTypes();
} // namespace AV
