#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QtGlobal>

/// One call of the account's call log, as the server's call-log answer
/// describes it. Always handled through QSharedPointer<CallHistoryEntry>.
///
/// The setters store date-times unchanged; started(), connected() and
/// disconnected() return them converted into the client's configured time zone.
class CallHistoryEntry
{
public:
    enum CallType : int {
        Incoming = 0, ///< incoming call that was not missed
        Outgoing = 1, ///< outgoing call
        Missed = 2, ///< incoming call that ended with an error
    };

    int iid() const { return m_iid; }
    void setIid(int iid) { m_iid = iid; }
    QString callId() const { return m_callId; }
    void setCallId(const QString& callId) { m_callId = callId; }
    QString to() const { return m_to; }
    void setTo(const QString& to) { m_to = to; }
    QString realName() const { return m_realName; }
    void setRealname(const QString& realName) { m_realName = realName; }
    QDateTime started() const;
    /// The start as it was set, without the zone conversion (the same instant: for ordering).
    QDateTime storedStarted() const { return m_started; }
    void setStarted(const QDateTime& started) { m_started = started; }
    QDateTime connected() const;
    void setConnected(const QDateTime& connected) { m_connected = connected; }
    QDateTime disconnected() const;
    void setDisconnected(const QDateTime& disconnected) { m_disconnected = disconnected; }
    /// The server application that handled the call; set only by fromXml().
    QString dialogApp() const { return m_dialogApp; }
    QString dialogError() const { return m_dialogError; }
    void setDialogError(const QString& dialogError) { m_dialogError = dialogError; }
    CallType callType() const { return m_callType; }
    void setCallType(const CallType& callType) { m_callType = callType; }
    bool unseen() const { return m_unseen; }
    void setUnseen(bool unseen) { m_unseen = unseen; }

    /// Gives the three times the zone @p zone, keeping their date and clock values.
    void setTimeZone(const QTimeZone& zone);
    /// Seconds from the answer to the end; 0 with a dialog error or a missing time.
    qint64 duration() const;

    /// Reads one call-log record from @p reader, which stands on the record's
    /// start element ("subValue"), and consumes the element. A record of another
    /// name breaks an invariant check and gives an outgoing entry without data.
    static QSharedPointer<CallHistoryEntry> fromXml(QXmlStreamReader& reader);

private:
    int m_iid = 0;
    QString m_callId;
    QString m_to;
    QString m_realName;
    QDateTime m_started;
    QDateTime m_connected;
    QDateTime m_disconnected;
    QString m_dialogApp;
    QString m_dialogError;
    CallType m_callType = Incoming;
    bool m_unseen = false;
};

Q_DECLARE_METATYPE(QSharedPointer<CallHistoryEntry>)
