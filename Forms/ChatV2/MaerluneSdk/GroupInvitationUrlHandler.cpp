/*
 * Recognises invitation links of the account's own server and lets the user join the group from a
 * card laid over the window. codeOf() does the checking and handle() builds the card, then waits
 * for its signals. Joining runs as a promise chain that starts with the click on the join button
 * and ends in activated() or an error bubble. Opening a group the user already belongs to skips
 * the chain and leads straight to activated().
 */
#include "Forms/ChatV2/MaerluneSdk/GroupInvitationUrlHandler.h"

#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/MaerluneSdk/InviteLinkViewWidget.h"
#include "Forms/UtilityClasses/OverlayWidget.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Transactions/QtPromise/QPromise.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QtCore/QDebug>
#include <QtCore/QRegularExpression>

namespace {
const QRegularExpression& invitationPath()
{
    // Not anchored, so scheme and host may stand in front; the group takes everything after
    // "join=". A text ending in "/sys/imserver.wtlx?join=abc" yields "abc".
    static const QRegularExpression expression(QStringLiteral("(?:\\/sys\\/imserver\\.wtlx\\?join=)(.*)"));
    return expression;
}

QString hostOf(const QString& server)
{
    // When the setting does not parse into a URL with a host, the text before the first colon is
    // used, so "name:port" gives "name".
    const QUrl url = QUrl::fromUserInput(server);
    return url.host().isEmpty() ? server.section(QLatin1Char(':'), 0, 0) : url.host();
}
} // namespace

GroupInvitationUrlHandler::GroupInvitationUrlHandler(ChatManagerBridge* bridge)
    : m_bridge(bridge)
{
}

GroupInvitationUrlHandler::~GroupInvitationUrlHandler() = default;

void GroupInvitationUrlHandler::setBridge(ChatManagerBridge* bridge)
{
    m_bridge = bridge;
}

QString GroupInvitationUrlHandler::codeOf(const QUrl& url) const
{
    if (!m_bridge) {
        return {};
    }
    const auto* agent = m_bridge->context().agent();
    if (!agent || !agent->hasModule(AgentModules::Module::ChatsV2)) {
        return {};
    }
    const QRegularExpressionMatch match = invitationPath().match(url.toString());
    if (!match.hasMatch() || match.captured(1).isEmpty()) {
        return {};
    }
    // The code goes to the account's server only for that server's own links.
    const QString server = hostOf(m_bridge->context().ximssSession().getServer());
    if (server.isEmpty() || url.host().compare(server, Qt::CaseInsensitive) != 0) {
        return {};
    }
    return match.captured(1);
}

bool GroupInvitationUrlHandler::handle(const QUrl& url, QWidget* widget) const
{
    const QString code = codeOf(url);
    // False tells the caller that the link was not taken. True further down means only that the
    // card is shown, not that the group was joined.
    if (code.isEmpty() || !widget) {
        return false;
    }
    auto* view = new InviteLinkViewWidget(m_bridge, code, widget);
    auto* overlay = new OverlayWidget(view, widget);
    overlay->setStretchWidth(false);
    overlay->show();
    connect(view, &InviteLinkViewWidget::openClicked, this, &GroupInvitationUrlHandler::activated);

    // The join answer can arrive after the handler, the window or the bridge has been destroyed,
    // so the later steps hold guarded pointers.
    QPointer<const GroupInvitationUrlHandler> self(this);
    QPointer<QWidget> origin(widget);
    QPointer<ChatManagerBridge> bridge(m_bridge);
    QtPromise::QPromise<void>(
        [view](const QtPromise::QPromiseResolve<void>& resolve, const QtPromise::QPromiseReject<void>& reject) {
            QObject::connect(view, &InviteLinkViewWidget::joinClicked, view, [resolve]() { resolve(); });
            // A card that goes away without a join rejects with a QString. The fail handler below
            // takes only ResponseException, so dismissing the card logs nothing and shows no
            // bubble. After a join the promise is already settled and this rejection has no
            // effect.
            QObject::connect(view, &QObject::destroyed, [reject]() { reject(QString()); });
        })
        .then([bridge, code]() {
            ChatV2::ChatManager* manager = bridge ? bridge->manager() : nullptr;
            if (!manager) {
                // The account went while the card was open.
                return QtPromise::QPromise<QString>::reject(
                    ChatV2::ResponseException(QStringLiteral("no chat service")));
            }
            return QtPromise::resolve(manager->joinGroup(code));
        })
        .then([self](const QString& chatName) {
            if (self) {
                Q_EMIT self->activated(chatName);
            }
        })
        .fail([origin](const ChatV2::ResponseException& error) {
            qWarning().noquote() << "Failed to join group due to" << QStringLiteral("\"%1\"").arg(error.text());
            if (origin) {
                SpawnMessageBubble(origin, tr("Failed to join group"));
            }
        });
    // Connected after the promise's own joinClicked connection: slots run in connection order, so
    // the promise is resolved before the overlay closes. openClicked carries a chat name and has
    // another type, so it cannot stand in this list.
    for (auto signal : { &InviteLinkViewWidget::joinClicked, &InviteLinkViewWidget::closeClicked }) {
        connect(view, signal, overlay, &QWidget::close);
    }
    connect(view, &InviteLinkViewWidget::openClicked, overlay, &QWidget::close);
    return true;
}
