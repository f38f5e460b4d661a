/*
 * Builds the controller's single page, which shows the chat's display name over the host and is
 * popped when its back signal arrives.
 */
#include "ChatViewController.h"

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/UtilityClasses/WidgetGeometryMatcher.h"
#include "Forms/UtilityClasses/WidgetPage.h"

#include <QtWidgets/QLabel>

ChatViewController::ChatViewController(ChatItem* chat, QWidget* host, QWidget* pageParent)
    : BasePageController(host)
    , m_chat(chat)
    , m_host(host)
    , m_pageParent(pageParent)
{
    auto* name = new QLabel(m_pageParent);
    name->setObjectName(QStringLiteral("lblChatName"));
    // A name that contains HTML is shown as typed, not rendered.
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignCenter);
    // A null chat leaves the label empty.
    name->setText(m_chat ? m_chat->displayName() : QString());

    auto* page = new WidgetPage(m_pageParent);
    page->setObjectName(QStringLiteral("ChatInfoPage"));
    page->setTitle(tr("Info"));
    page->setNextButtonVisible(false);
    page->setWidget(name);
    new WidgetGeometryMatcher(page, m_host, this);
    connect(page, &WidgetPage::back, this, &ChatViewController::pop);
    push(page);
}
