/*
 * Lists suitable group chats as conference rooms, creates new groups and finds or makes their
 * invitation links. Rooms listed by rooms() or made by createRoom() are kept in m_rooms, and the
 * two lookups by id answer from that cache alone, without asking the chat model. Server work runs
 * through promise chains that end in a QFuture: without a chat manager it is returned cancelled,
 * and a failed request ends it with one of the ConferenceProviderExceptions.
 */
#include "Forms/ChatV2/MaerluneSdk/ChatV2ConferenceProviderFactory.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Transactions/QtPromise/QPromise.h"

#include <LibCore/QPromise.h>
#include <QtCore/QDate>

#include <algorithm>
#include <memory>

namespace {
// Reporting start, cancel and finish in turn gives a future that is already over, so nobody waits
// on it. It holds no result; callers must check for cancellation before reading one.
QFuture<QString> cancelledFuture()
{
    QFutureInterface<QString> interface;
    interface.reportStarted();
    interface.cancel();
    interface.reportFinished();
    return interface.future();
}
} // namespace

void ChatV2ConferenceProviderFactory::setBridge(ChatManagerBridge* bridge)
{
    m_bridge = bridge;
}

QString ChatV2ConferenceProviderFactory::roomTitle(const QDate& date)
{
    return tr("Conference %1").arg(date.toString(QStringLiteral("dd.MM.yyyy")));
}

QList<ConferenceProvider::Room> ChatV2ConferenceProviderFactory::rooms() const
{
    if (!m_bridge) {
        return {};
    }
    QList<ConferenceProvider::Room> list;
    for (ChatItem* chat : m_bridge->chatModel()->chatItems()) {
        const Capabilities capabilities = chat->capabilities();
        if (capabilities.canStartConference() && capabilities.canEditInviteLinks()) {
            list.append({ chat->chatName(), chat->displayName(), QIcon(chat->avatar(QSize(64, 64))) });
        }
    }
    // Equal names are ordered by id, which keeps the order of same-named chats stable between
    // calls. QString's < compares character codes, so "Zoo" comes before "art".
    std::sort(list.begin(), list.end(), [](const ConferenceProvider::Room& a, const ConferenceProvider::Room& b) {
        return a.name != b.name ? a.name < b.name : a.id < b.id;
    });
    // The cache is replaced as a whole; it is mutable because this method is const. The early
    // return above leaves it untouched.
    m_rooms = list;
    return list;
}

QFuture<QString> ChatV2ConferenceProviderFactory::createRoom()
{
    ChatV2::ChatManager* manager = m_bridge ? m_bridge->manager() : nullptr;
    if (!manager) {
        return cancelledFuture();
    }
    // Shared because both the success and the failure handler need the promise, and it must
    // outlive this call.
    auto promise = std::make_shared<LibCore::QPromise<QString>>();
    const QFuture<QString> result = promise->future();
    const QString title = roomTitle(QDate::currentDate());
    QPointer<ChatV2ConferenceProviderFactory> self(this);
    QtPromise::resolve(manager->createGroup(title, {}, std::nullopt))
        .then([self, promise, title](const QString& chatName) {
            // Cached before the result is published, so doesIdMatch() already knows the id when
            // the caller receives it. If the factory is gone, only the caching is skipped and the
            // future still completes.
            if (self) {
                self->m_rooms.append({ chatName, title, QIcon() });
            }
            promise->addResult(chatName);
            promise->finish();
        })
        .fail([promise]() {
            promise->setException(ConferenceProviderExceptions::GroupCreationFail());
            promise->finish();
        });
    return result;
}

QFuture<QString> ChatV2ConferenceProviderFactory::createRoomUrl(QStringView roomId)
{
    QPointer<ChatV2::ChatManager> manager = m_bridge ? m_bridge->manager() : nullptr;
    if (!manager) {
        return cancelledFuture();
    }
    auto promise = std::make_shared<LibCore::QPromise<QString>>();
    const QFuture<QString> result = promise->future();
    // A copy, since the view's characters may be gone by the time the later steps run.
    const QString chatName = roomId.toString();
    QtPromise::resolve(manager->getSettings(chatName))
        .then([manager, chatName](const ChatV2::Settings& settings) {
            // An existing invitation is reused. When the manager has gone, the settings pass on
            // unchanged, and the empty list makes the last step report the failure.
            if (!settings.invites.isEmpty() || !manager) {
                return QtPromise::resolve(settings);
            }
            // The settings are read a second time after the invitation is made, because the link
            // is taken from them.
            return QtPromise::resolve(manager->addGroupInvite(chatName)).then([manager, chatName]() {
                if (!manager) {
                    return QtPromise::QPromise<ChatV2::Settings>::reject(
                        ConferenceProviderExceptions::InvitationLinkFail());
                }
                return QtPromise::resolve(manager->getSettings(chatName));
            });
        })
        .then([promise](const ChatV2::Settings& settings) {
            if (settings.invites.isEmpty()) {
                promise->setException(ConferenceProviderExceptions::InvitationLinkFail());
            } else {
                promise->addResult(settings.invites.first().link());
            }
            promise->finish();
        })
        .fail([promise]() {
            promise->setException(ConferenceProviderExceptions::InvitationLinkFail());
            promise->finish();
        });
    return result;
}

bool ChatV2ConferenceProviderFactory::doesIdMatch(QStringView roomId)
{
    return std::any_of(
        m_rooms.cbegin(), m_rooms.cend(), [roomId](const ConferenceProvider::Room& room) { return room.id == roomId; });
}

QString ChatV2ConferenceProviderFactory::displayNameForId(QStringView roomId)
{
    for (const ConferenceProvider::Room& room : std::as_const(m_rooms)) {
        if (room.id == roomId) {
            return room.name;
        }
    }
    // An unknown id gives a null string, also for a chat that exists but has not been cached yet.
    return QString();
}
