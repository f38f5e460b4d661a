#pragma once

#include "Transactions/AttributeRequest.h"
#include "Transactions/FileMessages.h"
#include "Transactions/Transaction.h"

#include <QSharedPointer>
#include <functional>

namespace Kestrune::Storage {

/// "fileList" (Low) of one file ("fileName") or, without a file name, of a "directory"
/// (written even when empty: the storage root). Each "fileInfo" of the answer goes to the
/// callback while the receiver exists; entries without a callback are dropped.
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

    /// The listed directory, as requested.
    QString directory() const { return m_directory; }
    /// The listed file, as requested; empty for a directory listing.
    QString fileName() const { return m_fileName; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    FileInfoCallback m_onFileInfo;
    QString m_directory;
    QString m_fileName;
};

} // namespace Kestrune::Storage
