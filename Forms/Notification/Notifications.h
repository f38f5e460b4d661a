#pragma once

#include "Forms/Notification/NotificationBase.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtCore/QVector>

class ContactsManager;
class DialogsManager;
class MailManager;
class Peer;

namespace Kestrune::Messenger {
class Dialog;
class DialogHistoryNote;
} // namespace Kestrune::Messenger

namespace Kestrune::Mail {
class EMail;
}

/// New messages of the first-generation messenger of one account, collected while the card
/// is up. A click opens the talk page, and the dialog when all notes come from one peer.
class NotificationChatMessageWidget : public NotificationBase
{
    Q_OBJECT

public:
    NotificationChatMessageWidget(DialogsManager* dialogsManager, QWidget* parent = nullptr);

    /// A note of @p dialog; its sender is named as the talk page's feed names him.
    void append(QSharedPointer<Kestrune::Messenger::DialogHistoryNote> note,
        const QSharedPointer<Kestrune::Messenger::Dialog>& dialog = {});
    void updateTitleAndText();
    bool uniqueUser() const;

private Q_SLOTS:
    void onNotificationClicked();

private:
    DialogsManager* m_dialogsManager;
    QList<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>> m_notes;
    QStringList m_senders; ///< the sender's name of each note
};

/// The unseen inbox mail of one account, collected while the card is up. A click opens the
/// single mail in a reader window, or the mail page for several.
class NotificationUnreadEmailWidget : public NotificationBase
{
    Q_OBJECT

public:
    NotificationUnreadEmailWidget(MailManager* mailManager, QWidget* parent = nullptr);

    void append(const QSharedPointer<Kestrune::Mail::EMail>& email);
    void updateTitleAndText();
    QVector<QSharedPointer<Kestrune::Mail::EMail>> emails() const { return m_emails; }

private Q_SLOTS:
    void onNotificationClicked();
    void onEmailUpdated(QSharedPointer<Kestrune::Mail::EMail> email);
    void onEmailRemoved(QSharedPointer<Kestrune::Mail::EMail> email);

private:
    MailManager* m_mailManager;
    QVector<QSharedPointer<Kestrune::Mail::EMail>> m_emails;
};

/// An invitation into a group chat room of the first-generation messenger. Accept brings the
/// invitation's account forward and opens the room on the talk page; Decline only closes the
/// card (the server is not told).
class NotificationGroupChatInvitationWidget : public NotificationBase
{
    Q_OBJECT

public:
    NotificationGroupChatInvitationWidget(
        const QString& fromPeer, DialogsManager* dialogsManager, const QString& room, QWidget* parent = nullptr);

    QString room() const { return m_room; }

private Q_SLOTS:
    void onInviteAccept();
    void onInviteDecline();

private:
    // The account may go away while the card is up: a manager that is gone reads as none.
    QPointer<DialogsManager> m_dialogsManager;
    QString m_room;
};

/// Someone asks to be added to the user's roster. Accept subscribes both ways, Decline
/// refuses the request.
class NotificationFriendshipOfferWidget : public NotificationBase
{
    Q_OBJECT

public:
    NotificationFriendshipOfferWidget(
        ContactsManager* contactsManager, QSharedPointer<Peer> contact, QWidget* parent = nullptr);

    QSharedPointer<Peer> contact() const { return m_contact; }

private Q_SLOTS:
    void onInviteAccepted();
    void onInviteDeclined();

private:
    QPointer<ContactsManager> m_contactsManager;
    QSharedPointer<Peer> m_contact;
};

/// Information for the user; a click closes it.
class NotificationNoticeWidget : public NotificationBase
{
    Q_OBJECT

public:
    NotificationNoticeWidget(const QString& title, const QString& text, QWidget* parent = nullptr);

private Q_SLOTS:
    void onNotificationClicked();
};

/// An error.
class NotificationErrorWidget : public NotificationBase
{
    Q_OBJECT

public:
    NotificationErrorWidget(const QString& title, const QString& text, QWidget* parent = nullptr);
};

/// The public link of a storage entry was revoked.
class NotificationRevokeLinkWidget : public NotificationBase
{
    Q_OBJECT

public:
    explicit NotificationRevokeLinkWidget(const QString& title, QWidget* parent = nullptr);
};

/// A public link of a storage entry was generated and copied.
class NotificationSharedEntryLinkWidget : public NotificationBase
{
    Q_OBJECT

public:
    explicit NotificationSharedEntryLinkWidget(const QString& title, QWidget* parent = nullptr);
};

/// A public link of a storage entry was copied.
class NotificationEntryLinkCopyWidget : public NotificationBase
{
    Q_OBJECT

public:
    explicit NotificationEntryLinkCopyWidget(const QString& title, QWidget* parent = nullptr);
};

/// The square picture of a card kind: the glyph on the theme's secondary text colour.
QPixmap notificationGlyphPicture(quint16 codePoint);
