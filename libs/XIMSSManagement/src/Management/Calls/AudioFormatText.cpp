/*
 * Writes an audio format as labelled text, one property to a line. The overload for a whole format
 * calls the two enum overloads for its byte order and sample type, and deviceForFormat() puts the
 * result into its warnings.
 */
#include "Calls/AudioFormatText.h"

#include <QStringList>

namespace Calls {

QString toQString(QAudioFormat::Endian endian)
{
    switch (endian) {
    case QAudioFormat::BigEndian:
        return QStringLiteral("QAudioFormat::BigEndian");
    case QAudioFormat::LittleEndian:
        return QStringLiteral("QAudioFormat::LittleEndian");
    }
    // Reached only by a value outside the enumerators; without a default label a compiler can
    // still warn about an unhandled one.
    return {};
}

QString toQString(QAudioFormat::SampleType sampleType)
{
    switch (sampleType) {
    case QAudioFormat::Unknown:
        return QStringLiteral("QAudioFormat::Unknown");
    case QAudioFormat::SignedInt:
        return QStringLiteral("QAudioFormat::SignedInt");
    case QAudioFormat::UnSignedInt:
        return QStringLiteral("QAudioFormat::UnSignedInt");
    case QAudioFormat::Float:
        return QStringLiteral("QAudioFormat::Float");
    }
    return {};
}

QString toQString(const QAudioFormat& format)
{
    // The labels are padded by hand, so a new or renamed one needs its spaces adjusted too.
    return QStringList {
        QStringLiteral("Sample rate:   %1").arg(format.sampleRate()),
        QStringLiteral("Channel count: %1").arg(format.channelCount()),
        QStringLiteral("Sample size:   %1").arg(format.sampleSize()),
        QStringLiteral("Codec:         %1").arg(format.codec()),
        QStringLiteral("Byte order:    %1").arg(toQString(format.byteOrder())),
        QStringLiteral("Sample type:   %1").arg(toQString(format.sampleType())),
    }
        .join(QLatin1Char('\n'));
}

} // namespace Calls
