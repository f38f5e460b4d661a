#pragma once

#include <QMap>
#include <QMetaType>
#include <QObject>

/// The codecs of the media stack.
namespace Codec {
Q_NAMESPACE

enum Type {
    unspecified = -1,
    muLaw = 0,
    aLaw = 1,
    vp8 = 2,
    vp9 = 3, ///< no coder exists for it
    opus = 4,
};
Q_ENUM_NS(Type)

/// The RTP clock rate of @p type: 8000 for G.711, 48000 for Opus, 90000 for video; 0 for
/// unspecified.
int clockRate(Type type);

/// The enumerator's name ("vp8"), as the log lines write codecs; "unknown" for other values.
const char* name(Type type);

} // namespace Codec

/// The payload type number agreed for each codec of a call.
using CodecValues = QMap<Codec::Type, int>;
