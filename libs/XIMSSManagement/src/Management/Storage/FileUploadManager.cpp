/*
 * Stores an uploaded file in the account's storage and, if asked, gives it a password and a link.
 * The inherited uploader reports a finished upload or part, store() sends a "fileStore" for it,
 * and the answer either queues the next part, starts the sharing or emits complete(). Answers are
 * first moved to the uploader's own thread, so the state used by the later steps is touched there.
 * The upload id and the password travel through the chain in lambda captures, not in members. Any
 * failed step emits exceptionReceived() and ends the chain.
 */
#include "Storage/FileUploadManager.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/XIMSSAgent.h"
#include "Storage/FileAttributeTransactions.h"
#include "Storage/StorageBase.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/StringUtils.h"

#include <QDebug>

namespace Kestrune::Storage {

QString XIMSSPositionAttribute::position() const
{
    // The markers are negative, so they cannot collide with a byte offset: 4096 gives "4096".
    // Unset would come out as "-3", which is why callers ask isSet() first.
    if (m_value == Append) {
        return QStringLiteral("append");
    }
    if (m_value == New) {
        return QStringLiteral("new");
    }
    return QString::number(m_value);
}

tran_FileStore::OutMsg_FileStore::OutMsg_FileStore(
    const QString& fileName, const QString& uploadId, const XIMSSPositionAttribute& position, const QByteArray& data)
    : AttributeRequest(QStringLiteral("fileStore"))
    , m_data(data)
{
    addAttribute("uploadID", uploadId);
    addAttribute("fileName", fileName);
    if (position.isSet()) {
        addAttribute("position", position.position());
    }
    // The type goes with the "base64" child that applyToXML() writes under the same condition.
    // With empty data the request names its content by the upload id alone.
    if (!data.isEmpty()) {
        addAttribute("type", QStringLiteral("binary"));
    }
}

void tran_FileStore::OutMsg_FileStore::applyToXML(XMLNode element) const
{
    AttributeRequest::applyToXML(element);
    if (!m_data.isEmpty()) {
        addTextChild(element, "base64", QString::fromLatin1(m_data.toBase64()));
    }
}

tran_FileStore::tran_FileStore(const QString& fileName, const QString& uploadId, const XIMSSPositionAttribute& position,
    const QByteArray& data, QObject* receiver, FinishCallback onFinished)
    : Transaction(High, receiver, std::move(onFinished), new OutMsg_FileStore(fileName, uploadId, position, data))
    , m_fileName(fileName)
    , m_uploadId(uploadId)
{
}

} // namespace Kestrune::Storage

using Kestrune::Storage::tran_FileStore;
using Kestrune::Storage::XIMSSPositionAttribute;

// This folder lies under "private/settings", one of the prefixes that
// ServerSpecialAndVirtualEntries reports as special.
const QString FileUploadManager::DefaultRemotePath = QStringLiteral("private/settings/imFiles/");

FileUploadManager::FileUploadManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : UploadManager(agent ? agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>(), parent)
    , m_agent(agent)
{
    setSegmentedUploadsAllowed(true);
    // These are the base class's signals. The four-argument complete() declared in this class is a
    // separate signal, so emitting it does not lead back into onComplete(). Being direct, the
    // handlers run inside the base's emit.
    connect(this, &UploadManager::complete, this, &FileUploadManager::onComplete, Qt::DirectConnection);
    connect(this, &UploadManager::completePart, this, &FileUploadManager::onCompletePart, Qt::DirectConnection);
}

FileUploadManager::~FileUploadManager()
{
    // A transfer that ends with its object (the account or the program going) is not a
    // stop the user asked for: nothing is told of it.
    blockSignals(true);
    stop();
}

void FileUploadManager::setRemoteDirectory(const QSharedPointer<Kestrune::Storage::StorageFileDir>& dir)
{
    // A null directory leaves the earlier remote path as it was, including whether one was set at
    // all.
    if (!dir) {
        return;
    }
    const QString name = dir->fullName();
    setRemotePath(name.startsWith(QLatin1Char('/')) || dir->isShared() ? name : QLatin1Char('/') + name);
}

QString FileUploadManager::composeRemotePath() const
{
    // The flag tells a path set to empty from one never set. For a local file "a.txt", the path
    // "docs" gives "docs/a.txt", an empty path gives "a.txt", and no path gives
    // "private/settings/imFiles/a.txt".
    QString path = m_remotePathSet ? m_remotePath : DefaultRemotePath;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path + (m_remoteName.isEmpty() ? AppUtils::FileSystem::getOnlyPathName(localPath()) : m_remoteName);
}

void FileUploadManager::onComplete(const QString& uploadId, const QString&)
{
    // The id is passed twice: first to name the upload in the request, then to be reported by
    // complete() at the end.
    store(uploadId, XIMSSPositionAttribute(), uploadId);
}

void FileUploadManager::onCompletePart(const QString& uploadId, UploadManager::PartType part)
{
    // The parts are stored one by one: the end of the upload stores nothing more.
    disconnect(this, &UploadManager::complete, this, &FileUploadManager::onComplete);
    // Only the first part goes without a position and so replaces an older file. If onComplete()
    // were still connected, its store would also lack a position and would replace the parts
    // joined so far.
    store(uploadId, part == First ? XIMSSPositionAttribute() : XIMSSPositionAttribute(XIMSSPositionAttribute::Append),
        QString());
}

void FileUploadManager::store(
    const QString& uploadId, const XIMSSPositionAttribute& position, const QString& completedId)
{
    if (!m_agent) {
        Q_EMIT exceptionReceived(tr("The account is gone."));
        return;
    }
    m_agent->startTransaction(new tran_FileStore(
        composeRemotePath(), uploadId, position, QByteArray(), this, [this, completedId](Transaction* transaction) {
            // The answer comes on the thread the agent reads on: its values go to the
            // uploader's own thread, where its state lives and its signals are emitted.
            const auto* request = dynamic_cast<tran_FileStore*>(transaction);
            const bool stored = transaction->isSuccess() && request;
            // The result is copied out here, because the lambda posted below runs later and must
            // not depend on the transaction still existing.
            const TransactionErrorInfo info(transaction);
            const QString fileName = request ? request->fileName() : QString();
            onOwnThread(this, [this, stored, info, fileName, completedId]() {
                onFileStoreCompleted(stored, info, fileName, completedId);
            });
        }));
}

void FileUploadManager::onFileStoreCompleted(
    bool stored, const TransactionErrorInfo& info, const QString& fileName, const QString& uploadId)
{
    if (!stored) {
        const QString text = info.toQString();
        qCritical().noquote() << QStringLiteral("Storing '%1' failed: %2").arg(composeRemotePath(), text);
        Q_EMIT storeRefused(info);
        Q_EMIT exceptionReceived(text);
        return;
    }
    // Progress short of the file size means parts remain: with 4 of 10 bytes sent, the next chunk
    // is queued and complete() is not emitted yet. Only when both are equal does the code go on to
    // sharing or completion.
    if (progress() != fileSize()) {
        // A part of a segmented upload: the next one goes once this handler has returned.
        QMetaObject::invokeMethod(this, &UploadManager::uploadNextChunk, Qt::QueuedConnection);
        return;
    }
    if (!m_shareOnCompletion) {
        Q_EMIT complete(uploadId, localPath(), fileName, QString());
        return;
    }
    // Shared once this handler has returned.
    QMetaObject::invokeMethod(
        this, [this, fileName, uploadId]() { shareFile(fileName, uploadId); }, Qt::QueuedConnection);
}

void FileUploadManager::shareFile(const QString& remoteFilePath, const QString& uploadId)
{
    if (!m_agent) {
        Q_EMIT exceptionReceived(tr("The account is gone."));
        return;
    }
    // The password is made before the request and captured by its callback, since the link built
    // after the answer needs the same value.
    const QString password = StringUtils::generateRandomString(10);
    m_agent->startTransaction(new Kestrune::Storage::tran_FileAttrPassword(
        remoteFilePath, password, this, [this, remoteFilePath, password, uploadId](Transaction* transaction) {
            const bool written = transaction->isSuccess();
            const TransactionErrorInfo info(transaction);
            onOwnThread(this, [this, written, info, remoteFilePath, password, uploadId]() {
                onFilePasswordCompleted(written, info, remoteFilePath, password, uploadId);
            });
        }));
}

void FileUploadManager::onFilePasswordCompleted(bool written, const TransactionErrorInfo& info, const QString& fileName,
    const QString& password, const QString& uploadId)
{
    if (!written) {
        const QString text = info.toQString();
        qCritical().noquote() << QStringLiteral("Sharing '%1' failed: %2").arg(fileName, text);
        Q_EMIT exceptionReceived(text);
        return;
    }
    // The agent is tested again because it may have been destroyed while the request was under
    // way. The link gets only the last name of the storage path, which is split at "/" on every
    // platform.
    const QString link = XIMSS::Urls::resultUploadFileUrl(
        m_agent ? m_agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>(), password,
        AppUtils::FileSystem::getOnlyPathName(fileName, '/'));
    Q_EMIT complete(uploadId, localPath(), fileName, link);
}
