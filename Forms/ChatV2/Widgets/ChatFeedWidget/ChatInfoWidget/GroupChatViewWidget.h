#pragma once

// The "Info" page of a group: photo, subject, member count and description, the actions
// (invite, e-mail, event, notify, leave), the settings and invite-link buttons for those who
// may use them, the group's members, photos, files, voice messages and links, and the
// invitations still pending. It follows the chat while it is shown.

#include "ChatV2/Ids.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatMemberItem.h"

#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

class Capabilities;
class PendingInvitationDelegate;
class PendingInvitationModel;
class Ui_GroupChatViewWidget;

class GroupChatViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GroupChatViewWidget(QWidget* parent = nullptr);
    ~GroupChatViewWidget() override;

    void setChat(ChatItem* chat);

    /// Asks before removing a member; false keeps the member. Tests answer it.
    static inline bool (*confirmRemoval)(QWidget* parent, const QString& name) = nullptr;

Q_SIGNALS:
    void inviteClicked();
    void leaveClicked();
    void notifyToggled(std::optional<int> duration = std::nullopt);
    void showMemberInfo(ChatMemberItem* member);
    void goToMessage(ChatV2::MessageId id);
    void inviteLinkButtonClicked();
    void groupPermissionsClicked();

public Q_SLOTS:
    void pendingInviteContextMenuRequested(const QPoint& position);
    void deletePendingInvite(const QString& userName);
    void onKickUser(const QString& userName);
    void onEmailClicked();
    void onEventClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeConnections();
    /// The header's member count and what depends on it (leaving, e-mail to the group).
    void showMemberCount();
    void clearConnections();
    void readSettings();
    void readMembers();
    void applyCapabilities(const Capabilities& capabilities);
    void createPageButtons(const Capabilities& capabilities);
    void setDescription();
    void fetchMore();
    void updatePendingFrame();
    /// Until the layout has settled (the user scrolls, or a second passes), the member list
    /// stays where it is on the screen while what stands above it changes size: settings that
    /// arrive after the panel opened no longer push the list away under the pointer.
    void holdListInPlace();
    void keepListInPlace();

    Ui_GroupChatViewWidget* ui;
    QPointer<ChatItem> m_chat;
    QList<QMetaObject::Connection> m_connections;
    PendingInvitationModel* m_pendingModel;
    PendingInvitationDelegate* m_pendingDelegate;
    /// The member list's top in the scroll area's viewport while it is held there.
    std::optional<int> m_heldListTop;
    int m_holdGeneration = 0;
};
