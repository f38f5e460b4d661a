#pragma once

#include <QtCore/QModelIndex>
#include <QtWidgets/QWidget>

class ChatGlobalContext;
class Ui_CreateP2PWidget;

/// The panel in which the user picks the correspondent of a new one-to-one chat: a click on
/// a contact asks for a chat with it, Enter in the search field for a chat with the typed
/// address. It creates nothing itself.
class CreateP2PWidget : public QWidget
{
    Q_OBJECT

public:
    CreateP2PWidget(const ChatGlobalContext& context, QWidget* parent = nullptr);
    ~CreateP2PWidget() override;

Q_SIGNALS:
    void createChat(QString chatName, QString displayName);
    void createChatByPeer(QString peer);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void onIndexClicked(const QModelIndex& index);

private:
    Ui_CreateP2PWidget* ui;
    bool m_connected = true;
};
