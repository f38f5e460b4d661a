/*
 * Builds the requests that change the server's file tree. The concrete classes at the end only
 * choose an element name; two base classes, one for a single path and one for a pair, write the
 * attributes and hand the message to Transaction with High priority. Each base also keeps its
 * paths, so a finish callback that gets the transaction can still ask which file it was about.
 * Paths go out as given, without any check here.
 */
#include "Storage/FileOperationTransactions.h"

namespace Kestrune::Storage {

tran_FilePathRequest::OutMsg_FilePath::OutMsg_FilePath(const QString& element, const QString& fileName)
    : AttributeRequest(element)
{
    addAttribute("fileName", fileName);
}

tran_FilePathRequest::tran_FilePathRequest(
    const QString& element, const QString& fileName, QObject* receiver, FinishCallback onFinished)
    : Transaction(High, receiver, std::move(onFinished), new OutMsg_FilePath(element, fileName))
    , m_fileName(fileName)
{
}

tran_FileTwoPathRequest::OutMsg_FileTwoPaths::OutMsg_FileTwoPaths(
    const QString& element, const QString& fileName, const QString& newName)
    : AttributeRequest(element)
{
    // Both paths are plain strings, so the compiler would not notice a swap: "fileName" is the
    // existing entry and "newName" the one to be made.
    addAttribute("fileName", fileName);
    addAttribute("newName", newName);
}

tran_FileTwoPathRequest::tran_FileTwoPathRequest(const QString& element, const QString& fileName,
    const QString& newName, QObject* receiver, FinishCallback onFinished)
    : Transaction(High, receiver, std::move(onFinished), new OutMsg_FileTwoPaths(element, fileName, newName))
    , m_fileName(fileName)
    , m_newName(newName)
{
}

tran_FileRemove::tran_FileRemove(const QString& fileName, QObject* receiver, FinishCallback onFinished)
    : tran_FilePathRequest(QStringLiteral("fileRemove"), fileName, receiver, std::move(onFinished))
{
}

tran_FileDirRemove::tran_FileDirRemove(const QString& fileName, QObject* receiver, FinishCallback onFinished)
    : tran_FilePathRequest(QStringLiteral("fileDirRemove"), fileName, receiver, std::move(onFinished))
{
}

tran_FileDirCreate::tran_FileDirCreate(const QString& fileName, QObject* receiver, FinishCallback onFinished)
    : tran_FilePathRequest(QStringLiteral("fileDirCreate"), fileName, receiver, std::move(onFinished))
{
}

// The new name is a full path as well: renaming "docs/a.txt" in place takes "docs/b.txt", while
// "old/a.txt" moves it to another directory.
tran_FileRename::tran_FileRename(
    const QString& fileName, const QString& newName, QObject* receiver, FinishCallback onFinished)
    : tran_FileTwoPathRequest(QStringLiteral("fileRename"), fileName, newName, receiver, std::move(onFinished))
{
}

tran_FileDirRename::tran_FileDirRename(
    const QString& fileName, const QString& newName, QObject* receiver, FinishCallback onFinished)
    : tran_FileTwoPathRequest(QStringLiteral("fileDirRename"), fileName, newName, receiver, std::move(onFinished))
{
}

tran_FileCopy::tran_FileCopy(
    const QString& fileName, const QString& newName, QObject* receiver, FinishCallback onFinished)
    : tran_FileTwoPathRequest(QStringLiteral("fileCopy"), fileName, newName, receiver, std::move(onFinished))
{
}

} // namespace Kestrune::Storage
