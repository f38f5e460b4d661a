/*
 * Collects Qt's audio inputs and outputs and the capture layer's cameras into one value, and picks
 * the mode a camera starts with.
 */
#include "Forms/SettingsWidget/SettingsTabs/MediaDevices.h"

#include "AV/Camera/IVideoCaptureDevice.h"

#include <QtMultimedia/QAudioDeviceInfo>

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
    devices.cameras = AV::IVideoCaptureDevice::actualCameraInfoList();
    return devices;
}

void registerMediaDeviceTypes()
{
    AV::registerVideoDeviceTypes();
}

namespace internal {

VideoMode optimalVideoMode(const QList<VideoMode>& modes)
{
    if (modes.isEmpty())
        return {};
    // Searched from the back, so the last of several 30-frame modes wins: rates 30, 60, 30 give
    // the third mode. Rates 15 and 60 hold no match and give the first.
    for (auto it = modes.crbegin(); it != modes.crend(); ++it) {
        if (it->frameRate == 30)
            return *it;
    }
    return modes.first();
}

} // namespace internal
