#include "Storage/StorageCommands.h"

#include "Storage/FileAttributeTransactions.h"
#include "Storage/FileUploadManager.h"
#include "Transactions/OwnThread.h"

#include "LibAssertion/Assert.h"
#include "Logging/LogFormat.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

#include <utility>

using Kestrune::Storage::StorageFileDir;

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

} // namespace

XMLNode StorageCommandAcl::aclElement(const Kestrune::Environment::ACLData& acl)
{
    XMLNode element = XMLNode::createXMLTopNode("ACL");
    for (auto it = acl.data().constBegin(); it != acl.data().constEnd(); ++it) {
        XMLNode key = AttributeRequest::addTextChild(element, "subKey", it.value().toQString());
        AttributeRequest::addAttribute(key, "key", it.key());
    }
    return element;
}

void StorageCommandAcl::serverCommand()
{
    sendAt(storage()->fullName());
}

void StorageCommandAcl::sendAt(const QString& path)
{
    send(new Kestrune::Storage::tran_FileAclWrite(path, aclElement(m_acl), m_acl, this,
        [this](Transaction* transaction) { onServerCommandFinished(transaction); }));
}

QString StorageCommandAcl::notMade() const
{
    return tr("this change of its access list was not made");
}

void StorageCommandAcl::onServerCommandFinished(Transaction* transaction)
{
    if (transaction && transaction->isSuccess() && storage()) {
        // The entry is changed, and the success told, on the command's own thread.
        onOwnThread(this, [self = QPointer<StorageCommandAcl>(this)]() {
            if (self) {
                self->storage()->setAcl(self->m_acl);
                Q_EMIT self->succeeded();
            }
        });
        return;
    }
    StorageCommand::onServerCommandFinished(transaction);
}

void StorageCommandShare::serverCommand()
{
    sendAt(storage()->fullName());
}

void StorageCommandShare::sendAt(const QString& path)
{
    send(new Kestrune::Storage::tran_FileAttrPassword(
        path, m_password, this, [this](Transaction* transaction) { onServerCommandFinished(transaction); }));
}

QString StorageCommandShare::notMade() const
{
    return m_password.isEmpty() ? tr("this removal of its link was not made") : tr("this link was not made");
}

void StorageCommandShare::onServerCommandFinished(Transaction* transaction)
{
    const auto* request = dynamic_cast<Kestrune::Storage::tran_FileAttrPassword*>(transaction);
    if (request && request->isSuccess() && storage()) {
        // The entry is changed, and the success told, on the command's own thread.
        onOwnThread(this, [self = QPointer<StorageCommandShare>(this), password = request->password()]() {
            if (!self) {
                return;
            }
            if (self->storage()->accessPwd() != password) {
                self->storage()->setAccessPwd(password);
            }
            Q_EMIT self->succeeded();
        });
        return;
    }
    StorageCommand::onServerCommandFinished(transaction);
}

void FileStoreCommand::serverCommand()
{
    send(new Kestrune::Storage::tran_FileStore(storage()->fullName(), m_uploadId,
        Kestrune::Storage::XIMSSPositionAttribute(), QByteArray(), this,
        [this](Transaction* transaction) { onServerCommandFinished(transaction); }));
}

void StorageCommandUpload::serverCommand()
{
    const auto entry = storage();
    const auto folder = entry ? entry->parent().dynamicCast<StorageFileDir>() : QSharedPointer<StorageFileDir>();
    LibAssertion::Assert(bool(folder), "dir", LIBASSERTION_LOCATION);
    if (!QFileInfo(m_filePath).isFile()) {
        // A replay after the local file went: it can never be stored.
        abandon(tr("The file %1 to upload is gone.").arg(m_filePath));
        return;
    }
    auto* uploader = new FileUploadManager(agent(), m_owner);
    m_uploader = uploader;
    uploader->setLocalPath(m_filePath);
    uploader->setRemotePath(
        folder ? folder->fullName() : Kestrune::Storage::StorageBase::parentDirName(entry->fullName()));
    uploader->setRemoteName(entry->name());
    // A file put into a folder is not shared by the upload itself.
    uploader->setShareOnCompletion(false);
    connect(uploader, &FileUploadManager::complete, this, &StorageCommandUpload::complete);
    connect(uploader, &UploadManager::updateProgress, this, &StorageCommandUpload::updateProgress);
    connect(uploader, &FileUploadManager::complete, this, [this]() {
        m_ended = true;
        m_waiting = false;
        Q_EMIT succeeded();
    });
    // Every failure on the way is told by exceptionReceived(); a lasting refusal of the store
    // has ended the command before it.
    connect(uploader, &UploadManager::exceptionReceived, this, [this]() {
        m_waiting = true;
        if (std::exchange(m_restartWanted, false)) {
            // The run that failed went to the connection before the current one, whose replay
            // has passed already: nothing else would start it before the next connection.
            QMetaObject::invokeMethod(
                this, [this]() { restart(); }, Qt::QueuedConnection);
        }
    });
    connect(uploader, &FileUploadManager::storeRefused, this, &StorageCommandUpload::onStoreRefused);
    connect(uploader, &UploadManager::stopped, this, [this]() { abandon(QString()); });
    connect(uploader, &QObject::destroyed, this, [this]() {
        if (!m_ended) {
            deleteLater(); // the row stays for the next start
        }
    });
    if (uploader->start()) {
        Q_EMIT started(m_filePath);
    } else {
        m_waiting = true;
    }
}

FileUploadManager* StorageCommandUpload::uploader() const
{
    return m_uploader;
}

bool StorageCommandUpload::restart()
{
    if (!m_uploader || m_ended) {
        return false;
    }
    if (!m_waiting) {
        m_restartWanted = true;
        return false;
    }
    m_restartWanted = false;
    m_waiting = false;
    if (!m_uploader->start()) {
        m_waiting = true;
        return false;
    }
    Q_EMIT started(m_filePath);
    return true;
}

void StorageCommandUpload::supersede()
{
    m_ended = true;
    if (m_uploader) {
        m_uploader->disconnect(this);
        m_uploader->stop();
    }
    deleteLater();
}

void StorageCommandUpload::onStoreRefused(const TransactionErrorInfo& info)
{
    if (info.isBreakNetworkError()) {
        m_waiting = true;
        return;
    }
    // The server will not take the file there: like any lasting refusal, the row keeps the
    // error and the entry shows the failure until it is removed or uploaded again.
    m_ended = true;
    m_uploader->disconnect(this);
    emitFailure(info);
}

void StorageCommandUpload::abandon(const QString& reason)
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    if (m_uploader) {
        m_uploader->disconnect(this);
    }
    if (!reason.isEmpty()) {
        KLOG_WARNING(log(), "{}", reason);
        Q_EMIT error(NotificationError(createDefaultNotificationError(TransactionErrorInfo()).header(), reason));
    }
    Q_EMIT abandoned();
    Q_EMIT failed();
}
