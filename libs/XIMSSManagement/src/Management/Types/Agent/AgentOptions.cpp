#include "Types/Agent/AgentOptions.h"

#include <QMetaEnum>

AgentOptions::Option AgentOptions::FromString(const QString& word)
{
    if (word == QLatin1String("S/MIME")) {
        return Option::SMIME;
    }
    if (word.isEmpty()) {
        return Option::None;
    }
    bool ok = false;
    const int value = QMetaEnum::fromType<Option>().keyToValue(word.toUtf8().constData(), &ok);
    return ok ? static_cast<Option>(value) : Option::None;
}
