#pragma once

// Stand-in of the exporter of server messages into the local archive until the archive
// subsystem lands: it records what it was asked to do and finishes without copying, so
// that nothing is removed from the server.

#include "Mail/EMail.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}

class EmailExporter : public QObject
{
    Q_OBJECT

public:
    EmailExporter(Kestrune::Environment::XIMSSAgent* agent, const QString& sourceFolder,
        const QList<QSharedPointer<Kestrune::Mail::EMail>>& emails);

    void setPath(const QString& localFullName) { _path = localFullName; }
    QString path() const { return _path; }
    void setRemoveDataOnCompletion(bool remove) { _remove = remove; }
    bool removeDataOnCompletion() const { return _remove; }
    QList<QSharedPointer<Kestrune::Mail::EMail>> emails() const { return _emails; }
    void start();

    /// Called with every exporter that starts (tests watch the requests through it).
    static void setStartObserver(void (*observer)(EmailExporter*));

Q_SIGNALS:
    void finished();

private:
    QList<QSharedPointer<Kestrune::Mail::EMail>> _emails;
    QString _path;
    bool _remove = true;
};
