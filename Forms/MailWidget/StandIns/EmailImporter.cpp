/*
 * Passes each import request synchronously to one process-wide observer; without one the request
 * is dropped.
 */
#include "MailWidget/StandIns/EmailImporter.h"

namespace {
std::function<void(const EmailImporter::Request&)>& observer()
{
    // Built on first use, so an observer can be set even during static initialisation elsewhere.
    static std::function<void(const EmailImporter::Request&)> instance;
    return instance;
}
} // namespace

void EmailImporter::startEmailImport(Kestrune::Environment::XIMSSAgent* agent, const QString& serverFolder,
    const QList<QSharedPointer<Kestrune::Mail::EMail>>& emails, bool removeAfter)
{
    Q_UNUSED(agent)
    if (observer()) {
        observer()({ serverFolder, emails, removeAfter });
    }
}

void EmailImporter::setObserver(std::function<void(const Request&)> function)
{
    observer() = std::move(function);
}
