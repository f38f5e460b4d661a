#pragma once

#include "AV/Camera/VideoDevices.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

/// The media devices of the machine, as the media settings list them: the microphones and
/// speakers of Qt Multimedia and the cameras of the call media's capture devices.
struct MediaDevices
{
    QStringList microphones;
    QStringList speakers;
    QList<CameraInfo> cameras;

    /// What the machine offers now (the cameras enumerated again).
    static MediaDevices system();
};

/// Registers VideoMode (with its stream form), CameraInfo and ScreenInfo with Qt's type system.
void registerMediaDeviceTypes();

namespace internal {
/// The last mode at 30 frames a second, else the first mode; (-1, -1) at 0 for none.
VideoMode optimalVideoMode(const QList<VideoMode>& modes);
} // namespace internal
