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
    App = 0, ///< one application window
    Display = 1, ///< a whole display
    Unknown = 2, ///< no source
};
} // namespace SharingSourceType

/// The rate and size preset of a screen capture: Smooth 30 frames a second with the shorter
/// side at most 720 pixels, Readable 5 and 1440, Preview 1 and 100; Unknown has none.
namespace SharingQualityType {
enum Value {
    Smooth = 0,
    Readable = 1,
    Preview = 2,
    Unknown = 3,
};
/// The frames a second of @p quality; 0 for Unknown.
int framesPerSecond(Value quality);
/// The limit of the shorter side of @p quality; 0 for Unknown.
int maxShorterSide(Value quality);
} // namespace SharingQualityType

/// Whether a screen capture draws the mouse cursor into its frames.
namespace CursorCaptureType {
enum Value {
    Yes = 0,
    No = 1,
    Unknown = 2,
};
} // namespace CursorCaptureType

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
Q_DECLARE_METATYPE(SharingQualityType::Value)
Q_DECLARE_METATYPE(CursorCaptureType::Value)

namespace AV {
/// Registers VideoMode (with its stream form), CameraInfo and ScreenInfo with Qt's type system.
void registerVideoDeviceTypes();
} // namespace AV
