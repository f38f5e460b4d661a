/*
 * Keeps an export request, hands itself to one process-wide observer on start and then reports
 * completion.
 */
#include "MailWidget/StandIns/EmailExporter.h"

#include <QtCore/QTimer>

namespace {
void (*startObserver)(EmailExporter*) = nullptr;
}

EmailExporter::EmailExporter(Kestrune::Environment::XIMSSAgent* agent, const QString& sourceFolder,
    const QList<QSharedPointer<Kestrune::Mail::EMail>>& emails)
    : _emails(emails)
{
    Q_UNUSED(agent)
    Q_UNUSED(sourceFolder)
}

void EmailExporter::setStartObserver(void (*observer)(EmailExporter*))
{
    startObserver = observer;
}

void EmailExporter::start()
{
    if (startObserver) {
        startObserver(this);
    }
    // Emits from the event loop after start() returns, so finished() can still be connected right
    // after the call.
    QTimer::singleShot(0, this, &EmailExporter::finished);
}
