#pragma once

#include <QSqlDatabase>

#include <functional>

/// A Qt SQL connection may only be used on the thread that opened it. The transports, the
/// listener and the background worker of an account write to the accounts table through
/// this helper: the job runs at once when the caller is that thread, otherwise it is queued
/// to it (and runs when that thread's event loop next turns).
namespace AccountsDbWriter {

void post(const QSqlDatabase& db, std::function<void(const QSqlDatabase&)> job);

} // namespace AccountsDbWriter
