/*
 * Keeps the state of a conversation and the times of its notes. A note remembers its moment as
 * milliseconds and makes the zoned time only when that is asked for, so sorting by moment needs no
 * zone conversion. A dialog holds one note as its latest, chosen by the smallest IID, and two
 * separate queues of notes: one for the history reader, locked like the other state, and one of
 * sent notes waiting for the room's copy, which relies on the caller's lock.
 */
#include "Chat/Dialog.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/DateUtils.h"

#include <QMutexLocker>

namespace Kestrune::Messenger {

namespace {

// What a note without a time answers for its moment: that of a null date-time.
qint64 momentOfNullTime()
{
    static const qint64 moment = QDateTime().toMSecsSinceEpoch();
    return moment;
}

} // namespace

// Starts from the moment of a null time, so that momentMSecs() agrees with getDateTime() even if
// setDateTime() is never called.
DialogHistoryNote::DialogHistoryNote()
    : _momentMSecs(momentOfNullTime())
{
}

// A valid time is only remembered with the zone of this call. For 12:00 UTC and a zone three hours
// ahead, the moment is kept at once and the first getDateTime() makes 15:00 of it. A zone the user
// picks later does not change this note.
void DialogHistoryNote::setDateTime(const QDateTime& dateTime)
{
    const QTimeZone zone = AppUtils::Date::ApplicationTimeZone();
    QMutexLocker locker(&_dateTimeLock);
    if (!dateTime.isValid() || !zone.isValid()) {
        // Made at once: ConvertToTimeZone() would take another zone for an invalid one.
        _dateTime = AppUtils::Date::ConvertToLocalTimeZone(dateTime);
        _dateTimeMade = true;
        _momentMSecs = _dateTime.toMSecsSinceEpoch();
        return;
    }
    _givenDateTime = dateTime;
    _zone = zone;
    // Drops the result of an earlier call; with the flag cleared, the next getDateTime() converts
    // the new time instead of returning the old one.
    _dateTime = QDateTime();
    _dateTimeMade = false;
    // The converted time's moment (cheap for the UTC times the table gives).
    _momentMSecs = dateTime.toMSecsSinceEpoch();
}

// Const, yet it fills the mutable cache, so the lock is needed even among readers.
QDateTime DialogHistoryNote::getDateTime() const
{
    QMutexLocker locker(&_dateTimeLock);
    if (!_dateTimeMade) {
        _dateTime = AppUtils::Date::ConvertToTimeZone(_givenDateTime, _zone);
        _dateTimeMade = true;
    }
    return _dateTime;
}

QDateTime DialogHistoryNote::getUtcDateTime() const
{
    QMutexLocker locker(&_dateTimeLock);
    // An unmade time is known to be valid, since setDateTime() makes an invalid one at once; the
    // moment alone is enough here.
    if (!_dateTimeMade) {
        return QDateTime::fromMSecsSinceEpoch(_momentMSecs, Qt::UTC);
    }
    // A null time also has a number as its moment, and building a date from that number would give
    // a valid time. The invalid time is therefore passed on as it is.
    return _dateTime.isValid() ? QDateTime::fromMSecsSinceEpoch(_momentMSecs, Qt::UTC) : _dateTime.toUTC();
}

Dialog::Dialog() = default;

Dialog::Dialog(ChatType type, const QString& peerName, const QString& displayName)
    : _type(type)
    , _peerName(peerName)
    , _displayName(displayName)
{
}

Dialog::~Dialog() = default;

ChatType Dialog::chatTypeFromString(const QString& text)
{
    if (text == QLatin1String("chat")) {
        return ChatType::Chat;
    }
    if (text == QLatin1String("groupchat")) {
        return ChatType::GroupChat;
    }
    if (text == QLatin1String("multichat")) {
        return ChatType::MultiChat;
    }
    return ChatType::Unknown;
}

QString Dialog::chatTypeToString(ChatType type)
{
    switch (type) {
    case ChatType::Chat:
        return QStringLiteral("chat");
    case ChatType::GroupChat:
        return QStringLiteral("groupchat");
    case ChatType::MultiChat:
        return QStringLiteral("multichat");
    default:
        return QString();
    }
}

// Follows the current account, not the account the dialog belongs to, so the answer can change
// when the user switches accounts.
QString Dialog::calendarAlarm()
{
    const Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    const auto info = agent ? agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>();
    return info ? QStringLiteral("Calendar-Alarm@%1").arg(info->getServer()) : QString();
}

bool Dialog::isCalendarAlarm() const
{
    // Asked for every row a list shows: the address is made only for a peer that may be it.
    const QString peer = getPeerName();
    // The prefix test also covers the missing account: calendarAlarm() is then empty and cannot
    // equal a peer that has passed the prefix.
    return peer.startsWith(QLatin1String("Calendar-Alarm@")) && peer == calendarAlarm();
}

ChatType Dialog::getType() const
{
    QMutexLocker locker(&_lock);
    return _type;
}

void Dialog::setType(ChatType type)
{
    QMutexLocker locker(&_lock);
    _type = type;
}

QString Dialog::getPeerName() const
{
    QMutexLocker locker(&_lock);
    return _peerName;
}

void Dialog::setPeerName(const QString& peer)
{
    QMutexLocker locker(&_lock);
    _peerName = peer;
}

QString Dialog::getDisplayName() const
{
    QMutexLocker locker(&_lock);
    return _displayName;
}

void Dialog::setDisplayName(const QString& name)
{
    QMutexLocker locker(&_lock);
    _displayName = name;
}

void Dialog::setUnreadMessages(unsigned count)
{
    QMutexLocker locker(&_lock);
    _unreadMessages = count;
}

// Adds under one lock; reading the count and setting it back from outside could lose a message
// counted in between.
void Dialog::incUnreadMessage()
{
    QMutexLocker locker(&_lock);
    ++_unreadMessages;
}

void Dialog::clearUnreadMessages()
{
    QMutexLocker locker(&_lock);
    _unreadMessages = 0;
}

unsigned Dialog::unreadMessages() const
{
    QMutexLocker locker(&_lock);
    return _unreadMessages;
}

bool Dialog::isSyncHistory() const
{
    QMutexLocker locker(&_lock);
    return _syncHistory;
}

void Dialog::setSyncHistory(bool synchronised)
{
    QMutexLocker locker(&_lock);
    _syncHistory = synchronised;
}

int Dialog::getCurrentPosition() const
{
    QMutexLocker locker(&_lock);
    return _currentPosition;
}

void Dialog::setCurrentPosition(int position)
{
    QMutexLocker locker(&_lock);
    _currentPosition = position;
}

unsigned long Dialog::getFileSize() const
{
    QMutexLocker locker(&_lock);
    return _fileSize;
}

void Dialog::setFileSize(unsigned long size)
{
    QMutexLocker locker(&_lock);
    _fileSize = size;
}

QString Dialog::getFilename() const
{
    QMutexLocker locker(&_lock);
    return _filename;
}

void Dialog::setFilename(const QString& name)
{
    QMutexLocker locker(&_lock);
    _filename = name;
}

// With -5 held, a note of -7 replaces it, while -3 or another -5 does not. A note still at the
// default IID 0 loses to any negative one, so the IID must be set before the note is added.
void Dialog::addNote(const NotePointer& note)
{
    if (!note) {
        return;
    }
    QMutexLocker locker(&_lock);
    if (!_lastNote || note->getIID() < _lastNote->getIID()) {
        _lastNote = note;
    }
}

void Dialog::clearNotes()
{
    QMutexLocker locker(&_lock);
    _lastNote.reset();
}

bool Dialog::notesEmpty() const
{
    QMutexLocker locker(&_lock);
    return !_lastNote;
}

Dialog::NotePointer Dialog::getLastNote() const
{
    QMutexLocker locker(&_lock);
    return _lastNote;
}

// Reads presence and moment under one lock, so the note cannot be cleared between the two.
bool Dialog::lastNoteMoment(qint64& moment) const
{
    QMutexLocker locker(&_lock);
    if (!_lastNote) {
        return false;
    }
    moment = _lastNote->momentMSecs();
    return true;
}

QString Dialog::getLastMessage() const
{
    QMutexLocker locker(&_lock);
    return _lastNote ? _lastNote->getText() : QString();
}

void Dialog::pushbackSkipHistoryReaderNote(const NotePointer& note)
{
    QMutexLocker locker(&_lock);
    _skipHistoryReaderNotes.append(note);
}

void Dialog::pushfontSkipHistoryReaderNote(const NotePointer& note)
{
    QMutexLocker locker(&_lock);
    _skipHistoryReaderNotes.prepend(note);
}

// The list is a copy, but its notes are the shared ones: clearing the queue leaves the caller's
// list intact, whereas a change to a note is seen by both.
QList<Dialog::NotePointer> Dialog::getSkipHistoryReaderNotes() const
{
    QMutexLocker locker(&_lock);
    return _skipHistoryReaderNotes;
}

void Dialog::clearSkipHostoryReaderNotes()
{
    QMutexLocker locker(&_lock);
    _skipHistoryReaderNotes.clear();
}

// The note must not be null, because takeSkipSendNote() dereferences the entries it passes.
void Dialog::addSkipSendNote(const NotePointer& note)
{
    _skipSendNotes.append(note);
}

int Dialog::skipSendNotesSize() const
{
    return _skipSendNotes.size();
}

// Only the waiting text is trimmed, so the caller must pass its text already trimmed: a waiting
// "hi" with a line break matches "hi", but an argument with a trailing space matches nothing. Of
// two waiting notes "ok", one call removes the older and leaves the other for the next copy.
bool Dialog::takeSkipSendNote(const QString& text)
{
    for (int i = 0; i < _skipSendNotes.size(); ++i) {
        if (_skipSendNotes.at(i)->getText().trimmed() == text) {
            _skipSendNotes.removeAt(i);
            return true;
        }
    }
    return false;
}

// Compares pointers, not texts, so an equal message sent separately keeps its place; a note
// already taken is ignored.
void Dialog::removeSkipSendNote(const NotePointer& note)
{
    _skipSendNotes.removeOne(note);
}

} // namespace Kestrune::Messenger
