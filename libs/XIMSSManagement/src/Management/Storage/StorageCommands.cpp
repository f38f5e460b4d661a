#include "Storage/StorageCommands.h"

#include "Storage/FileAttributeTransactions.h"
#include "Storage/FileUploadManager.h"

using Kestrune::Storage::StorageFileDir;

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
    send(new Kestrune::Storage::tran_FileAclWrite(storage()->fullName(), aclElement(m_acl), m_acl, this,
        [this](Transaction* transaction) { onServerCommandFinished(transaction); }));
}

void StorageCommandAcl::onServerCommandFinished(Transaction* transaction)
{
    if (transaction && transaction->isSuccess() && storage()) {
        storage()->setAcl(m_acl);
        Q_EMIT succeeded();
        return;
    }
    StorageCommand::onServerCommandFinished(transaction);
}

void StorageCommandShare::serverCommand()
{
    send(new Kestrune::Storage::tran_FileAttrPassword(storage()->fullName(), m_password, this,
        [this](Transaction* transaction) { onServerCommandFinished(transaction); }));
}

void StorageCommandShare::onServerCommandFinished(Transaction* transaction)
{
    const auto* request = dynamic_cast<Kestrune::Storage::tran_FileAttrPassword*>(transaction);
    if (request && request->isSuccess() && storage()) {
        if (storage()->accessPwd() != request->password()) {
            storage()->setAccessPwd(request->password());
        }
        Q_EMIT succeeded();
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
