#pragma once

#include "XimssTestServer/Endpoint.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace XimssTest {

/// A fault that the server injects into the requests it matches, built with
/// the factories and narrowed with the chained setters:
///   server.injectFault(Fault::httpStatus(503).on(Endpoint::Sync).times(2));
///
/// Delay, Hold and CloseMidReply let the server process the request first (its
/// state changes as usual) and only spoil the delivery; the other kinds
/// replace the processing.
struct Fault
{
    enum class Kind {
        Delay, ///< the reply is sent delayMs later
        Hold, ///< the reply is sent when the test calls XimssTestServer::releaseHeldReplies()
        HttpStatus, ///< answer with httpStatus, reasonPhrase, extraHeaders and body
        CloseMidReply, ///< send the headers and half of the body, then close the connection
        NotXimss, ///< answer 200 with body (an HTML page unless set)
        NoAnswer, ///< never answer; the connection stays open
    };

    Kind kind = Kind::NoAnswer;
    std::optional<Endpoint> endpoint; ///< unset: every endpoint
    QString requestTag; ///< set: only packages holding a request of this tag
    /// set (with requestTag): only packages holding a request of that tag whose attribute of
    /// this name has requestAttributeValue ("folderOpen" of one mailbox, say)
    QString requestAttribute;
    QString requestAttributeValue;
    QString sessionId; ///< set: only requests of this session
    int count = 1; ///< requests it spoils; negative: until cleared
    int delayMs = 0;
    int httpStatus = 500;
    QByteArray reasonPhrase;
    QList<QPair<QByteArray, QByteArray>> extraHeaders;
    QByteArray body;

    static Fault delay(int milliseconds);
    static Fault hold();
    static Fault status(int httpStatus, const QByteArray& reasonPhrase = QByteArray());
    static Fault closeMidReply();
    static Fault notXimss(const QByteArray& body = QByteArray());
    static Fault noAnswer();

    Fault& on(Endpoint value);
    Fault& forTag(const QString& tag);
    /// Only packages holding a request of @p tag whose attribute @p attribute is @p value.
    Fault& forTag(const QString& tag, const QString& attribute, const QString& value);
    Fault& forSession(const QString& id);
    Fault& times(int value);
    Fault& always();
    Fault& withHeader(const QByteArray& name, const QByteArray& value);
    Fault& withBody(const QByteArray& value);
};

} // namespace XimssTest
