// The chat page's notifications of new messages and the muting of the current chat.

#include "ChatV2Widget.h"

#include "Ui_ChatV2Widget.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "ChatV2/ServiceOperation.h"
#include "ChatV2/User.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/MessageDescription.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatListWidget.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QtCore/QDebug>
#include <QtGui/QGuiApplication>

namespace {

using Op = ChatV2::ServiceOperation;

/// The service operations that notify: people joining and leaving.
const QList<Op::Type>& allowedOps()
{
    static const QList<Op::Type> ops { Op::Type::UserAdded, Op::Type::UserJoined, Op::Type::UserLeft,
        Op::Type::UserRemoved };
    return ops;
}

/// The user an operation concerns: its "userName" and "realName" attributes.
ChatV2::User concernedUser(const Op& operation)
{
    return ChatV2::User(operation.attribute(Op::Attribute::UserName).toString(),
        operation.attribute(Op::Attribute::RealName).toString());
}

} // namespace

void ChatV2Widget::onMessage(ChatV2::ChatManager& manager, const MessageItem& message)
{
    if (canShowNotification(manager, message)) {
        prepareNotification(manager, message);
    }
}

bool ChatV2Widget::canShowNotification(ChatV2::ChatManager&, const MessageItem& message) const
{
    const ChatItem* chat = message.chat();
    if (message.isFromMe() || !chat) {
        return false;
    }
    if (chat->isMuted() || chat->isHidden()) {
        return false;
    }
    const bool lookedAt = isVisible() && QGuiApplication::applicationState() == Qt::ApplicationActive
        && chat->chatName() == m_ui->chatListWidget->currentChat().chatName();
    if (lookedAt) {
        return false;
    }
    if (message.isServiceMessage()) {
        return allowedOps().contains(message.toMessage().serviceOperation.type());
    }
    return true;
}

void ChatV2Widget::prepareNotification(ChatV2::ChatManager& manager, const MessageItem& message)
{
    const ChatItem* chat = message.chat();
    if (!chat) {
        return;
    }
    const QPixmap image = chat->avatar();
    const QString chatName = chat->chatName();
    QPointer<ChatV2Widget> self(this);
    auto callback = [self, chatName]() {
        if (!self) {
            return;
        }
        ChatManagerBridge* bridge = self->currentBridge();
        if (bridge && bridge->chatModel()->hasChatItem(chatName)) {
            self->m_ui->chatListWidget->setTabActive(ChatListWidget::Tab::All);
            self->m_ui->chatListWidget->setCurrentChat(chatName);
        } else {
            qWarning().noquote() << QStringLiteral("Chat with name '%1' doesn't exist!").arg(chatName);
        }
    };

    QString title;
    QString subtitle;
    if (message.isServiceMessage()) {
        const Op operation = message.toMessage().serviceOperation;
        const ChatV2::User user = concernedUser(operation);
        switch (operation.type()) {
        case Op::Type::UserAdded:
            title = tr("%1 joined the group").arg(user.displayName());
            break;
        case Op::Type::UserLeft:
            title = tr("%1 left the group").arg(user.displayName());
            break;
        case Op::Type::UserRemoved: {
            const ChatV2::MemberRole role = chat->info().role();
            if (operation.attribute(Op::Attribute::RemovedBy).toString() == manager.session().userName()) {
                title = tr("You removed %1 from the group").arg(user.displayName());
            } else if (role == ChatV2::MemberRole::Admin || role == ChatV2::MemberRole::Owner) {
                title = tr("%1 removed %2 from the group").arg(message.author().displayName(), user.displayName());
            } else {
                title = tr("%1 left the group").arg(user.displayName());
            }
            break;
        }
        default:
            // A user who joined by a link has no sentence here: the empty title drops it.
            break;
        }
        subtitle = chat->displayName();
    } else {
        title = message.author().displayName();
        if (chat->isGroupChat()) {
            title += QStringLiteral(" @ ") + chat->displayName();
        }
        if (message.hasFiles()) {
            if (const auto description = MessageDescription(message).describeEmoji()) {
                subtitle = description->first + QLatin1Char(' ') + description->second;
            }
        } else {
            subtitle = message.text();
        }
    }
    makeNotification(manager.agent(), title, subtitle, image, callback);
}

void ChatV2Widget::makeNotification(Kestrune::Environment::XIMSSAgent* agent, const QString& title,
    const QString& subtitle, const QPixmap& image, std::function<void()> callback)
{
    if (title.isEmpty() || subtitle.isEmpty()) {
        qWarning() << "Notification requested with empty title or subtitle!";
        return;
    }
    Q_EMIT notification(agent, title, subtitle, image, std::move(callback));
}

void ChatV2Widget::toggleMute(std::optional<int> duration)
{
    ChatItem* chat = m_ui->chatListWidget->currentChatItem();
    if (!chat) {
        qWarning() << "ChatItem pointer is not valid!";
        return;
    }
    ChatV2::ChatManager* manager = chat->context() ? chat->context()->manager() : nullptr;
    if (!manager) {
        return;
    }
    QtPromise::resolve(manager->muteChat(chat->chatName(), !chat->isMuted(), duration))
        .then([]() { qDebug() << "mute toggle success"; })
        .fail([](const ChatV2::ResponseException& error) { qDebug() << error.text(); })
        .fail([]() {});
}
