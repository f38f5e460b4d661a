/*
 * Builds the pages of a chat's information panel and moves between them. The constructor opens a
 * group page or a person page according to the chat, and signals from the group page open the
 * member, edit, link and permissions pages above it. The create methods share one order: make the
 * content widget, give it its data, connect its signals, wrap it with pushPage(), set up the
 * page's button, then push. Calls, messages and invitations are passed on as signals, and Done on
 * the upper pages ends in finished().
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/ChatViewController.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatEditWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatPermissionsWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatViewWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InviteLinkWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/P2PChatInfoWidget.h"
#include "Forms/UtilityClasses/WidgetGeometryMatcher.h"
#include "Forms/UtilityClasses/WidgetPage.h"

#include <LibAssertion/Assert.h>
#include <LibUi/TranslatedTexts.h>

namespace {

/// Sets @p source, translated, through @p setter of @p page now and at every change of the
/// language: the pages stay open across a switch.
void followLanguage(WidgetPage* page, void (WidgetPage::*setter)(const QString&), const char* source)
{
    // The context string must equal the class name, because QT_TR_NOOP texts inside the methods
    // below are collected under it; renaming one alone would lose the translations. As a child of
    // the page, the helper goes away with it.
    auto* texts = new LibUi::TranslatedTexts(page, "ChatViewController");
    // Only the pointer source is captured, not its characters, so callers must pass a string
    // literal or other text that outlives the page.
    const auto apply = [page, texts, setter, source] { (page->*setter)(texts->text(source)); };
    apply();
    texts->follow(apply);
}

} // namespace

ChatViewController::ChatViewController(ChatItem* chat, QWidget* host, QWidget* pageParent)
    : BasePageController(host)
    , m_chat(chat)
    , m_host(host)
    , m_pageParent(pageParent)
{
    // The check after the assertion covers the case where execution continues past it: a null chat
    // then gives a controller with no page.
    LIB_ASSERT(chat, "Chat must be valid!");
    if (!chat) {
        return;
    }
    if (chat->isGroupChat()) {
        createGroup();
    } else {
        createP2P();
    }
}

// Prepares a page but leaves push() to the caller, which first sets the object name and the
// button. Back on any page made here pops it from this controller.
WidgetPage* ChatViewController::pushPage(QWidget* content, const char* title)
{
    auto* page = new WidgetPage(m_pageParent);
    followLanguage(page, &WidgetPage::setTitle, title);
    page->setWidget(content);
    new WidgetGeometryMatcher(page, m_host, this);
    connect(page, &WidgetPage::back, this, &ChatViewController::pop);
    return page;
}

// A person's page has nothing to edit, so its next button stays hidden.
void ChatViewController::createP2P()
{
    if (!m_chat) {
        return;
    }
    auto* widget = new P2PChatInfoWidget(m_pageParent);
    widget->setChat(m_chat);
    connect(widget, &P2PChatInfoWidget::callClicked, this, &ChatViewController::call);
    connect(widget, &P2PChatInfoWidget::chatClicked, this, &ChatViewController::chat);
    connect(widget, &P2PChatInfoWidget::callNubmerClicked, this, &ChatViewController::callNumber);
    connect(widget, &P2PChatInfoWidget::goToMessage, this, &ChatViewController::goToMessage);
    WidgetPage* page = pushPage(widget, QT_TR_NOOP("Info"));
    page->setObjectName(QStringLiteral("ChatInfoPage"));
    page->setNextButtonVisible(false);
    push(page);
}

void ChatViewController::createGroup()
{
    if (!m_chat) {
        return;
    }
    auto* widget = new GroupChatViewWidget(m_pageParent);
    widget->setChat(m_chat);
    connect(widget, &GroupChatViewWidget::inviteClicked, this, &ChatViewController::invite);
    connect(widget, &GroupChatViewWidget::notifyToggled, this,
        [this](std::optional<int> duration) { Q_EMIT notify(duration); });
    connect(widget, &GroupChatViewWidget::leaveClicked, this, &ChatViewController::leave);
    connect(widget, &GroupChatViewWidget::goToMessage, this, &ChatViewController::goToMessage);
    connect(widget, &GroupChatViewWidget::showMemberInfo, this, &ChatViewController::createMemberView);
    connect(widget, &GroupChatViewWidget::inviteLinkButtonClicked, this, &ChatViewController::createGroupLinks);
    connect(widget, &GroupChatViewWidget::groupPermissionsClicked, this, &ChatViewController::createGroupPermissions);

    WidgetPage* page = pushPage(widget, QT_TR_NOOP("Info"));
    page->setObjectName(QStringLiteral("ChatInfoPage"));
    followLanguage(page, &WidgetPage::setNextButtonText, QT_TR_NOOP("Edit"));
    page->setNextButtonEnabled(true);
    page->setNextButtonVisible(m_chat->capabilities().canEditGroupProfile());
    // The page is the connection's context, so the lambda cannot run after the page is gone. A
    // change of rights while the panel is open shows or hides Edit at once.
    connect(m_chat, &ChatItem::capabilitiesChanged, page,
        [page](const Capabilities& capabilities) { page->setNextButtonVisible(capabilities.canEditGroupProfile()); });
    connect(page, &WidgetPage::next, this, &ChatViewController::createGroupEdit);
    push(page);
}

// Needs no m_chat, unlike the other pages: the same widget as in createP2P() is filled from the
// member instead of a chat.
void ChatViewController::createMemberView(ChatMemberItem* member)
{
    auto* widget = new P2PChatInfoWidget(m_pageParent);
    widget->setMember(member);
    connect(widget, &P2PChatInfoWidget::callClicked, this, &ChatViewController::call);
    connect(widget, &P2PChatInfoWidget::chatClicked, this, &ChatViewController::chat);
    connect(widget, &P2PChatInfoWidget::callNubmerClicked, this, &ChatViewController::callNumber);
    connect(widget, &P2PChatInfoWidget::goToMessage, this, &ChatViewController::goToMessage);
    WidgetPage* page = pushPage(widget, QT_TR_NOOP("Info"));
    page->setObjectName(QStringLiteral("MemberInfoPage"));
    page->setNextButtonVisible(false);
    push(page);
}

void ChatViewController::createGroupEdit()
{
    if (!m_chat) {
        return;
    }
    auto* widget = new GroupChatEditWidget(m_pageParent);
    widget->setChat(m_chat);
    WidgetPage* page = pushPage(widget, QT_TR_NOOP("Info"));
    page->setObjectName(QStringLiteral("GroupEditPage"));
    followLanguage(page, &WidgetPage::setNextButtonText, QT_TR_NOOP("Done"));
    page->setNextButtonEnabled(true);
    page->setNextButtonVisible(true);
    connect(widget, &GroupChatEditWidget::formChanged, page, &WidgetPage::setNextButtonEnabled);
    // setChat() ran before the connection above, so its formChanged went unheard; the state is
    // read once here. A group whose name is still empty thus starts with Done disabled.
    page->setNextButtonEnabled(widget->canSave());
    // save() comes first because the owner deletes the controller, on which this lambda runs, in
    // answer to finished().
    connect(page, &WidgetPage::next, this, [this, widget]() {
        widget->save();
        Q_EMIT finished();
    });
    push(page);
}

void ChatViewController::createGroupLinks()
{
    if (!m_chat) {
        return;
    }
    auto* widget = new InviteLinkWidget(m_pageParent);
    widget->setChat(m_chat);
    // The panel's pages are cleaned up before the owner learns of the link, so whatever it shows
    // in answer does not compete with them.
    connect(widget, &InviteLinkWidget::forwardLink, this, [this](const QString& link) {
        cleanup();
        Q_EMIT sendInviteLink(link);
    });
    WidgetPage* page = pushPage(widget, QT_TR_NOOP("Invite Links"));
    page->setObjectName(QStringLiteral("InviteLinksPage"));
    followLanguage(page, &WidgetPage::setNextButtonText, QT_TR_NOOP("Done"));
    page->setNextButtonEnabled(true);
    page->setNextButtonVisible(true);
    // Done has nothing to save here and goes straight to finished().
    connect(page, &WidgetPage::next, this, &ChatViewController::finished);
    push(page);
}

void ChatViewController::createGroupPermissions()
{
    if (!m_chat) {
        return;
    }
    auto* widget = new GroupChatPermissionsWidget(m_pageParent);
    widget->setChat(m_chat);
    // Without a context or manager the page still opens, only with no futures to fill it. With
    // one, both requests go out now and the page is pushed without waiting for their answers.
    if (ChatV2::ChatManager* manager = m_chat->context() ? m_chat->context()->manager() : nullptr) {
        widget->setParamsFuture(manager->getGroupParams(m_chat->chatName()));
        widget->setRightsFuture(manager->getGroupRights(m_chat->chatName()));
    }
    WidgetPage* page = pushPage(widget, QT_TR_NOOP("Group Settings"));
    page->setObjectName(QStringLiteral("GroupPermissionsPage"));
    followLanguage(page, &WidgetPage::setNextButtonText, QT_TR_NOOP("Done"));
    page->setNextButtonEnabled(true);
    page->setNextButtonVisible(true);
    connect(page, &WidgetPage::next, this, [this, widget]() {
        widget->save();
        Q_EMIT finished();
    });
    push(page);
}
