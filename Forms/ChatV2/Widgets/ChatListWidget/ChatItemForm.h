#pragma once

#include "ChatV2/Draft.h"
#include "Forms/ChatV2/MessageStatus.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

class ChatItem;
class ElidedLabel;
class HtmlElidedLabel;
class MessageItem;
class QFontIconLabel;
class QFrame;
class QLabel;
class QStackedWidget;
class QStyleOptionViewItem;
class QWidget;

class Ui_ChatItemForm
{
public:
    void setupUi(QWidget* form);

    QLabel* lblAvatar = nullptr;
    QFrame* frame = nullptr;
    QFrame* frame_2 = nullptr;
    QFrame* frameTitle_2 = nullptr;
    QFontIconLabel* lblStatus = nullptr;
    ElidedLabel* lblChatName = nullptr;
    QFontIconLabel* lblMute = nullptr;
    QFontIconLabel* lblMessageStatus = nullptr;
    QLabel* lblTime = nullptr;
    QFrame* frame_5 = nullptr;
    QFrame* frame_4 = nullptr;
    QStackedWidget* stackMessage = nullptr;
    QWidget* pgText = nullptr;
    HtmlElidedLabel* lblContents = nullptr;
    QWidget* pgMultiContent = nullptr;
    QLabel* lblSender = nullptr;
    QFontIconLabel* lblContentIco = nullptr;
    QLabel* lblDescription = nullptr;
    QFontIconLabel* lblMention = nullptr;
    QFontIconLabel* lblPinned = nullptr;
    QLabel* lblUnread = nullptr;
};

/// The row of an ordinary chat: avatar (with the conference badge), online dot, name, mute
/// bell, delivery state, date, the last message or the draft, and the markers on the right.
class ChatItemForm : public QWidget
{
    Q_OBJECT

public:
    explicit ChatItemForm(QWidget* parent = nullptr);
    ~ChatItemForm() override;

    void setAvatar(const QPixmap& avatar);
    void setName(const QString& name);
    void setStatus(bool online);
    void setUnreadCountAndPin(int unread, bool pinned);
    void setMention(bool mention);
    void setMuted(bool muted);
    void setChatHidden(bool hidden);
    void setConferenceStatus(bool active);
    void setDateTime(const QString& text);
    void setMessageStatus(MessageStatus::Value status);
    void setDraft(const ChatV2::Draft& draft);
    void setMessage(const MessageItem& item);
    void setTextMessage(const MessageItem& item);
    void setMultiMessage(const MessageItem& item);
    void setStyleOption(bool lastItem, const QStyleOptionViewItem& option);

    /// "You" for one's own message, else the author's display name up to its first space.
    static QString SenderName(const MessageItem& item);

    const Ui_ChatItemForm& ui() const { return *m_ui; }
    MessageStatus::Value messageStatus() const { return m_status; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui_ChatItemForm* m_ui;
    QPixmap m_avatar;
    MessageStatus::Value m_status = MessageStatus::Value::None;
    bool m_restyle = true;
    /// What the icons and the status picture were last drawn for.
    QColor m_muteColour;
    QColor m_iconColour;
    double m_iconRatio = 0;
    struct StatusKey
    {
        MessageStatus::Value status = MessageStatus::Value::None;
        bool selected = false;
        QSize size;
        double ratio = 0;
        int theme = -1;
        bool operator==(const StatusKey& other) const
        {
            return status == other.status && selected == other.selected && size == other.size && ratio == other.ratio
                && theme == other.theme;
        }
    };
    StatusKey m_statusKey;
};

class Ui_ChatInvitationForm
{
public:
    void setupUi(QWidget* form);

    QLabel* lblAvatar = nullptr;
    QFrame* frameBottomBorder = nullptr;
    QFrame* frame = nullptr;
    ElidedLabel* lblChatName = nullptr;
    QLabel* lblTime = nullptr;
    HtmlElidedLabel* lblContents = nullptr;
    QLabel* lblInviterAvatar = nullptr;
};

/// The row of a chat the user has been invited to: the chat, the date and the inviter.
class ChatInvitationForm : public QWidget
{
    Q_OBJECT

public:
    explicit ChatInvitationForm(QWidget* parent = nullptr);
    ~ChatInvitationForm() override;

    void setChat(const ChatItem& chat);
    void setStyleOption(bool lastItem, const QStyleOptionViewItem& option);

    const Ui_ChatInvitationForm& ui() const { return *m_ui; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui_ChatInvitationForm* m_ui;
};
