/*
 * Builds the two pages of group creation and pushes them one after the other: a contact picker,
 * then a form for name, description and photo. Next on the first page hands the picker's current
 * peers to the second. Done there emits createGroup with the form's content and then finished.
 * Both steps reach the connection through the bridge, which may be null; without it Done stays
 * disabled.
 */
#include "Forms/ChatV2/Widgets/CreateChatWidget/CreateGroupController.h"

#include "Agent/XIMSSAgent.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Widgets/ContactPickerWidget/ChatCreateContactPickerForm.h"
#include "Forms/ChatV2/Widgets/ContactPickerWidget/ContactCompleter.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/GroupChatCreateWidget.h"
#include "Forms/UtilityClasses/WidgetGeometryMatcher.h"
#include "Forms/UtilityClasses/WidgetPage.h"

#include <QtCore/QPointer>

CreateGroupController::CreateGroupController(
    ChatManagerBridge* bridge, QWidget* host, const QList<QString>& userNames, QWidget* parent)
    : BasePageController(host, parent)
    , m_bridge(bridge)
    , m_host(host)
    , m_parent(parent)
{
    createContactPicker(userNames);
}

namespace {
// A null bridge yields a null agent, which createGroupCreator() treats like a missing connection.
Kestrune::Environment::XIMSSAgent* agentOf(ChatManagerBridge* bridge)
{
    return bridge ? bridge->context().agent() : nullptr;
}
} // namespace

void CreateGroupController::createContactPicker(const QList<QString>& userNames)
{
    auto* picker = new ChatCreateContactPickerForm(createChatContactCompleter(agentOf(m_bridge), nullptr), m_parent);
    picker->setUsers(userNames);
    auto* page = new WidgetPage(m_parent);
    page->setTitle(tr("Create Group"));
    page->setNextButtonText(tr("Next"));
    page->setWidget(picker);
    new WidgetGeometryMatcher(page, m_host, this);
    connect(page, &WidgetPage::back, this, &CreateGroupController::pop);
    // Becomes null if the picker is destroyed before the click, and Next then does nothing.
    QPointer<ChatCreateContactPickerForm> guarded(picker);
    connect(page, &WidgetPage::next, this, [this, guarded]() {
        if (guarded) {
            // Read at the click, so each Next builds a new form from the peers chosen by then;
            // nothing typed into an earlier form is carried over.
            createGroupCreator(guarded->users());
        }
    });
    push(page);
}

void CreateGroupController::createGroupCreator(const QList<Peer>& peers)
{
    const ChatGlobalContext* context = m_bridge ? &m_bridge->context() : nullptr;
    auto* form = new GroupChatCreateWidget(context, m_parent);
    form->setUsers(peers);
    auto* page = new WidgetPage(m_parent);
    page->setNextButtonText(tr("Done"));
    page->setNextButtonEnabled(false);
    page->setWidget(form);

    // Taken once: a connection that comes back later does not enable "Done" on this page.
    Kestrune::Environment::XIMSSAgent* agent = agentOf(m_bridge);
    const bool connected = agent && agent->state() == Kestrune::Environment::XIMSSAgent::Authorized;
    page->setTitle(connected ? tr("Create Group") : tr("No Connection"));
    page->setProgressIndicatorVisible(!connected);
    new WidgetGeometryMatcher(page, m_host, this);

    QPointer<WidgetPage> guardedPage(page);
    connect(form, &GroupChatCreateWidget::formChanged, page, [guardedPage, connected](bool canSave) {
        if (guardedPage) {
            guardedPage->setNextButtonEnabled(canSave && connected);
        }
    });
    // The form's constructor emitted formChanged before the connection above existed, so the
    // button's first state is computed by hand.
    page->setNextButtonEnabled(form->canSave() && connected);
    connect(page, &WidgetPage::back, this, &CreateGroupController::pop);
    QPointer<GroupChatCreateWidget> guardedForm(form);
    connect(page, &WidgetPage::next, this, [this, guardedForm, guardedPage, connected]() {
        // One group per flow: a second click before the pages are gone creates nothing.
        if (m_done || !guardedForm || !connected || !guardedForm->canSave()) {
            return;
        }
        // Set before the signals, so a slot that leads back here finds the flow already done.
        m_done = true;
        if (guardedPage) {
            guardedPage->setNextButtonEnabled(false);
        }
        // The description always goes as a present value, possibly empty.
        const std::optional<QString> description = guardedForm->description();
        // takeAvatarPath() empties the form's path, so the photo file outlives the form and is
        // left to whoever receives the signal.
        Q_EMIT createGroup(guardedForm->subject(), guardedForm->users(), guardedForm->takeAvatarPath(), description);
        Q_EMIT finished();
    });
    push(page);
}
