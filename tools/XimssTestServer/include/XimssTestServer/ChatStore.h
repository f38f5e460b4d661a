#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QQueue>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace XimssTest {

/// The chat service's session limits, as "sessionData" announces them. The server holds
/// every message and group to them (sizes in bytes, counts, the edit period in seconds).
struct ChatLimits
{
    qint64 maxAttachmentSize = 100 * 1024 * 1024;
    qint64 maxChatPhotoSize = 5 * 1024 * 1024;
    qint64 maxGroupDescrSize = 4096;
    qint64 maxGroupSubjectSize = 256;
    qint64 maxInvitesNumber = 10;
    qint64 maxMsgFilesNumber = 10;
    qint64 maxMsgObjectNumber = 100;
    qint64 maxMsgTextSize = 65536;
    qint64 maxSessEventSize = 4 * 1024 * 1024;
    qint64 maxUserChatsNumber = 1000;
    qint64 msgEditPeriod = 24 * 60 * 60;
};

/// A file of a chat message, or a group's photo, kept by the service under its file id.
struct ChatFile
{
    QByteArray data;
    QString type; ///< MIME type
    QString chat; ///< the chat it belongs to
    qint64 messageId = 0; ///< the message that carries it; 0 for a group's photo
};

/// One message of a chat. Ids are dense within the chat: 1, 2, 3, ...
struct ChatMessage
{
    qint64 id = 0;
    QString from; ///< the sender's user name
    QDateTime date; ///< UTC
    QString body;
    qint64 replyId = 0;
    /// Each as the service writes it: "name", "size", "fileID", "type", and the optional
    /// "width", "height", "thumbnail", "thumbnailType", "attr".
    QJsonArray files;
    QJsonArray objects; ///< text objects as the sender gave them
    QJsonObject serviceOperation; ///< empty for an ordinary message
    QDateTime editDate; ///< null unless edited
    bool deleted = false; ///< deleted for everyone: body, files and objects are gone
    QString senderMsgId; ///< the sending client's own id, empty when it gave none
    QString origFrom, origChatName; ///< a forwarded message: where it came from
    qint64 origMsgId = 0;
    QSet<QString> hiddenFor; ///< users who deleted it for themselves
};

/// What one user has of one chat: the list flags, the read and delivery marks, the draft.
struct ChatUserState
{
    bool listed = false; ///< the chat is in the user's chat list
    bool hidden = false;
    bool pinned = false;
    bool muted = false;
    QDateTime mutedUntil; ///< null: muted until lifted
    qint64 ackId = 0;
    qint64 readId = 0;
    qint64 clearId = 0;
    qint64 firstVisibleId = 1; ///< a member who joined without the earlier history sees from here
    QJsonObject draft; ///< empty: none
};

/// A group member's standing: "owner", "admin" or "member", and when the user joined.
struct ChatMember
{
    QString role = QStringLiteral("member");
    QDateTime joined;
};

/// An invitation to a group that the invited user has not answered yet.
struct ChatInvitation
{
    QString by; ///< who invited
    QDateTime invited;
};

/// A dialog (two users, or one user with himself) or a group. A dialog is known to each of
/// its users by the other's name; a group by its own name.
struct Chat
{
    QString name; ///< a group's name; a dialog's key, the two user names joined by "|"
    bool group = false;
    QStringList users; ///< a dialog's two user names (the same one twice for a chat with oneself)
    QString subject, description;
    QDateTime created; ///< UTC
    QMap<QString, ChatMember> members; ///< a group's members by user name
    QMap<QString, ChatInvitation> invitations; ///< pending invitations by the invited user's name
    QMap<QString, QString> inviteCodes; ///< invitation links: code to the user who made it
    QMap<QString, QString> rights; ///< custom member rights: word to "allow" or "prohibit"
    QMap<QString, QString> params; ///< custom group parameters, likewise
    QString photoFileId; ///< empty: no photo
    QString photoHash;
    QVector<ChatMessage> messages; ///< by id, ascending; message n at index n - 1
    QList<qint64> pins;
    QMap<QString, ChatUserState> userStates; ///< by user name
    QString conferenceSubject;
    QDateTime conferenceStarted;
    QSet<QString> conferencePeers;

    qint64 lastId() const { return messages.isEmpty() ? 0 : messages.last().id; }
    ChatMessage* message(qint64 id) { return id >= 1 && id <= messages.size() ? &messages[int(id - 1)] : nullptr; }
    /// The users who take part: a dialog's two, a group's members.
    QStringList participants() const;
    bool hasParticipant(const QString& user) const;
};

/// A chat service session: one per XIMSS session, known by its task reference.
struct ChatSession
{
    QString taskRef;
    QString ximssSessionId;
    QString login;
    QString userName;
    bool on = false; ///< "setSessionStatus" said "on"
    int pongs = 0; ///< "pong" commands received
};

/// The chat service's store, shared by every account of the server: chats, their messages
/// and files, the users' preferences, and (in memory only) the chat sessions, the rendezvous
/// meetings and the answers kept for commands sent again.
struct ChatStore
{
    QString version = QStringLiteral("v1.0.5"); ///< sent in "sessionData" as it is
    bool conferencesAvailable = false;
    ChatLimits limits;
    /// The service's default preferences; a user's own override them.
    QMap<QString, QString> defaultPrefs { { QStringLiteral("addToGroupDirectly"), QStringLiteral("allow") } };

    QMap<QString, Chat> chats; ///< by name (a dialog by its key)
    QHash<QString, ChatFile> files; ///< by file id
    QMap<QString, QMap<QString, QString>> userPrefs; ///< by user name
    QHash<QString, QString> inviteCodes; ///< invitation link code to the group's name
    qint64 nextGroupNumber = 1;
    qint64 nextFileNumber = 1;

    // Not kept across restarts.
    QMap<QString, ChatSession> sessions; ///< by task reference
    /// Presence that a test forced, by user name: true online, false offline.
    QMap<QString, bool> forcedPresence;
    QMap<QString, QDateTime> lastSeen; ///< by user name
    /// Rendezvous meetings by "<login>/<set>/<name>": whether each is activated.
    QMap<QString, bool> meetings;
    /// Commands a test has the service refuse, by event name: the error text and how many more
    /// (negative: until cleared).
    struct Refusal
    {
        QString error;
        int count = 1;
    };
    QMap<QString, Refusal> refusals;
    /// Commands a test has the service leave unanswered, by event name: how many more (negative:
    /// until cleared). Such a command is taken and never answered, as by a service that lost it.
    QMap<QString, int> silences;
    /// Answers a test has the service give instead of carrying a command out, by event name: the
    /// reply's name and data (the command's "id" is added) and how many more (negative: until
    /// cleared), as by a service that answers with something else than what was asked.
    struct ScriptedAnswer
    {
        QString reply;
        QJsonObject data;
        int count = 1;
    };
    QMap<QString, ScriptedAnswer> scriptedAnswers;
    /// The answers to commands, by XIMSS session id, then by command id: a hash of the command
    /// and the replies (event name, JSON text) it got, so that a command sent again is answered
    /// as before without being carried out twice.
    struct KeptReply
    {
        QByteArray request;
        QVector<QPair<QString, QString>> replies;
        qint64 bytes = 0;
    };
    QHash<QString, QHash<QString, KeptReply>> keptReplies;
    QHash<QString, QQueue<QString>> keptReplyOrder;
    QHash<QString, qint64> keptReplyBytes;

    /// What one XIMSS session keeps at most: answers, and their bytes (a larger answer is not kept).
    static constexpr int KeptRepliesPerSession = 256;
    static constexpr qint64 KeptReplyBytesPerSession = 8 * 1024 * 1024;
    static constexpr int MeetingsPerAccount = 64;

    /// The chat session with that task reference, or null.
    ChatSession* findSession(const QString& taskRef);
    /// The chat session of a XIMSS session, or null.
    ChatSession* sessionOfXimss(const QString& ximssSessionId);
    /// The dialog key of two users.
    static QString dialogKey(const QString& a, const QString& b);
};

} // namespace XimssTest
