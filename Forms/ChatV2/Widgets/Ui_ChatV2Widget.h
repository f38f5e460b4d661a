#pragma once

// The form of the chat page: the chat list beside a stack of the conversation and the
// invitation tab, in a splitter.

class ChatFeedWidget;
class ChatListWidget;
class InvitationTabWidget;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

class Ui_ChatV2Widget
{
public:
    void setupUi(QWidget* page);

    QVBoxLayout* verticalLayout_4 = nullptr;
    QSplitter* splitter = nullptr;
    ChatListWidget* chatListWidget = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    ChatFeedWidget* pageFeed = nullptr;
    InvitationTabWidget* pageInvitation = nullptr;
};
