#pragma once

#include <QAudioFormat>
#include <QString>

/// Text forms of audio formats for the log lines of the call devices.
namespace Calls {

/// "QAudioFormat::BigEndian" or "QAudioFormat::LittleEndian"; a null string otherwise.
QString toQString(QAudioFormat::Endian endian);
/// "QAudioFormat::Unknown", "QAudioFormat::SignedInt", "QAudioFormat::UnSignedInt" or
/// "QAudioFormat::Float"; a null string otherwise.
QString toQString(QAudioFormat::SampleType sampleType);
/// Six lines (rate, channels, sample size, codec, byte order, sample type), the values lined
/// up in the sixteenth column.
QString toQString(const QAudioFormat& format);

} // namespace Calls
