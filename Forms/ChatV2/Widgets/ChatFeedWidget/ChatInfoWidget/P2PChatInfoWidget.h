#pragma once

// The information page of one person: of a one-to-one chat (with the chat's shared photos,
// files, voice messages and links) or of a member picked in a group's member list. It shows
// the person's picture, name, address and presence, the chat, call, e-mail and event
// actions, and the person's contact card.

#include "ChatV2/Ids.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatMemberItem.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class Ui_P2PChatInfoWidget;

class P2PChatInfoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit P2PChatInfoWidget(QWidget* parent = nullptr);
    ~P2PChatInfoWidget() override;

    void setChat(ChatItem* chat);
    void setMember(ChatMemberItem* member);
    void fetchMore();

    /// The name shown for @p displayName of the chat @p chatName: an address shown as its
    /// part before the at sign.
    static QString shownName(const QString& displayName, const QString& chatName);

Q_SIGNALS:
    void chatClicked(const QString& userName, const QString& displayName);
    void callClicked(const QString& userName, const QString& displayName);
    void emailClicked(const QString& userName, const QString& displayName);
    void callNubmerClicked(const QString& number);
    void goToMessage(ChatV2::MessageId id);

public Q_SLOTS:
    void updateStatus();
    void onEmailClicked();
    void onEventClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// The avatar opens the viewer of @p key when the avatar cache holds one.
    void makeAvatarClickable(const QString& key);
    QString peerUserName() const;
    QString peerDisplayName() const;

    Ui_P2PChatInfoWidget* ui;
    QPointer<ChatItem> m_chat;
    QString m_memberUserName;
    QString m_memberDisplayName;
    bool m_memberForm = false;
};
