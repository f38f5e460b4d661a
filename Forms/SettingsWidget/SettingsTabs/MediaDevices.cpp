#include "Forms/SettingsWidget/SettingsTabs/MediaDevices.h"

#include <QtMultimedia/QAudioDeviceInfo>
#include <QtMultimedia/QCamera>
#include <QtMultimedia/QCameraInfo>

MediaDevices MediaDevices::system()
{
    MediaDevices devices;
    // A device without a name is nothing a person could choose (or find again by its name).
    for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
        if (!device.deviceName().isEmpty())
            devices.microphones << device.deviceName();
    }
    for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput)) {
        if (!device.deviceName().isEmpty())
            devices.speakers << device.deviceName();
    }
    for (const QCameraInfo& info : QCameraInfo::availableCameras()) {
        CameraInfo camera { info.deviceName(), info.description(), {} };
        QCamera probe(info);
        probe.load();
        for (const QCameraViewfinderSettings& settings : probe.supportedViewfinderSettings())
            camera.modes.append({ settings.resolution(), qRound(settings.maximumFrameRate()) });
        probe.unload();
        devices.cameras.append(camera);
    }
    return devices;
}

void registerMediaDeviceTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qRegisterMetaType<VideoMode>("VideoMode");
    qRegisterMetaTypeStreamOperators<VideoMode>("VideoMode");
    QMetaType::registerEqualsComparator<VideoMode>();
    qRegisterMetaType<CameraInfo>("CameraInfo");
}

namespace internal {

VideoMode optimalVideoMode(const QVector<VideoMode>& modes)
{
    if (modes.isEmpty())
        return {};
    for (auto it = modes.crbegin(); it != modes.crend(); ++it) {
        if (it->frameRate == 30)
            return *it;
    }
    return modes.first();
}

} // namespace internal
