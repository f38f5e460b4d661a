#pragma once

// An upload that ends as a file of the account's server file storage: the local file goes to
// the session's upload URL (whole, or in parts when the server refuses its size), and every
// accepted upload is written into the target storage file with "fileStore": the whole file, or
// the first part, replaces the file; each later part is appended to it. When asked to share it
// (the default), the stored file then gets a fresh random access password with "fileAttrWrite"
// and complete() carries a link that opens it with that password.

#include "Agent/Modules/Storage/UploadManager.h"
#include "Agent/XIMSSAgent.h"
#include "Transactions/AttributeRequest.h"
#include "Transactions/Transaction.h"
#include "Transactions/TransactionErrorInfo.h"

#include <QPointer>
#include <QSharedPointer>

namespace Kestrune::Storage {

/// The "position" of a "fileStore": unset (the stored data replaces the file), append, new (the
/// file must not exist yet), or a byte offset.
class XIMSSPositionAttribute
{
public:
    static constexpr qint64 Unset = -3;
    static constexpr qint64 Append = -2;
    static constexpr qint64 New = -1;

    XIMSSPositionAttribute(qint64 value = Unset)
        : m_value(value)
    {
    }
    bool isSet() const { return m_value != Unset; }
    qint64 value() const { return m_value; }
    /// "append", "new" or the offset in decimal.
    QString position() const;

private:
    qint64 m_value;
};

/// "fileStore": writes an upload (by its id) or inline data into a storage file.
class tran_FileStore : public Transaction
{
public:
    class OutMsg_FileStore : public AttributeRequest
    {
    public:
        OutMsg_FileStore(const QString& fileName, const QString& uploadId, const XIMSSPositionAttribute& position,
            const QByteArray& data);
        void applyToXML(XMLNode element) const override;

    private:
        QByteArray m_data;
    };

    tran_FileStore(const QString& fileName, const QString& uploadId, const XIMSSPositionAttribute& position,
        const QByteArray& data, QObject* receiver, FinishCallback onFinished);

    QString fileName() const { return m_fileName; }
    QString uploadId() const { return m_uploadId; }

private:
    QString m_fileName;
    QString m_uploadId;
};

class StorageFileDir;

} // namespace Kestrune::Storage

/// One local file uploaded into the account's storage. Segmented uploads are on: each part the
/// server accepts is stored before the next is sent. Emits complete() once the file is stored
/// (and shared), or exceptionReceived() when a "fileStore" or the password's "fileAttrWrite"
/// fails (the parts stored before stay stored, a file whose password failed stays unshared).
class FileUploadManager : public UploadManager
{
    Q_OBJECT

public:
    /// Where files go without a target folder of their own (files sent from a chat).
    static const QString DefaultRemotePath;

    explicit FileUploadManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~FileUploadManager() override;

    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    /// The folder the file goes to; the empty path, once set, is the storage's root.
    void setRemotePath(const QString& path)
    {
        m_remotePath = path;
        m_remotePathSet = true;
    }
    QString remotePath() const { return m_remotePath; }
    /// The folder is @p dir: its full name, with a leading "/" unless it has one or lies in
    /// another user's shared storage.
    void setRemoteDirectory(const QSharedPointer<Kestrune::Storage::StorageFileDir>& dir);
    /// Empty: the local file's name.
    void setRemoteName(const QString& name) { m_remoteName = name; }
    /// Whether the stored file gets an access password and complete() a link (on by default).
    void setShareOnCompletion(bool share) { m_shareOnCompletion = share; }
    bool shareOnCompletion() const { return m_shareOnCompletion; }
    QString remoteName() const { return m_remoteName; }
    /// The storage file the upload is written to: the remote path (DefaultRemotePath when none
    /// was set) and a "/", and the remote name (or the local file's name).
    QString composeRemotePath() const;

Q_SIGNALS:
    /// The file is stored as @p remotePath. @p uploadId is the whole file's upload, empty after
    /// a segmented upload; @p url is the link with the file's new access password when it was
    /// shared, empty otherwise.
    void complete(const QString& uploadId, const QString& localPath, const QString& remotePath, const QString& url);
    /// A "fileStore" of this upload failed with @p info (exceptionReceived() follows).
    void storeRefused(const TransactionErrorInfo& info);

private:
    void onComplete(const QString& uploadId, const QString& localPath);
    void onCompletePart(const QString& uploadId, UploadManager::PartType part);
    void store(
        const QString& uploadId, const Kestrune::Storage::XIMSSPositionAttribute& position, const QString& completedId);
    /// The end of a "fileStore", on the uploader's thread.
    void onFileStoreCompleted(
        bool stored, const TransactionErrorInfo& info, const QString& fileName, const QString& uploadId);
    /// Gives the stored file a fresh random access password.
    Q_INVOKABLE void shareFile(const QString& remoteFilePath, const QString& uploadId);
    /// The end of the password's "fileAttrWrite", on the uploader's thread.
    void onFilePasswordCompleted(bool written, const TransactionErrorInfo& info, const QString& fileName,
        const QString& password, const QString& uploadId);

    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QString m_remotePath;
    QString m_remoteName;
    bool m_remotePathSet = false;
    bool m_shareOnCompletion = true;
};
