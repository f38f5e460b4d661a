#include "PstConverterThreaded.h"

#include "PstConverterWorker.h"

#include <QThread>

PstConverterThreaded::PstConverterThreaded(QObject* parent)
    : QObject(parent)
{
}

PstConverterThreaded::~PstConverterThreaded()
{
    destroyConverter();
}

void PstConverterThreaded::start(const QString& path, const QString& name)
{
    createConverter();
    PstConverterWorker* worker = m_worker;
    // The import runs while the thread starts, before its event loop.
    connect(
        m_thread, &QThread::started, worker, [worker, path, name] { worker->start(path, name); }, Qt::DirectConnection);
    m_thread->start(QThread::InheritPriority);
}

void PstConverterThreaded::stop()
{
    if (m_worker) {
        m_worker->stop();
    }
}

void PstConverterThreaded::createConverter()
{
    destroyConverter();
    m_worker = new PstConverterWorker();
    connect(m_worker, &PstConverterWorker::state, this, &PstConverterThreaded::state);
    m_thread = new QThread();
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, this, &PstConverterThreaded::destroyWorker);
    connect(m_thread, &QThread::finished, this, &PstConverterThreaded::destroyThread);
}

void PstConverterThreaded::destroyWorker()
{
    if (m_worker) {
        m_worker->stop();
        // The worker goes once its thread has ended, here: deleted on that thread by a posted
        // event, its lock went while this thread could still hold it.
        if (m_thread) {
            m_thread->quit();
            m_thread->wait();
        }
        delete m_worker;
        m_worker = nullptr;
    }
}

void PstConverterThreaded::destroyThread()
{
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
        m_thread->deleteLater();
        m_thread = nullptr;
    }
}

void PstConverterThreaded::destroyConverter()
{
    destroyWorker();
    destroyThread();
}
