#pragma once

// The strip above the message feed: the chat's avatar, its name with one status line (history
// loading, who records, who types, the member count, or the peer's presence), and the search
// button that opens a search field for the open chat. Does nothing before it has a context and a
// chat.

#include <LibUi/Widget.h>
#include <QList>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>

#include <QWidget>

class ChatGlobalContext;
class ChatItem;
class DotProgressCircular;
class DotProgressLine;
class DotProgressLinear;
class ElidedLabel;
class QLabel;
class QStackedWidget;
class SearchWidgetBase;

namespace LibUi {
class ToolbarButton;
}

class ChatHeaderWidget : public LibUi::Widget
{
    Q_OBJECT

public:
    explicit ChatHeaderWidget(QWidget* parent = nullptr);
    ~ChatHeaderWidget() override;

    void setContext(ChatGlobalContext* context);
    /// Null only drops the connections to the old chat.
    void setChat(ChatItem* chat);
    void closeSearch();

    // For the tests and the pane.
    QString chatNameText() const;
    QString statusText() const;
    QString statusPage() const;
    bool isStatusVisible() const;
    bool isSearchOpen() const;
    SearchWidgetBase* searchField() const { return m_search; }
    LibUi::ToolbarButton* searchButton() const { return m_btnSearch; }

public Q_SLOTS:
    void updateAvatar(const QPixmap& avatar);
    void updateChatName();
    void updateInfoBar();

Q_SIGNALS:
    void clicked();
    void searchStart(const QString& text);
    void searchClosed();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void displayRecordingUsers(const QList<QString>& names);
    void displayTypingUsers(const QList<QString>& names);
    void displayMemberCount();
    void displayUserStatus();
    void makeContextConnections();
    void clearContextConnections();
    void makeChatConnections();
    void clearChatConntections();

    QPointer<ChatItem> m_chat;
    ChatGlobalContext* m_context = nullptr;
    QList<QMetaObject::Connection> m_contextConnections;
    QList<QMetaObject::Connection> m_chatConnections;

    QLabel* m_avatar = nullptr;
    ElidedLabel* m_name = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_pageOnline = nullptr;
    QWidget* m_pageMembers = nullptr;
    QWidget* m_pageTyping = nullptr;
    QWidget* m_pageLoading = nullptr;
    QWidget* m_pageRecording = nullptr;
    QWidget* m_pageIncomplete = nullptr;
    QLabel* m_online = nullptr;
    QLabel* m_members = nullptr;
    QLabel* m_typing = nullptr;
    QLabel* m_loading = nullptr;
    QLabel* m_recording = nullptr;
    QLabel* m_incomplete = nullptr;
    DotProgressLinear* m_typingAnimation = nullptr;
    DotProgressCircular* m_loadingAnimation = nullptr;
    DotProgressLine* m_recordingAnimation = nullptr;
    SearchWidgetBase* m_search = nullptr;
    LibUi::ToolbarButton* m_btnSearch = nullptr;
};
