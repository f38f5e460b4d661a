#pragma once

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>

#include <chrono>

class Capabilities;
class ChatItem;
class ChatMemberItemProxyModel;
class InfoPopup;
class QLabel;
class QListView;
class QStackedWidget;
class SearchWidgetBase;
class SectionButton;
class ToolBarButton;
class UserMemberDelegate;
class ViewPlaceholderController;

/// The conference window's members panel: the participant count, Invite, E-mail and Event,
/// the "Link Invites" row that copies the group's invitation link, a search line and the
/// group's members with the conference participants' microphone marks.
class ConferenceMemberView : public QWidget
{
    Q_OBJECT

public:
    explicit ConferenceMemberView(QWidget* parent = nullptr);
    ~ConferenceMemberView() override;

    /// Binds the panel to the conference's chat (not owned; the window keeps it alive).
    void setChat(ChatItem& chat);
    /// Names a member's row: from the member's address and the name they gave themselves, the
    /// caption the conference window gives the person's tile. Without one a row shows the
    /// member's own name, else the address.
    using CaptionRule = std::function<QString(const QString& address, const QString& ownName)>;
    void setCaptionRule(CaptionRule rule);
    /// Peer name to true while that participant's microphone track runs.
    void setMuteStatus(QMap<QString, bool> microphones);
    /// Slides @p widget up from the bottom edge and fades it out over @p duration.
    void showWidget(QWidget* widget, std::chrono::seconds duration);

    InfoPopup* linkPopup() const { return m_linkPopup; }

Q_SIGNALS:
    void closeClicked();
    void inviteClicked();

public Q_SLOTS:
    void onSearchChanged(const QString& value);
    void onMembersChanged();
    void onParticipantsChanged(qint64 count);
    void onCapabilitiesChanged(const Capabilities& capabilities);
    void onCopyLinkClicked();
    void onEmailClicked();
    void onEventClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    /// The panel's texts in the current interface language.
    void retranslate();
    void makeConnections();
    void clearConnections();
    void updateListGeometry();

    QLabel* m_participants = nullptr;
    qint64 m_participantCount = -1;
    QLabel* m_placeholderText = nullptr;
    ToolBarButton* m_close = nullptr;
    ToolBarButton* m_invite = nullptr;
    ToolBarButton* m_mail = nullptr;
    ToolBarButton* m_event = nullptr;
    SectionButton* m_inviteLink = nullptr;
    SearchWidgetBase* m_search = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_pagePlaceholder = nullptr;
    QWidget* m_pageList = nullptr;
    QListView* m_list = nullptr;

    QPointer<ChatItem> m_chat;
    ChatMemberItemProxyModel* m_proxyModel = nullptr;
    UserMemberDelegate* m_memberDelegate = nullptr;
    QList<QMetaObject::Connection> m_connections;
    QPointer<ViewPlaceholderController> m_placeholderController;
    InfoPopup* m_linkPopup = nullptr;
};
