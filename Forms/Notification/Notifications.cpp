#include "Forms/Notification/Notifications.h"

#include "Forms/Notification/NotificationHost.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/ChatHelpers.h"
#include "Chat/Dialog.h"
#include "Chat/DialogHistoryNote.h"
#include "Chat/DialogsManager.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Contacts/Books/RosterManager.h"
#include "LibAssertion/Assert.h"
#include "Mail/EMail.h"
#include "Mail/MailManager.h"
#include "Types/Mail/Address.h"
#include "Utils/Gui/AvatarGeneration.h"
#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtCore/QDebug>
#include <QtWidgets/QToolButton>

using Kestrune::Mail::EMail;

QPixmap notificationGlyphPicture(quint16 codePoint)
{
    return AppUtils::Image::imageFromIcon(
        LibFontAwesome::Glyph(codePoint), LibFontAwesome::Style::Solid, ThemeManager::instance()->color(ColorName(9)));
}

namespace {

void makeClickable(NotificationBase* card)
{
    card->setAcceptClicks(true);
    card->setCursor(Qt::PointingHandCursor);
}

void warnPointer(const char* name)
{
    qWarning().noquote() << QStringLiteral("Invalid pointer to %1").arg(QLatin1String(name));
}

/// Labels and shows the two buttons of an invitation card.
template <class Card>
void addAnswerButtons(Card* card, void (Card::*accept)(), void (Card::*decline)())
{
    card->topButton()->setText(Card::tr("Accept"));
    card->bottomButton()->setText(Card::tr("Decline"));
    card->topButton()->setVisible(true);
    card->bottomButton()->setVisible(true);
    QObject::connect(card->topButton(), &QToolButton::clicked, card, accept);
    QObject::connect(card->bottomButton(), &QToolButton::clicked, card, decline);
}

} // namespace

NotificationChatMessageWidget::NotificationChatMessageWidget(DialogsManager* dialogsManager, QWidget* parent)
    : NotificationBase(parent)
    , m_dialogsManager(dialogsManager)
{
    makeClickable(this);
    connect(this, &NotificationBase::clicked, this, &NotificationChatMessageWidget::onNotificationClicked);
}

void NotificationChatMessageWidget::append(QSharedPointer<Kestrune::Messenger::DialogHistoryNote> note,
    const QSharedPointer<Kestrune::Messenger::Dialog>& dialog)
{
    if (!note) {
        return;
    }
    Kestrune::Environment::XIMSSAgent* agent = m_dialogsManager ? m_dialogsManager->agent() : nullptr;
    ContactsManager* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    const auto contactName = [contacts](const QString& address) {
        const QSharedPointer<Peer> record = contacts ? contacts->findPeer(address) : QSharedPointer<Peer>();
        return record ? record->getDisplayName() : QString();
    };
    // The dialog list names a talk's peer by his contact record (its "none" is no name).
    const bool talk = !dialog || dialog->getType() == ChatType::Chat;
    const QString peer = talk ? note->getPeer() : QString();
    m_notes.append(note);
    m_senders.append(Chat::Helpers::senderName(note->getSender(), peer, peer.isEmpty() ? QString() : contactName(peer),
        contactName, dialog && talk ? dialog->getDisplayName() : QString()));
}

bool NotificationChatMessageWidget::uniqueUser() const
{
    if (m_notes.isEmpty()) {
        return false;
    }
    const QString peer = m_notes.first()->getPeer();
    for (const auto& note : m_notes) {
        if (note->getPeer() != peer) {
            return false;
        }
    }
    return true;
}

void NotificationChatMessageWidget::updateTitleAndText()
{
    if (m_notes.isEmpty()) {
        setTitle(tr("You have new chat message!"));
        return;
    }
    if (uniqueUser()) {
        setPixmap(AvatarGeneration::GenerateAvatar(m_notes.first()->getPeer(), QString(), true));
        setTitle(m_senders.first());
        setText(m_notes.last()->getText());
        return;
    }
    setPixmap(notificationGlyphPicture(0xF075));
    setTitle(tr("%1 new messages").arg(m_notes.size()));
    QStringList senders;
    for (const QString& sender : qAsConst(m_senders)) {
        if (!senders.contains(sender)) {
            senders.append(sender);
        }
    }
    setText(senders.join(QStringLiteral(", ")));
}

void NotificationChatMessageWidget::onNotificationClicked()
{
    Kestrune::Environment::XIMSSAgent* agent = m_dialogsManager ? m_dialogsManager->agent() : nullptr;
    if (agent) {
        AgentManager::instance()->setCurrentAgentPeer(agent->peer());
    }
    if (NotificationHost* host = NotificationHost::instance()) {
        host->activateTalk();
        if (uniqueUser()) {
            host->activateDialog(m_notes.first()->getPeer());
        }
    }
    m_notes.clear();
    m_senders.clear();
    finishNotification();
}

NotificationUnreadEmailWidget::NotificationUnreadEmailWidget(MailManager* mailManager, QWidget* parent)
    : NotificationBase(parent)
    , m_mailManager(mailManager)
{
    makeClickable(this);
    connect(this, &NotificationBase::clicked, this, &NotificationUnreadEmailWidget::onNotificationClicked);
    if (mailManager) {
        connect(mailManager, &MailManager::emailUpdated, this, &NotificationUnreadEmailWidget::onEmailUpdated);
        connect(mailManager, &MailManager::emailRemoved, this, &NotificationUnreadEmailWidget::onEmailRemoved);
    }
}

void NotificationUnreadEmailWidget::append(const QSharedPointer<EMail>& email)
{
    if (email) {
        m_emails.append(email);
    }
}

void NotificationUnreadEmailWidget::updateTitleAndText()
{
    if (m_emails.isEmpty()) {
        return;
    }
    if (m_emails.size() == 1) {
        const Kestrune::Mail::Address from = m_emails.first()->getFrom();
        setTitle(from.isRealNameSet() ? from.getRealName() : from.getPeer());
        setText(m_emails.first()->getSubject());
        setPixmap(AvatarGeneration::GenerateAvatar(from.getPeer(), from.getRealName(), true));
        return;
    }
    setTitle(tr("%1 unread E-mails").arg(m_emails.size()));
    setText(tr("You have %1 unread E-mails").arg(m_emails.size()));
    setPixmap(notificationGlyphPicture(0xF0E0));
}

void NotificationUnreadEmailWidget::onNotificationClicked()
{
    Kestrune::Environment::XIMSSAgent* agent = m_mailManager ? m_mailManager->agent() : nullptr;
    NotificationHost* host = NotificationHost::instance();
    if (m_emails.size() == 1) {
        LibAssertion::Assert(agent != nullptr, "ximssAgent", LIBASSERTION_LOCATION);
        if (agent && host) {
            host->openEmail(agent, m_emails.first());
        }
    } else {
        if (agent) {
            AgentManager::instance()->setCurrentAgentPeer(agent->peer());
        }
        if (host) {
            host->activateMail();
        }
    }
    m_emails.clear();
    finishNotification();
}

void NotificationUnreadEmailWidget::onEmailUpdated(QSharedPointer<EMail> email)
{
    if (!email) {
        return;
    }
    for (const QSharedPointer<EMail>& stored : qAsConst(m_emails)) {
        if (stored->getIID() == email->getIID()) {
            if (!email->getDetails().isEmpty()) {
                *stored = *email;
            } else {
                stored->copyHeaders(*email);
            }
            return;
        }
    }
}

void NotificationUnreadEmailWidget::onEmailRemoved(QSharedPointer<EMail> email)
{
    if (!email) {
        return;
    }
    for (int i = 0; i < m_emails.size(); ++i) {
        if (m_emails.at(i)->getIID() == email->getIID()) {
            m_emails.removeAt(i);
            if (m_emails.isEmpty()) {
                close();
                Q_EMIT finished();
            } else {
                updateTitleAndText();
            }
            return;
        }
    }
}

namespace {

/// The inviting user as the messenger names people: the contact's name, else the address.
QString inviterName(const QString& fromPeer, const DialogsManager* dialogsManager)
{
    return dialogsManager ? dialogsManager->personName(fromPeer) : fromPeer;
}

} // namespace

NotificationGroupChatInvitationWidget::NotificationGroupChatInvitationWidget(
    const QString& fromPeer, DialogsManager* dialogsManager, const QString& room, QWidget* parent)
    : NotificationBase(inviterName(fromPeer, dialogsManager),
        tr("%1 has invited you to join their chatroom.").arg(inviterName(fromPeer, dialogsManager)), parent)
    , m_dialogsManager(dialogsManager)
    , m_room(room)
{
    setPixmap(notificationGlyphPicture(0xF500));
    addAnswerButtons(this, &NotificationGroupChatInvitationWidget::onInviteAccept,
        &NotificationGroupChatInvitationWidget::onInviteDecline);
}

void NotificationGroupChatInvitationWidget::onInviteAccept()
{
    if (!m_dialogsManager) {
        warnPointer("DialogsManager");
        return;
    }
    Kestrune::Environment::XIMSSAgent* agent = m_dialogsManager->agent();
    if (!agent) {
        warnPointer("XIMSSAgent");
        return;
    }
    const QString peer = agent->peer();
    if (!peer.isEmpty() && peer != AgentManager::instance()->getCurrentAgentPeer()) {
        AgentManager::instance()->setCurrentAgentPeer(peer);
    }
    NotificationHost* host = NotificationHost::instance();
    if (host) {
        host->activateCoreWindow();
        host->activateTalk();
    }
    m_dialogsManager->startGroupChat(m_room);
    if (host) {
        host->activateDialog(m_room);
    }
    finishNotification();
}

void NotificationGroupChatInvitationWidget::onInviteDecline()
{
    finishNotification();
}

NotificationFriendshipOfferWidget::NotificationFriendshipOfferWidget(
    ContactsManager* contactsManager, QSharedPointer<Peer> contact, QWidget* parent)
    : NotificationBase(contact ? contact->getDisplayName() : QString(), tr("Wants to be your friend"), parent)
    , m_contactsManager(contactsManager)
    , m_contact(contact)
{
    setPixmap(AvatarStorage::instance()->avatarOf(contact, QSize(32, 32)));
    addAnswerButtons(this, &NotificationFriendshipOfferWidget::onInviteAccepted,
        &NotificationFriendshipOfferWidget::onInviteDeclined);
}

void NotificationFriendshipOfferWidget::onInviteAccepted()
{
    if (!m_contactsManager || !m_contactsManager->getRosterManager()) {
        warnPointer(m_contactsManager ? "RosterManager" : "ContactsManager");
        return;
    }
    m_contactsManager->getRosterManager()->acceptFriendRequest(m_contact);
    finishNotification();
}

void NotificationFriendshipOfferWidget::onInviteDeclined()
{
    if (!m_contactsManager || !m_contactsManager->getRosterManager()) {
        warnPointer(m_contactsManager ? "RosterManager" : "ContactsManager");
        return;
    }
    m_contactsManager->getRosterManager()->declineFriendRequest(m_contact);
    finishNotification();
}

NotificationNoticeWidget::NotificationNoticeWidget(const QString& title, const QString& text, QWidget* parent)
    : NotificationBase(title, text, parent)
{
    setPixmap(notificationGlyphPicture(0xF129));
    makeClickable(this);
    connect(this, &NotificationBase::clicked, this, &NotificationNoticeWidget::onNotificationClicked);
}

void NotificationNoticeWidget::onNotificationClicked()
{
    finishNotification();
}

NotificationErrorWidget::NotificationErrorWidget(const QString& title, const QString& text, QWidget* parent)
    : NotificationBase(title, text, parent)
{
    setPixmap(notificationGlyphPicture(0xF06A));
}

NotificationRevokeLinkWidget::NotificationRevokeLinkWidget(const QString& title, QWidget* parent)
    : NotificationBase(title, tr("Public link has been revoked."), parent)
{
    setPixmap(notificationGlyphPicture(0xF127));
}

NotificationSharedEntryLinkWidget::NotificationSharedEntryLinkWidget(const QString& title, QWidget* parent)
    : NotificationBase(title, tr("Public link has been generated and copied to the clipboard."), parent)
{
    setPixmap(notificationGlyphPicture(0xF0C1));
}

NotificationEntryLinkCopyWidget::NotificationEntryLinkCopyWidget(const QString& title, QWidget* parent)
    : NotificationBase(title, tr("Public link has been copied to the clipboard."), parent)
{
    setPixmap(notificationGlyphPicture(0xF0C1));
}
