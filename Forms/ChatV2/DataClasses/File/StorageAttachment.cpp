/*
 * Stands for an outgoing file that is already in the account's storage. The constructor resolves
 * the source once and settles size, state and error; start() then only reports success, since
 * there is nothing to transfer.
 */
#include "Forms/ChatV2/DataClasses/File/StorageAttachment.h"

#include "Agent/XIMSSAgent.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Storage/StorageBase.h"
#include "Storage/StorageManager.h"

#include <QUuid>

StorageAttachment::StorageAttachment(const ChatItem* chat, const ChatV2::AttachmentOut& description)
    : m_chat(chat)
    , m_description(description)
    , m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    const Kestrune::Environment::XIMSSAgent* agent = chat && chat->context() ? chat->context()->agent() : nullptr;
    auto* storage = agent ? agent->getPlugin<StorageManager>() : nullptr;
    // A missing chat, context, agent or storage plugin leaves the entry null, which ends in the
    // same Fail state as an unknown source.
    const QSharedPointer<Kestrune::Storage::StorageBase> entry
        = storage ? storage->findStorageFromRoot(m_description.source) : nullptr;
    const auto file = entry.dynamicCast<Kestrune::Storage::StorageFile>();
    if (file) {
        m_size = file->size();
        setState(State::Upload);
    } else {
        setState(State::Fail);
        setError(FileError::Value::StorageFileDoesNotExist);
    }
}

void StorageAttachment::start(const QString&)
{
    setState(State::Success);
    Q_EMIT success();
}
