#pragma once

// The column beside the conversation feed that lists the open chat's messages containing a
// searched text, read from the account's local chat database: "Searching..." while the query
// runs, then the number of results with a sort control over a QML feed of the found messages.
// Clicking a result asks the host to jump the main feed to it.

#include "ChatV2/Ids.h"
#include "ChatV2/Message.h"

#include <LibUi/Widget.h>
#include <QFuture>
#include <QList>
#include <QPointer>

#include <QWidget>

class ChatItem;
class ChatManagerBridge;
class ChatMessageItemProxyModel;
class ChatQmlConnector;
class MessageItemModel;
class QFontIconButton;
class QQuickWidget;
class Ui_SearchResultsWidget;

class SearchResultsWidget : public LibUi::Widget
{
    Q_OBJECT

public:
    explicit SearchResultsWidget(QWidget* parent = nullptr);
    ~SearchResultsWidget() override;

    void setBridge(ChatManagerBridge* bridge);
    void setChat(ChatItem& chat);
    void search(QString text);
    void clear();
    void showResults();

    // For the pane and the tests.
    MessageItemModel* resultModel() const { return m_results; }
    ChatMessageItemProxyModel* sortModel() const { return m_sort; }
    ChatQmlConnector* connector() const { return m_connector; }
    QString resultsText() const;
    bool isSearching() const;
    bool areSortControlsShown() const;
    QFontIconButton* sortDirectionButton() const;
    QQuickWidget* feedView() const;

Q_SIGNALS:
    void jumpToMessage(ChatV2::MessageId id);

private:
    void dropResults();

    Ui_SearchResultsWidget* m_ui = nullptr;
    QPointer<ChatManagerBridge> m_bridge;
    MessageItemModel* m_results = nullptr;
    ChatMessageItemProxyModel* m_sort = nullptr;
    QPointer<ChatItem> m_chat;
    QMetaObject::Connection m_chatEnd;
    ChatQmlConnector* m_connector = nullptr;
    QFuture<QList<ChatV2::Message>> m_search;
};
