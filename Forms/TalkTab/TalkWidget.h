#pragma once

// The talk page of the first-generation messenger: the current account's dialogs with the
// three filter tabs, search and sort direction, the conversation pane of the selected dialog
// (or the hot-key help), the toolbar with calls, e-mail, invitations, new chats and rooms,
// the actions on one dialog and the "xmpp:" links of the command line.

#include "Forms/ModulePages/ModuleWidget.h"
#include "Forms/TalkTab/DialogItemDelegate.h"
#include "Types/Agent/AgentModules.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSharedPointer>
#include <QVector>
#include <functional>

class ChatContainer;
class DialogItem;
class DialogsManager;
class DialogListModel;
class DialogProxyModel;
class Peer;
class QAbstractButton;
class QModelIndex;
struct Ui_TalkWidget;

namespace Kestrune::Messenger {
class Dialog;
}

/// GUI thread only; follows AgentManager's current account.
class TalkWidget : public ModuleWidget
{
    Q_OBJECT

public:
    explicit TalkWidget(QWidget* parent = nullptr);
    ~TalkWidget() override;

    int unreadCount() const override;
    /// The current account's unread messages, the page made or not (its badge's count).
    static int unreadMessages();

    /// Selects and opens the listed dialog of @p peer (switching the tab and clearing the search).
    void ActivateDialog(const QString& peer);
    void ActivateDialog(QSharedPointer<Peer> peer);
    /// The peer address of the dialog the pane shows; empty when none.
    QString getSelectedDialogPeer() const;
    /// Clears the conversation pane (the main window exits).
    void DetachAll();

    /// Handles one "xmpp:" link: opens a dialog, prefills its message, or offers to join a
    /// room or invite into one (the user confirms both).
    Q_INVOKABLE void handleXmpp(const QString& uri);
    /// Opens (or creates) the one-to-one dialog of @p peer and selects it.
    bool createActivateChat(const QString& peer);

    /// How the page asks the user (a question: true when the user agreed) or tells them
    /// something (a warning or information box); a test may answer itself.
    enum class Box { Question, Warning, Information };
    using AskFunction = std::function<bool(QWidget* parent, Box box, const QString& title, const QString& text)>;
    void setAskFunction(AskFunction ask) { m_ask = std::move(ask); }

    ChatContainer* chatContainer() const;
    const Ui_TalkWidget& form() const { return *ui; }
    DialogProxyModel* proxyModel() const { return m_proxy; }
    DialogListModel* listModel() const { return m_model; }
    /// The menu entries onDialogsCustomMenuRequested() would offer for the current row (their
    /// texts, disabled ones in brackets), without running the menu.
    QStringList contextMenuEntries() const;

Q_SIGNALS:
    /// The toolbar's call buttons: the main window places the call.
    void callRequested(QSharedPointer<Peer> peer, bool video);

public Q_SLOTS:
    void onDialogClosed(const QString& peerName);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onChatChanged(const QModelIndex& currentIndex);
    void onSearchTextChanged(const QString& text);
    void onCollapseView(bool checked);
    void onViewSplitterMoved(int pos, int index);
    void onNewChatClicked();
    void onNewMultichatClicked();
    void onBtnSortDirectionClicked(bool checked);
    void onFilterGroupToggled(QAbstractButton* button, bool checked);
    void onBtnCallClicked();
    void onAgentChanged();
    void onProxyChange();
    void onDialogAdded(QSharedPointer<Kestrune::Messenger::Dialog> dialog, bool);
    void hideCallWidgets(const AgentModules& modules);

    // The dialog actions
    void onDialogsCustomMenuRequested(const QPoint& p);
    void onChatHidden();
    void onChatActivated();
    void onChatInviteClicked();
    void onEmailClicked();
    void onChatLeaveMultichat();
    void onChatRemoveHistory();
    void onChatAddFriend();
    void onDelegateChatRemoveHistory(DialogItem* dialogItem);

private:
    void connectAgent();
    void disconnectAgent();
    void initSearchWidget();
    void initButtonIcons();
    void applyThemeStyle();
    void hideChat(bool hidden);
    DialogItem* currentItem() const;
    bool offersLeave(DialogItem* item) const;
    bool offersAddFriend(DialogItem* item) const;
    QPoint belowSender(QWidget* popup) const;
    bool ask(Box box, const QString& title, const QString& text);

    Ui_TalkWidget* ui = nullptr;
    QList<QObject*> m_persisted;
    DialogItemDelegate m_delegate;
    DialogListModel* m_model = nullptr;
    DialogProxyModel* m_proxy = nullptr;
    QVector<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_modulesConnection;
    QPointer<DialogsManager> m_modelDialogs;
    AskFunction m_ask;
};
