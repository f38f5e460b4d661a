#pragma once

// One message line of a first-generation conversation, as stored in the HistoryHotes table.

#include "Types/Agent/ObjectState.h"

#include <QDateTime>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QTimeZone>
#include <QVector>

namespace Kestrune::Messenger {

/// Filled completely before it is shared; after that only its IID (on insertion), object
/// state and history-file flag change. Its time in the user's zone is made at its first read
/// (most notes read at start are never shown), under the note's own lock.
class DialogHistoryNote : public QObject
{
    Q_OBJECT

public:
    static constexpr bool DefaultFromMe = false;
    static constexpr int DefaultObjectState = 0;
    static constexpr bool DefaultIsSyncHistoryFile = false;

    DialogHistoryNote();

    int getIID() const { return _iid; }
    void setIID(int iid) { _iid = iid; }
    Q_INVOKABLE bool getFromMe() const { return _fromMe; }
    void setFromMe(bool fromMe) { _fromMe = fromMe; }
    Kestrune::Environment::ObjectState objectState() const { return _objectState; }
    void setObjectState(Kestrune::Environment::ObjectState state) { _objectState = state; }
    /// True for a note that needs no matching against the server's history file (read from
    /// it, or sent and not accepted yet).
    bool isSyncHistoryFile() const { return _syncHistoryFile; }
    void setSyncHistoryFile(bool value) { _syncHistoryFile = value; }
    bool getLoadedAsNew() const { return _loadedAsNew; }
    void setLoadedAsNew(bool value) { _loadedAsNew = value; }
    QString getPeer() const { return _peer; }
    void setPeer(const QString& peer) { _peer = peer; }
    QString getSender() const { return _sender; }
    void setSender(const QString& sender) { _sender = sender; }
    Q_INVOKABLE QString getText() const { return _text; }
    void setText(const QString& text) { _text = text; }
    /// The time in the zone that was the user's when it was set.
    Q_INVOKABLE QDateTime getDateTime() const;
    /// getDateTime().toMSecsSinceEpoch(), kept: lists sort by it, and asking a date-time in a
    /// time zone for its moment looks the zone's rules up each time.
    qint64 momentMSecs() const { return _momentMSecs; }
    /// getDateTime().toUTC(), without the zone's rules.
    QDateTime getUtcDateTime() const;
    /// Stores the moment in the user's configured time zone.
    void setDateTime(const QDateTime& dateTime);

private:
    int _iid = 0;
    bool _fromMe = DefaultFromMe;
    Kestrune::Environment::ObjectState _objectState = Kestrune::Environment::ObjectState(DefaultObjectState);
    bool _syncHistoryFile = DefaultIsSyncHistoryFile;
    bool _loadedAsNew = false;
    QString _peer;
    QString _sender;
    QString _text;
    /// The time as given and the user's zone at that moment; _dateTime is the two made one,
    /// once _dateTimeMade.
    QDateTime _givenDateTime;
    QTimeZone _zone;
    mutable QMutex _dateTimeLock;
    mutable QDateTime _dateTime;
    mutable bool _dateTimeMade = true;
    qint64 _momentMSecs = 0;
};

} // namespace Kestrune::Messenger

Q_DECLARE_METATYPE(QSharedPointer<Kestrune::Messenger::DialogHistoryNote>)
Q_DECLARE_METATYPE(QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>>)
