#pragma once

#include "Transactions/AttributeRequest.h"
#include "Transactions/Transaction.h"
#include "Types/Storage/StorageInfo.h"

namespace Kestrune::Storage {

/// "fileDirInfo" (Normal): the quota of the account's storage. The request names a
/// "directory" only when one is given. info() holds the answer's quota, or four unknown
/// values when the server sent none.
class tran_FileDirInfo : public Transaction
{
public:
    class OutMsg_FileDirInfo : public AttributeRequest
    {
    public:
        explicit OutMsg_FileDirInfo(const QString& directory);
    };

    tran_FileDirInfo(const QString& directory, QObject* parent, FinishCallback onFinished);

    QString directory() const { return m_directory; }
    StorageInfo info() const { return m_info; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    QString m_directory;
    StorageInfo m_info;
};

} // namespace Kestrune::Storage
