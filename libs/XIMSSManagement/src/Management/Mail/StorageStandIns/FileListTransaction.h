#pragma once

// Stand-in of the file storage's listing request, enough for the mail signature file;
// the file-storage subsystem replaces it.

#include "Transactions/AttributeRequest.h"
#include "Transactions/FileMessages.h"
#include "Transactions/Transaction.h"

#include <QSharedPointer>
#include <functional>

namespace Kestrune::Storage {

/// "fileList" (Low) of one file ("fileName") or, without a file name, of a "directory".
/// Each "fileInfo" goes to the callback while the receiver exists.
class tran_FileList : public Transaction
{
public:
    using FileInfoCallback = std::function<void(QSharedPointer<InMsg_FileInfo>)>;

    class OutMsg_FileList : public AttributeRequest
    {
    public:
        OutMsg_FileList(const QString& fileName, const QString& directory);
    };

    tran_FileList(const QString& fileName, const QString& directory, FileInfoCallback onFileInfo, QObject* parent,
        FinishCallback onFinished);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    FileInfoCallback m_onFileInfo;
};

} // namespace Kestrune::Storage
