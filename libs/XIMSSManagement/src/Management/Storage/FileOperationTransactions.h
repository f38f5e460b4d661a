#pragma once

// The requests that change the server file tree on behalf of the storage commands: remove
// a file or a directory, create a directory, rename or move a file or a directory, copy a
// file. Each is sent with priority High; none reads more of the answer than its response.
// Paths are full names from the storage root.

#include "Transactions/AttributeRequest.h"
#include "Transactions/Transaction.h"

namespace Kestrune::Storage {

/// A request of one path ("fileName").
class tran_FilePathRequest : public Transaction
{
public:
    class OutMsg_FilePath : public AttributeRequest
    {
    public:
        OutMsg_FilePath(const QString& element, const QString& fileName);
    };

    QString fileName() const { return m_fileName; }

protected:
    tran_FilePathRequest(const QString& element, const QString& fileName, QObject* receiver, FinishCallback onFinished);

private:
    QString m_fileName;
};

/// A request of a path and the path it is to have ("fileName", "newName").
class tran_FileTwoPathRequest : public Transaction
{
public:
    class OutMsg_FileTwoPaths : public AttributeRequest
    {
    public:
        OutMsg_FileTwoPaths(const QString& element, const QString& fileName, const QString& newName);
    };

    QString fileName() const { return m_fileName; }
    QString newName() const { return m_newName; }

protected:
    tran_FileTwoPathRequest(const QString& element, const QString& fileName, const QString& newName, QObject* receiver,
        FinishCallback onFinished);

private:
    QString m_fileName;
    QString m_newName;
};

/// "fileRemove": removes a file.
class tran_FileRemove : public tran_FilePathRequest
{
public:
    tran_FileRemove(const QString& fileName, QObject* receiver, FinishCallback onFinished);
};

/// "fileDirRemove": removes a directory with everything in it.
class tran_FileDirRemove : public tran_FilePathRequest
{
public:
    tran_FileDirRemove(const QString& fileName, QObject* receiver, FinishCallback onFinished);
};

/// "fileDirCreate": creates a directory.
class tran_FileDirCreate : public tran_FilePathRequest
{
public:
    tran_FileDirCreate(const QString& fileName, QObject* receiver, FinishCallback onFinished);
};

/// "fileRename": renames or moves a file.
class tran_FileRename : public tran_FileTwoPathRequest
{
public:
    tran_FileRename(const QString& fileName, const QString& newName, QObject* receiver, FinishCallback onFinished);
};

/// "fileDirRename": renames or moves a directory with everything in it.
class tran_FileDirRename : public tran_FileTwoPathRequest
{
public:
    tran_FileDirRename(const QString& fileName, const QString& newName, QObject* receiver, FinishCallback onFinished);
};

/// "fileCopy": copies a file.
class tran_FileCopy : public tran_FileTwoPathRequest
{
public:
    tran_FileCopy(const QString& fileName, const QString& newName, QObject* receiver, FinishCallback onFinished);
};

} // namespace Kestrune::Storage
