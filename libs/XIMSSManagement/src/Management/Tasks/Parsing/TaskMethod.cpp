/*
 * Translates iTIP methods to their wire names and back through one table, with PUBLISH as the
 * fallback in both directions.
 */
#include "Tasks/Parsing/TaskMethod.h"

#include <array>

namespace Tasks {

namespace {
// The position is the Method number: Counter is 4 and stands fifth. Reordering either side alone
// would send wrong names.
constexpr std::array<const char*, 5> MethodNames = { "PUBLISH", "REQUEST", "REPLY", "CANCEL", "COUNTER" };
}

QString methodToString(Method method)
{
    const int index = static_cast<int>(method);
    return index >= 0 && index < int(MethodNames.size()) ? QString::fromLatin1(MethodNames[index])
                                                         : QString::fromLatin1(MethodNames[0]);
}

Method methodFromString(QStringView text)
{
    for (int index = 0; index < int(MethodNames.size()); ++index) {
        if (text.compare(QLatin1String(MethodNames[index]), Qt::CaseInsensitive) == 0) {
            return static_cast<Method>(index);
        }
    }
    return Method::Publish;
}

} // namespace Tasks
