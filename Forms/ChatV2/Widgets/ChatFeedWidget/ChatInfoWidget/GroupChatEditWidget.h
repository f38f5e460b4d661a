/*
 * Declares a form that keeps its edits apart from the ChatItem given to setChat(): the photo as a
 * flag and a path, removals as a list of user names, role changes as a map by user name. The
 * inline getters read that pending state directly, and formChanged() carries whether the form can
 * be saved. Both the chat and the member model are held through QPointer, so either may be
 * destroyed while the page exists.
 */
#pragma once

// The editing page of a group for its owner and admins: name, description and photo, members
// removed and roles changed. The changes stay on the page until save() sends them.

#include "ChatV2/MemberRole.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class ChatMemberItemProxyModel;
class GroupPhotoPicker;
class QLabel;
class QLabelClickable;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QScrollArea;
class SearchWidgetBase;
class UserMemberDelegate;

class GroupChatEditWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GroupChatEditWidget(QWidget* parent = nullptr);
    ~GroupChatEditWidget() override;

    void setChat(ChatItem* chat);
    /// Sends the changes: photo, then name and description, then removals, then roles.
    void save();

    QString subject() const;
    QString description() const;
    bool canSave() const;
    bool hasPhotoChanged() const { return m_photoChanged; }
    QString photoPath() const { return m_photoPath; }
    bool hasSubjectChanged() const;
    bool hasDescriptionChanged() const;
    // True as soon as one name is in the list of removals; role changes do not count here and are
    // answered by hasRolesChanged().
    bool hasMembersChanged() const { return !m_kicked.isEmpty(); }
    QList<QString> kickedMembers() const { return m_kicked; }
    bool hasRolesChanged() const { return !m_roles.isEmpty(); }
    QMap<QString, ChatV2::MemberRole> roles() const { return m_roles; }
    bool hasChanges() const;

    GroupPhotoPicker* photoPicker() const { return m_picker; }
    QListView* memberList() const { return m_list; }
    QLineEdit* subjectField() const { return m_subject; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    // Reads a QPointer, so the result is null before a model is set and after the model is
    // destroyed.
    ChatMemberItemModel* memberCopy() const { return m_members; }

Q_SIGNALS:
    void formChanged(bool canSave);

public Q_SLOTS:
    void onAvatarClicked();
    void onUploadPhoto();
    void onRemovePhoto();
    void onMemberKicked(const QString& userName);
    void onRoleChanged(const QString& userName, ChatV2::MemberRole role);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onPhotoChosen(const QPixmap& cropped, const QString& path);
    void updateCounters();
    void showAvatar(float opacity);
    void takeMembers(ChatMemberItemModel* source);

    QScrollArea* m_scrollArea;
    QLabelClickable* m_avatarLabel;
    QLineEdit* m_subject;
    QLabel* m_subjectLimitLabel;
    QPlainTextEdit* m_description;
    QLabel* m_descriptionLimitLabel;
    SearchWidgetBase* m_search;
    QListView* m_list;

    QPointer<ChatMemberItemModel> m_members;
    ChatMemberItemProxyModel* m_proxy;
    UserMemberDelegate* m_delegate;
    QColor m_errorColour;
    QPointer<ChatItem> m_chat;
    quint64 m_subjectLimit = 150;
    quint64 m_descriptionLimit = 250;
    QPixmap m_avatar;
    QString m_photoPath;
    // hasPhotoChanged() answers from this flag alone, whatever m_photoPath holds.
    bool m_photoChanged = false;
    QList<QString> m_kicked;
    // Keyed by user name, so a member can have at most one pending role here.
    QMap<QString, ChatV2::MemberRole> m_roles;
    GroupPhotoPicker* m_picker;
};
