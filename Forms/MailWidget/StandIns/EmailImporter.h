#pragma once

// Stand-in of the importer of local archive messages into a server folder until the
// local mail archive module provides it: it records the request and leaves the messages where they are.

#include "Mail/EMail.h"

#include <QtCore/QList>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <functional>

namespace Kestrune::Environment {
class XIMSSAgent;
}

class EmailImporter
{
public:
    struct Request
    {
        QString serverFolder;
        QList<QSharedPointer<Kestrune::Mail::EMail>> emails;
        bool removeAfter = false;
    };

    static void startEmailImport(Kestrune::Environment::XIMSSAgent* agent, const QString& serverFolder,
        const QList<QSharedPointer<Kestrune::Mail::EMail>>& emails, bool removeAfter);
    /// Called with every import started (tests watch the requests through it).
    static void setObserver(std::function<void(const Request&)> observer);
};
