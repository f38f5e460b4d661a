// The chat page's group invitations: joining or declining one, counting them, and inviting
// others into the current group.

#include "ChatV2Widget.h"

#include "Ui_ChatV2Widget.h"

#include "Agent/AgentManager.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "ChatV2/Settings.h"
#include "Contacts/Models/ContactsPeerModelCompleter.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatFeedWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/ChatViewController.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatInviteWidget.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatListWidget.h"
#include "Forms/ChatV2/Widgets/ContactPickerWidget/ContactCompleter.h"
#include "Forms/ChatV2/Widgets/InvitationTabWidget.h"
#include "Forms/UtilityClasses/OverlayWidget.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "LibAssertion/Assert.h"
#include "Transactions/QtPromise/QPromise.h"
#include "Types/Contacts/Peer.h"

#include <QtCore/QDebug>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

// Joins the group shown on the invitation page. The request is asynchronous and the list moves
// only once it succeeds, so a failed join leaves the tab and the chosen chat as they were.
void ChatV2Widget::acceptInvite()
{
    ChatItem* chat = m_ui->pageInvitation->chat();
    ChatManagerBridge* bridge = currentBridge();
    if (!chat || !bridge || !bridge->context().manager()) {
        return;
    }
    // The reply handler keeps the name instead of the ChatItem pointer, so it does not depend on
    // the item outliving the request.
    const QString chatName = chat->chatName();
    QPointer<ChatV2Widget> self(this);
    // A ResponseException is logged by the first fail handler; a rejection of another type passes
    // it by and ends in the empty one.
    QtPromise::resolve(bridge->context().manager()->acceptInvitation(chatName))
        .then([self, chatName]() {
            if (self) {
                self->m_ui->chatListWidget->setTabActive(ChatListWidget::Tab::All);
                self->m_ui->chatListWidget->setCurrentChat(chatName);
            }
        })
        .fail([](const ChatV2::ResponseException& error) { qDebug() << error.text(); })
        .fail([]() {});
}

// Sends the refusal and does not wait for its outcome. Neither the list nor the counter is touched
// here; calculateInvitations recounts from the chat model when it is called.
void ChatV2Widget::declineInvite()
{
    ChatItem* chat = m_ui->pageInvitation->chat();
    ChatManagerBridge* bridge = currentBridge();
    if (!chat || !bridge || !bridge->context().manager()) {
        return;
    }
    bridge->context().manager()->declineInvitation(chat->chatName());
}

void ChatV2Widget::calculateInvitations()
{
    ChatManagerBridge* bridge = currentBridge();
    LIB_ASSERT(bridge, "ChatManagerBridge pointer is not valid!");
    // Still needed after the assertion: where that does not stop the program, the loop below would
    // dereference null.
    if (!bridge) {
        return;
    }
    qint64 count = 0;
    for (const ChatV2::ChatInfo& chat : bridge->chatModel()->chats()) {
        if (chat.hasInvitaion()) {
            ++count;
        }
    }
    ChatListWidget* list = m_ui->chatListWidget;
    // With the last invitation gone the user would be left on an empty tab, so the list goes back
    // to All. A user on another tab is not moved.
    if (count == 0 && list->isTabActive(ChatListWidget::Tab::Invitations)) {
        list->setTabActive(ChatListWidget::Tab::All);
    }
    // Set for zero as well, so that an old number does not stay on the tab. Five chats, two of
    // them invitations, give 2.
    list->setTabCounter(ChatListWidget::Tab::Invitations, count);
}

// Opens the invite panel over the window for the chat current at this moment. Choosing users and
// asking for a link both end in closeAll.
void ChatV2Widget::inviteToChat()
{
    ChatItem* chatItem = m_ui->chatListWidget->currentChatItem();
    LIB_ASSERT(chatItem, "chatItem");
    ChatManagerBridge* bridge = currentBridge();
    if (!chatItem || !bridge) {
        return;
    }
    // Taken now because the list's current chat can change while the panel is open; the
    // invitations still go to the group the panel was opened for.
    const QString chatName = chatItem->chatName();
    auto* panel = new GroupChatInviteWidget(this);
    panel->setModel(createChatContactCompleter(AgentManager::instance()->getCurrentAgent(), panel));
    panel->setAddByLinkVisible(chatItem->capabilities().canEditInviteLinks());
    auto* overlay = new OverlayWidget(panel, window());
    // The panel, the page and the bridge can each be destroyed before a handler or a reply runs,
    // so the lambdas hold guarded pointers and test them first.
    QPointer<GroupChatInviteWidget> guardedPanel(panel);
    QPointer<ChatV2Widget> self(this);
    QPointer<ChatManagerBridge> guardedBridge(bridge);

    // Runs inside the panel's own signals, hence deleteLater: deleting the panel at once would
    // destroy the sender while it is still emitting.
    auto closeAll = [self, guardedPanel]() {
        if (guardedPanel) {
            guardedPanel->deleteLater();
        }
        if (self && self->m_chatViewController) {
            self->m_chatViewController->deleteLater();
            // Deferred deletion would leave this pointer set until the event loop runs; clearing
            // it makes the information panel count as closed right away.
            self->m_chatViewController.clear();
        }
    };
    connect(panel, &GroupChatInviteWidget::accepted, this, [guardedPanel, guardedBridge, chatName, closeAll]() {
        if (guardedPanel && guardedBridge && guardedBridge->context().manager()) {
            // Sends one request for each user and does not look at the results. With nobody chosen
            // nothing is sent and the panel just closes.
            for (const Peer& user : guardedPanel->users()) {
                guardedBridge->context().manager()->addUserToGroup(chatName, user.getPeer());
            }
        }
        closeAll();
    });
    connect(panel, &GroupChatInviteWidget::inviteLinkButtonClicked, this, [self, guardedBridge, chatName, closeAll]() {
        // Serves both the link already known and the one that arrives later, so it relies on the
        // page alone and not on the panel. Of several links the first is copied.
        auto copyLink = [self](const QList<ChatV2::InviteLink>& links) {
            if (!self || links.isEmpty()) {
                return;
            }
            QGuiApplication::clipboard()->setText(links.first().link(), QClipboard::Clipboard);
            SpawnMessageBubble(self->m_ui->pageFeed, tr("Link Copied"));
        };
        if (guardedBridge && guardedBridge->chatModel()->hasChatItem(chatName)) {
            // An existing link is reused; a new one is requested only when the group has none.
            const QList<ChatV2::InviteLink> links = guardedBridge->chatModel()->chatItem(chatName).settings().invites;
            if (!links.isEmpty()) {
                copyLink(links);
            } else if (ChatV2::ChatManager* manager = guardedBridge->context().manager()) {
                QPointer<ChatV2::ChatManager> guardedManager(manager);
                QtPromise::resolve(manager->addGroupInvite(chatName))
                    .then([guardedManager, chatName]() {
                        // The new link is read from the group's settings, fetched again after the
                        // invite was added. Both branches must have the same promise type, so a
                        // vanished manager becomes a rejection, which the last fail handler
                        // swallows.
                        return guardedManager ? QtPromise::resolve(guardedManager->getSettings(chatName))
                                              : QtPromise::QPromise<ChatV2::Settings>::reject(0);
                    })
                    .then([copyLink](const ChatV2::Settings& settings) { copyLink(settings.invites); })
                    .fail([]() {});
            }
        }
        // Does not wait for the requests above: the panel closes now, and a newly made link
        // reaches the clipboard later.
        closeAll();
    });
    overlay->show();
}
