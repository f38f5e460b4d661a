#pragma once

#include "Types/Contacts/Peer.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class ChatGlobalContext;
class ChatMemberItemModel;
class GroupPhotoPicker;
class UserMemberDelegate;
class Ui_GroupChatCreateWidget;

/// The second page of group creation: name and description with their length counters
/// (limits from the session, capped at 150 and 250), the photo picker and the chosen members.
class GroupChatCreateWidget : public QWidget
{
    Q_OBJECT

public:
    GroupChatCreateWidget(const ChatGlobalContext* context, QWidget* parent = nullptr);
    ~GroupChatCreateWidget() override;

    void setUsers(const QList<Peer>& peers);
    /// The name as typed, trimmed.
    QString subject() const;
    /// The description's plain text, trimmed.
    QString description() const;
    bool hasAvatar() const { return !m_avatarPath.isEmpty(); }
    QString avatarPath() const { return m_avatarPath; }
    /// Hands the photo file on: the form no longer removes it when it goes.
    QString takeAvatarPath();
    /// The photo flow behind the photo label.
    GroupPhotoPicker* photoPicker() const;
    /// The members' user names without the user's own.
    QList<QString> users() const;
    /// A name of 1 to subjectLimit characters that is not blank, and a description within its limit.
    bool canSave() const;

    quint64 subjectLimit() const { return m_subjectLimit; }
    quint64 descriptionLimit() const { return m_descriptionLimit; }

Q_SIGNALS:
    void formChanged(bool canSave);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private Q_SLOTS:
    void onAvatarHoverIn();
    void onAvatarHoverOut();
    void onAvatarClicked();
    void onMemberKicked(const QString& userName);
    void onSubjectChanged();
    void onDescriptionChanged();

private:
    void updateDescriptionInputGeometry();
    void onPhotoChosen(const QPixmap& cropped, const QString& path);

    Ui_GroupChatCreateWidget* ui;
    UserMemberDelegate* m_delegate = nullptr;
    QColor m_errorColor;
    const ChatGlobalContext* m_context;
    quint64 m_descriptionLimit = 250;
    quint64 m_subjectLimit = 150;
    QPixmap m_avatar;
    QString m_avatarPath;
    QPointer<ChatMemberItemModel> m_members;
    GroupPhotoPicker* m_photoPicker = nullptr;
};
