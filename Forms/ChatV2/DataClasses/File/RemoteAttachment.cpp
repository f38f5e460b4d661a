/*
 * Runs the download of one attachment and turns its signals into attachment state. start() picks
 * the target path, builds a downloader as a child of this object and connects it to the handlers
 * below, which set progress, state and error. stop() finds the downloader through that parent
 * link.
 */
#include "Forms/ChatV2/DataClasses/File/RemoteAttachment.h"

#include "ChatV2/Downloads/MessageAttachmentDownloader.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/DataClasses/File/DownloadTarget.h"

#include <QDebug>

RemoteAttachment::RemoteAttachment(const ChatItem* chat, const ChatV2::Attachment& attachment)
    : m_chat(chat)
    , m_attachment(attachment)
{
}

void RemoteAttachment::start(const QString& path)
{
    const QString chatName = m_chat ? m_chat->chatName() : QString();
    // Kept in the member because path() reports it and retry() passes it back, so a repeated
    // download goes to the same place.
    m_transferPath = path.isEmpty() ? DownloadTarget::pathFor(chatName, m_attachment) : path;
    setState(State::Download);
    const XIMSSConnectionInfo info
        = m_chat && m_chat->context() ? m_chat->context()->ximssSession() : XIMSSConnectionInfo();
    auto* download = new ChatV2::MessageAttachmentDownloader(
        info, m_chat ? m_chat->info() : ChatV2::ChatInfo(), m_attachment, m_transferPath);
    connect(download, &IHttpApi::progress, this,
        [this](quint64 received, quint64 total) { onProgress(qulonglong(received), qulonglong(total)); });
    connect(download, &IHttpApi::success, this, &RemoteAttachment::onSuccess);
    connect(download, &IHttpApi::fail, this, &RemoteAttachment::onFail);
    connect(download, &IHttpApi::finished, download, &QObject::deleteLater);
    download->setParent(this);
    download->setSize(m_attachment.size);
    download->start();
    qInfo() << "Starting download for file" << m_attachment.name;
}

void RemoteAttachment::stop()
{
    // With no downloader left among the children, this does nothing.
    if (auto* download = findChild<IHttpApi*>(QString(), Qt::FindChildrenRecursively)) {
        download->stop();
    }
}

void RemoteAttachment::onProgress(qulonglong received, qulonglong)
{
    setProgress(qint64(received));
}

void RemoteAttachment::onSuccess()
{
    qInfo().nospace() << "Download finished for file " << m_attachment.name << " ('" << m_attachment.fileId << "')";
    setState(State::Success);
}

void RemoteAttachment::onFail(int code, const QString& error)
{
    // A requested stop arrives as a failure with code 0 and exactly this text; it returns to
    // Normal without an error, so the literal must match the sender's.
    if (code == 0 && error == QLatin1String("Stopped by the client")) {
        setState(State::Normal);
        setError(FileError::Value::NoError);
        return;
    }
    // Code and text must both match: a 404 with any other text becomes UnknownError.
    setError(code == 404 && error == QLatin1String("Not Found") ? FileError::Value::RemoteFileDoesNotExist
                                                                : FileError::Value::UnknownError);
    setState(State::Fail);
    qInfo().nospace() << "Download failed for file " << m_attachment.name << " ('" << m_attachment.fileId << "')";
}
