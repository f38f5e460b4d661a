/*
 * Asks the server for the storage quota and keeps the figures from its answer.
 */
#include "Storage/FileDirInfoTransaction.h"

#include "Transactions/StorageInMessages.h"

namespace Kestrune::Storage {

tran_FileDirInfo::OutMsg_FileDirInfo::OutMsg_FileDirInfo(const QString& directory)
    : AttributeRequest(QStringLiteral("fileDirInfo"))
{
    if (!directory.isEmpty()) {
        addAttribute("directory", directory);
    }
}

tran_FileDirInfo::tran_FileDirInfo(const QString& directory, QObject* parent, FinishCallback onFinished)
    : Transaction(Normal, parent, std::move(onFinished), new OutMsg_FileDirInfo(directory))
    , m_directory(directory)
{
}

// Other message types are ignored and leave the quota as it was; if several answers come, the last
// one wins.
void tran_FileDirInfo::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    if (const auto info = message.dynamicCast<InMsg_FileDirInfo>()) {
        m_info = info->info;
    }
}

} // namespace Kestrune::Storage
