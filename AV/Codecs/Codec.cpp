#include "AV/Codecs/Codec.h"

#include <QMetaEnum>

namespace Codec {

int clockRate(Type type)
{
    switch (type) {
    case muLaw:
    case aLaw:
        return 8000;
    case opus:
        return 48000;
    case vp8:
    case vp9:
        return 90000;
    case unspecified:
        break;
    }
    return 0;
}

const char* name(Type type)
{
    const char* key = QMetaEnum::fromType<Type>().valueToKey(type);
    return key ? key : "unknown";
}

} // namespace Codec
