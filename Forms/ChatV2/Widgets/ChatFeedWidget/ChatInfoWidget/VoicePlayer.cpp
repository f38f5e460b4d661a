/*
 * Plays one voice message at a time through a single shared QMediaPlayer. play either pauses or
 * resumes the attachment that is already current, or makes a new one current and starts it from
 * its file, downloading that file first when needed. Stopping or changing the message takes a new
 * request number, which is how a late download learns that its result is no longer wanted.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/VoicePlayer.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InfoPanelParts.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtMultimedia/QMediaPlayer>

#include <algorithm>

namespace {
VoicePlayer* g_player = nullptr;
}

VoicePlayer& VoicePlayer::instance()
{
    if (!g_player) {
        g_player = new VoicePlayer();
    }
    return *g_player;
}

bool VoicePlayer::exists()
{
    return g_player != nullptr;
}

VoicePlayer::VoicePlayer()
    : m_player(new QMediaPlayer(this))
{
}

qint64 VoicePlayer::seekPosition(double fraction, qint64 duration)
{
    // An unknown length gives 0. With 8000 ms, a fraction of 0.25 gives 2000, and 1.3 is clamped
    // to 1.0 and gives 8000.
    if (duration <= 0) {
        return 0;
    }
    return qint64(std::clamp(fraction, 0.0, 1.0) * double(duration));
}

void VoicePlayer::stop()
{
    // Makes the number held by a pending download stale, so that it cannot start playback after
    // the stop.
    ++m_request;
    m_player->stop();
    m_fileId.clear();
    m_messageId = 0;
    Q_EMIT currentChanged(QString());
}

void VoicePlayer::play(ChatItem* chat, const ChatV2::Attachment& attachment, ChatV2::MessageId messageId)
{
    if (!m_fileId.isEmpty() && m_fileId == attachment.fileId) {
        if (m_player->state() == QMediaPlayer::PlayingState) {
            m_player->pause();
        } else {
            m_player->play();
        }
        return;
    }
    m_player->stop();
    m_fileId = attachment.fileId;
    m_messageId = messageId;
    const quint64 request = ++m_request;
    Q_EMIT currentChanged(m_fileId);
    const QString path = InfoPanelParts::attachmentPath(attachment);
    // The size check keeps a partly written file from being played; it is downloaded again
    // instead.
    if (QFileInfo(path).isFile() && QFileInfo(path).size() == attachment.size) {
        start(path);
        return;
    }
    ChatV2::ChatManager* manager = chat && chat->context() ? chat->context()->manager() : nullptr;
    if (!manager) {
        Q_EMIT failed(attachment.fileId);
        return;
    }
    const QString fileId = attachment.fileId;
    QtPromise::resolve(manager->getMsgAttachment(chat->info(), attachment))
        .then([this, request, path, fileId](const QByteArray& bytes) {
            if (request != m_request) {
                return;
            }
            if (!InfoPanelParts::writeWhole(path, bytes)) {
                Q_EMIT failed(fileId);
                return;
            }
            start(path);
        })
        .fail([this, request, fileId]() {
            if (request == m_request) {
                Q_EMIT failed(fileId);
            }
        });
}

void VoicePlayer::start(const QString& path)
{
    m_player->setMedia(QUrl::fromLocalFile(path));
    m_player->play();
}
