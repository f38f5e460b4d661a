#pragma once

#include "Notification/NotificationBase.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVector>

class DialogsManager;
class MailManager;

namespace Kestrune::Messenger {
class DialogHistoryNote;
}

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

    void append(QSharedPointer<Kestrune::Messenger::DialogHistoryNote> note);
    void updateTitleAndText();
    bool uniqueUser() const;

private Q_SLOTS:
    void onNotificationClicked();

private:
    DialogsManager* m_dialogsManager;
    QList<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>> m_notes;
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
