#pragma once

#include "ChatV2/ChatInfo.h"

#include <QItemSelection>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class ChatGlobalContext;
class ChatItem;
class ChatItemDelegate;
class ChatItemProxyModel;
class ChatManagerBridge;
class QItemSelectionModel;
class Ui_ChatListWidget;
class ViewPlaceholderController;

namespace LibUi {
class PopupMenu;
}

/// What the chat list asks of the page's conference window: whether a conference runs,
/// and starting or joining one for a chat. The chat page hands its own in.
class ChatListConferences
{
public:
    virtual ~ChatListConferences() = default;
    virtual bool hasActiveConference() const = 0;
    virtual void createConference(ChatItem* chat) = 0;
    virtual void joinToConference(ChatItem* chat) = 0;
};

/// The left pane of the chat page: the current account's chats with a search field, a
/// "Create" button, four filter tabs with counters and a context menu on the rows.
class ChatListWidget : public QWidget
{
    Q_OBJECT

public:
    enum class Tab { All = 0, Groups = 1, Hidden = 2, Invitations = 3 };
    Q_ENUM(Tab)

    explicit ChatListWidget(QWidget* parent = nullptr);
    ~ChatListWidget() override;

    void setBridge(ChatManagerBridge* bridge);
    void setContext(ChatGlobalContext* context);
    /// The page's conference window (not owned; may be null: no conference entries run).
    void setConferences(ChatListConferences* conferences) { m_conferences = conferences; }

    void setTabCounter(Tab tab, qint64 count);
    void setTabActive(Tab tab);
    bool isTabActive(Tab tab) const;
    /// Selects the chat, switching to the Hidden or the All tab; false when unknown.
    bool setCurrentChat(const QString& name);
    void selectChat(const QString& name);
    ChatItem* currentChatItem() const;
    QString currentChatName() const;
    ChatV2::ChatInfo currentChat() const;
    void clearCurrentChat();

    const Ui_ChatListWidget& ui() const { return *m_ui; }
    ChatItemProxyModel* proxyModel() const { return m_proxy; }
    ChatItemDelegate* rowDelegate() const { return m_delegate; }
    bool hasPlaceholder() const { return m_placeholder != nullptr; }
    /// The one-to-one creation panel while it is open.
    QWidget* oneToOnePanel() const { return m_p2pPanel; }

Q_SIGNALS:
    void currentChatChanged(ChatItem* item);
    void createGroup();
    void toggleMute(std::optional<int> duration = std::nullopt);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    /// Asks a Yes/No question in a message box titled "Maerlune"; true for Yes.
    virtual bool confirm(const QString& text);
    /// Runs a built menu at the global position until it closes (and deletes it then).
    virtual void runMenu(LibUi::PopupMenu* menu, const QPoint& globalPos);
    /// Builds the menu for the chat; null for no chat or a chat with an invitation.
    LibUi::PopupMenu* createContextMenu(const ChatItem* item);

private Q_SLOTS:
    void onContextMenu(const QPoint& pos);
    void onDeleteChat();
    void onClearHistory();
    void onHideShowChat();
    void onPinUnpinChat();
    void onCreateConference();
    void onJoinConference();
    /// The current chat for a conference entry; null (asserted) without a chat or a bridge,
    /// and null without the page's conference window.
    ChatItem* conferenceChat() const;
    void onCreateChat();
    void onCreateP2P();
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void setPlaceholder();
    void clearPlaceholder();

private:
    void initList();
    void initSearchWidget();
    void applyTabFilter(Tab tab);
    void openChatByName(const QString& name);

    Ui_ChatListWidget* m_ui;
    ViewPlaceholderController* m_placeholder = nullptr;
    ChatManagerBridge* m_bridge = nullptr;
    ChatItemDelegate* m_delegate = nullptr;
    QItemSelectionModel* m_selection = nullptr;
    ChatItemProxyModel* m_proxy = nullptr;
    QString m_currentChatName;
    // A chat asked to be current while the shown tab does not list it yet (a joined invitation
    // whose change arrives after the answer): it is made current once the list shows it.
    QString m_pendingCurrentChat;
    void selectPendingChat();
    ChatListConferences* m_conferences = nullptr;
    QPointer<QWidget> m_p2pPanel;
};

// A mute duration in seconds, or none for "forever" and for unmuting.
Q_DECLARE_METATYPE(std::optional<int>)
