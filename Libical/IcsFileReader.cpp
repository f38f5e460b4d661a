/*
 * Runs the whole read as one pool task that shares its state with the caller's future through a
 * QFutureInterface. readNow() returns either events or an error text, and read() publishes that
 * unless the future was cancelled.
 */
#include "IcsFileReader.h"

#include "LibicalWrapper.h"

#include <QCoreApplication>
#include <QFile>
#include <QFutureInterface>
#include <QThreadPool>

namespace IcsFileReader {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("IcsFileReader", text);
}

Result readNow(const QString& path, QFutureInterface<Result>& progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return { {}, tr("The file cannot be opened: %1").arg(file.errorString()) };
    }
    if (file.size() > MaxFileBytes) {
        return { {}, tr("The file is larger than %1 MB.").arg(MaxFileBytes / (1024 * 1024)) };
    }
    // The read is capped as well, since the file can grow after its size was checked.
    const QByteArray bytes = file.read(MaxFileBytes);
    if (progress.isCanceled()) {
        return {};
    }
    const LibicalWrapper wrapper(bytes);
    if (!wrapper.isValid()) {
        return { {}, tr("The file holds no calendar.") };
    }
    progress.setProgressRange(0, wrapper.eventCount());
    Result result;
    // Returning false makes events() stop and give back an empty list.
    result.events = wrapper.events([&progress](int done, int) {
        progress.setProgressValue(done);
        return !progress.isCanceled();
    });
    return result;
}

} // namespace

QFuture<Result> read(const QString& path)
{
    QFutureInterface<Result> progress;
    progress.reportStarted();
    const QFuture<Result> future = progress.future();
    QThreadPool::globalInstance()->start([progress, path]() mutable {
        const Result result = readNow(path, progress);
        if (!progress.isCanceled()) {
            progress.reportResult(result);
        }
        // Reported on the cancelled path too; without it, a caller waiting for the future would
        // never wake.
        progress.reportFinished();
    });
    return future;
}

} // namespace IcsFileReader
