/*
 * Resolves a device name to a Qt audio device, settles which device can serve a format, and
 * translates a Qt format into the sound server's. The functions share no state; AudioInput and
 * AudioOutput call deviceForFormat() before they adopt a device and streamFormat() before they
 * open a stream.
 */
#include "Calls/AudioDeviceLookup.h"

#include "Calls/AudioFormatText.h"

#include <QDebug>

namespace Calls {

QAudioDeviceInfo audioDeviceInfoByName(const QString& name, QAudio::Mode mode)
{
    if (!name.isEmpty() && name != QLatin1String("default")) {
        const auto devices = QAudioDeviceInfo::availableDevices(mode);
        for (const QAudioDeviceInfo& device : devices) {
            // The match is exact and case-sensitive; without one the loop simply ends and the
            // default below is taken.
            if (!device.isNull() && device.deviceName() == name) {
                return device;
            }
        }
    }
    return mode == QAudio::AudioOutput ? QAudioDeviceInfo::defaultOutputDevice()
                                       : QAudioDeviceInfo::defaultInputDevice();
}

std::optional<QAudioDeviceInfo> deviceForFormat(
    const QAudioDeviceInfo& device, const QAudioFormat& format, QAudio::Mode mode)
{
    if (device.isFormatSupported(format)) {
        return device;
    }
    qWarning().noquote() << "Current device '" + device.deviceName() + "' not supported audio format: \n"
            + toQString(format);
    const bool input = mode == QAudio::AudioInput;
    qInfo() << (input ? "Use default input audio device!" : "Use default output audio device!");
    const QAudioDeviceInfo fallback
        = input ? QAudioDeviceInfo::defaultInputDevice() : QAudioDeviceInfo::defaultOutputDevice();
    // The default can be the very device refused above; it is then asked a second time and the
    // result is nothing.
    if (fallback.isFormatSupported(format)) {
        return fallback;
    }
    qWarning().noquote() << "Default audio device is not supported audio format: \n" + toQString(format);
    return std::nullopt;
}

std::optional<SoundServer::StreamFormat> streamFormat(const QAudioFormat& format)
{
    if (!format.isValid() || format.byteOrder() != QAudioFormat::LittleEndian) {
        return std::nullopt;
    }
    SoundServer::StreamFormat result;
    // Type and size must both match: 32-bit signed integers, for example, give nothing, as only
    // 32-bit float and 16-bit signed have a counterpart here.
    if (format.sampleType() == QAudioFormat::Float && format.sampleSize() == 32) {
        result.sample = SoundServer::StreamFormat::Sample::Float32;
    } else if (format.sampleType() == QAudioFormat::SignedInt && format.sampleSize() == 16) {
        result.sample = SoundServer::StreamFormat::Sample::Int16;
    } else {
        return std::nullopt;
    }
    result.rate = format.sampleRate();
    result.channels = format.channelCount();
    return result;
}

} // namespace Calls
