#pragma once

#include <QAudio>
#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QString>

#include <LibPulseAudio/PulseStream.h>

#include <optional>

namespace Calls {

/// The device that the "Microphone" or "Speaker" setting names: the first available device
/// of @p mode whose name is @p name; the system's default device for an empty name,
/// "default" or a name no device has.
QAudioDeviceInfo audioDeviceInfoByName(const QString& name, QAudio::Mode mode);

/// The device a call's microphone or speaker opens for @p format: @p device when it supports
/// the format, else the system's default device of @p mode (the change logged); nothing when
/// neither does (logged).
std::optional<QAudioDeviceInfo> deviceForFormat(
    const QAudioDeviceInfo& device, const QAudioFormat& format, QAudio::Mode mode);

/// The sound server's form of @p format: float or 16-bit signed little-endian samples;
/// nothing for any other.
std::optional<SoundServer::StreamFormat> streamFormat(const QAudioFormat& format);

} // namespace Calls
