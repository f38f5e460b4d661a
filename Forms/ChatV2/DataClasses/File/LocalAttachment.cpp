/*
 * Uploads a file from this machine, preceded by its thumbnail if it has one. Each finished upload
 * replaces a local path in the description with the id it received, and success is emitted only
 * after the file itself is done. The original paths are kept aside so that a transfer can be
 * started again.
 */
#include "Forms/ChatV2/DataClasses/File/LocalAttachment.h"

#include "Agent/Modules/Storage/UploadManager.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"

#include <QDebug>
#include <QFileInfo>
#include <QUuid>

LocalAttachment::LocalAttachment(const ChatItem* chat, const ChatV2::AttachmentOut& description)
    : m_chat(chat)
    , m_description(description)
    , m_localPath(description.uploadId)
    , m_localThumbnail(description.thumbnail ? description.thumbnail->first : QString())
    , m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    const QFileInfo file(m_description.uploadId);
    if (file.exists()) {
        m_size = file.size();
        // The state is Upload as soon as the file is found, before start() is called.
        setState(State::Upload);
    } else {
        setState(State::Fail);
        setError(FileError::Value::LocalFileDoesNotExist);
    }
}

// The path argument is ignored, as the source file is fixed at construction. Both paths are
// restored first: if the thumbnail went up but the file failed, the description holds an upload id
// where a path is needed.
void LocalAttachment::start(const QString&)
{
    m_description.uploadId = m_localPath;
    if (m_description.thumbnail) {
        m_description.thumbnail->first = m_localThumbnail;
    }
    if (!QFileInfo::exists(m_description.uploadId)) {
        qWarning() << "File" << m_description.uploadId << "doesn't exist!";
        setState(State::Fail);
        setError(FileError::Value::LocalFileDoesNotExist);
        Q_EMIT fail();
        return;
    }
    m_transferPath = m_description.uploadId;
    setState(State::Upload);
    if (m_description.thumbnail) {
        uploadThumbnail();
    } else {
        uploadFile();
    }
}

UploadManager* LocalAttachment::newUpload()
{
    const QSharedPointer<XIMSSConnectionInfo> info
        = m_chat && m_chat->context() ? m_chat->context()->ximssSessionPtr() : QSharedPointer<XIMSSConnectionInfo>();
    // Being a child of this object, the upload can be found by stop() and is deleted with it.
    return new UploadManager(info, this);
}

void LocalAttachment::uploadThumbnail()
{
    if (!m_description.thumbnail) {
        qWarning() << "Attempting to upload non-existing thumbnail!";
        setState(State::Fail);
        setError(FileError::Value::UnknownError);
        return;
    }
    UploadManager* upload = newUpload();
    connect(upload, &UploadManager::complete, this, &LocalAttachment::onSuccessThumbnail);
    connect(upload, &UploadManager::complete, upload, &QObject::deleteLater);
    connect(upload, &UploadManager::exceptionReceived2, this, [this](UploadManager::Error error) {
        qWarning() << "Thumbnail upload failed for file" << m_transferPath << "!";
        // The error is set before the state, so a slot on stateChanged already reads the right
        // one.
        setError(
            error == UploadManager::RequestTooLarge ? FileError::Value::FileIsTooBig : FileError::Value::UnknownError);
        setState(State::Fail);
        Q_EMIT fail();
    });
    connect(upload, &UploadManager::exceptionReceived2, upload, &QObject::deleteLater);
    upload->setLocalPath(m_description.thumbnail->first);
    qInfo() << "Starting thumbnail upload for file" << m_transferPath;
    if (!upload->start()) {
        // A failed start is sent through the upload's own signal, so the handler above and
        // deleteLater both run for it.
        Q_EMIT upload->exceptionReceived2(UploadManager::FileOpenFailed);
    }
}

void LocalAttachment::uploadFile()
{
    UploadManager* upload = newUpload();
    // Only the file's upload reports progress; the thumbnail's does not count.
    connect(upload, &UploadManager::updateProgress, this,
        [this](qint64 sent, qint64 total) { onProgress(qulonglong(sent), qulonglong(total)); });
    connect(upload, &UploadManager::complete, this, &LocalAttachment::onSuccess);
    connect(upload, &UploadManager::complete, upload, &QObject::deleteLater);
    connect(upload, &UploadManager::exceptionReceived2, this, [this](UploadManager::Error error) {
        qInfo() << "Upload failed for file" << m_transferPath;
        setError(
            error == UploadManager::RequestTooLarge ? FileError::Value::FileIsTooBig : FileError::Value::UnknownError);
        setState(State::Fail);
        Q_EMIT fail();
    });
    connect(upload, &UploadManager::exceptionReceived2, upload, &QObject::deleteLater);
    upload->setLocalPath(m_transferPath);
    qInfo() << "Starting upload for file" << m_transferPath;
    if (!upload->start()) {
        Q_EMIT upload->exceptionReceived2(UploadManager::FileOpenFailed);
    }
}

void LocalAttachment::stop()
{
    if (auto* upload = findChild<UploadManager*>(QString(), Qt::FindChildrenRecursively)) {
        upload->stop();
    }
}

void LocalAttachment::onProgress(qulonglong received, qulonglong)
{
    // Progress is the number of bytes sent, not a percentage; the total is dropped.
    setProgress(qint64(received));
}

void LocalAttachment::onSuccess(const QString& uploadId)
{
    qInfo() << "Upload finished for file" << m_transferPath;
    // The id is in place before the signals, so their receivers can already use the description.
    // m_transferPath still holds the local path.
    m_description.uploadId = uploadId;
    setState(State::Success);
    Q_EMIT success();
}

void LocalAttachment::onSuccessThumbnail(const QString& uploadId)
{
    qInfo() << "Thumbnail upload finished for file" << m_transferPath;
    // Only uploadThumbnail() connects this slot, after checking that a thumbnail exists, so the
    // optional is filled here. The file's upload follows from this point.
    m_description.thumbnail->first = uploadId;
    uploadFile();
}
