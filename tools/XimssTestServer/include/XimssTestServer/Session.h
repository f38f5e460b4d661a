#pragma once

#include <QFile>
#include <QSharedPointer>
#include <QTemporaryFile>

#include "XimssTestServer/FolderView.h"
#include "XimssTestServer/XmlElement.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QQueue>
#include <QString>
#include <QVector>
#include <optional>

namespace XimssTest {

/// A file a session uploaded ("PUT …/UPLOAD/<id>"), kept for the life of the
/// session under its upload id.
struct UploadedFile
{
    UploadedFile(const QByteArray& data = QByteArray(), const QByteArray& contentType = QByteArray(),
        const QSharedPointer<QTemporaryFile>& disk = {})
        : data(data)
        , contentType(contentType)
        , disk(disk)
    {
    }

    QByteArray data;
    QByteArray contentType; ///< as the upload's "Content-Type" said; may be empty
    /// A large upload is kept on disk instead of data (see HttpRequest::bodyFile).
    QSharedPointer<QTemporaryFile> disk;

    qint64 size() const { return disk ? disk->size() : data.size(); }
    /// The contents, read from disk when they are kept there.
    QByteArray contents() const
    {
        if (!disk) {
            return data;
        }
        QFile file(disk->fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

/// A session of the server: its identity, what the client set on it, the
/// two-factor state and the delivery of asynchronous messages.
///
/// Delivery: every non-empty reply of the session (to a package or a poll)
/// takes the next response sequence number, written as "respSeq". Messages
/// handed out by a poll stay kept under that number until a later poll
/// acknowledges it ("ackSeq" at least that number); a poll that finds kept
/// messages hands them out again, so nothing is lost when a poll reply is.
struct Session
{
    QString id; ///< the "urlID": digits, a dash, letters and digits, a dash, word characters
    QString adminId; ///< the id the session administration lists it under
    QString login; ///< the account's login
    bool live = true; ///< false: a described session that is not logged in (listed, but unusable)
    QString loginAddress;
    QDateTime loginTime;
    QString protocol = QStringLiteral("XIMSS");
    QString random;
    QJsonObject sessionInfo; ///< the self-description sent through the administration page
    QMap<QString, QString> options;
    /// Named data: an element named "value" that holds the datum as text or as one child element.
    QMap<QString, XmlElement> data;

    bool secondFactorPending = false;
    QString secondFactorType; ///< the method started by "x2AuthStart"; empty before

    /// Open folder views by view name.
    QMap<QString, FolderView> views;
    /// Open calendars ("calendarOpen"): the client's handle to the mailbox name.
    QMap<QString, QString> calendars;
    QString presence; ///< the last "presenceSet"
    /// "signalBind" asked for presence ("presence" "yes"): until a "presenceSet" the session
    /// publishes the presence saved in the account's "presence" preference, "online" without one.
    bool presenceBound = false;
    bool smimeUnlocked = false;
    /// Uploaded files by upload id; messages refer to them by "uploadID".
    QMap<QString, UploadedFile> uploads;

    int respSeq = 0;
    QVector<XmlElement> queued;
    QMap<int, QVector<XmlElement>> unacknowledged;

    /// How many answers the session keeps for requests sent again.
    static constexpr int KeptAnswers = 256;
    /// The first answer to a request sent before with the same id and the same text, when it
    /// is still kept: a client that lost the reply to a package posts it again with the same
    /// ids, and gets the same answers without the requests being carried out twice. The
    /// pointer stays valid until the next keepAnswer().
    const XmlElement::Run* keptAnswer(const XmlElement& request) const;
    /// Keeps the answer to a request that has an id, forgetting the oldest beyond KeptAnswers;
    /// a repeat is written from the answer's markup.
    void keepAnswer(const XmlElement& request, const XmlElement::Run& answer);

private:
    struct KeptAnswer
    {
        XmlElement request; ///< its text is compared only when its id comes again
        XmlElement::Run answer;
    };
    QHash<QString, KeptAnswer> m_answers;
    QQueue<QString> m_answerOrder;

public:
    int nextRespSeq() { return ++respSeq; }
    void acknowledge(int ackSeq);
    bool hasDelivery() const { return !queued.isEmpty() || !unacknowledged.isEmpty(); }
    /// Everything kept and queued, in order, now kept under @p seq.
    QVector<XmlElement> takeDelivery(int seq);
};

} // namespace XimssTest
