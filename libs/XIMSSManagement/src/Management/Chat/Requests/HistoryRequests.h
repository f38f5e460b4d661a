#pragma once

// The file requests of the first-generation messenger on the history files "private/IM":
// the chat list, the chat attributes, the file information, the reading of one block and
// the creation of a missing history file.

#include "Storage/FileAttributeTransactions.h"
#include "Transactions/AttributeRequest.h"
#include "Transactions/FileMessages.h"
#include "Transactions/Transaction.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

/// "fileList" (Low) of the history directory: the names of the non-empty files, ".log" removed.
class tran_ChatList : public Transaction
{
public:
    /// Writes "fileName" when it is not empty, else "directory"; never both.
    class OutMsg_FileList : public AttributeRequest
    {
    public:
        OutMsg_FileList(const QString& fileName, const QString& directory);
    };

    tran_ChatList(const QString& directory, QObject* receiver, FinishCallback callback);
    QStringList chats() const { return m_chats; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    QStringList m_chats;
};

/// "fileList" (Low) of one history file; every "fileInfo" goes to the callback.
class tran_ResolveHistory : public Transaction
{
public:
    using InfoCallback = std::function<void(QSharedPointer<InMsg_FileInfo>)>;
    /// "fileName" = "private/IM/<peer>.log" (empty for an empty peer).
    class OutMsg_FileList : public AttributeRequest
    {
    public:
        explicit OutMsg_FileList(const QString& peer);
    };
    tran_ResolveHistory(const QString& peer, InfoCallback onInfo, QObject* receiver, FinishCallback callback);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    InfoCallback m_onInfo;
};

/// "fileRead" (Low) of @p limit bytes at @p position; every "fileData" goes to the callback.
class tran_ReadFile : public Transaction
{
public:
    using DataCallback = std::function<void(QSharedPointer<InMsg_FileData>)>;
    class OutMsg_ReadFile : public AttributeRequest
    {
    public:
        OutMsg_ReadFile(const QString& fileName, qint64 position, qint64 limit);
    };
    tran_ReadFile(const QString& fileName, qint64 position, qint64 limit, DataCallback onData, QObject* receiver,
        FinishCallback callback);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    DataCallback m_onData;
};

namespace Kestrune::Storage {

/// The attribute read of one chat's history file, keeping the chat's name.
class tran_ChatAttrRead : public tran_FileAttrRead
{
public:
    tran_ChatAttrRead(const QString& chatName, QObject* receiver, FinishCallback onFinished);
    QString chatName() const { return m_chatName; }

private:
    QString m_chatName;
};

/// "fileAttrWrite" of empty elements carrying attributes: one child per entry, its attributes
/// in list order.
class OutMsg_FileParamsWrite
{
public:
    using Attributes = QList<QPair<QString, QString>>;
    static QList<XMLNode> nodes(const QList<QPair<QString, Attributes>>& entries);
};

/// "fileWrite" (High) of "fileName" with "position" = "new" and no content: creates the file.
class tran_FileWrite : public Transaction
{
public:
    class OutMsg_FileWrite : public AttributeRequest
    {
    public:
        explicit OutMsg_FileWrite(const QString& fileName);
    };
    explicit tran_FileWrite(const QString& fileName);
};

} // namespace Kestrune::Storage
