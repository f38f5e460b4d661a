/*
 * Builds the "fileList" request and passes each "fileInfo" of the answer to the callback as it
 * arrives; nothing is collected here.
 */
#include "Storage/FileListTransaction.h"

namespace Kestrune::Storage {

tran_FileList::OutMsg_FileList::OutMsg_FileList(const QString& fileName, const QString& directory)
    : AttributeRequest(QStringLiteral("fileList"))
{
    // The two attributes exclude each other: when a file name is given, the directory stays out of
    // the request and can only be read back through directory().
    if (!fileName.isEmpty()) {
        addAttribute("fileName", fileName);
    } else {
        addAttribute("directory", directory);
    }
}

tran_FileList::tran_FileList(const QString& fileName, const QString& directory, FileInfoCallback onFileInfo,
    QObject* parent, FinishCallback onFinished)
    : Transaction(Low, parent, std::move(onFinished), new OutMsg_FileList(fileName, directory))
    , m_onFileInfo(std::move(onFileInfo))
    , m_directory(directory)
    , m_fileName(fileName)
{
}

void tran_FileList::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const auto info = message.dynamicCast<InMsg_FileInfo>();
    if (info && m_onFileInfo && checkFinishReceiver()) {
        m_onFileInfo(info);
    }
}

} // namespace Kestrune::Storage
