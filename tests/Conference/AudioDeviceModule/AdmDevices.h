#pragma once

// The audio device module's tests: a device's index in the module's lists by its name.

#include <modules/audio_device/include/audio_device.h>

#include <QString>
#include <QStringList>

namespace AdmTest {

/// The names of the module's recording (or playout) devices in index order.
inline QStringList deviceNames(webrtc::AudioDeviceModule& module, bool recording)
{
    QStringList names;
    const int count = recording ? module.RecordingDevices() : module.PlayoutDevices();
    for (int i = 0; i < count; ++i) {
        char name[webrtc::kAdmMaxDeviceNameSize];
        char guid[webrtc::kAdmMaxGuidSize];
        const int32_t found = recording ? module.RecordingDeviceName(uint16_t(i), name, guid)
                                        : module.PlayoutDeviceName(uint16_t(i), name, guid);
        names << (found == 0 ? QString::fromUtf8(name) : QString());
    }
    return names;
}

/// The index of @p name; -1 when the module has no such device.
inline int deviceIndex(webrtc::AudioDeviceModule& module, bool recording, const QString& name)
{
    return int(deviceNames(module, recording).indexOf(name));
}

} // namespace AdmTest
