#pragma once

// One PST import on a thread of its own: start() runs a PstConverterWorker in a new
// QThread, and the worker's state reports arrive here as queued signals. Lives in the GUI
// thread. Destroying it during an import stops the import and waits until the import
// thread has left the file.

#include "PstState.h"

#include <QObject>
#include <QString>

class PstConverterWorker;
class QThread;

class PstConverterThreaded : public QObject
{
    Q_OBJECT

public:
    explicit PstConverterThreaded(QObject* parent = nullptr);
    ~PstConverterThreaded() override;

    /// Imports @p path into the archive folder @p name on a new import thread.
    void start(const QString& path, const QString& name);
    /// Asks the running import to stop.
    void stop();

Q_SIGNALS:
    void state(Pst::State state, const QString& title = QString(), const QString& subtitle = QString());

private:
    void createConverter();
    void destroyWorker();
    void destroyThread();
    void destroyConverter();

    QThread* m_thread = nullptr;
    PstConverterWorker* m_worker = nullptr;
};
