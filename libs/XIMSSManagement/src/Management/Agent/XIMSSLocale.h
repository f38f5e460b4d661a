#pragma once

// Stand-in of the server string tables until the accounts area provides them:
// the argument checks of the real lookup, and no tables (every name stands for itself).

#include <QString>

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace XIMSSLocale {

/// The text of the string @p name in the group @p group of the account's server
/// string tables; @p name itself when there is no such string. An empty string,
/// after a warning, when @p name or @p group is empty or the account has no
/// connection information.
QString trValue(Kestrune::Environment::XIMSSAgent* agent, const QString& group, const QString& name);

} // namespace XIMSSLocale
