#include "PstConverterWorker.h"

#include "PstConverter.h"
#include "PstFrames.h"

#include "Folders/BaseMailboxItem.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutexLocker>
#include <QProcess>

PstConverterWorker::PstConverterWorker()
{
    qRegisterMetaType<Pst::State>("Pst::State");
}

PstConverterWorker::~PstConverterWorker() = default;

void PstConverterWorker::start(const QString& path, const QString& name)
{
    // The archive is stored batch after batch, and copied into the store's file once.
    EmailLocalStorageSystem::instance()->beginBulkWrite();
    run(path, name);
    EmailLocalStorageSystem::instance()->endBulkWrite();
    // A stop honoured (or asked after the end) does not carry over to a later import.
    QMutexLocker locker(&m_lock);
    m_stopAsked = false;
}

void PstConverterWorker::run(const QString& path, const QString& name)
{
    const QString folder = QStringLiteral("%1/%2").arg(BaseMailboxItem::localMailboxName(), name);
    if (EmailLocalStorageSystem::instance()->hasLocalMailbox(folder)) {
        Q_EMIT state(Pst::Failed, tr("Something went wrong..."),
            tr("PST archive with name '%1' has already been imported.").arg(name));
        return;
    }
    Q_EMIT state(Pst::Processing, tr("Converting data..."));
    if (isStopped()) {
        // Stopped before the file was opened: nothing of it is stored.
        Q_EMIT state(Pst::Stopped);
        return;
    }
    QProcess helper;
    helper.setReadChannel(QProcess::StandardOutput);
    // The library's complaints about a damaged file go where the client's own do.
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(helperProgram(), { path, name });
    if (!helper.waitForStarted(30000)) {
        KLOG_CRITICAL(Kestrune::LoggerRegistry::instance()->defaultLogger(), "The PST helper '{}' did not start: {}",
            helperProgram(), helper.errorString());
        Q_EMIT state(Pst::Failed, tr("Something went wrong..."),
            tr("The PST reader could not be started. Please reinstall the program and try again."));
        return;
    }
    PstFrames::Reader reader;
    QVector<QSharedPointer<Kestrune::Mail::EMail>> batch;
    bool broken = false;
    const auto takeFrames = [&]() {
        reader.append(helper.readAllStandardOutput());
        PstFrames::Frame frame;
        PstFrames::Reader::Step step = PstFrames::Reader::Step::NeedMore;
        // A stop holds from the next frame on, as it held from the next item of the walk.
        while (!isStopped() && (step = reader.next(frame)) == PstFrames::Reader::Step::Frame) {
            if (frame.kind == PstFrames::Kind::Folder) {
                onNewMailbox(PstConverter::createMailbox(frame.folder));
                continue;
            }
            batch.append(PstConverter::createEmail(frame.text, frame.folder));
            if (batch.size() >= PstConverter::MaxEmailsCount) {
                onNewEmails(batch);
                batch.clear();
            }
        }
        broken = broken || step == PstFrames::Reader::Step::Broken;
    };
    // Folders and messages are stored as they come, until the helper ends, the user stops
    // or the frames make no sense.
    while (!broken && !isStopped()) {
        if (!helper.waitForReadyRead(100) && helper.state() == QProcess::NotRunning) {
            break;
        }
        takeFrames();
    }
    if (broken || isStopped()) {
        helper.kill();
    }
    helper.waitForFinished(-1);
    if (!broken && !isStopped()) {
        takeFrames();
    }
    if (!batch.isEmpty() && !isStopped()) {
        onNewEmails(batch);
    }
    if (isStopped()) {
        Q_EMIT state(Pst::Stopped);
        return;
    }
    reportEnd(helper.exitStatus(), helper.exitCode(), broken || reader.hasPartialFrame());
}

void PstConverterWorker::reportEnd(int exitStatus, int exitCode, bool framesBroken)
{
    const QString title = tr("Something went wrong...");
    if (exitStatus == QProcess::NormalExit && exitCode == 3) {
        Q_EMIT state(Pst::Failed, title,
            tr("An error has occured during reading Outlook PST file. Please check if file is correct and try "
               "again."));
        return;
    }
    if (exitStatus != QProcess::NormalExit || exitCode != 0 || framesBroken) {
        KLOG_CRITICAL(Kestrune::LoggerRegistry::instance()->defaultLogger(),
            "The PST helper ended abnormally (crashed: {}, exit code {}, frames broken: {})",
            exitStatus != QProcess::NormalExit, exitCode, framesBroken);
        Q_EMIT state(Pst::Failed, title,
            tr("The Outlook PST file is damaged: reading it stopped part of the way through. The folders and "
               "messages read before the damaged part have been imported."));
        return;
    }
    Q_EMIT state(Pst::Processing, tr("Importing data..."));
    Q_EMIT state(insertData(), tr("Data has been added!"));
}

QString PstConverterWorker::helperProgram()
{
    const QString configured = qEnvironmentVariable("MAERLUNE_PST_HELPER");
    if (!configured.isEmpty()) {
        return configured;
    }
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/MaerlunePstHelper");
    if (QFileInfo(beside).isExecutable()) {
        return beside;
    }
    return QStringLiteral(MAERLUNE_PST_HELPER_BUILD_PATH);
}

void PstConverterWorker::stop()
{
    QMutexLocker locker(&m_lock);
    m_stopAsked = true;
}

bool PstConverterWorker::isStopped() const
{
    QMutexLocker locker(&m_lock);
    return m_stopAsked;
}

Pst::State PstConverterWorker::insertData()
{
    return Pst::Finished;
}

void PstConverterWorker::onNewMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox)
{
    EmailLocalStorageSystem::instance()->createLocalMailbox(mailbox);
}

void PstConverterWorker::onNewEmails(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails)
{
    EmailLocalStorageSystem::instance()->addEmails(emails);
}
