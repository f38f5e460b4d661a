// The storage manager's attributes of entries (access password and access list), the links
// to entries, sharing by link and the writing of access lists with their notices.

#include "Storage/StorageManager.h"

#include "Agent/XIMSSAgent.h"
#include "Folders/IAccessNoticeSender.h"
#include "Logging/LogFormat.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"
#include "Storage/FileAttributeTransactions.h"
#include "Storage/StorageCommands.h"
#include "Storage/StorageFileDirItem.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/StringUtils.h"

#include "LibAssertion/ArgumentWarning.h"
#include "LibAssertion/Assert.h"

#include <QUrl>

using Kestrune::Environment::ACLData;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFileDir;
using Kestrune::Storage::tran_FileAttrRead;

namespace {

Kestrune::Logger defaultLog()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

const QString AccessPasswordAttribute = QStringLiteral("accessPwd");
const QString AclAttribute = QStringLiteral("ACL");

} // namespace

void StorageManager::readAttributes(QSharedPointer<StorageBase> entry)
{
    const Locked locked(m_lock);
    LibAssertion::Assert(!entry.isNull(), "!base.isNull()", "Input argument is null!", LIBASSERTION_LOCATION);
    if (!entry || !m_agent) {
        return;
    }
    const QString kind = entry->isFile() ? QStringLiteral("file") : QStringLiteral("dir");
    if (entry->isVirtual()) {
        KLOG_INFO(defaultLog(), "Current entry '{}' is virtual {} on server!", entry->fullName(), kind);
        return;
    }
    if (entry->isSpecial()) {
        KLOG_INFO(defaultLog(), "Current entry '{}' is special {} on server!", entry->fullName(), kind);
        return;
    }
    // The answer's attributes go with its end, in one step on the manager's thread: applied
    // to the server tree's entry as it arrived, a refresh in between (which builds that tree
    // anew) would leave the entry without them, and the copy here would take the emptiness.
    m_agent->startTransaction(
        new tran_FileAttrRead(entry->fullName(), { AccessPasswordAttribute, AclAttribute }, {}, this, finishHandler()));
}

void StorageManager::finishAttributeRead(const QString& fileName, const QMap<QString, QString>& attributes)
{
    KLOG_INFO(defaultLog(), "Applying the attributes of a storage entry.");
    const auto apply = [&attributes](StorageBase& entry) {
        const auto password = attributes.constFind(AccessPasswordAttribute);
        entry.setAccessPwd(password != attributes.constEnd() ? *password : QString());
        const auto acl = attributes.constFind(AclAttribute);
        if (acl != attributes.constEnd()) {
            entry.parseAcl(*acl);
        } else if (!entry.acl().isEmpty()) {
            entry.clearAcl();
        }
    };
    if (const QSharedPointer<StorageBase> serverEntry = findStorage(m_serverRootDir, fileName)) {
        apply(*serverEntry);
    }
    const QSharedPointer<StorageBase> localEntry = findStorage(m_rootDir, fileName);
    if (!localEntry) {
        return;
    }
    const ACLData acl = localEntry->acl();
    const QString password = localEntry->accessPwd();
    apply(*localEntry);
    if (localEntry->acl() != acl || localEntry->accessPwd() != password) {
        updateStorage(localEntry);
        afterUnlock([this, localEntry]() { Q_EMIT storageUpdated(localEntry); });
    }
}

QString StorageManager::ComposeSharedLink(QSharedPointer<XIMSSConnectionInfo> info, QSharedPointer<StorageBase> entry)
{
    if (info.isNull() || entry.isNull()) {
        return {};
    }
    const bool tls = info->getSSL();
    const int port = info->getRemotePort();
    QString link = info->currentProtocol() + QStringLiteral("://") + info->getServer();
    if (!((port == 80 && !tls) || (port == 443 && tls))) {
        link += QLatin1Char(':') + QString::number(port);
    }
    link += entry.dynamicCast<StorageFileDir>() ? QStringLiteral("/filebrowser.wtlx?subDir=~") : QStringLiteral("/~");
    link += info->getUserName() + QLatin1Char('/');
    QString path = entry->fullName();
    if (path.startsWith(QLatin1String("private"))) {
        path = QStringLiteral("protected") + path.mid(int(qstrlen("private")));
        path = AppUtils::FileSystem::pathWithoutFileName(path);
        if (path.endsWith(QLatin1Char('/'))) {
            path.chop(1);
        }
        path += QStringLiteral("/pwd/") + entry->accessPwd() + QLatin1Char('/') + entry->name();
    }
    return link + QString::fromLatin1(QUrl::toPercentEncoding(path, QByteArrayLiteral("/")));
}

QString StorageManager::composeSharedLink(QSharedPointer<StorageBase> entry) const
{
    const Locked locked(m_lock);
    return m_agent ? ComposeSharedLink(m_agent->getConnectionInfo(), entry) : QString();
}

void StorageManager::subscribeShareNotification(StorageCommandShare* command)
{
    const QSharedPointer<StorageBase> entry = command->storage();
    connect(command, &AbstractCommand::succeeded, this, [this, command, entry]() {
        QSharedPointer<StorageBase> shared = entry;
        if (!command->followedTo().isEmpty()) {
            // Another device moved the entry: the link is that of its new place.
            shared = entry->clone(nullptr);
            shared->setName(StorageBase::shortFileName(command->followedTo()));
            shared->setFullName(command->followedTo());
        }
        if (command->generatedPassword().isEmpty()) {
            Q_EMIT revokeLink(shared);
        } else {
            Q_EMIT sharedLink(shared);
        }
    });
}

void StorageManager::share(QSharedPointer<StorageBase> entry)
{
    const Locked locked(m_lock);
    if (!entry || !entry->accessPwd().isEmpty()) {
        return;
    }
    auto* command = createStorageCommand<StorageCommandShare>(entry);
    subscribeShareNotification(command);
    command->setGeneratedPassword(StringUtils::generateRandomString(10));
    start(command);
}

void StorageManager::unshare(QSharedPointer<StorageBase> entry)
{
    const Locked locked(m_lock);
    if (!entry) {
        LibAssertion::warnInputArgument("base", "' equal nullptr!");
        return;
    }
    if (entry->accessPwd().isEmpty()) {
        return;
    }
    auto* command = createStorageCommand<StorageCommandShare>(entry);
    subscribeShareNotification(command);
    command->setGeneratedPassword(QString());
    start(command);
}

StorageCommandAcl* StorageManager::makeAclCommand(StorageFileDirItem* item, const ACLData& acl)
{
    if (!item || !item->storageBase()) {
        return nullptr;
    }
    auto* command = createStorageCommand<StorageCommandAcl>(item->storageBase());
    ACLData written = acl;
    written.removeClearRecords();
    command->setAcl(written);
    return command;
}

void StorageManager::updateStorageAcl(
    StorageFileDirItem* item, const ACLData& acl, const ACLData& changes, bool recursive)
{
    const Locked locked(m_lock);
    if (recursive && item) {
        for (StorageFileDirItem* child : StorageFileDirItem::allChildrenOf(item)) {
            if (!child || !child->storageBase() || !child->storageBase()->isDir()) {
                continue;
            }
            if (StorageCommandAcl* command = makeAclCommand(child, acl)) {
                start(command);
            }
        }
    }
    StorageCommandAcl* command = makeAclCommand(item, acl);
    if (!command) {
        return;
    }
    const QSharedPointer<StorageBase> entry = item->storageBase();
    const QStringList receivers = ACLData::receivers(changes);
    connect(command, &AbstractCommand::succeeded, this, [this, entry, receivers]() { sendACLMail(entry, receivers); });
    start(command);
}

void StorageManager::sendACLMail(QSharedPointer<StorageBase> entry, const QStringList& receivers)
{
    if (!entry) {
        LibAssertion::warnInputArgument("obj", "' equal nullptr!");
        return;
    }
    if (receivers.isEmpty() || !m_agent) {
        return;
    }
    auto* sender = dynamic_cast<IAccessNoticeSender*>(m_agent->pluginOfModule(AgentModules::Module::Mail));
    if (!sender) {
        return;
    }
    sender->sendACLMail(
        entry->isFile() ? Kestrune::Environment::DomainType::File : Kestrune::Environment::DomainType::Folder,
        entry->fullName(), receivers);
}
