#include "AV/Camera/VideoDevices.h"

namespace SharingQualityType {

int framesPerSecond(Value quality)
{
    switch (quality) {
    case Smooth:
        return 30;
    case Readable:
        return 5;
    case Preview:
        return 1;
    case Unknown:
        break;
    }
    return 0;
}

int maxShorterSide(Value quality)
{
    switch (quality) {
    case Smooth:
        return 720;
    case Readable:
        return 1440;
    case Preview:
        return 100;
    case Unknown:
        break;
    }
    return 0;
}

} // namespace SharingQualityType

namespace AV {

void registerVideoDeviceTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<VideoMode>("VideoMode");
        qRegisterMetaTypeStreamOperators<VideoMode>("VideoMode");
        QMetaType::registerEqualsComparator<VideoMode>();
        qRegisterMetaType<CameraInfo>("CameraInfo");
        qRegisterMetaType<ScreenInfo>("ScreenInfo");
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace AV
