#pragma once

// The one player of the voice messages of the information panel: made on first use, it plays
// one voice message at a time (starting another stops the one playing). The message is
// downloaded whole into its attachment's private file first.

#include "ChatV2/Attachment.h"
#include "ChatV2/Ids.h"
#include "Forms/ChatV2/ChatItem.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QMediaPlayer;

class VoicePlayer : public QObject
{
    Q_OBJECT

public:
    static VoicePlayer& instance();
    /// Whether the shared player exists yet (it is made on the first play).
    static bool exists();

    /// Plays @p attachment of @p chat; the same attachment again pauses or resumes it.
    void play(ChatItem* chat, const ChatV2::Attachment& attachment, ChatV2::MessageId messageId);
    void stop();
    /// The attachment playing or paused; empty when none.
    QString currentFileId() const { return m_fileId; }
    ChatV2::MessageId currentMessage() const { return m_messageId; }
    QMediaPlayer* player() const { return m_player; }

    /// The position for a click at @p fraction of the bar (clamped to 0..1) of a message
    /// @p duration milliseconds long.
    static qint64 seekPosition(double fraction, qint64 duration);

Q_SIGNALS:
    void currentChanged(const QString& fileId);
    /// The message could not be downloaded or written.
    void failed(const QString& fileId);

private:
    VoicePlayer();
    void start(const QString& path);

    QMediaPlayer* m_player = nullptr;
    QString m_fileId;
    ChatV2::MessageId m_messageId = 0;
    quint64 m_request = 0;
};
