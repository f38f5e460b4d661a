#pragma once

#include <QtCore/QDataStream>
#include <QtCore/QMetaType>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <functional>

/// A capture mode of a camera: its resolution and frame rate. Kept in settings by its stream
/// form (the size, then the frame rate).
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

/// One camera: its device id, its description (what the user sees) and its capture modes.
struct CameraInfo
{
    QString deviceId;
    QString description;
    QVector<VideoMode> modes;
};

Q_DECLARE_METATYPE(VideoMode)
Q_DECLARE_METATYPE(CameraInfo)

/// The media devices of the machine, as the media settings list them.
struct MediaDevices
{
    QStringList microphones;
    QStringList speakers;
    QVector<CameraInfo> cameras;

    /// What Qt Multimedia lists now.
    static MediaDevices system();
};

/// Registers VideoMode and CameraInfo with Qt's type system (with VideoMode's stream form).
void registerMediaDeviceTypes();

namespace internal {
/// The last mode at 30 frames a second, else the first mode; (-1, -1) at 0 for none.
VideoMode optimalVideoMode(const QVector<VideoMode>& modes);
} // namespace internal
