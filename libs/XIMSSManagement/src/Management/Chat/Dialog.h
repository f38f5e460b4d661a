#pragma once

// A conversation of the first-generation messenger: one per partner, group chat room or
// conference room of an account, keyed by its peer name everywhere (Dialogs table, history
// file, lookups).

#include "Chat/DialogHistoryNote.h"

#include <QList>
#include <QMetaType>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>

/// The kinds of conversation; stored and passed as a 32-bit integer.
enum class ChatType : qint32 { Unknown = -1, Chat = 0, GroupChat = 1, MultiChat = 2 };

namespace Kestrune::Messenger {

/// Every accessor takes the dialog's own recursive lock, so a dialog may be read and
/// changed from the GUI thread and the account's threads at once; getters return copies.
/// The skip-send queue is the exception: only the dialogs manager touches it, under its
/// own lock.
class Dialog
{
public:
    using NotePointer = QSharedPointer<DialogHistoryNote>;

    static constexpr unsigned long DefaultFileSize = 0;
    static constexpr int DefaultCurrentPosition = -1;

    Dialog();
    Dialog(ChatType type, const QString& peerName, const QString& displayName);
    virtual ~Dialog();

    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    /// "chat", "groupchat", "multichat" (exact); anything else is Unknown.
    static ChatType chatTypeFromString(const QString& text);
    /// The protocol word; empty for Unknown and any other value.
    static QString chatTypeToString(ChatType type);

    /// "Calendar-Alarm@<server of the current account>"; empty without a current account.
    static QString calendarAlarm();
    bool isCalendarAlarm() const;

    ChatType getType() const;
    void setType(ChatType type);
    QString getPeerName() const;
    void setPeerName(const QString& peer);
    QString getDisplayName() const;
    void setDisplayName(const QString& name);

    void setUnreadMessages(unsigned count);
    void incUnreadMessage();
    void clearUnreadMessages();
    unsigned unreadMessages() const;

    bool isSyncHistory() const;
    void setSyncHistory(bool synchronised);
    int getCurrentPosition() const;
    void setCurrentPosition(int position);
    unsigned long getFileSize() const;
    void setFileSize(unsigned long size);
    QString getFilename() const;
    void setFilename(const QString& name);

    /// Keeps @p note as the latest note when none is held or its IID is smaller than the
    /// held one's (the newest note of a peer has the most negative IID); null is ignored.
    void addNote(const NotePointer& note);
    void clearNotes();
    bool notesEmpty() const;
    NotePointer getLastNote() const;
    /// The newest note's kept moment (DialogHistoryNote::momentMSecs()) in @p moment; false,
    /// with @p moment untouched, when the dialog has no note. For sorts: no copy of the note.
    bool lastNoteMoment(qint64& moment) const;
    QString getLastMessage() const;

    void pushbackSkipHistoryReaderNote(const NotePointer& note);
    void pushfontSkipHistoryReaderNote(const NotePointer& note);
    QList<NotePointer> getSkipHistoryReaderNotes() const;
    void clearSkipHostoryReaderNotes();

    /// Not locked: the dialogs manager calls these under its own lock. A room sends the user's
    /// own message back to every occupant, the sender included: each sent note waits here for
    /// that copy, from the moment it goes out (the copy can come before the send's answer).
    void addSkipSendNote(const NotePointer& note);
    int skipSendNotesSize() const;
    /// Takes the first waiting note of @p text (the room's copy of it); false when none waits,
    /// so a message of another occupant is never taken for the user's own.
    bool takeSkipSendNote(const QString& text);
    void removeSkipSendNote(const NotePointer& note);

private:
    mutable QRecursiveMutex _lock;
    ChatType _type = ChatType::Unknown;
    QString _peerName;
    QString _displayName;
    QList<NotePointer> _skipHistoryReaderNotes;
    QList<NotePointer> _skipSendNotes;
    NotePointer _lastNote;
    bool _syncHistory = false;
    QString _filename;
    int _currentPosition = DefaultCurrentPosition;
    unsigned long _fileSize = DefaultFileSize;
    unsigned _unreadMessages = 0;
};

} // namespace Kestrune::Messenger

Q_DECLARE_METATYPE(QSharedPointer<Kestrune::Messenger::Dialog>)
