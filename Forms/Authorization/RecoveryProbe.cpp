/*
 * Sends a password-recovery request over a list of port and TLS candidates and reduces the replies
 * to one RecoveryError. attemptsFor() builds the list, run() walks it and writes each candidate
 * into the shared connection record, and the request function, such as sendRequest(), reads the
 * port and TLS flag from that record. UnknownError means "try the next candidate"; the other
 * results end the walk. The record keeps the port and flag of the last attempt made.
 */
#include "Forms/Authorization/RecoveryProbe.h"

#include "Agent/Connection/ConnectionManager.h"
#include "Agent/Connection/XIMSSNetworkManager.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "Transactions/Transaction.h"
#include "Transactions/TwoFactorRequests.h"
#include "Utils/ReplyTimeout.h"
#include "Utils/StringUtils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtNetwork/QNetworkReply>

#include <algorithm>
#include <chrono>

namespace {

/// Failures after which nothing answered on the candidate at all.
bool nothingAnswered(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return true;
    // Other errors, such as a failed TLS handshake or an HTTP error status, mean that something is
    // listening on the port.
    default:
        return false;
    }
}

AgentManager::RecoveryError classify(const Transaction& request)
{
    if (request.isSuccess()) {
        return AgentManager::NoError;
    }
    // Text and code must both match here; the same text with another code ends as UnknownError,
    // and run() goes on to the next candidate.
    if (request.responseText() == QLatin1String("unknown user account") && request.responseCode() == 513) {
        return AgentManager::UnknownAccount;
    }
    if (request.responseText() == QLatin1String("no password recovery E-mail address has been specified")) {
        return AgentManager::NoRecoveryAddress;
    }
    return AgentManager::UnknownError;
}

} // namespace

QList<RecoveryProbe::Attempt> RecoveryProbe::attemptsFor(const QString& hostText)
{
    QString host;
    int port = 0;
    QList<Attempt> attempts;
    if (StringUtils::tryParseHostAndPort(hostText, host, port)) {
        // A host text with port 8010 gives two attempts, 8010 with TLS and then 8010 without.
        attempts = { { port, true }, { port, false } };
    } else {
        attempts = ConnectionManager::defaultRemotePorts();
    }
    // The partition is stable, so the default list keeps its own order within the TLS group and
    // within the plain group.
    std::stable_partition(attempts.begin(), attempts.end(), [](const Attempt& attempt) { return attempt.second; });
    return attempts;
}

AgentManager::RecoveryError RecoveryProbe::run(
    QSharedPointer<XIMSSConnectionInfo> info, const QList<Attempt>& attempts, const Request& request)
{
    // An empty list of attempts leaves this value as the result.
    AgentManager::RecoveryError result = AgentManager::UnknownError;
    bool tlsAnswered = false;
    for (const Attempt& attempt : attempts) {
        // Skipping instead of stopping keeps later TLS candidates in play, even if a caller passes
        // a list that is not sorted.
        if (!attempt.second && tlsAnswered) {
            // The server was met on TLS: never fall back to sending the request in the clear.
            continue;
        }
        info->setRemotePort(attempt.first);
        info->setSSL(attempt.second);
        const AttemptResult outcome = request(info);
        result = outcome.result;
        // An unknown account or a missing recovery address is a definite answer too; another port
        // would not change it.
        if (result != AgentManager::UnknownError) {
            break;
        }
        tlsAnswered = tlsAnswered || (attempt.second && outcome.answered);
    }
    return result;
}

RecoveryProbe::AttemptResult RecoveryProbe::sendRequest(QSharedPointer<XIMSSConnectionInfo> info)
{
    AttemptResult outcome;
    tran_RecoverPassword request(info->getServer(), info->getUserName());
    XIMSSNetworkManager transport(info, AgentManager::instance()->dbEngine(), nullptr);
    QEventLoop loop;
    bool ended = false;
    bool responded = false;
    QNetworkReply::NetworkError replyError = QNetworkReply::NoError;
    QObject::connect(
        &transport, &XIMSSNetworkManager::messageReceived, &loop, [&](QSharedPointer<InMessageBase> message) {
            // Once a response or a transport error has ended the request, later messages no longer
            // reach it, so the first outcome stands.
            if (message && !ended) {
                if (message->name() == QLatin1String("response")) {
                    ended = true;
                    responded = true;
                }
                request.processInMessage(message);
            }
        });
    QObject::connect(&transport, &XIMSSNetworkManager::transactionErrorCode, &loop,
        [&](TransactionErrorCode code, const QString& text) {
            if (!ended) {
                ended = true;
                request.breakTransaction(int(code), text);
            }
        });
    QNetworkReply* reply = transport.put(
        XIMSS::Urls::preSessionUrl(info), request.outMessageText().toUtf8(), QStringLiteral("text/xml"));
    if (!reply) {
        // Nothing was sent, so the default outcome (UnknownError, not answered) lets run() go on,
        // plain candidates included.
        return outcome;
    }
    new ReplyTimeout(reply, std::chrono::milliseconds(20000));
    QObject::connect(&transport, &XIMSSNetworkManager::replyFinished, &loop, [&](QNetworkReply* finished) {
        // The transport reports finished replies in general; only the one started here may end the
        // wait.
        if (finished == reply) {
            replyError = reply->error();
            loop.quit();
        }
    });
    if (QCoreApplication::instance()) {
        // Without this, a quitting application would stay in the local loop until the reply
        // finished or the 20 seconds ran out.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    }
    loop.exec();
    // A refused connection gives false, so a plain candidate may follow; a failed handshake gives
    // true, and run() then skips the plain ones.
    outcome.answered = replyError == QNetworkReply::NoError || !nothingAnswered(replyError);
    // A reply without the request's response is never taken for a success.
    outcome.result = responded || ended ? classify(request) : AgentManager::UnknownError;
    return outcome;
}
