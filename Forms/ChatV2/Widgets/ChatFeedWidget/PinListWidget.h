#pragma once

// The pane of all pinned messages of the open chat: a header (back button and count), a QML
// message feed of its own over the chat's pinned-message model, and the selection action bar.
// The chat page slides it in over the conversation and closes it on requestClose.

#include "ChatV2/Ids.h"
#include "Forms/ChatV2/ChatItem.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class Capabilities;
class ChatGlobalContext;
class ChatQmlConnector;
class MessageInfoModel;
class ModelController;
class NullPagingController;
class Ui_PinListWidget;

class PinListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PinListWidget(QWidget* parent = nullptr);
    ~PinListWidget() override;

    void setChat(ChatItem& chat);
    void clear();
    void updatePinCounter();

    ChatItem* chat() const { return m_chat; }
    ChatQmlConnector* connector() const { return m_connector; }
    ModelController* modelController() const { return m_modelController; }

Q_SIGNALS:
    void replyToMessage(ChatV2::MessageId id);
    void editMessage(ChatV2::MessageId id);
    void forwardMessages(const ChatV2::MessageIds& ids);
    void removeMessages(const ChatV2::MessageIds& ids);
    void jumpToMessage(ChatV2::MessageId id);
    void requestClose();

protected:
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void onSelectionChanged(const ChatV2::MessageIds& ids);
    void onCapabilitiesChanged(const Capabilities& capabilities);

private:
    void setQmlProperties();
    void setQmlImageProviders();
    void makeQmlConnections();
    void makeChatConnections();
    void clearChatConnections();

    Ui_PinListWidget* m_ui = nullptr;
    QPointer<ChatItem> m_chat;
    const ChatGlobalContext* m_context = nullptr;
    ChatQmlConnector* m_connector = nullptr;
    NullPagingController* m_paging = nullptr;
    ModelController* m_modelController = nullptr;
    MessageInfoModel* m_infoModel = nullptr;
    QList<QMetaObject::Connection> m_chatConnections;
};
