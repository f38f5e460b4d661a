#pragma once

#include <QWidget>

class ChatGlobalContext;
class ChatItemModel;
class ChatItemProxyModel;
class GenericUserChatDelegate;
class GenericUserContactDelegate;
class ContactsPeerModelCompleter;
class DistinctContactsPeerProxyModel;
class QButtonGroup;
class QFrame;
class QLabel;
class QListView;
class SearchWidgetBase;
class UnderlinedButton;

class Ui_ChatSelectorWidget
{
public:
    void setupUi(QWidget* widget);

    QFrame* frameControls = nullptr;
    QLabel* lblHeader = nullptr;
    UnderlinedButton* btnChats = nullptr;
    UnderlinedButton* btnContacts = nullptr;
    QButtonGroup* buttonGroup = nullptr;
    SearchWidgetBase* searchWidget = nullptr;
    QListView* listView = nullptr;
};

/// The "Forward" picker: the account's chats (a copy taken on opening, the chat with
/// oneself first) and its contacts, with a search field. A click on a row emits
/// userSelected; the receiver closes the picker, which deletes itself.
class ChatSelectorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ChatSelectorWidget(const ChatGlobalContext& context, QWidget* parent = nullptr);
    ~ChatSelectorWidget() override;

    const Ui_ChatSelectorWidget& ui() const { return *m_ui; }
    /// Whether the account offers contacts (an account without a contacts plug-in has chats only).
    bool hasContacts() const { return m_completer != nullptr; }

Q_SIGNALS:
    void userSelected(const QString& userName, const QString& displayName);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void onChatsClicked();
    void onContactsClicked();
    void onFilterChanged(const QString& text);
    void onPeerClicked(const QModelIndex& index);

private:
    Ui_ChatSelectorWidget* m_ui;
    const ChatGlobalContext& m_context;
    ChatItemModel* m_chatModel = nullptr;
    ChatItemProxyModel* m_chatProxy = nullptr;
    GenericUserChatDelegate* m_chatDelegate = nullptr;
    ContactsPeerModelCompleter* m_completer = nullptr;
    DistinctContactsPeerProxyModel* m_contactProxy = nullptr;
    GenericUserContactDelegate* m_contactDelegate = nullptr;
};
