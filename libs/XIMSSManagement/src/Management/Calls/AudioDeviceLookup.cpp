#include "Calls/AudioDeviceLookup.h"

namespace Calls {

QAudioDeviceInfo audioDeviceInfoByName(const QString& name, QAudio::Mode mode)
{
    if (!name.isEmpty() && name != QLatin1String("default")) {
        const auto devices = QAudioDeviceInfo::availableDevices(mode);
        for (const QAudioDeviceInfo& device : devices) {
            if (!device.isNull() && device.deviceName() == name) {
                return device;
            }
        }
    }
    return mode == QAudio::AudioOutput ? QAudioDeviceInfo::defaultOutputDevice()
                                       : QAudioDeviceInfo::defaultInputDevice();
}

} // namespace Calls
