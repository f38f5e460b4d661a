#pragma once

#include <QSqlDatabase>
#include <QString>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Opens the module database "<user name>_<module>.db" of the agent's account through the
/// account registry's factory (owner-only file). An invalid connection when the registry has
/// no database folder yet or the account has no user name; a module then works without a
/// local cache.
QSqlDatabase OpenModuleDatabase(Kestrune::Environment::XIMSSAgent* agent, const QString& module);
