#pragma once

#include <QDebug>
#include <QString>

namespace XIMSS {

/// The warning of a public operation that received an unusable argument, in the form
/// "Input argument '" "<name>" "' is null!" (category "default").
inline void warnArgument(const char* name, const char* ending)
{
    qWarning() << "Input argument '" << QString::fromLatin1(name) << ending;
}

} // namespace XIMSS
