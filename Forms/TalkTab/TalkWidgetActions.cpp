// The actions on one dialog of the talk page (context menu, invite, e-mail, add friend, hide,
// activate, leave, remove) and the "xmpp:" links.

#include "Forms/TalkTab/TalkWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/Dialog.h"
#include "Chat/DialogItem.h"
#include "Chat/DialogListModel.h"
#include "Chat/DialogProxyModel.h"
#include "Chat/DialogsManager.h"
#include "Chat/Multichat.h"
#include "Chat/MultichatsManager.h"
#include "ComposeSdk.h"
#include "Contacts/Books/RosterManager.h"
#include "Contacts/Commands/RosterCommands.h"
#include "Forms/TalkTab/ChatContainer.h"
#include "Forms/TalkTab/FeedText.h"
#include "Forms/TalkTab/Ui_TalkWidget.h"
#include "Forms/TalkTab/XmppLink.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Logging/LogFormat.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"
#include "Types/Mail/Address.h"
#include "Utils/StringUtils.h"

#include <LibUi/ContextMenuIcon.h>
#include <LibUi/PopupMenu.h>

#include <QAction>
#include <QListView>

using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::Multichat;

namespace {

Kestrune::Logger Log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

// Looked up again on each call, because the current account can change between two actions and a
// stored pointer would keep addressing the earlier one. Null when no account is current, so
// callers test the result before using it.
DialogsManager* currentDialogs()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    return agent ? agent->getPlugin<DialogsManager>() : nullptr;
}

ContactsManager* currentContacts()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    return agent ? agent->getPlugin<ContactsManager>() : nullptr;
}

} // namespace

// A function set with setAskFunction() answers for all three kinds of box; without one a styled
// box opens. Only a question's result carries a decision: the other two return true once shown,
// and the callers here ignore it.
bool TalkWidget::ask(Box box, const QString& title, const QString& text)
{
    if (m_ask) {
        return m_ask(this, box, title, text);
    }
    switch (box) {
    case Box::Question:
        // The result is compared with 0, the place of Yes in the button list, so every other
        // outcome counts as a refusal.
        return StyledMessageBox::question(this, title, text, tr("Yes"), tr("Cancel"), QString(), 0, 1) == 0;
    case Box::Warning:
        StyledMessageBox::warning(this, title, text);
        return true;
    case Box::Information:
        StyledMessageBox::information(this, title, text);
        return true;
    }
    return false;
}

DialogItem* TalkWidget::currentItem() const
{
    const QModelIndex index = ui->listViewDialogs->currentIndex();
    // Reading the item through a data role spares the code from mapping a sorted or filtered row
    // back to the source model. The pointer is borrowed, so take what is needed from it before
    // anything that may rebuild the list.
    return index.isValid() ? index.data(DialogListModel::DialogItemRole).value<DialogItem*>() : nullptr;
}

// True only for a room that is Connecting or Connected and in which the account's own entry does
// not carry the affiliation tested below. A null item or a dialog that is no room gives false
// through the failed cast.
bool TalkWidget::offersLeave(DialogItem* item) const
{
    const auto room = item ? qSharedPointerDynamicCast<Multichat>(item->dialog()) : nullptr;
    if (!room) {
        return false;
    }
    ContactsManager* contacts = currentContacts();
    const QSharedPointer<Peer> profile = contacts ? contacts->getProfile() : nullptr;
    bool owner = false;
    for (const auto& member : room->participants()) {
        // Participants are matched by the identity of the Peer object, not by address, so an entry
        // without a real peer never matches. With no profile, or no own entry in the list, owner
        // stays false and the connection state alone decides.
        if (profile && member->realPeer().data() == profile.data()) {
            owner = member->affiliation() == Kestrune::Environment::MultichatAffiliation(2);
        }
    }
    const auto state = room->isConnected();
    return !owner
        && (state == Kestrune::Messenger::ConnectionState::Connecting
            || state == Kestrune::Messenger::ConnectionState::Connected);
}

// Needs a dialog of type Chat with a peer, and a roster to look the address up in. Without a
// roster nothing can be said about membership, so the entry is left out.
bool TalkWidget::offersAddFriend(DialogItem* item) const
{
    if (!item || !item->dialog() || item->dialog()->getType() != ChatType::Chat || !item->peer()) {
        return false;
    }
    ContactsManager* contacts = currentContacts();
    RosterManager* roster = contacts ? contacts->getRosterManager() : nullptr;
    return roster && !roster->getPeer(item->peer()->getPeer());
}

// Repeats the conditions of onDialogsCustomMenuRequested() by hand, so a changed entry has to be
// changed in both. For an active Chat dialog whose peer is not in the roster the result is Invite
// to chat..., Send email..., Add friend, Hide chat, Remove chat; when closing is disabled the last
// reads [Remove chat].
QStringList TalkWidget::contextMenuEntries() const
{
    DialogItem* item = currentItem();
    if (!item) {
        return {};
    }
    QStringList entries { tr("Invite to chat..."), tr("Send email...") };
    if (offersAddFriend(item)) {
        entries << tr("Add friend");
    }
    entries << (item->isActive() ? tr("Hide chat") : tr("Activate chat"));
    if (offersLeave(item)) {
        entries << tr("Leave chat");
    }
    entries << (item->closeDisabled() ? QStringLiteral("[%1]").arg(tr("Remove chat")) : tr("Remove chat"));
    return entries;
}

void TalkWidget::onDialogsCustomMenuRequested(const QPoint& p)
{
    // The position only tells whether a row was hit at all; the entries and their slots then work
    // on the current row.
    if (!ui->listViewDialogs->indexAt(p).isValid()) {
        return;
    }
    DialogItem* item = currentItem();
    if (!item) {
        ui->listViewDialogs->setCurrentIndex(QModelIndex());
        return;
    }
    LibUi::PopupMenu menu(this);
    // Each action is a child of the menu, while its slot belongs to the page and reads the current
    // row again when it runs; no item is passed along.
    auto add = [&](const QString& text, quint16 glyph, void (TalkWidget::*slot)()) {
        auto* action = new QAction(LibUi::MakeContextMenuIcon(LibFontAwesome::Glyph(glyph)), text, &menu);
        connect(action, &QAction::triggered, this, slot);
        menu.addActionAndTakeOwnership(action);
        return action;
    };
    add(tr("Invite to chat..."), 0xF234, &TalkWidget::onChatInviteClicked);
    add(tr("Send email..."), 0xF0E0, &TalkWidget::onEmailClicked);
    if (offersAddFriend(item)) {
        add(tr("Add friend"), 0xF234, &TalkWidget::onChatAddFriend);
    }
    menu.addSeparator();
    if (item->isActive()) {
        add(tr("Hide chat"), 0xF4B5, &TalkWidget::onChatHidden);
    } else {
        add(tr("Activate chat"), 0xF075, &TalkWidget::onChatActivated);
    }
    if (offersLeave(item)) {
        add(tr("Leave chat"), 0xF2F5, &TalkWidget::onChatLeaveMultichat);
    }
    QAction* remove = add(tr("Remove chat"), 0xF2ED, &TalkWidget::onChatRemoveHistory);
    remove->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Del")));
    remove->setEnabled(!item->closeDisabled());
    // exec() returns only after the menu has closed, which is why the menu and its actions can
    // live on the stack. The position is relative to the viewport, not to the list widget with its
    // frame, hence the viewport's mapping.
    menu.exec(ui->listViewDialogs->viewport()->mapToGlobal(p));
}

void TalkWidget::onChatHidden()
{
    hideChat(true);
}

void TalkWidget::onChatActivated()
{
    hideChat(false);
}

// Serves both directions. An item whose closing is disabled is left as it is, whether it is to be
// hidden or activated.
void TalkWidget::hideChat(bool hidden)
{
    DialogItem* item = currentItem();
    DialogsManager* dialogs = currentDialogs();
    if (!item || item->closeDisabled() || !item->dialog() || !dialogs) {
        return;
    }
    // The order matters: the dialog is closed on the page first, then its flag changes, and only
    // then is the proxy invalidated, so that it judges the rows by the new flag. onProxyChange()
    // comes last, when the rows are settled.
    onDialogClosed(item->dialog()->getPeerName());
    dialogs->setChatHidden(item->dialog(), hidden);
    m_proxy->invalidate();
    onProxyChange();
}

void TalkWidget::onChatRemoveHistory()
{
    onDelegateChatRemoveHistory(currentItem());
}

// Takes the item as an argument and so is not tied to the current row; the menu passes the current
// item through onChatRemoveHistory().
void TalkWidget::onDelegateChatRemoveHistory(DialogItem* dialogItem)
{
    if (!dialogItem) {
        return;
    }
    if (dialogItem->closeDisabled()) {
        ask(Box::Warning, tr("Removing chat"), tr("Unable to close chat"));
        return;
    }
    // The shared pointer is taken before the question because the list can change while the box is
    // open. After the answer only this dialog is used, no longer the item, and the manager is
    // looked up afresh.
    const QSharedPointer<Dialog> dialog = dialogItem->dialog();
    if (!ask(Box::Question, tr("Removing chat"), tr("Are you want remove chat? All chat history will removed"))) {
        return;
    }
    if (DialogsManager* dialogs = currentDialogs(); dialogs && dialog) {
        dialogs->deleteDialogHistory(dialog);
    }
}

// Checks only that the dialog is a room. The tests for affiliation and connection are in
// offersLeave(), which the menu applies before it shows the entry.
void TalkWidget::onChatLeaveMultichat()
{
    DialogItem* item = currentItem();
    const auto room = item ? qSharedPointerDynamicCast<Multichat>(item->dialog()) : nullptr;
    if (DialogsManager* dialogs = currentDialogs(); room && dialogs) {
        dialogs->leaveMultichatDialog(room);
    }
}

void TalkWidget::onChatAddFriend()
{
    DialogItem* item = currentItem();
    if (!item || !item->peer()) {
        KLOG_WARNING(Log(), "Current dialog item equal nullptr!");
        return;
    }
    ContactsManager* contacts = currentContacts();
    if (!contacts) {
        return;
    }
    RosterManager* roster = contacts->getRosterManager();
    // The menu has already tested this in offersAddFriend(), but the roster may have gained the
    // address while the menu was open.
    if (roster && roster->getPeer(item->peer()->getPeer())) {
        ask(Box::Information, tr("Unable to add user to friend list"),
            tr("Unable to add user to friend list because user with same address already exists."));
        return;
    }
    if (auto* command = contacts->createPeerCommand<RosterSubBoth>(item->peer())) {
        // The group has to be set before exec() sends the command on its way.
        command->setTargetGroup(QStringLiteral("Buddies"));
        command->exec();
    }
}

void TalkWidget::onChatInviteClicked()
{
    DialogItem* item = currentItem();
    if (!item) {
        return;
    }
    auto* selector = new PeerTreeSelectorWidget(this);
    selector->setAttribute(Qt::WA_DeleteOnClose);
    // The lambda keeps the dialog and the contact themselves, not the item: the user may select
    // another row or the list may change before the peers are chosen. The selector is the
    // connection's context, so the connection ends when the selector deletes itself on closing.
    const QSharedPointer<Dialog> dialog = item->dialog();
    const QSharedPointer<Peer> contact = item->peer();
    connect(
        selector, &PeerTreeSelectorWidget::peersSelected, selector,
        [dialog, contact](QList<QSharedPointer<Peer>> peers) {
            DialogsManager* dialogs = currentDialogs();
            if (!dialogs || !dialog) {
                return;
            }
            // A room stays the same room and each chosen peer is invited into it. Any other dialog
            // is left alone and a new group chat is created instead.
            if (const auto room = qSharedPointerDynamicCast<Multichat>(dialog)) {
                if (MultichatsManager* rooms = dialogs->multichatManager()) {
                    for (const auto& peer : peers) {
                        rooms->invite(room, peer->getPeer());
                    }
                }
                return;
            }
            // The partner of the one-to-one dialog joins the new group without being picked. With
            // contact A, choosing B and C gives B, C, A; choosing A and B stays A, B.
            if (contact && !peers.contains(contact)) {
                peers << contact;
            }
            dialogs->createGroupChat(peers, DialogsManager::tr("Group Chat"));
        },
        Qt::DirectConnection);
    selector->adjustSize();
    // The sender decides the place: a button gets the selector below it, a menu action gets it at
    // the bottom right corner of the current row.
    if (qobject_cast<QWidget*>(sender())) {
        selector->showAt(belowSender(selector));
    } else if (qobject_cast<QAction*>(sender())) {
        const QRect row = ui->listViewDialogs->visualRect(ui->listViewDialogs->currentIndex());
        selector->showAt(ui->listViewDialogs->viewport()->mapToGlobal(row.bottomRight()));
    }
}

void TalkWidget::onEmailClicked()
{
    DialogItem* item = currentItem();
    if (!item || !item->dialog()) {
        KLOG_WARNING(Log(), "Current dialog item equal nullptr!");
        return;
    }
    Kestrune::Mail::AddressCollection recipients;
    const QSharedPointer<Dialog> dialog = item->dialog();
    if (const auto room = qSharedPointerDynamicCast<Multichat>(dialog)) {
        ContactsManager* contacts = currentContacts();
        const QSharedPointer<Peer> profile = contacts ? contacts->getProfile() : nullptr;
        const QString own = profile ? profile->getPeer() : QString();
        for (const auto& member : room->participants()) {
            const QString text = member->peerString();
            // The account's own address is skipped regardless of case, so the user does not write
            // to themselves. Without a profile nothing more than the empty entries is dropped
            // here.
            if (text.isEmpty() || text.compare(own, Qt::CaseInsensitive) == 0) {
                continue;
            }
            const QString address = StringUtils::parsePeer(text);
            if (address.isEmpty()) {
                continue;
            }
            // A known contact contributes its stored address and display name; a stranger is added
            // by the bare parsed address.
            const QSharedPointer<Peer> known = contacts ? contacts->findPeer(address) : nullptr;
            recipients << (known ? Kestrune::Mail::Address::create(known->getPeer(), known->getDisplayName())
                                 : Kestrune::Mail::Address::create(address));
        }
    } else {
        recipients << Kestrune::Mail::Address::create(dialog->getPeerName(), dialog->getDisplayName());
    }
    // Happens for a room where nobody but the user has a usable address; no compose window is
    // opened then.
    if (recipients.isEmpty()) {
        KLOG_WARNING(Log(), "No participants found!");
        return;
    }
    EmailComposePayload payload;
    payload.addresses = recipients;
    EmailComposeSdk::Compose(payload);
}

// xmpp: links

void TalkWidget::handleXmpp(const QString& uri)
{
    KLOG_INFO(Log(), "Received XMPP URI, beginning parsing...");
    const XmppLink link = XmppLink::parse(uri);
    if (!link.valid) {
        KLOG_INFO(Log(), "Failed to parse XMPP URI.");
        return;
    }
    // Only join and invite concern a room. Every other command, and a link without one, is taken
    // as a link to a single peer.
    const bool room = link.command == QLatin1String("join") || link.command == QLatin1String("invite");
    if (!room) {
        // Opening a dialog and prefilling its input send nothing.
        createActivateChat(link.peer);
        if (!link.command.isEmpty() && !(link.command == QLatin1String("message") && link.typeChat)
            && !link.body.isEmpty()) {
            ui->dialogContainer->setText(link.body);
        }
        return;
    }
    DialogsManager* dialogs = currentDialogs();
    MultichatsManager* rooms = dialogs ? dialogs->multichatManager() : nullptr;
    // Each step passes a null on, so a missing account, room manager or server all end in the same
    // warning.
    Kestrune::Messenger::MultichatServer* server = rooms ? rooms->server(link.server) : nullptr;
    if (!server) {
        KLOG_WARNING(Log(), "{} server not found.", link.server);
        return;
    }
    QSharedPointer<Multichat> found;
    // The link can only lead to a room that the server's list already holds; addresses are
    // compared without regard to case, and from here on the listed spelling is used.
    for (const auto& chat : server->chats()) {
        if (chat && chat->getPeerName().compare(link.peer, Qt::CaseInsensitive) == 0) {
            found = chat;
            break;
        }
    }
    if (!found) {
        KLOG_WARNING(Log(), "{} chat not found for the server {}", link.peer, link.server);
        return;
    }
    // A link from outside joins a room or invites someone only when the user agrees.
    const bool invite = link.command == QLatin1String("invite");
    // An invite link without an invitee asks only about joining, and that is all it does after
    // consent: the last branch logs the missing address.
    const QString question = invite && !link.invitee.isEmpty()
        ? tr("Join the room %1 and invite %2?").arg(link.peer, link.invitee)
        : tr("Join the room %1?").arg(link.peer);
    if (!ask(Box::Question, tr("Chat link"), question)) {
        KLOG_INFO(Log(), "The user declined the room link");
        return;
    }
    // The room's dialog takes the room's own name, not the user's (see the server list's join).
    const auto joined
        = qSharedPointerDynamicCast<Multichat>(dialogs->startMultiChat(found->getPeerName(), found->getDisplayName()));
    // The dialog is activated before the text is set, because setText() fills the input of the
    // pane and not that of a particular dialog. The text is only prefilled; sending is left to the
    // user.
    ActivateDialog(found->getPeerName());
    if (!link.body.isEmpty()) {
        ui->dialogContainer->setText(link.body);
    }
    if (invite) {
        if (link.invitee.isEmpty()) {
            KLOG_WARNING(Log(), "Invitee peer is empty");
        } else {
            // Prefers the room that startMultiChat() returned and falls back to the listed one
            // when the result is null or no room.
            rooms->invite(joined ? joined : found, link.invitee);
        }
    }
}
