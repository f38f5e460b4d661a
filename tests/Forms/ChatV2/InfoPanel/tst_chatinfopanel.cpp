// The chat information panel on alice's real chat bridge against the loopback server: the
// controller's pages and their buttons, the group page for each role (what each may see and
// do), the members page (20 at a time, search, "Delete" on the member under the cursor), the
// description, pending invitations, e-mail and event to all members, group editing and
// permissions (what is sent and in which order), invite links, the shared files, pictures and
// voice messages from the chat's database file, and the person's page with its card.

#include "../../../Support/WindowWaits.h"
#include "InfoPanelTestSupport.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/ChatMemberItemProxyModel.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/ChatViewController.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/FileView/FileView.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatEditWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatPermissionsWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatViewWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InfoPanelParts.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InviteLinkWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/LinkWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/MemberView.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/P2PChatInfoWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/PendingInvitations.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SectionButton.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SharedPages.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/UserInfoWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/VoicePlayer.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/GroupPhotoPicker.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/InfoPopup.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QListViewExt.h"
#include "Forms/UtilityClasses/QStackedWidgetExt.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Forms/UtilityClasses/WarningMessageWidget.h"
#include "Forms/UtilityClasses/WidgetPage.h"
#include "SDK/GlobalUrlHandler.h"
#include "Types/Contacts/ExtendedPeer.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/LanguageManager.h"

#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QToolButton>

using namespace InfoPanelTest;
using BridgeTest::Account;

namespace {

// Searches the whole tree below the parent by type and object name, and gives null when nothing
// matches. Callers use the result at once, so an object renamed in a form has to be renamed in
// these tests too.
template <typename T>
T* child(QObject* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

/// A window whose whole area is the conversation area the pages cover.
struct PageHost
{
    // The area is a child of the window and goes with it. Tests declare the host before the
    // controller, so the controller and its pages are taken down while the window still exists.
    explicit PageHost(const QSize& size = QSize(900, 700))
    {
        window.resize(size);
        area = new QWidget(&window);
        area->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
    }
    QWidget window;
    QWidget* area;
};

/// The action button of @p panel whose text is @p text (they share one object name).
QFontIconButton* actionButton(QWidget* panel, const QString& text)
{
    // Hidden buttons are found as well, which lets a test assert that a button is there but not
    // offered. The text is compared as shown, so this lookup fits tests that run without a
    // translation.
    for (auto* button : panel->findChildren<QFontIconButton*>(QStringLiteral("chatActionButton"))) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

/// The texts of the message bubbles shown now.
QStringList bubbles()
{
    // Walks the top-level widgets, because a bubble is a window of its own and not a child of the
    // panel that caused it. Bubbles that exist but are no longer visible are left out.
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* bubble = qobject_cast<TextBubbleWidget*>(widget); bubble && bubble->isVisible()) {
            texts << bubble->text();
        }
    }
    return texts;
}

// Qt keeps child widgets in stacking order, so last() is the page on top and first() the one at
// the bottom. The search stays at direct children, which keeps pages nested deeper out of the
// count.
QList<WidgetPage*> pages(QWidget& parent)
{
    return parent.findChildren<WidgetPage*>(QString(), Qt::FindDirectChildrenOnly);
}

QToolButton* nextButton(WidgetPage* page)
{
    return page->findChild<QToolButton*>(QStringLiteral("btnAction"));
}

QToolButton* backButton(WidgetPage* page)
{
    return page->findChild<QToolButton*>(QStringLiteral("btnBack"));
}

// Lists the buttons by text and adds a bar to those whose "drawBorder" property is set. "Group
// Settings|" followed by "Link Invites" thus means a separator after the first and none after the
// last.
QStringList sectionButtons(GroupChatViewWidget& panel)
{
    QStringList texts;
    for (SectionButton* button : child<QFrame>(&panel, "frameSectionButtons")->findChildren<SectionButton*>()) {
        texts << button->text() + (button->property("drawBorder").toBool() ? QStringLiteral("|") : QString());
    }
    return texts;
}

// The panel of the 45 members' Team, shown, its members page filled.
void showTeamMembers(GroupChatViewWidget& panel, ChatItem& team)
{
    // The height leaves room for the member rows without scrolling, so the row rectangles that
    // tests compute lie inside the shown panel.
    panel.resize(900, 2400);
    panel.setChat(&team);
    panel.show();
    // A failing check here returns from this helper alone. Callers therefore test
    // currentTestFailed() right after the call, or they would go on with a panel that is not
    // ready.
    QVERIFY(MaerluneTest::waitForWindowExposed(&panel));
    // Two waits, as two models are involved: first the chat's own list holds its 45 members, then
    // the model behind the view has rows. Row positions asked for before the second would be empty
    // rectangles.
    QTRY_COMPARE(team.memberModel()->rowCount(), 45);
    QTRY_VERIFY(panel.findChild<MemberView*>()->listView()->model()->rowCount() > 0);
}

} // namespace

// Tests that need a server call start() themselves and get a new server and a new account, so a
// member removed or a link added in one test is not seen by the next. Tests of pure functions or
// of a lone widget leave both pointers null.
class TestChatInfoPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    // Declared after the server, and so destroyed before it: the account is constructed on a
    // reference to that server. cleanup() keeps the same order.
    std::unique_ptr<Account> m_alice;
    QTemporaryDir m_dir;

    // Works after start() has succeeded, since it goes through the account. It takes the short
    // name from the fixture, such as "team", and user() completes it.
    ChatItem& chat(const char* name) { return m_alice->chat(user(QLatin1String(name))); }

    /// Alice signed in, her chats listed; with @p history Team's messages in her database.
    bool start(bool history = false, bool conferences = true)
    {
        // The server has to be loaded and listening before the account starts, because signing in
        // connects to it. Each failing step returns false, so a test stops at its first QVERIFY
        // instead of running into timeouts later.
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        if (!m_server->loadFixtureJson(fixture(conferences)) || !m_server->listen()) {
            return false;
        }
        m_alice = std::make_unique<Account>(*m_server);
        m_alice->start();
        if (!m_alice->signIn() || !m_alice->settle()) {
            return false;
        }
        // The shared pages read the chat's database, not the server, so the messages are fetched
        // and stored by hand here. The limit of 1000 is well above Team's 125 messages (120 files,
        // 3 pictures, 2 voice messages), so one request covers them.
        if (history) {
            QFuture<QList<ChatV2::Message>> messages
                = m_alice->run->manager->getHistory(user(QStringLiteral("team")), -1, 0, 1000);
            // A cancelled future also counts as finished but holds no result, and result() must
            // not be asked of it. Hence the second condition.
            if (!MaerluneTest::waitFor([&messages]() { return messages.isFinished(); }, 20000)
                || messages.resultCount() == 0) {
                return false;
            }
            // Storing is asynchronous as well. Returning before it has finished would let a page
            // read a database that is still empty.
            QFuture<bool> stored
                = m_alice->bridge->database().messageProvider(user(QStringLiteral("team")))->upsert(messages.result());
            if (!MaerluneTest::waitFor([&stored]() { return stored.isFinished(); }, 20000) || !stored.result()) {
                return false;
            }
        }
        return true;
    }

private Q_SLOTS:
    // Fonts, theme resources and the theme itself are set up once, before the first widget exists,
    // since sizes and colours of the widgets depend on them.
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        CreationTest::applyTheme();
    }
    // Runs after each test, failed ones included. The three hooks are static and their lambdas
    // write through pointers to a test's local variables, so a hook left in place would write into
    // a list that is gone. The account goes before the server it talks to.
    void cleanup()
    {
        GroupChatViewWidget::confirmRemoval = nullptr;
        SharedPage::chooseSavePath = nullptr;
        FileView::openWithDesktop = nullptr;
        m_alice.reset();
        m_server.reset();
    }

    // The controller: a person's page has no next button and its back closes the panel; the
    // group's "Edit" follows the user's role while the page is open; back from a member goes
    // to the group, from the group closes; "Done" closes the whole stack.
    void theControllerStacksThePagesAndTheirButtons()
    {
        QVERIFY(start());
        PageHost host;
        {
            // The constructor has already built the first page when it returns, so the page can be
            // counted without waiting. The inner scope ends this controller before the next one
            // uses the same window.
            ChatViewController controller(&chat("bob"), host.area, &host.window);
            QSignalSpy finished(&controller, &BasePageController::finished);
            QCOMPARE(pages(host.window).size(), 1);
            WidgetPage* page = pages(host.window).first();
            QVERIFY(page->findChild<P2PChatInfoWidget*>());
            QVERIFY(nextButton(page)->isHidden());
            QTest::mouseClick(backButton(page), Qt::LeftButton);
            QTRY_COMPARE(finished.count(), 1);
        }
        {
            // Alice is a plain member of Bob's group, then bob makes her an admin.
            ChatViewController controller(&chat("bobs"), host.area, &host.window);
            QSignalSpy finished(&controller, &BasePageController::finished);
            WidgetPage* group = pages(host.window).last();
            QVERIFY(group->findChild<GroupChatViewWidget*>());
            QVERIFY(nextButton(group)->isHidden());
            // The change of role has to come from the owner, so bob signs in with an account of
            // his own on the same server. Alice's side learns of it as an event, which is why the
            // button is awaited and not read at once.
            Account bob(*m_server, QStringLiteral("bob"));
            bob.start();
            QVERIFY(bob.signIn());
            bob.run->manager->setParticipantRole(user("bobs"), user("alice"), ChatV2::MemberRole::Admin);
            QTRY_VERIFY_WITH_TIMEOUT(!nextButton(group)->isHidden(), 10000);
            QCOMPARE(nextButton(group)->text(), QStringLiteral("Edit"));

            auto* panel = group->findChild<GroupChatViewWidget*>();
            MemberView* members = panel->findChild<MemberView*>();
            // The three are bob, alice and carol. The wait has to come before the item below is
            // taken, as that is a reference into the model and carol must already be in it.
            QTRY_VERIFY(members->listView()->model() && members->listView()->model()->rowCount() == 3);
            ChatMemberItemModel* model = chat("bobs").memberModel();
            controller.createMemberView(&model->memberItem(user("carol")));
            QTRY_COMPARE(pages(host.window).size(), 2);
            WidgetPage* memberPage = pages(host.window).last();
            QCOMPARE(child<QLabel>(memberPage, "lblEmail")->text(), user("carol"));
            QTest::mouseClick(backButton(memberPage), Qt::LeftButton);
            QTRY_COMPARE(pages(host.window).size(), 1);
            // The back button of a member's page takes that page off and nothing more. A count
            // above 0 would mean that the controller had ended with the group page still open.
            QCOMPARE(finished.count(), 0);

            QTest::mouseClick(nextButton(group), Qt::LeftButton);
            QTRY_COMPARE(pages(host.window).size(), 2);
            auto* editor = pages(host.window).last()->findChild<GroupChatEditWidget*>();
            QVERIFY(editor);
            // An invalid form disables "Done".
            editor->subjectField()->setText(QStringLiteral("   "));
            QVERIFY(!nextButton(pages(host.window).last())->isEnabled());
            // Putting the stored subject back makes the form valid again and enables the button,
            // although nothing differs from the chat any more: validity decides here, not whether
            // there is a change.
            editor->subjectField()->setText(QStringLiteral("Bob's"));
            QVERIFY(nextButton(pages(host.window).last())->isEnabled());
            // The click emits the signal before it returns, hence the plain comparison. One click
            // ends the controller even though two pages are stacked.
            QTest::mouseClick(nextButton(pages(host.window).last()), Qt::LeftButton);
            QCOMPARE(finished.count(), 1);
        }
    }

    // The person's and the group's panels stay open across a change of the language: their
    // titles, buttons and lines take the new one (they stayed in the language they were made in).
    void thePanelsFollowALanguageSwitch()
    {
        QVERIFY(start());
        PageHost host;
        // Two controllers share one window. Each page is picked up as last() directly after its
        // controller is made, since the next one puts its own page on top.
        ChatViewController person(&chat("bob"), host.area, &host.window);
        WidgetPage* personPage = pages(host.window).last();
        ChatViewController group(&chat("bobs"), host.area, &host.window);
        WidgetPage* groupPage = pages(host.window).last();
        QVERIFY(personPage != groupPage);
        QVERIFY(personPage->findChild<P2PChatInfoWidget*>());
        // The action buttons take the style's object name: they are found by what they say.
        const auto buttonTexts = [](WidgetPage* page) {
            // The texts are joined for the failure message and split again for the check, so a
            // label has to match a whole entry: "Chat" would not be found inside a longer text.
            QStringList texts;
            for (auto* button : page->findChildren<QAbstractButton*>())
                texts << button->text();
            return texts.join(QLatin1Char('|'));
        };
        auto* groupPanel = groupPage->findChild<GroupChatViewWidget*>();
        QVERIFY(groupPanel);
        const QString english = QLocale::languageToString(QLocale::English);
        // The other tests read the texts without any translation, as before.
        const auto untranslated = qScopeGuard([] { LanguageManager::instance().removeAllTranslators(); });
        // Looks the text up at the moment of the call, so the expected value follows the
        // translators that are installed then. A value computed before the switch would still be
        // in the old language.
        const auto in
            = [](const char* context, const char* source) { return QCoreApplication::translate(context, source); };
        // English comes last, so going back from a translated state is covered too, not just
        // leaving the initial one.
        for (const QString& language : { QStringLiteral("German"), QStringLiteral("Russian"), english }) {
            LanguageManager::instance().setCurrentLanguage(language);
            // Keeps the loop from passing without proof: if no translation were loaded, both sides
            // of the comparisons below would be the same English text.
            QVERIFY(language == english || in("ChatViewController", "Edit") != QLatin1String("Edit"));
            // Qt hands a change of language to the widgets through the event loop, so this first
            // check waits and the ones after it can compare at once. Alice is a plain member here
            // and the button is hidden, yet its text has to follow as well.
            QTRY_COMPARE(nextButton(groupPage)->text(), in("ChatViewController", "Edit"));
            QCOMPARE(child<QLabel>(personPage, "lblTitle")->text(), in("ChatViewController", "Info"));
            QCOMPARE(child<QLabel>(groupPage, "lblTitle")->text(), in("ChatViewController", "Info"));
            for (const char* source : { "Chat", "Call", "E-mail", "Links" }) {
                QVERIFY2(buttonTexts(personPage).split(QLatin1Char('|')).contains(in("P2PChatInfoWidget", source)),
                    qPrintable(buttonTexts(personPage)));
            }
            for (const char* source : { "Invite", "Leave", "Members", "Notify" }) {
                QVERIFY2(buttonTexts(groupPage).split(QLatin1Char('|')).contains(in("GroupChatViewWidget", source)),
                    qPrintable(buttonTexts(groupPage)));
            }
            // The plural form is asked for the number 3, the members of this group with its owner,
            // so languages with several plural forms are checked with the right one.
            QCOMPARE(child<QLabel>(groupPage, "lblSubtitle")->text(),
                QCoreApplication::translate("GroupChatViewWidget", "%n member(s)", nullptr, 3));
        }
    }

    // Forwarding a link from the invite-links page over the group page ends the whole panel at
    // once and hands the link on; "Done" there sends nothing.
    void forwardingALinkCollapsesThePanelAndHandsTheLinkOn()
    {
        QVERIFY(start());
        PageHost host;
        ChatViewController controller(&chat("team"), host.area, &host.window);
        QSignalSpy finished(&controller, &BasePageController::finished);
        QSignalSpy sent(&controller, &ChatViewController::sendInviteLink);
        controller.createGroupLinks();
        QTRY_COMPARE(pages(host.window).size(), 2);
        auto* links = pages(host.window).last()->findChild<InviteLinkWidget*>();
        // The spy has to be connected before the link is added, or the signal could be gone before
        // anyone listens. The row exists after the list was read again, not directly after
        // onAddLink().
        QSignalSpy reread(links, &InviteLinkWidget::linksReread);
        links->onAddLink();
        QVERIFY(reread.wait(10000));
        QCOMPARE(links->rows().size(), 1);
        const QString url = links->model()->index(0).data(Qt::UserRole + 1).toString();
        QVERIFY(!url.isEmpty());
        QTest::mouseClick(child<QFontIconButton>(links->rows().first(), "btnForward"), Qt::LeftButton);
        // The link is handed on within the click itself, while the end of the panel and the
        // removal of its pages are awaited below. A receiver thus gets the URL before the pages
        // have gone.
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.first().first().toString(), url);
        // The group page went at once; the top page slides out.
        QTRY_COMPARE(finished.count(), 1);
        QTRY_VERIFY(pages(host.window).isEmpty());
    }

    // What each role sees on a group's page.
    void theGroupPageShowsWhatTheRoleAllows_data()
    {
        // Columns are the group, the expected section buttons in the notation of sectionButtons(),
        // whether the user may leave, and whether "E-mail" is offered.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<bool>("mail");
        // An owner with other members cannot leave, but the owner of a group of one can. The last
        // row is the reverse for mail: with nobody else in the group there is nobody to write to.
        QTest::newRow("owner of many") << "team" << QStringList { "Group Settings|", "Link Invites" } << false << true;
        QTest::newRow("admin") << "admins" << QStringList { "Link Invites" } << true << true;
        QTest::newRow("member") << "bobs" << QStringList {} << true << true;
        QTest::newRow("owner alone") << "solo" << QStringList { "Group Settings|", "Link Invites" } << true << false;
    }
    void theGroupPageShowsWhatTheRoleAllows()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, sections);
        QFETCH(bool, leave);
        QFETCH(bool, mail);
        QVERIFY(start());
        GroupChatViewWidget panel;
        panel.setChat(&m_alice->chat(user(group)));
        QCOMPARE(sectionButtons(panel), sections);
        // The panel is not shown in this test, so isVisible() would be false for its children
        // whatever the role. isHidden() tells whether the widget itself was hidden and works
        // without a window.
        QCOMPARE(child<QFrame>(&panel, "frameSectionButtons")->isHidden(), sections.isEmpty());
        QFontIconButton* leaveButton = nullptr;
        QFontIconButton* mailButton = nullptr;
        for (auto* button : panel.findChildren<QFontIconButton*>(QStringLiteral("chatActionButton"))) {
            if (button->text() == QLatin1String("Leave")) {
                leaveButton = button;
            } else if (button->text() == QLatin1String("E-mail")) {
                mailButton = button;
            }
        }
        QVERIFY(leaveButton && mailButton);
        // The expected "may leave" needs a button that is both shown and enabled. The opposite is
        // met by a button that is hidden or merely disabled, and the test does not tell the two
        // apart.
        QCOMPARE(!leaveButton->isHidden() && leaveButton->isEnabled(), leave);
        QCOMPARE(!mailButton->isHidden(), mail);
    }

    // The rows stand on both sides of each step. 1600 gives 1200, three quarters; 1599 gives 1359,
    // which is 85 percent (1359.15) cut down to a whole number; 861 gives 731 from 731.85; 860
    // gives 817 at 95 percent; 533 gives 506 from 506.35; 532 keeps its full width.
    void theContentColumnNarrowsOnWidePanels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("column");
        QTest::newRow("2000") << 2000 << 1500;
        QTest::newRow("1600") << 1600 << 1200;
        QTest::newRow("1599") << 1599 << 1359;
        QTest::newRow("861") << 861 << 731;
        QTest::newRow("860") << 860 << 817;
        QTest::newRow("533") << 533 << 506;
        QTest::newRow("532") << 532 << 532;
    }
    void theContentColumnNarrowsOnWidePanels()
    {
        QFETCH(int, width);
        QFETCH(int, column);
        // The function is checked by itself first, with nothing taken off for margins, so a wrong
        // width further down points to the panel's layout and not to the calculation.
        QCOMPARE(InfoPanelParts::columnWidth(width, 0), column);
        GroupChatViewWidget group;
        P2PChatInfoWidget person;
        GroupChatPermissionsWidget permissions;
        for (QWidget* panel : QList<QWidget*> { &group, &person }) {
            panel->resize(width, 600);
            panel->show();
            QTRY_COMPARE(child<QScrollArea>(panel, "scrollArea")->width(), column);
            panel->hide();
        }
        // The permissions page keeps its layout's default margins out of the column.
        permissions.resize(width, 600);
        permissions.show();
        const QMargins margins = permissions.layout()->contentsMargins();
        // This page's expected width is computed from the margins it really has, not taken from
        // the data row. A style with other default margins therefore does not break the check.
        QTRY_COMPARE(child<QScrollArea>(&permissions, "scrollArea")->width(),
            InfoPanelParts::columnWidth(width, margins.left() + margins.right()));
    }

    // 45 members: 20, 40, then all 45 with the button gone; a search leaves its matches under
    // the same cap; a search for nobody shows the placeholder line.
    void theMembersPageShowsTwentyAtATime()
    {
        QVERIFY(start());
        ChatItem& team = chat("team");
        GroupChatViewWidget panel;
        panel.resize(900, 800);
        panel.setChat(&team);
        MemberView* page = panel.findChild<MemberView*>();
        QTRY_VERIFY(!page->isLoading());
        QTRY_COMPARE(team.memberModel()->rowCount(), 45);
        QListViewExt* list = page->listView();
        auto* more = child<QFrame>(page, "buttonContainer");
        auto* showMore = child<QFontIconButton>(page, "btnShowMore");
        // maxRowCount() is the cap on the rows, not their number. It grows by 20 with each click,
        // to 40 and then 60; once it reaches past the 45 members there is nothing left to show and
        // the button goes.
        QCOMPARE(list->maxRowCount(), 20);
        QVERIFY(!more->isHidden());
        showMore->click();
        QCOMPARE(list->maxRowCount(), 40);
        QVERIFY(!more->isHidden());
        showMore->click();
        QCOMPARE(list->maxRowCount(), 60);
        QVERIFY(more->isHidden());

        QLineEdit* search = child<SearchWidgetBase>(page, "widgetSearch")->getLineEdit();
        // The search looks at the shown names: "Member 1" and "Member 10" to "Member 19" contain
        // the text, which makes 1 + 10 = 11 rows. That is below the cap, so "Show more" stays
        // away.
        search->setText(QStringLiteral("Member 1"));
        // m01 and m10..m19
        QCOMPARE(list->model()->rowCount(), 11);
        QVERIFY(more->isHidden());
        search->setText(QStringLiteral("nobody at all"));
        QCOMPARE(
            child<QStackedWidgetExt>(page, "stackedWidget")->currentWidget(), child<QWidget>(page, "pagePlaceholder"));
        QCOMPARE(child<QLabel>(page, "label")->text(), QStringLiteral("There are no results for your search"));
        search->clear();
        // Emptying the field brings the list back within the same call; no new request to the
        // server is waited for.
        QCOMPARE(child<QStackedWidgetExt>(page, "stackedWidget")->currentWidget(), child<QWidget>(page, "pageContent"));

        // A second panel on members already read shows them at once, not the search placeholder.
        MemberView again;
        // The chat's members are in its model by now, so this view has to be ready when setChat()
        // returns. The checks below compare without waiting, and a view that started out as
        // loading would fail them.
        again.setChat(team);
        QVERIFY(!again.isLoading());
        QCOMPARE(
            child<QStackedWidgetExt>(&again, "stackedWidget")->currentWidget(), child<QWidget>(&again, "pageContent"));
        QVERIFY(!child<QFrame>(&again, "widgetSearch_container")->isHidden());
    }

    // "Delete" is about the row under the cursor and only where the kick rules allow it; it
    // asks first, and the server's refusal is shown.
    void deletingAMemberActsOnTheRowUnderTheCursorAndAsksFirst()
    {
        QVERIFY(start());
        ChatItem& team = chat("team");
        GroupChatViewWidget panel;
        showTeamMembers(panel, team);
        QVERIFY(!QTest::currentTestFailed());
        MemberView* page = panel.findChild<MemberView*>();
        QListView* list = page->listView();
        // The rows are looked up by user name instead of being assumed, so the test does not
        // depend on the sorting.
        int carolRow = -1;
        int aliceRow = -1;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QString name = list->model()->index(row, 0).data(ChatMemberItemModel::UserNameRole).toString();
            if (name == user("carol")) {
                carolRow = row;
            } else if (name == user("alice")) {
                aliceRow = row;
            }
        }
        // Both rows must be among the first 20, the cap before "Show more" is clicked. A row
        // beyond it is not laid out, and its rectangle would not lead to the member.
        QVERIFY(carolRow >= 0 && carolRow < 20 && aliceRow >= 0 && aliceRow < 20);
        const QPoint onCarol = list->visualRect(list->model()->index(carolRow, 0)).center();
        const QPoint onAlice = list->visualRect(list->model()->index(aliceRow, 0)).center();

        QStringList asked;
        bool answer = false;
        GroupChatViewWidget::confirmRemoval = nullptr;
        // The hook's lambda captures nothing, so the test's local variables are reached through
        // static pointers. They are set again on each run, because the variables they point to
        // live on the stack of that run.
        static QStringList* askedPtr = nullptr;
        static bool* answerPtr = nullptr;
        askedPtr = &asked;
        answerPtr = &answer;
        GroupChatViewWidget::confirmRemoval = [](QWidget*, const QString& name) {
            *askedPtr << name;
            return *answerPtr;
        };
        {
            // The owner herself cannot be removed: no menu.
            MenuAnswer none { QString() };
            page->onContextMenuRequested(onAlice);
            // Gives the 5 ms timer of the helper about ten ticks. Without a pause the count would
            // be 0 even if a menu had been shown without blocking.
            QTest::qWait(50);
            QCOMPARE(none.shown, 0);
        }
        {
            MenuAnswer menu { QStringLiteral("Delete") };
            page->onContextMenuRequested(onCarol);
            // The call above returns after the modal menu has been answered, so the entries are
            // complete here and no wait is needed.
            QCOMPARE(menu.entries, QStringList { QStringLiteral("Delete") });
        }
        // The question names the member as the list shows them, not by address
        QCOMPARE(asked, QStringList { QStringLiteral("Carol Example") });
        // The answer was "no". A removal sent by mistake would reach the server a moment later, so
        // the test waits before it looks at the members there.
        QTest::qWait(100);
        QVERIFY(m_server->chat(user("alice"), user("team"))->members.contains(user("carol")));

        answer = true;
        // The refusal holds for one command: the first attempt below fails with it, and the second
        // goes through without anything being reset.
        m_server->refuseChatCommand(QStringLiteral("removeUserFromGroup"), QStringLiteral("not allowed"));
        {
            MenuAnswer menu { QStringLiteral("Delete") };
            page->onContextMenuRequested(onCarol);
        }
        // The user sees the member's shown name in the bubble, not the text the server gave for
        // its refusal. Carol has to be still in the group on the server afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(
            bubbles().contains(QStringLiteral("Carol Example could not be removed from the group")), 10000);
        QVERIFY(m_server->chat(user("alice"), user("team"))->members.contains(user("carol")));
        {
            MenuAnswer menu { QStringLiteral("Delete") };
            page->onContextMenuRequested(onCarol);
        }
        // The server's list is checked first, then the client's model and the header. They follow
        // in that order, so a failure tells how far the removal got.
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->chat(user("alice"), user("team"))->members.contains(user("carol")), 10000);
        // The count change makes the page read the members again, and the header counts anew.
        QTRY_COMPARE_WITH_TIMEOUT(team.memberModel()->rowCount(), 44, 10000);
        QTRY_COMPARE(child<QLabel>(&panel, "lblSubtitle")->text(), QStringLiteral("44 member(s)"));
    }

    // The removal is asked in the program's own message box (themed, as every other question
    // of the program), not in the platform's plain one; "No" removes nobody.
    void theRemovalIsAskedInTheProgramsOwnBox()
    {
        QVERIFY(start());
        ChatItem& team = chat("team");
        GroupChatViewWidget panel;
        showTeamMembers(panel, team);
        QVERIFY(!QTest::currentTestFailed());
        MemberView* page = panel.findChild<MemberView*>();
        QListView* list = page->listView();
        int carolRow = -1;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            if (list->model()->index(row, 0).data(ChatMemberItemModel::UserNameRole).toString() == user("carol"))
                carolRow = row;
        }
        QVERIFY(carolRow >= 0);
        // With no hook set the panel asks through its real message box, which is what this test
        // looks at.
        GroupChatViewWidget::confirmRemoval = nullptr;
        QStringList boxes;
        // The box opens inside the action that the menu helper triggers, so that helper's timer
        // slot is still on the stack while the box waits. A timer of its own is needed to answer
        // it.
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&boxes]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The timer fires every 10 ms and may meet the same box again while it is closing. The
            // property marks a box as dealt with, so it is listed once and the size of 1 below
            // means one question.
            if (!box || !box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            boxes << QStringLiteral("%1: %2").arg(
                qobject_cast<StyledMessageBox*>(box) ? QStringLiteral("styled") : QStringLiteral("plain"), box->text());
            // If the box had no "No" button, rejecting it still ends its event loop. The test
            // would then fail on its checks instead of hanging.
            if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
            else
                box->reject();
        });
        answer.start();
        {
            MenuAnswer menu { QStringLiteral("Delete") };
            page->onContextMenuRequested(list->visualRect(list->model()->index(carolRow, 0)).center());
        }
        QTRY_COMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first(), QStringLiteral("styled: Remove Carol Example from the group?"));
        QTest::qWait(100); // proves that the answer "No" removes nobody
        QVERIFY(m_server->chat(user("alice"), user("team"))->members.contains(user("carol")));
    }

    // A plain member gets no menu on the members page; an admin gets one on a plain member
    // only, and none below the rows.
    void theMemberMenuFollowsTheKickRules()
    {
        QVERIFY(start());
        ChatItem& bobs = chat("bobs");
        MemberView page;
        page.resize(600, 600);
        page.setChat(bobs);
        // The view stands alone here, without the group panel around it, so the test itself tells
        // it to look at the members.
        page.onMembersChanged();
        QTRY_COMPARE(page.listView()->model()->rowCount(), 3);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        {
            // One helper covers the three rows, since no menu is expected for any of them: bob is
            // the owner, alice is the user herself, and carol is out of reach for a plain member.
            MenuAnswer none { QString() };
            for (int row = 0; row < 3; ++row) {
                page.onContextMenuRequested(
                    page.listView()->visualRect(page.listView()->model()->index(row, 0)).center());
            }
            QTest::qWait(50);
            QCOMPARE(none.shown, 0);
        }

        MemberView admin;
        admin.resize(600, 600);
        admin.setChat(chat("admins"));
        admin.onMembersChanged();
        QTRY_COMPARE(admin.listView()->model()->rowCount(), 3);
        admin.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&admin));
        QListView* list = admin.listView();
        QStringList offered;
        for (int row = 0; row < 3; ++row) {
            // The helper stops after its first menu, so each row gets a new one. With the empty
            // choice it closes the menu without triggering anything, and the group stays as it is.
            MenuAnswer menu { QString() };
            admin.onContextMenuRequested(list->visualRect(list->model()->index(row, 0)).center());
            QTest::qWait(30);
            if (menu.shown) {
                offered << list->model()->index(row, 0).data(ChatMemberItemModel::UserNameRole).toString();
            }
        }
        // Bob owns the group and alice is the admin who is asking, which leaves carol as the one
        // row with a menu.
        QCOMPARE(offered, QStringList { user("carol") });
        // Ten pixels under the last row the list has no item. The request has to end without a
        // menu and must not fall back to the nearest row.
        const QRect last = list->visualRect(list->model()->index(2, 0));
        MenuAnswer below { QString() };
        admin.onContextMenuRequested(QPoint(last.center().x(), last.bottom() + 10));
        QTest::qWait(30);
        QCOMPARE(below.shown, 0);
    }

    // Two lines of description show joined with "Show More"; the button shows them as stored.
    void theDescriptionFoldsAndShowsMore()
    {
        QVERIFY(start());
        GroupChatViewWidget panel;
        panel.setChat(&chat("team"));
        auto* description = child<ElidedLabel>(&panel, "lblDescription");
        auto* more = child<QFontIconButton>(&panel, "btnShowMore");
        // Folded, the line break between the two stored lines is drawn as a blank. The text is
        // awaited because the description arrives after the panel has been given its chat.
        QTRY_COMPARE(description->text(), QStringLiteral("Line one line two"));
        QVERIFY(!more->isHidden());
        more->click();
        // The label keeps line breaks as line separators.
        QCOMPARE(description->text().replace(QChar(0x2028), QLatin1Char('\n')), QStringLiteral("Line one\nline two"));
        QVERIFY(more->isHidden());

        GroupChatViewWidget empty;
        empty.setChat(&chat("bobs"));
        // The group has no description. The wait leaves time for its settings to arrive; checked
        // at once, the frame would be hidden simply because nothing had been read yet.
        QTest::qWait(200);
        QVERIFY(child<QFrame>(&empty, "frameDescription")->isHidden());
    }

    /// The Team group's panel shown, with its description and its 45 members read.
    bool openTeamPanel(GroupChatViewWidget& panel, ChatItem& team)
    {
        // This panel is much lower than the one of showTeamMembers(), so its content does not fit
        // and the scroll area has a range to work with.
        panel.resize(900, 700);
        panel.setChat(&team);
        panel.show();
        if (!MaerluneTest::waitForWindowExposed(&panel)) {
            return false;
        }
        // Both parts change the height of the content when they arrive. A test that noted a
        // position before either was in place would measure the loading and not its own step.
        auto* description = child<QFrame>(&panel, "frameDescription");
        return MaerluneTest::waitFor(
            [&]() { return description->isVisible() && team.memberModel()->rowCount() == 45; }, 20000);
    }

    // The group's settings are read again after the panel opened (here the description went):
    // the member list stays where it is on the screen instead of moving under the pointer.
    void settingsArrivingLaterKeepTheMemberListInPlace()
    {
        QVERIFY(start());
        ChatItem& team = chat("team");
        GroupChatViewWidget panel;
        QVERIFY(openTeamPanel(panel, team));
        auto* description = child<QFrame>(&panel, "frameDescription");
        auto* list = child<QFrame>(&panel, "frameList");
        auto* area = child<QScrollArea>(&panel, "scrollArea");
        // The range has to be larger than the 150 set next, with enough left once the description
        // is gone. Otherwise the bar would be clamped and the list would move for that reason
        // alone.
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 400);
        // Scrolled away from the top on purpose: holding the list in place applies here, while a
        // panel standing at its top stays there, as the next test shows.
        area->verticalScrollBar()->setValue(150);
        QTest::qWait(100);
        // Measured against the panel and not the scrolled content, so the number is where the user
        // sees the list. Scrolling and a change of layout above it both show up in it.
        const int shownAt = list->mapTo(&panel, QPoint()).y();

        // The second text is the description, sent empty, so the frame above the list has to
        // vanish. The subject stays the same and nothing else on the page should change its
        // height.
        QFuture<void> changed = m_alice->run->manager->updateSettings(
            team.chatName(), ChatV2::SettingsOut(QStringLiteral("Team"), QString()));
        QVERIFY(MaerluneTest::waitFor([&changed]() { return changed.isFinished(); }, 10000));
        // The signal is emitted by hand with an unchanged count; it makes the open panel read the
        // group's settings again.
        Q_EMIT team.nMembersChanged(team.memberCount());
        QTRY_VERIFY(description->isHidden());
        QTest::qWait(100);
        QCOMPARE(list->mapTo(&panel, QPoint()).y(), shownAt);
    }

    // A panel opened at its top stays there as the group's settings arrive and the description
    // appears above the member list: the group's picture and name stay in sight (the list was
    // held in place, so the panel opened scrolled down by the description's height).
    void aPanelOpenedAtItsTopStaysThereAsItsSettingsArrive()
    {
        QVERIFY(start());
        ChatItem& team = chat("team");
        GroupChatViewWidget panel;
        QVERIFY(openTeamPanel(panel, team));
        auto* area = child<QScrollArea>(&panel, "scrollArea");
        QTest::qWait(100); // proves that the panel does not scroll afterwards
        // openTeamPanel() returned after the description had appeared, so the bar had its chance
        // to move. The value must still be 0.
        QCOMPARE(area->verticalScrollBar()->value(), 0);
    }

    // Pending invitations: the owner cancels one at once; a plain member gets no menu; the
    // frame hides with other sections and when the last one goes.
    void pendingInvitationsAreCancelledByTheOwnerOnly()
    {
        QVERIFY(start());
        GroupChatViewWidget panel;
        panel.resize(900, 2400);
        panel.setChat(&chat("team"));
        panel.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&panel));
        auto* frame = child<QFrame>(&panel, "framePendingInvitations");
        auto* list = child<QListViewExt>(&panel, "listPendingInvitations");
        // The two are p1 and p2 from the fixture. They are awaited because the invitations arrive
        // after the chat has been set.
        QTRY_COMPARE(list->model()->rowCount(), 2);
        QVERIFY(!frame->isHidden());
        // The inviter's name is painted as it is, markup and all.
        QCOMPARE(
            PendingInvitationDelegate::subtitle(list->model()->index(1, 0).data(0).value<ChatV2::PendingInvitation>()),
            QStringLiteral("Invited by Alice Example"));
        // Switching the section hides and shows the frame within the click, so no wait is needed.
        // The frame belongs to the members section.
        child<UnderlinedButton>(&panel, "btnGroupFiles")->click();
        QVERIFY(frame->isHidden());
        child<UnderlinedButton>(&panel, "btnMembers")->click();
        QVERIFY(!frame->isHidden());

        // Role 1 of this model gives the invited user's name. It is noted before the cancellation,
        // because afterwards row 0 is the other invitation.
        const QString first = list->model()->index(0, 0).data(1).toString();
        {
            MenuAnswer menu { QStringLiteral("Cancel invitation") };
            panel.pendingInviteContextMenuRequested(list->visualRect(list->model()->index(0, 0)).center());
            QCOMPARE(menu.entries, QStringList { QStringLiteral("Cancel invitation") });
        }
        // The row goes at once, without waiting for the server, whose own list is checked with a
        // wait below. The page therefore shows the result before the command has been carried out.
        QCOMPARE(list->model()->rowCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->chat(user("alice"), user("team"))->invitations.contains(first), 10000);
        // Removes the second invitation by a direct call. With no row left the frame has to go as
        // well, also within the same call.
        panel.deletePendingInvite(list->model()->index(0, 0).data(1).toString());
        QVERIFY(frame->isHidden());

        GroupChatViewWidget member;
        member.setChat(&chat("bobs"));
        auto* memberList = child<QListViewExt>(&member, "listPendingInvitations");
        // A plain member sees the pending invitation in the list, so the missing menu below comes
        // from the role and not from an empty list.
        QTRY_COMPARE(memberList->model()->rowCount(), 1);
        MenuAnswer none { QString() };
        member.pendingInviteContextMenuRequested(memberList->visualRect(memberList->model()->index(0, 0)).center());
        QTest::qWait(50);
        QCOMPARE(none.shown, 0);
    }

    void removingAnInvitationFindsUnsortedNames()
    {
        // The names go in as zed, amy, kim, which is no sorted order. A lookup that relied on
        // sorting could miss kim. The unknown name must change nothing, so zed and amy remain,
        // with amy at index 1.
        PendingInvitationModel model;
        ChatV2::PendingInvitation a;
        a.user = ChatV2::User(QStringLiteral("zed@example.test"));
        ChatV2::PendingInvitation b;
        b.user = ChatV2::User(QStringLiteral("amy@other.test"));
        ChatV2::PendingInvitation c;
        c.user = ChatV2::User(QStringLiteral("kim@example.test"));
        model.setItems({ a, b, c });
        model.removeItem(QStringLiteral("kim@example.test"));
        model.removeItem(QStringLiteral("nobody@example.test"));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1, 0).data(1).toString(), QStringLiteral("amy@other.test"));
    }

    // E-mail to the group: every member in list order; an event from the owner with
    // conferences creates an invite link first and puts it into the location.
    void mailAndEventGoToEveryMember()
    {
        QVERIFY(start());
        // Created before the panel is used, so the payloads land in its lists instead of opening a
        // composer.
        Composers composers;
        ChatItem& team = chat("team");
        GroupChatViewWidget panel;
        panel.setChat(&team);
        // Writing to the group uses the chat's member list as it is at the click. Clicking before
        // the 45 are there would address fewer people or none.
        QTRY_COMPARE(team.members().size(), 45);
        panel.onEmailClicked();
        QTRY_COMPARE(composers.mail->payloads.size(), 1);
        QStringList expected;
        for (const ChatV2::Member& m : team.members()) {
            expected << m.userName() + QLatin1Char('|') + m.realName();
        }
        // The expected list is built from members() in its own order, so this checks the order of
        // the addresses as well as their number.
        QCOMPARE(Composers::addresses(composers.mail->payloads.first().addresses), expected);
        QVERIFY(composers.mail->payloads.first().subject.isEmpty());

        // Starts from a group without invite codes. The single code found after the event must
        // then be the one made for it.
        QVERIFY(m_server->chat(user("alice"), user("team"))->inviteCodes.isEmpty());
        panel.onEventClicked();
        // The event waits for the server to create the link, and a busy cursor is shown meanwhile.
        // The cursor belongs to the whole application, so it has to be gone again once the
        // composer has its payload.
        QVERIFY(QGuiApplication::overrideCursor());
        QTRY_COMPARE_WITH_TIMEOUT(composers.event->payloads.size(), 1, 10000);
        QTRY_VERIFY(!QGuiApplication::overrideCursor());
        const EventComposePayload event = composers.event->payloads.first();
        QCOMPARE(event.subject, QStringLiteral("Team"));
        QCOMPARE(event.description, QStringLiteral("Line one\nline two"));
        QCOMPARE(m_server->chat(user("alice"), user("team"))->inviteCodes.size(), 1);
        // The code is read from the server's own record and looked for in the location, which
        // proves that the link in the event is the one that exists there.
        QVERIFY(event.location.contains(m_server->chat(user("alice"), user("team"))->inviteCodes.firstKey()));
        QCOMPARE(Composers::addresses(event.addresses).size(), 45);

        // A plain member's event has no location; a group of one does nothing.
        GroupChatViewWidget member;
        member.setChat(&chat("bobs"));
        member.onEventClicked();
        QTRY_COMPARE(composers.event->payloads.size(), 2);
        QVERIFY(composers.event->payloads.last().location.isEmpty());
        GroupChatViewWidget alone;
        alone.setChat(&chat("solo"));
        // The counts must stay at 2 events and 1 mail after the pause. The pause matters because
        // the event's path is asynchronous when a link is created, and a late payload would
        // otherwise be missed.
        alone.onEventClicked();
        alone.onEmailClicked();
        QTest::qWait(200);
        QCOMPARE(composers.event->payloads.size(), 2);
        QCOMPARE(composers.mail->payloads.size(), 1);
    }

    // Only the switches that differ from the group's values are sent, parameters first, each in
    // the page's order; a forbidden "Send Files" reaches bob's capabilities.
    void permissionsSendOnlyTheChangedSwitchesInOrder()
    {
        QVERIFY(start());
        ChatItem& team = chat("team");
        GroupChatPermissionsWidget page;
        page.setChat(&team);
        ChatV2::ChatManager* manager = team.context()->manager();
        // The test hands the page the two replies it fills itself from. They are separate
        // requests, and the switches must not be moved before both have arrived, or a reply would
        // set them back.
        page.setParamsFuture(manager->getGroupParams(team.chatName()));
        page.setRightsFuture(manager->getGroupRights(team.chatName()));
        // The server's defaults allow sending files.
        QTRY_VERIFY_WITH_TIMEOUT(page.rightButton(ChatV2::GroupRight::SendFiles)->getValue(), 10000);
        // The rows are listed as drawn, with a bar where a separator follows. "Guest Members" and
        // "Pin Messages" have none, as they end the block of the three parameters and the block of
        // the five rights.
        QStringList drawn;
        for (GroupRightsButton* row : page.rows()) {
            drawn << row->text() + (row->property("drawBorder").toBool() ? QStringLiteral("|") : QString());
        }
        QCOMPARE(drawn,
            (QStringList { "Show previous history|", "Message Forwarding|", "Guest Members", "Send Messages|",
                "Send Files|", "Invite Users|", "Edit or Delete Messages|", "Pin Messages" }));

        GroupRightsButton* history = page.paramButton(ChatV2::GroupParam::ShowPrevHistory);
        GroupRightsButton* pin = page.rightButton(ChatV2::GroupRight::PinMessage);
        GroupRightsButton* files = page.rightButton(ChatV2::GroupRight::SendFiles);
        GroupRightsButton* forwarding = page.paramButton(ChatV2::GroupParam::MessageForwarding);
        // Moved twice, so it is back at the group's value. It must not be sent, which shows that
        // the comparison is with the value and not with whether the switch was touched.
        forwarding->setValue(!forwarding->getValue());
        forwarding->setValue(!forwarding->getValue());
        // The three changes are made in the reverse of the page's order: pin, files, history. They
        // have to go out as history, files, pin, so the order of the clicks plays no part.
        pin->setValue(!pin->getValue());
        files->setValue(false);
        history->setValue(!history->getValue());
        // Taken as a base, so the checks look at what save() adds. Three new commands are expected
        // for three changed switches.
        const int before = commandLog(*m_server, { "updateGroupRights", "updateGroupParams" }).size();
        QSignalSpy closed(&page, &GroupChatPermissionsWidget::onClose);
        page.save();
        // The page asks to be closed when save() returns and does not wait for the server's
        // answers; the commands are awaited separately.
        QCOMPARE(closed.count(), 1);
        QTRY_COMPARE(commandLog(*m_server, { "updateGroupRights", "updateGroupParams" }).size(), before + 3);
        const QStringList sent = commandLog(*m_server, { "updateGroupRights", "updateGroupParams" }).mid(before);
        QVERIFY2(sent.at(0).startsWith(QLatin1String("updateGroupParams"))
                && sent.at(0).contains(QLatin1String("showPrevHistory")),
            qPrintable(sent.join(QLatin1Char('\n'))));
        QVERIFY2(sent.at(1).contains(QLatin1String("\"sendFiles\":\"prohibit\"")), qPrintable(sent.at(1)));
        QVERIFY2(sent.at(2).contains(QLatin1String("pinMessage")), qPrintable(sent.at(2)));

        Account bob(*m_server, QStringLiteral("bob"));
        bob.start();
        QVERIFY(bob.signIn());
        QTRY_VERIFY_WITH_TIMEOUT(!bob.chat(user("team")).capabilities().canSendFiles(), 10000);
        // The other right is untouched, so forbidding files has not taken away the right to write
        // messages.
        QVERIFY(bob.chat(user("team")).capabilities().canSendMessage());
    }

    // A reply that arrives after a newer request, or after the user moved a switch, wins over
    // nothing: the superseded reply is ignored, a current one overwrites the switch.
    void aSupersededPermissionsReplyIsIgnored()
    {
        QVERIFY(start());
        ChatItem& team = chat("team");
        ChatV2::ChatManager* manager = team.context()->manager();
        GroupChatPermissionsWidget page;
        page.setChat(&team);
        // The switch starts off, while the server's default is on. Turning on again is the visible
        // sign that a reply was applied.
        page.rightButton(ChatV2::GroupRight::SendFiles)->setValue(false);
        QFuture<ChatV2::GroupRightsEvent> first = manager->getGroupRights(team.chatName());
        page.setRightsFuture(first);
        QFuture<ChatV2::GroupRightsEvent> second = manager->getGroupRights(team.chatName());
        page.setRightsFuture(second);
        // Handing over the second future cancels the first, so just the newer reply can still
        // reach the switches. That is why the check below can wait for the value without caring
        // which reply comes in first.
        QVERIFY(first.isCanceled());
        QTRY_VERIFY_WITH_TIMEOUT(page.rightButton(ChatV2::GroupRight::SendFiles)->getValue(), 10000);
    }

    // Saving an edit: the photo first, then one settings update with both texts, then the
    // removals in their order, then the roles sorted by user name; nothing when unchanged.
    void editingSendsItsChangesInOrder()
    {
        QVERIFY(start());
        ChatItem& team = chat("team");
        // The view is here to have the members read. The form copies the chat's list when it gets
        // the chat, so the 45 have to be in place before that.
        GroupChatViewWidget view;
        view.setChat(&team);
        QTRY_COMPARE(team.memberModel()->rowCount(), 45);
        const QStringList events { "setChatPhoto", "updateSettings", "removeUserFromGroup", "setParticipantRole" };
        {
            GroupChatEditWidget form;
            form.setChat(&team);
            QVERIFY(!form.hasChanges());
            form.save();
        }
        // Nothing was changed, so save() must send none of the four commands. The pause gives a
        // command sent by mistake the time to arrive.
        QTest::qWait(200);
        QVERIFY(commandLog(*m_server, events).isEmpty());

        GroupChatEditWidget form;
        form.setChat(&team);
        QCOMPARE(form.memberCopy()->rowCount(), 45);
        form.descriptionField()->setPlainText(QStringLiteral("New words"));
        // The roles are set as m05, carol, bob and have to go out sorted by name. Carol is removed
        // two lines further down, so her new role is dropped.
        form.onRoleChanged(user("m05"), ChatV2::MemberRole::Admin);
        form.onRoleChanged(user("carol"), ChatV2::MemberRole::Admin);
        form.onRoleChanged(user("bob"), ChatV2::MemberRole::Admin);
        // m02 is removed before carol, which is not the order by name. The removals must keep the
        // order of the clicks, unlike the roles.
        form.onMemberKicked(user("m02"));
        form.onMemberKicked(user("carol"));
        // The copy changed, the chat's own list did not.
        QCOMPARE(form.memberCopy()->rowCount(), 43);
        QCOMPARE(team.memberModel()->rowCount(), 45);
        form.onRemovePhoto();
        QVERIFY(form.hasPhotoChanged());
        form.save();
        // Six commands: the photo, the settings, two removals and two roles. A seventh would be
        // the role of carol, who is no longer in the group at that point.
        QTRY_COMPARE_WITH_TIMEOUT(commandLog(*m_server, events).size(), 6, 10000);
        const QStringList sent = commandLog(*m_server, events);
        QVERIFY2(sent.at(0).startsWith(QLatin1String("setChatPhoto")), qPrintable(sent.join('\n')));
        // The description alone was edited, but the update carries the subject too, so both texts
        // are looked for in one command.
        QVERIFY2(sent.at(1).contains(QLatin1String("New words")) && sent.at(1).contains(QLatin1String("Team")),
            qPrintable(sent.at(1)));
        QVERIFY2(sent.at(2).contains(user("m02")) && sent.at(3).contains(user("carol")), qPrintable(sent.join('\n')));
        QVERIFY2(sent.at(4).contains(user("bob")) && sent.at(5).contains(user("m05")), qPrintable(sent.join('\n')));
    }

    // Making another member Owner sends only that role; alice's own row shows Admin.
    void handingOverOwnershipShowsTheOwnRowAsAdmin()
    {
        QVERIFY(start());
        ChatItem& team = chat("team");
        GroupChatViewWidget view;
        view.setChat(&team);
        QTRY_COMPARE(team.memberModel()->rowCount(), 45);
        GroupChatEditWidget form;
        form.setChat(&team);
        form.onRoleChanged(user("dave"), ChatV2::MemberRole::Owner);
        // Only the new owner's role is among the changes to be sent. Alice's own step down appears
        // in the form's copy of the list, so she sees it before saving, but it is no command of
        // its own.
        QCOMPARE(form.roles().keys(), QStringList { user("dave") });
        QCOMPARE(form.memberCopy()->memberItem(user("alice")).role(), ChatV2::MemberRole::Admin);
    }

    // A cropped photo larger than the server's limit is refused and the earlier choice stays;
    // a photo within it replaces the earlier one.
    void anOversizedPhotoIsRefused()
    {
        QVERIFY(start());
        ChatItem& team = chat("team");
        GroupChatEditWidget form;
        form.setChat(&team);
        // Makes sure the limit from the fixture has reached the client. A missing limit would
        // count as 0 here and fail at this line instead of further down.
        QCOMPARE(team.context()->session().settings().maxChatPhotoSize.value_or(0), quint64(20000));
        const QPixmap plain = QPixmap::fromImage(CreationTest::quarters(QSize(300, 300)));
        const QString small = GroupPhotoPicker::saveCropped(plain, QStringLiteral("a.png"));
        QVERIFY(QFileInfo(small).size() < 20000);
        // The picker's signal is emitted by hand, in place of a file dialog and the cropping, with
        // the picture and the path of its saved copy.
        Q_EMIT form.photoPicker()->photoChosen(plain, small);
        QCOMPARE(form.photoPath(), small);
        QVERIFY(form.hasPhotoChanged());

        // 640 by 640 pixels of noise hardly compress, so the saved file is well above the 20000
        // bytes allowed. A plain picture of that size might stay below.
        QImage noise(640, 640, QImage::Format_RGB32);
        quint32 seed = 1;
        for (int y = 0; y < noise.height(); ++y) {
            for (int x = 0; x < noise.width(); ++x) {
                // A simple generator with a fixed seed, so each run produces the same picture. The
                // product wraps around in 32 bits, which is defined for unsigned numbers. The
                // shift drops the low bits, which repeat with short periods.
                seed = seed * 1664525u + 1013904223u;
                noise.setPixel(x, y, seed >> 8);
            }
        }
        const QPixmap big = QPixmap::fromImage(noise);
        const QString large = GroupPhotoPicker::saveCropped(big, QStringLiteral("b.png"));
        QVERIFY(QFileInfo(large).size() > 20000);
        Q_EMIT form.photoPicker()->photoChosen(big, large);
        // The refusal leaves the earlier choice alone and deletes the copy that was saved for the
        // refused picture, so no leftover file stays behind.
        QCOMPARE(form.photoPath(), small);
        QVERIFY(!QFileInfo::exists(large));
        QTRY_VERIFY(bubbles().contains(QStringLiteral("Chat photo size is too large")));
    }

    // Invite links: add shows the new row after the re-read, copy puts exactly the URL on the
    // clipboard with "Link Copied" for 3 s, remove sends the id; a refusal shows the server's text.
    void inviteLinksAreAddedCopiedAndRemoved()
    {
        QVERIFY(start());
        InviteLinkWidget page;
        page.resize(900, 600);
        page.setChat(&chat("team"));
        page.show();
        QVERIFY(page.rows().isEmpty());
        QSignalSpy reread(&page, &InviteLinkWidget::linksReread);
        page.onAddLink();
        QVERIFY(reread.wait(10000));
        QCOMPARE(page.rows().size(), 1);
        // The model gives the URL in the role after UserRole and the link's id as display text.
        // The copy button works with the first and the removal sends the second.
        const QString url = page.model()->index(0).data(Qt::UserRole + 1).toString();
        const QString id = page.model()->index(0).data(Qt::DisplayRole).toString();
        QTest::mouseClick(child<QFontIconButton>(page.rows().first(), "btnCopy"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), url);
        QVERIFY(page.confirmation()->isVisible());
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height. On
        // a page 600 high the value is 600 - 1 - 5 = 594, which leaves 5 pixels under the message.
        QCOMPARE(page.confirmation()->geometry().bottom(), page.height() - 1 - 5);
        // Still there after 2.5 seconds and gone within the next 1.5: the two checks put the 3
        // seconds between them without depending on the exact moment.
        QTest::qWait(2500);
        QVERIFY(page.confirmation()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!page.confirmation()->isVisible(), 1500);

        // The refusal is used up by one command. The list is read again after a refused removal as
        // well, so the same signal can be awaited in both cases, and the row has to be still there
        // the first time.
        m_server->refuseChatCommand(QStringLiteral("removeGroupInvite"), QStringLiteral("Link is busy"));
        QTest::mouseClick(child<QFontIconButton>(page.rows().first(), "btnRemove"), Qt::LeftButton);
        QVERIFY(reread.wait(10000));
        QVERIFY(page.banner()->isVisible());
        QCOMPARE(page.banner()->errorText(), QStringLiteral("Link is busy"));
        QCOMPARE(page.rows().size(), 1);
        QTest::mouseClick(child<QFontIconButton>(page.rows().first(), "btnRemove"), Qt::LeftButton);
        QVERIFY(reread.wait(10000));
        QVERIFY(page.rows().isEmpty());
        // The id was noted while the row existed, as the model is empty by now. The last command
        // sent has to name that link.
        QVERIFY(commandLog(*m_server, { "removeGroupInvite" }).last().contains(id));
    }

    // The files page: 120 files in pages of 50; pictures and voice messages are elsewhere;
    // a chat without files shows "No Files".
    void theFilesPagePagesThroughTheChatsFiles()
    {
        QVERIFY(start(true));
        FileView files;
        QSignalSpy loaded(&files, &SharedPage::pageLoaded);
        files.setChat(chat("team"));
        QVERIFY(loaded.wait(10000));
        QCOMPARE(files.entries().size(), 50);
        // Newest first: the file of the last text message opens the list, and "file-001.txt" ends
        // it after the third page.
        QCOMPARE(files.entries().first().attachment.name, QStringLiteral("file-120.txt"));
        files.fetchMore();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(files.entries().size(), 100);
        files.fetchMore();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(files.entries().size(), 120);
        QCOMPARE(files.entries().last().attachment.name, QStringLiteral("file-001.txt"));
        // The pages bring 50, 50 and 20 entries. The short third page does not yet count as the
        // end; the fourth request comes back empty and sets the mark.
        QVERIFY(!files.isExhausted());
        files.fetchMore();
        QVERIFY(loaded.wait(10000));
        QVERIFY(files.isExhausted());
        QVERIFY(!files.showsPlaceholder());

        // The same chat gives 3 pictures and 2 voice messages on pages of their own, while the
        // files page held exactly the 120 text files. The kinds are told apart and none is listed
        // twice.
        ImageView pictures;
        QSignalSpy picturesLoaded(&pictures, &SharedPage::pageLoaded);
        pictures.setChat(chat("team"));
        QVERIFY(picturesLoaded.wait(10000));
        QCOMPARE(pictures.entries().size(), 3);
        VoiceMessageView voices;
        QSignalSpy voicesLoaded(&voices, &SharedPage::pageLoaded);
        voices.setChat(chat("team"));
        QVERIFY(voicesLoaded.wait(10000));
        QCOMPARE(voices.entries().size(), 2);

        // An empty result also emits pageLoaded, so a chat without files can be awaited in the
        // same way before the placeholder is checked.
        FileView none;
        QSignalSpy noneLoaded(&none, &SharedPage::pageLoaded);
        none.setChat(chat("bobs"));
        QVERIFY(noneLoaded.wait(10000));
        QVERIFY(none.showsPlaceholder());
        LinkView links;
        QSignalSpy linksLoaded(&links, &SharedPage::pageLoaded);
        links.setChat(chat("bobs"));
        QVERIFY(linksLoaded.wait(10000));
        QVERIFY(links.showsPlaceholder());
    }

    // The links page holds one entry per message, newest first, with every link of it: the
    // site's name as title, the text when it says more than its links, and one line per link
    // that opens through the application's link handlers (an ftp link too); a file link is not
    // opened.
    void theLinksPageShowsEachMessageOnceWithItsLinks()
    {
        QVERIFY(start());
        // Takes each link offered and answers that it has handled it, so nothing is opened on the
        // machine that runs the test. The list is mutable because handle() is const.
        struct Recording : GlobalUrlHandler::UrlHandler
        {
            mutable QStringList taken;
            bool handle(const QUrl& url, QWidget*) const override
            {
                taken << url.toString();
                return true;
            }
        };
        const auto recording = QSharedPointer<Recording>::create();
        GlobalUrlHandler::Register(recording);
        // Takes the handler out again on leaving the test, also when a check fails and returns
        // early. Otherwise it would go on swallowing links in later tests.
        const auto unregister = qScopeGuard([&] { GlobalUrlHandler::Remove(recording); });
        const auto linkAt = [](const QString& body, const QString& link) {
            ChatV2::TextObject object;
            object.type = ChatV2::TextObject::link;
            object.src = link;
            object.offset = body.toUtf8().indexOf(link.toUtf8());
            object.length = link.toUtf8().size();
            return object;
        };
        const auto message = [&](ChatV2::MessageId id, const QString& body, const QStringList& links) {
            ChatV2::Message made;
            made.chatName = user("bobs");
            made.id = id;
            made.date = QDateTime::currentDateTimeUtc();
            made.body = body;
            for (const QString& link : links) {
                made.objects << linkAt(body, link);
            }
            return made;
        };
        const QString twoLinks
            = QStringLiteral("Plans: https://www.example.test/plan and ftp://files.example.test/x.zip");
        const QList<ChatV2::Message> messages {
            message(10, twoLinks,
                { QStringLiteral("https://www.example.test/plan"), QStringLiteral("ftp://files.example.test/x.zip") }),
            message(11, QStringLiteral("no links here"), {}),
            message(
                12, QStringLiteral(" https://docs.example.test/b "), { QStringLiteral("https://docs.example.test/b") }),
            message(13, QStringLiteral("file:///etc/passwd"), { QStringLiteral("file:///etc/passwd") }),
        };
        // The messages go straight into the database that the page reads. The server knows nothing
        // of them, and start() was called without history.
        QFuture<bool> stored = m_alice->bridge->database().messageProvider(user("bobs"))->upsert(messages);
        QVERIFY(MaerluneTest::waitFor([&stored]() { return stored.isFinished(); }, 20000) && stored.result());

        LinkView links;
        links.resize(360, 500);
        QSignalSpy loaded(&links, &SharedPage::pageLoaded);
        links.setChat(chat("bobs"));
        QVERIFY(loaded.wait(10000));
        links.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&links));
        QVERIFY(!links.showsPlaceholder());
        const QList<LinkWidget*> entries = links.linkWidgets();
        QStringList shown;
        for (LinkWidget* entry : entries) {
            QStringList lines;
            for (QLabel* line : entry->linkLines()) {
                lines << line->text();
            }
            shown << QStringLiteral("%1 | %2 | %3")
                         .arg(entry->title(), entry->description(), lines.join(QLatin1Char(' ')));
        }
        QCOMPARE(shown,
            (QStringList { QStringLiteral("file: |  | file:///etc/passwd"),
                QStringLiteral("docs.example.test |  | https://docs.example.test/b"),
                QStringLiteral("example.test | %1 | https://www.example.test/plan ftp://files.example.test/x.zip")
                    .arg(twoLinks) }));
        // The separator stands between entries, so the last one has none.
        QVERIFY(!entries.last()->drawBorder());
        QVERIFY(entries.first()->drawBorder());
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            QVERIFY(links.grab().save(folder + QStringLiteral("/chat-links.png")));
        }

        QLabel* ftp = entries.last()->linkLines().last();
        // The click goes near the left edge, because the label may be wider than its text and its
        // centre could lie beside the link.
        QTest::mouseClick(ftp, Qt::LeftButton, {}, QPoint(4, ftp->height() / 2));
        QCOMPARE(recording->taken, QStringList { QStringLiteral("ftp://files.example.test/x.zip") });
        // Has to be set before the click that causes the warning. It also makes the message
        // required: the test fails if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused to open a link")));
        QLabel* file = entries.first()->linkLines().first();
        QTest::mouseClick(file, Qt::LeftButton, {}, QPoint(4, file->height() / 2));
        QCOMPARE(recording->taken.size(), 1);
        // Every page is read: the next one is empty and ends the paging.
        links.fetchMore();
        QVERIFY(loaded.wait(10000));
        QVERIFY(links.isExhausted());
        // Reading on adds nothing to the three entries; the empty page changes the end mark alone.
        QCOMPARE(links.linkWidgets().size(), 3);
    }

    // "Open" downloads into the attachment's own private folder and hands the file to the
    // desktop; a second "Open" opens the same file; a file that cannot be written is neither
    // recorded nor opened.
    void openingAFileWritesItWholeFirst()
    {
        QVERIFY(start(true));
        FileView files;
        QSignalSpy loaded(&files, &SharedPage::pageLoaded);
        files.setChat(chat("team"));
        QVERIFY(loaded.wait(10000));
        QStringList opened;
        static QStringList* openedPtr = nullptr;
        openedPtr = &opened;
        // Replaces the hand-over to the desktop, so no program starts during the test and the
        // paths can be compared. The static pointer is needed because the lambda captures nothing.
        FileView::openWithDesktop = [](QWidget*, const QString& path) { *openedPtr << path; };
        const SharedEntry entry = files.entries().first();
        QSignalSpy done(&files, &FileView::downloadFinished);
        files.open(entry);
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().at(1).toBool(), true);
        // The expected path comes from the same function that the attachment tests below check by
        // themselves, so this test is about when the file is opened and what is in it.
        const QString path = InfoPanelParts::attachmentPath(entry.attachment);
        QCOMPARE(opened, QStringList { path });
        QVERIFY(path.startsWith(AppUtils::FileSystem::getTemporaryDirectory()));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("content 120"));
        // Compared without a wait: the file has been downloaded before, so the second call opens
        // it directly and no new download has to finish.
        files.open(entry);
        QCOMPARE(opened.size(), 2);

        // "Save..." to a folder that cannot be written.
        static QString target;
        // No file can be created below /proc, not even by root, so writing fails whatever account
        // runs the test.
        target = QStringLiteral("/proc/forbidden/file.txt");
        SharedPage::chooseSavePath = [](QWidget*, const QString&) { return target; };
        const SharedEntry second = files.entries().at(1);
        files.download(second);
        QVERIFY(done.wait(10000));
        // The second argument tells whether the download succeeded. A failed one still emits the
        // signal, but leaves no entry among the downloaded files and opens nothing, so the count
        // stays at 2.
        QCOMPARE(done.last().at(1).toBool(), false);
        QVERIFY(!files.downloadedFiles().contains(second.attachment.fileId));
        QCOMPARE(opened.size(), 2);
    }

    // A row opens its own file when clicked, also on a later page; it shows the hand once the
    // pointer comes over it.
    void aFileRowOpensItsOwnFile()
    {
        QVERIFY(start(true));
        FileView files;
        QSignalSpy loaded(&files, &SharedPage::pageLoaded);
        files.setChat(chat("team"));
        QVERIFY(loaded.wait(10000));
        files.fetchMore();
        QVERIFY(loaded.wait(10000));
        QList<QFrame*> rows;
        // Frames with this name that carry no row text are skipped, so the positions in the list
        // match those of entries().
        for (QFrame* frame : files.findChildren<QFrame*>(QStringLiteral("sharedRow"))) {
            if (!sharedRowText(frame).isEmpty()) {
                rows << frame;
            }
        }
        QCOMPARE(rows.size(), 100);
        // Row 70 lies on the second page, which holds rows 50 to 99. An index counted from the
        // start of a page would lead to another file here.
        QFrame* row = rows.at(70);
        const SharedEntry entry = files.entries().at(70);
        QVERIFY(sharedRowText(row).startsWith(entry.attachment.name + QLatin1Char('\n')));

        // The cursor is set when the pointer first comes over a row and not when the row is made,
        // so a page of many rows does not set one for each. Qt marks a widget with a cursor of its
        // own by this attribute.
        QVERIFY(!row->testAttribute(Qt::WA_SetCursor));
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(row, &enter);
        QCOMPARE(row->cursor().shape(), Qt::PointingHandCursor);

        QStringList opened;
        static QStringList* openedPtr = nullptr;
        openedPtr = &opened;
        FileView::openWithDesktop = [](QWidget*, const QString& path) { *openedPtr << path; };
        QSignalSpy done(&files, &FileView::downloadFinished);
        QTest::mouseClick(row, Qt::LeftButton);
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().at(0).toString(), entry.attachment.fileId);
        QCOMPARE(opened, QStringList { InfoPanelParts::attachmentPath(entry.attachment) });
    }

    void attachmentPathsStayInTheirOwnFolder_data()
    {
        // Columns are the attachment's id, its name and the end of the expected path. A name is
        // cut down to its last part, and a slash in the id becomes an underscore: "../x" turns
        // into ".._x", a plain folder name that leads nowhere else.
        QTest::addColumn<QString>("fileId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("last");
        QTest::newRow("plain") << "f1"
                               << "report.pdf"
                               << "f1/report.pdf";
        QTest::newRow("folders dropped") << "f2"
                                         << "../../etc/passwd"
                                         << "f2/passwd";
        QTest::newRow("id with a slash") << "../x"
                                         << "a.txt"
                                         << ".._x/a.txt";
    }
    void attachmentPathsStayInTheirOwnFolder()
    {
        QFETCH(QString, fileId);
        QFETCH(QString, name);
        QFETCH(QString, last);
        ChatV2::Attachment attachment;
        attachment.fileId = fileId;
        attachment.name = name;
        const QString path = InfoPanelParts::attachmentPath(attachment);
        // Compares the whole path and not just its end, so a folder climbing out of "chat-files"
        // would show.
        QCOMPARE(path, AppUtils::FileSystem::getTemporaryDirectory() + QStringLiteral("/chat-files/") + last);
    }

    // Thumbnails: the centred square of the picture at the tile's size; too many bytes or no
    // picture give none.
    void thumbnailsAreTheCentredSquare()
    {
        const QImage source = CreationTest::quarters(QSize(400, 200));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        source.save(&buffer, "PNG");
        const QImage thumbnail = ImageView::thumbnail(bytes, 132);
        QCOMPARE(thumbnail.size(), QSize(132, 132));
        // The centre 200 × 200 of 400 × 200: the red left and the blue right halves meet in the middle.
        QCOMPARE(QColor(thumbnail.pixel(30, 100)).red(), 255);
        QCOMPARE(QColor(thumbnail.pixel(100, 100)).blue(), 255);
        QVERIFY(ImageView::thumbnail(QByteArray("not a picture"), 132).isNull());
        QVERIFY(ImageView::thumbnail(QByteArray(ImageView::MaxThumbnailSource + 1, 'x'), 132).isNull());
    }

    // Decoded thumbnails come back on the GUI thread, each once, and only to a receiver that is
    // still there; slow hand-overs give way to the events posted meanwhile instead of running
    // back to back until the last one.
    void thumbnailsAreHandedOverInSlices()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        CreationTest::quarters(QSize(400, 200)).save(&buffer, "PNG");
        auto gone = std::make_unique<QObject>();
        bool goneCalled = false;
        // The receiver is destroyed before the event loop runs again, so the result finds nobody
        // to go to. The callback must not be called then, as it may refer to what went with the
        // receiver.
        ImageView::decodeThumbnail(
            QByteArray("not a picture"), 132, gone.get(), [&goneCalled](QImage) { goneCalled = true; });
        gone.reset();
        QObject receiver;
        constexpr int Count = 40;
        int delivered = 0;
        int nulls = 0;
        int offTheGuiThread = 0;
        int deliveredBeforePosted = -1;
        for (int i = 0; i < Count; ++i) {
            // One of the 40 inputs is no picture. It still has to be delivered, as a null image,
            // so a caller can count on one answer for each request.
            ImageView::decodeThumbnail(i == 7 ? QByteArray("not a picture") : bytes, 132, &receiver, [&](QImage image) {
                offTheGuiThread += QThread::currentThread() != receiver.thread();
                nulls += image.isNull();
                if (!image.isNull()) {
                    QCOMPARE(image.size(), QSize(132, 132));
                }
                if (++delivered == 1) {
                    // Posted during the first hand-over and run when the event loop gets its turn.
                    // It notes how many were delivered by then: 40 would mean that they all ran in
                    // one go, and a smaller number that the event got in between.
                    QMetaObject::invokeMethod(
                        &receiver, [&]() { deliveredBeforePosted = delivered; }, Qt::QueuedConnection);
                }
                // A slow hand-over: a millisecond of work on the GUI thread each.
                QElapsedTimer busy;
                busy.start();
                // Busy on purpose instead of sleeping in the event loop, which would let other
                // events in and hide the effect. Together the hand-overs take at least 40 ms of
                // the GUI thread.
                while (busy.nsecsElapsed() < 1'000'000) { }
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(delivered, Count, 30000);
        QCOMPARE(offTheGuiThread, 0);
        QCOMPARE(nulls, 1);
        QVERIFY2(deliveredBeforePosted > 0 && deliveredBeforePosted < Count,
            qPrintable(QString::number(deliveredBeforePosted)));
        // Checked at the end, after the loop has run for the other 40, so a late call for the
        // destroyed receiver would have been seen.
        QVERIFY(!goneCalled);
    }

    void voiceMessagesSaveSafelyAndSeek_data()
    {
        // Letters and digits of a suffix are kept and other signs dropped: "m4a;rm -rf" becomes
        // "m4armrf". With a slash in the suffix, or with no dot at all, the result is empty.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("ogg") << "voice.ogg"
                             << "ogg";
        QTest::newRow("path in suffix") << "voice.o/g?g"
                                        << "";
        QTest::newRow("odd characters") << "v.m4a;rm -rf"
                                        << "m4armrf";
        QTest::newRow("none") << "voice"
                              << "";
    }
    void voiceMessagesSaveSafelyAndSeek()
    {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QCOMPARE(VoiceMessageView::safeSuffix(name), suffix);
        // The fraction is held between 0 and 1 before it is applied: -1 gives the start and 2 the
        // end of 10000. With a duration of 0, as before the length is known, the position is 0.
        QCOMPARE(VoicePlayer::seekPosition(0.5, 10000), qint64(5000));
        QCOMPARE(VoicePlayer::seekPosition(-1, 10000), qint64(0));
        QCOMPARE(VoicePlayer::seekPosition(2, 10000), qint64(10000));
        QCOMPARE(VoicePlayer::seekPosition(0.5, 0), qint64(0));
    }

    // The shared player is made on the first play only, and plays one message at a time.
    void theVoicePlayerIsMadeOnFirstUseAndPlaysOneAtATime()
    {
        // Holds as long as no earlier test in this program has made the player, since it is shared
        // by the whole process. A new test that plays something belongs after this one.
        QVERIFY(!VoicePlayer::exists());
        QVERIFY(start(true));
        VoiceMessageView voices;
        QSignalSpy loaded(&voices, &SharedPage::pageLoaded);
        voices.setChat(chat("team"));
        QVERIFY(loaded.wait(10000));
        // Loading the page with its messages is not enough to create the player; the call to
        // instance() below is.
        QVERIFY(!VoicePlayer::exists());
        VoicePlayer& player = VoicePlayer::instance();
        player.play(&chat("team"), voices.entries().at(0).attachment, voices.entries().at(0).messageId);
        QCOMPARE(player.currentFileId(), voices.entries().at(0).attachment.fileId);
        // Starting a second message takes the place of the first without a stop() in between. The
        // file and the message then both name the second one, so a row can tell whether it is the
        // one playing.
        player.play(&chat("team"), voices.entries().at(1).attachment, voices.entries().at(1).messageId);
        QCOMPARE(player.currentFileId(), voices.entries().at(1).attachment.fileId);
        QCOMPARE(player.currentMessage(), voices.entries().at(1).messageId);
        player.stop();
        QVERIFY(player.currentFileId().isEmpty());
    }

    // A person's page: the name of an address shows before its at sign; "E-mail" and "Event"
    // address exactly the person; a member's page offers "Chat" and no sections.
    void thePersonsPageAddressesThePerson()
    {
        QVERIFY(start());
        Composers composers;
        P2PChatInfoWidget page;
        page.setChat(&chat("bob"));
        QCOMPARE(child<QLabel>(&page, "lblEmail")->text(), user("bob"));
        // The page belongs to the chat that is already open, so a button leading to it is not
        // offered. On a member's page, further down, the same button is shown.
        QVERIFY(actionButton(&page, QStringLiteral("Chat"))->isHidden());
        page.onEmailClicked();
        page.onEventClicked();
        // Both composers are reached within the clicks, unlike the group's event, which may have
        // to wait for a link.
        QCOMPARE(composers.mail->payloads.size(), 1);
        QCOMPARE(Composers::addresses(composers.mail->payloads.first().addresses),
            QStringList { user("bob") + QStringLiteral("|Bob Example") });
        QCOMPARE(Composers::addresses(composers.event->payloads.first().addresses),
            QStringList { user("bob") + QStringLiteral("|Bob Example") });
        // The first argument is the name and the second the address. When the two are equal the
        // part before the at sign is used; a real name is left as it is.
        QCOMPARE(P2PChatInfoWidget::shownName(user("bob"), user("bob")), QStringLiteral("bob"));
        QCOMPARE(
            P2PChatInfoWidget::shownName(QStringLiteral("Bob Example"), user("bob")), QStringLiteral("Bob Example"));

        // This panel is there to have Team's members read. The member page below gets a pointer
        // into that model, so carol must be in it first and the model has to outlive the page.
        GroupChatViewWidget view;
        view.setChat(&chat("team"));
        QTRY_COMPARE(chat("team").memberModel()->rowCount(), 45);
        P2PChatInfoWidget memberPage;
        memberPage.setMember(&chat("team").memberModel()->memberItem(user("carol")));
        QVERIFY(!actionButton(&memberPage, QStringLiteral("Chat"))->isHidden());
        QVERIFY(child<QFrame>(&memberPage, "frameList")->isHidden());
        // The signal carries the address and the shown name, in that order, which is enough to
        // open a chat that does not exist yet.
        QSignalSpy chatClicked(&memberPage, &P2PChatInfoWidget::chatClicked);
        actionButton(&memberPage, QStringLiteral("Chat"))->click();
        QCOMPARE(chatClicked.first().at(0).toString(), user("carol"));
        QCOMPARE(chatClicked.first().at(1).toString(), QStringLiteral("Carol Example"));
    }

    // The card: two rows first, the rest behind "Show details"; an e-mail address in it opens
    // the mail composer to that address; a web site is escaped and linked for http(s) only.
    void theContactCardFoldsAfterTwoRows()
    {
        // The card is filled by hand, so this test needs neither server nor account. The composers
        // have to be registered before the click on the address at its end.
        Composers composers;
        auto peer = QSharedPointer<ExtendedPeer>::create(QStringLiteral("x@example.test"), QStringLiteral("X"));
        peer->setProfession(QStringLiteral("Engineer"));
        peer->setOrganization(QStringLiteral("Tolvane"));
        peer->setWebSite(QStringLiteral("example.org/<b>"));
        UserInfoWidget card;
        card.fillContactInfo(peer);
        QVERIFY(card.spoilerButton());
        QCOMPARE(card.spoilerButton()->text(), QStringLiteral("Show details"));
        QCOMPARE(card.rows()->count(), 4);
        // Index 1 is the second row and stays in sight; index 2 is the first that is folded away.
        // Checking both sides of the border pins the number of open rows to two.
        QVERIFY(card.rows()->itemAt(2)->widget()->isHidden());
        QVERIFY(!card.rows()->itemAt(1)->widget()->isHidden());
        card.spoilerButton()->toggle();
        QCOMPARE(card.spoilerButton()->text(), QStringLiteral("Hide details"));
        QVERIFY(!card.rows()->itemAt(2)->widget()->isHidden());

        UserInfoWidget empty;
        // A null peer is allowed and leads to the placeholder.
        empty.fillContactInfo({});
        QVERIFY(empty.hasPlaceholder());

        P2PChatInfoWidget page;
        auto* info = page.findChild<UserInfoWidget*>();
        // The signal path under test runs from the card inside a person's page to the mail
        // composer. The page has no chat set, and the address used is the one clicked, not that of
        // a person.
        info->onEmailClicked(QStringLiteral("x@work.test"));
        QCOMPARE(composers.mail->payloads.size(), 1);
        QCOMPARE(Composers::addresses(composers.mail->payloads.first().addresses).first().section('|', 0, 0),
            QStringLiteral("x@work.test"));
    }

    void theWebSiteIsEscapedAndLinkedOnlyForTheWeb_data()
    {
        // Columns are the stored web site and the expected HTML. The "C" in the HTML is the colour
        // that the test passes in.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("html");
        QTest::newRow("bare host")
            << "example.org"
            << "<a href=\"http://example.org\" style=\"color: C; text-decoration: none\">example.org</a>";
        // The same text is treated in two ways: percent-encoded inside the link's target and
        // HTML-escaped where it is shown. A quotation mark therefore cannot end the attribute, as
        // the next row checks.
        QTest::newRow("markup")
            << "https://example.org/<b>x</b>"
            << "<a href=\"https://example.org/%3Cb%3Ex%3C/b%3E\" style=\"color: C; text-decoration: none\">"
               "https://example.org/&lt;b&gt;x&lt;/b&gt;</a>";
        QTest::newRow("quote")
            << "https://example.org/\"onmouseover=x"
            << "<a href=\"https://example.org/%22onmouseover=x\" style=\"color: C; text-decoration: none\">"
               "https://example.org/&quot;onmouseover=x</a>";
        QTest::newRow("script scheme") << "javascript:alert(1)"
                                       << "javascript:alert(1)";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "file:///etc/passwd";
    }
    void theWebSiteIsEscapedAndLinkedOnlyForTheWeb()
    {
        QFETCH(QString, site);
        QFETCH(QString, html);
        QCOMPARE(UserInfoWidget::webPageText(site, QStringLiteral("C")), html);
    }

    // A row of the files and links pages is one widget drawing its two lines; it looks exactly
    // as the row of a frame with a title label over a subtitle label did (the rules of the
    // panel's style sheet, light and dark, with and without its separator, at its own height
    // and stretched, a right-to-left name, a name wider than the row, no subtitle).
    void aSharedRowLooksAsItsTwoLabelsDid_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("border");
        QTest::addColumn<int>("extraHeight");
        QTest::addColumn<QString>("switchTo");
        const QString name = QStringLiteral("report-2026.pdf");
        const QString line = QStringLiteral("12 KB · 09:05");
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            // Held in a variable because addRow() takes a C string, and the bytes have to live
            // until the row has its name.
            const QByteArray t = theme.toLatin1();
            QTest::addRow("%s plain", t.constData()) << theme << name << line << false << 0 << QString();
            QTest::addRow("%s separator", t.constData()) << theme << name << line << true << 0 << QString();
            QTest::addRow("%s stretched", t.constData()) << theme << name << line << true << 31 << QString();
            QTest::addRow("%s right to left", t.constData())
                << theme << QStringLiteral("\u05d3\u05d5\u05d7 \u05e9\u05e0\u05ea\u05d9.pdf") << line << false << 0
                << QString();
            // Sixty wide letters do not fit the 260 pixels that the rows get below, so this row
            // compares how the two cut off or clip a long name.
            QTest::addRow("%s wider than the row", t.constData())
                << theme << QString(60, QLatin1Char('W')) + QStringLiteral(".txt")
                << QStringLiteral("https://example.test/a/very/long/address") << true << 0 << QString();
            QTest::addRow("%s no subtitle", t.constData()) << theme << name << QString() << false << 0 << QString();
        }
        QTest::newRow("light, then the dark theme")
            << QStringLiteral("Light") << name << line << true << 0 << QStringLiteral("Space");
    }

    void aSharedRowLooksAsItsTwoLabelsDid()
    {
        QFETCH(QString, theme);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(bool, border);
        QFETCH(int, extraHeight);
        QFETCH(QString, switchTo);
        // Applied before either row is made, so both are built under the same style sheet.
        CreationTest::applyTheme(theme);
        // The row as it was: a frame with its layout and two plain-text labels.
        QWidget before;
        // Rebuilt here as the reference. The object names have to be those of the style sheet's
        // rules, and the margins and spacing are part of what is compared.
        auto* old = new QFrame(&before);
        old->setObjectName(QStringLiteral("sharedRow"));
        auto* oldLayout = new QVBoxLayout(old);
        oldLayout->setContentsMargins(0, 8, 0, 8);
        oldLayout->setSpacing(2);
        for (const auto& [name, text] :
            { qMakePair(QStringLiteral("lblTitle"), title), qMakePair(QStringLiteral("lblSubtitle"), subtitle) }) {
            auto* label = new QLabel(old);
            label->setObjectName(name);
            label->setTextFormat(Qt::PlainText);
            label->setText(text);
            oldLayout->addWidget(label);
        }
        QWidget after;
        auto* afterLayout = new QVBoxLayout(&after);
        QFrame* row = addSharedRow(&after, afterLayout, title, subtitle, {}, {});
        // Out of the layout, so the test can give both rows the same size; the layout would set
        // the new row's geometry again.
        afterLayout->removeWidget(row); // sized by the test, as the old row
        QCOMPARE(sharedRowText(row), title + QLatin1Char('\n') + subtitle);
        for (QFrame* frame : { old, row }) {
            frame->setProperty("drawBorder", border);
            frame->ensurePolished();
            // Qt does not look at style sheet rules again when a dynamic property changes.
            // Removing and applying the style makes a rule that depends on "drawBorder" take
            // effect, for both rows alike.
            frame->style()->unpolish(frame);
            frame->style()->polish(frame);
        }
        QCOMPARE(row->sizeHint(), old->sizeHint());
        QCOMPARE(row->minimumSizeHint(), old->minimumSizeHint());
        if (!switchTo.isEmpty()) {
            // Both drawn once, then the theme changes under them.
            old->grab();
            // Drawn before the switch, so anything a row had kept from its first drawing, such as
            // a font or a colour, would show up as a difference afterwards.
            row->grab();
            CreationTest::applyTheme(switchTo);
            QCoreApplication::processEvents();
            QCOMPARE(row->sizeHint(), old->sizeHint());
        }
        // The name is set when an accessibility client is active and left empty otherwise, so the
        // expected value depends on the machine that runs the test.
        QCOMPARE(row->accessibleName(), QAccessible::isActive() ? title : QString());
        // Both rows get the old row's height, plus 31 pixels in the stretched case, which shows
        // where each puts its two lines when there is room to spare.
        const QSize size(260, old->sizeHint().height() + extraHeight);
        old->resize(size);
        row->resize(size);
        // Brought to one format, so that pixel() gives comparable values and a difference is one
        // of colour and not of storage.
        const QImage was = old->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage is = row->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(is.size(), was.size());
        // Not blank: the comparison sees the texts.
        QSet<QRgb> colours;
        // Stops after the first line of pixels that brings the count to three. An empty row would
        // show one colour, or two with its separator, and two empty pictures would pass as equal.
        for (int y = 0; y < was.height() && colours.size() < 3; ++y) {
            for (int x = 0; x < was.width(); ++x) {
                colours.insert(was.pixel(x, y));
            }
        }
        QVERIFY(colours.size() >= 3);
        for (int y = 0; y < was.height(); ++y) {
            for (int x = 0; x < was.width(); ++x) {
                if (was.pixel(x, y) != is.pixel(x, y)) {
                    // Stops at the first pixel that differs and gives its place and both colours
                    // in hexadecimal, which tells a shifted text from a wrong colour.
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) is %3, was %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(is.pixel(x, y), 8, 16)
                                         .arg(was.pixel(x, y), 8, 16)));
                }
            }
        }
        // The theme belongs to the whole application, so the default is put back for the tests
        // that follow.
        CreationTest::applyTheme();
    }

    // Pictures of every page, light and dark, when MAERLUNE_SCREENSHOT_DIR names a folder
    // (scripts/screenshots-chat-info.sh).
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        QVERIFY(start(true));
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            CreationTest::applyTheme(theme);
            // The folder may be given with or without a slash at its end. The picture names start
            // with "light-" or "dark-", so the second round does not overwrite the first.
            const QString prefix = QDir(folder).filePath(theme == QLatin1String("Light") ? "light-" : "dark-");
            const auto save = [&prefix](QWidget& window, const QString& name) {
                // Leaves time for replies from the server and for sliding pages to come to rest,
                // so a picture does not catch a page halfway.
                QTest::qWait(400);
                return window.grab().save(prefix + name + QStringLiteral(".png"));
            };
            PageHost host(QSize(1000, 860));
            QVERIFY(MaerluneTest::waitForWindowExposed(&host.window));
            auto controller = std::make_unique<ChatViewController>(&chat("team"), host.area, &host.window);
            auto* group = pages(host.window).last()->findChild<GroupChatViewWidget*>();
            QTRY_COMPARE_WITH_TIMEOUT(chat("team").memberModel()->rowCount(), 45, 10000);
            QVERIFY(save(host.window, QStringLiteral("group")));
            // The file name comes from the button's: without its first three letters and in lower
            // case, "btnGroupMedia" is saved as "groupmedia".
            for (const char* section : { "btnGroupMedia", "btnGroupFiles", "btnMediaVoice", "btnGroupLinks" }) {
                child<UnderlinedButton>(group, section)->click();
                QVERIFY(save(host.window, QString::fromLatin1(section).mid(3).toLower()));
            }
            child<UnderlinedButton>(group, "btnMembers")->click();
            controller->createMemberView(&chat("team").memberModel()->memberItem(user("carol")));
            QVERIFY(save(host.window, QStringLiteral("member")));
            controller.reset();
            // Each of these pages is opened on a controller of its own through a pointer to the
            // member function, so no page is left from the one before.
            for (const auto& [make, name] : QList<QPair<void (ChatViewController::*)(), QString>> {
                     { &ChatViewController::createGroupEdit, QStringLiteral("edit") },
                     { &ChatViewController::createGroupPermissions, QStringLiteral("permissions") },
                     { &ChatViewController::createGroupLinks, QStringLiteral("links") } }) {
                controller = std::make_unique<ChatViewController>(&chat("team"), host.area, &host.window);
                (controller.get()->*make)();
                // Just the invite-links page has this widget. A link is added and copied there, so
                // the picture shows a row and the confirmation instead of an empty list.
                if (auto* links = pages(host.window).last()->findChild<InviteLinkWidget*>()) {
                    QSignalSpy reread(links, &InviteLinkWidget::linksReread);
                    links->onAddLink();
                    QVERIFY(reread.wait(10000));
                    links->onLinkCopy(links->model()->index(0).data(Qt::UserRole + 1).toString());
                }
                QVERIFY(save(host.window, name));
                controller.reset();
            }
            controller = std::make_unique<ChatViewController>(&chat("bob"), host.area, &host.window);
            QVERIFY(save(host.window, QStringLiteral("person")));
            controller.reset();
            // Widgets given up with deleteLater() are destroyed here, before the next round
            // applies another theme and opens a new window.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

QTEST_MAIN(TestChatInfoPanel)
#include "tst_chatinfopanel.moc"
