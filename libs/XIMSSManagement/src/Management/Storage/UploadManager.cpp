/*
 * Simulates one upload at a time from the event loop: start() takes an id and the file's size,
 * then queued calls of step() check the file, report progress and end the run. m_running tells
 * whether a run is open, and m_run numbers the runs so that a queued step can tell whether it
 * still belongs to the current one.
 */
#include "Storage/UploadManager.h"

#include "Agent/XIMSSConnectionInfo.h"

#include <QFileInfo>
#include <QTimer>
#include <QUuid>

namespace {
QString& simulatedFailure()
{
    static QString text;
    return text;
}
} // namespace

UploadManager::UploadManager(QSharedPointer<XIMSSConnectionInfo> info, QObject* parent)
    : QObject(parent)
    , m_info(std::move(info))
{
}

UploadManager::~UploadManager() = default;

void UploadManager::setSimulatedFailure(const QString& errorText)
{
    simulatedFailure() = errorText;
}

bool UploadManager::start()
{
    if (m_info.isNull() || m_localPath.isEmpty() || m_running) {
        return false;
    }
    m_uploadId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_total = QFileInfo(m_localPath).size();
    m_step = 0;
    m_running = true;
    const quint64 run = ++m_run;
    QTimer::singleShot(0, this, [this, run]() {
        if (run == m_run) {
            step();
        }
    });
    return true;
}

void UploadManager::step()
{
    if (!m_running) {
        return;
    }
    // The file may have gone between start() and this step, so it is looked up each time.
    // m_running is cleared before each final signal, so a slot called directly may start() again.
    if (!QFileInfo::exists(m_localPath)) {
        m_running = false;
        Q_EMIT exceptionReceived(tr("File %1 not found.").arg(m_localPath));
        return;
    }
    if (m_total > MaximumSize) {
        m_running = false;
        Q_EMIT exceptionReceived(tr("The file is too large to upload."));
        return;
    }
    ++m_step;
    // Halves of the total: for 1000 bytes the first step reports 500, the second 1000.
    Q_EMIT updateProgress(m_total * qMin(m_step, 2) / 2, m_total);
    if (m_step == 1 && !simulatedFailure().isEmpty()) {
        m_running = false;
        Q_EMIT exceptionReceived(simulatedFailure());
        return;
    }
    if (m_step >= 2) {
        m_running = false;
        Q_EMIT complete(m_uploadId, m_localPath);
        return;
    }
    const quint64 run = m_run;
    QTimer::singleShot(0, this, [this, run]() {
        if (run == m_run) {
            step();
        }
    });
}

void UploadManager::stop()
{
    if (!m_running) {
        return;
    }
    m_running = false;
    // Makes a step still queued stale: after a quick restart m_running is true again, and only the
    // number keeps the old step from advancing the new run.
    ++m_run;
    Q_EMIT stopped();
}
