#include "PstConverterWorker.h"

#include "PstConverter.h"

#include "Folders/BaseMailboxItem.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"

#include <QMutexLocker>

PstConverterWorker::PstConverterWorker()
{
    qRegisterMetaType<Pst::State>("Pst::State");
}

PstConverterWorker::~PstConverterWorker()
{
    destroyConverter();
}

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
    createConverter(path, name);
    PstConverter* converter = nullptr;
    {
        QMutexLocker locker(&m_lock);
        converter = m_converter;
    }
    if (converter->isStopped()) {
        // Stopped before the file was opened: nothing of it is stored.
        Q_EMIT state(Pst::Stopped);
        destroyConverter();
        return;
    }
    // Folders and batches are stored on this thread before the walk goes on.
    connect(converter, &PstConverter::newMailbox, this, &PstConverterWorker::onNewMailbox, Qt::DirectConnection);
    connect(converter, &PstConverter::newEmails, this, &PstConverterWorker::onNewEmails, Qt::DirectConnection);
    if (!converter->convert()) {
        Q_EMIT state(Pst::Failed, tr("Something went wrong..."),
            tr("An error has occured during reading Outlook PST file. Please check if file is correct and try "
               "again."));
        destroyConverter();
        return;
    }
    if (converter->isStopped()) {
        Q_EMIT state(Pst::Stopped);
        destroyConverter();
        return;
    }
    Q_EMIT state(Pst::Processing, tr("Importing data..."));
    Q_EMIT state(insertData(), tr("Data has been added!"));
    destroyConverter();
}

void PstConverterWorker::stop()
{
    QMutexLocker locker(&m_lock);
    m_stopAsked = true;
    if (m_converter) {
        m_converter->stop();
    }
}

bool PstConverterWorker::isStopped() const
{
    QMutexLocker locker(&m_lock);
    return m_stopAsked || (m_converter && m_converter->isStopped());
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

void PstConverterWorker::createConverter(const QString& path, const QString& name)
{
    QMutexLocker locker(&m_lock);
    delete m_converter;
    m_converter = new PstConverter(path, name);
    m_converter->setStop(m_stopAsked);
}

void PstConverterWorker::destroyConverter()
{
    QMutexLocker locker(&m_lock);
    if (m_converter) {
        m_converter->stop();
        delete m_converter;
        m_converter = nullptr;
    }
}
