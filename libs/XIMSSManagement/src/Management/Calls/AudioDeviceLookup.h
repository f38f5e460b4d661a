#pragma once

#include <QAudio>
#include <QAudioDeviceInfo>
#include <QString>

namespace Calls {

/// The device that the "Microphone" or "Speaker" setting names: the first available device
/// of @p mode whose name is @p name; the system's default device for an empty name,
/// "default" or a name no device has.
QAudioDeviceInfo audioDeviceInfoByName(const QString& name, QAudio::Mode mode);

} // namespace Calls
