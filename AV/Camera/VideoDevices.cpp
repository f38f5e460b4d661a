#include "AV/Camera/VideoDevices.h"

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
