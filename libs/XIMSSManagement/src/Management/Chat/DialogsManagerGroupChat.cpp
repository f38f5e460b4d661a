// Creating a group chat room through the server's chat administration page.

#include "Agent/Connection/XIMSSNetworkManager.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/DialogFactory.h"
#include "Chat/DialogsManager.h"
#include "Chat/MultichatsManager.h"
#include "Transactions/OwnThread.h"
#include "Utils/ReplyTimeout.h"

#include <LibAssertion/Assert.h>
#include <QDebug>
#include <QDomDocument>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QPointer>

using Kestrune::Messenger::Multichat;

namespace {

constexpr std::chrono::milliseconds kCreationTimeout { 30000 };

/// The room the page made: the text of the first "subKey" element, whose "key" must be
/// "roomName"; empty when the answer names none.
QString roomNameFrom(const QByteArray& body)
{
    QDomDocument document;
    if (!document.setContent(body)) {
        qDebug().noquote() << "Failed to parse XML response.";
        return QString();
    }
    const QDomNodeList keys = document.elementsByTagName(QStringLiteral("subKey"));
    if (keys.isEmpty()) {
        qDebug().noquote() << "XML doesn't contain `subKey` tag!";
        return QString();
    }
    const QDomElement key = keys.at(0).toElement();
    if (key.attribute(QStringLiteral("key")) != QLatin1String("roomName")) {
        qDebug().noquote() << "XML has no `key` attribute or it doesn't equal to `roomName`!";
        return QString();
    }
    return key.text().trimmed();
}

} // namespace

void DialogsManager::createGroupChat(const QList<QSharedPointer<Peer>>& peers, const QString& subject)
{
    LibAssertion::Assert(_agent != nullptr, "agent", LIBASSERTION_LOCATION);
    if (!_agent) {
        return;
    }
    if (_agent->state() != Kestrune::Environment::XIMSSAgent::Authorized) {
        const NotificationError notice(
            tr("Can`t create chat"), tr("It is not possible to create Group Chat while offline!"));
        qWarning().noquote() << notice.text();
        Q_EMIT error(notice);
        return;
    }
    const auto info = _agent->getConnectionInfo();
    LibAssertion::Assert(!info.isNull(), "info", LIBASSERTION_LOCATION);
    if (!info) {
        return;
    }
    // The page is asked from the manager's own thread, where its answer makes the room's
    // dialog (the messenger database is used only there).
    QPointer<DialogsManager> self(this);
    onOwnThread(this, [self, info, peers, subject]() {
        if (!self) {
            return;
        }
        auto* network = new XIMSSNetworkManager(info, self->_agent->database(), nullptr);
        // The address names the session: it is handed to the network layer only, which never
        // logs it, and the time-out's report masks the id.
        QNetworkReply* reply
            = network->get(XIMSS::Urls::createGroupChatUrl(info), XIMSSNetworkManager::AuthMethod::None);
        new ReplyTimeout(reply, kCreationTimeout);
        // Every ending of the reply (failure, empty or unreadable answer, the room) lets the
        // dedicated transport go.
        connect(network, &XIMSSNetworkManager::replyFinished, network, &QObject::deleteLater);
        connect(reply, &QNetworkReply::errorOccurred, network, [self](QNetworkReply::NetworkError code) {
            if (code != QNetworkReply::NoError && self) {
                const NotificationError notice(tr("Can`t create chat"), tr("Create multichat network error"));
                qCritical().noquote() << notice.text();
                Q_EMIT self->error(notice);
            }
        });
        connect(network, &XIMSSNetworkManager::receivedData, network, [self, peers, subject](const QByteArray& body) {
            if (self) {
                self->onGroupChatCreated(roomNameFrom(body), peers, subject);
            }
        });
    });
}

void DialogsManager::onGroupChatCreated(
    const QString& room, const QList<QSharedPointer<Peer>>& peers, const QString& subject)
{
    if (room.isEmpty()) {
        return;
    }
    const DialogPointer created = GroupDialogFactory(_agent).create(room, QString());
    if (!created) {
        const NotificationError notice(
            tr("Can`t create chat"), tr("Failed to create chat: unknown error has occured!"));
        qWarning().noquote() << notice.text();
        Q_EMIT error(notice);
        return;
    }
    QMutexLocker locker(&_lock);
    insertNewDialog(created, true);
    updateHistory(created);
    const auto multichat = created.dynamicCast<Multichat>();
    if (!multichat || !_multichatsManager) {
        return;
    }
    _multichatsManager->setSubject(multichat, subject);
    for (const auto& peer : peers) {
        _multichatsManager->invite(multichat, peer);
    }
}
