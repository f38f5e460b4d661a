/*
 * Builds the widget tree of the chat page: a layout without margins holds a splitter with the chat
 * list first and the stack of pages second. Qt parentage frees all of it with the page, so the
 * form's pointers must not be used after that.
 */
#include "Ui_ChatV2Widget.h"

#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatFeedWidget.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatListWidget.h"
#include "Forms/ChatV2/Widgets/InvitationTabWidget.h"

#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

void Ui_ChatV2Widget::setupUi(QWidget* page)
{
    page->setObjectName(QStringLiteral("ChatV2Widget"));
    page->resize(1205, 746);
    verticalLayout_4 = new QVBoxLayout(page);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);

    splitter = new QSplitter(page);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setOrientation(Qt::Horizontal);
    splitter->setLineWidth(0);
    // Keeps a drag of the handle from shrinking either pane to nothing.
    splitter->setChildrenCollapsible(false);

    chatListWidget = new ChatListWidget(splitter);
    chatListWidget->setObjectName(QStringLiteral("chatListWidget"));
    // Maximum makes the list's size hint its upper width, so the stack takes the rest.
    chatListWidget->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    splitter->addWidget(chatListWidget);

    stackedWidget = new QStackedWidget(splitter);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    pageFeed = new ChatFeedWidget(stackedWidget);
    pageFeed->setObjectName(QStringLiteral("pageFeed"));
    // The first page added becomes the current one, so the conversation shows until the page is
    // switched.
    stackedWidget->addWidget(pageFeed);
    pageInvitation = new InvitationTabWidget(stackedWidget);
    pageInvitation->setObjectName(QStringLiteral("pageInvitation"));
    stackedWidget->addWidget(pageInvitation);
    splitter->addWidget(stackedWidget);

    verticalLayout_4->addWidget(splitter);
}
