// What the chat module lends the rest of the application, on alice's real chat bridge against
// the loopback server: invitation links opened anywhere (which links are taken, the card for
// a group, for one of the user's own groups and for a bad link, joining, joining after the
// account went) and group chats as conference rooms (which chats, their order, a new room,
// a room's link made once).

#include "../../../Support/WindowWaits.h"
#include "InfoPanelTestSupport.h"

#include "Forms/ChatV2/MaerluneSdk/ChatV2ConferenceProviderFactory.h"
#include "Forms/ChatV2/MaerluneSdk/GroupInvitationUrlHandler.h"
#include "Forms/ChatV2/MaerluneSdk/InviteLinkViewWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ThemeManager.h"

#include <QDate>
#include <QPalette>

using namespace InfoPanelTest;
using BridgeTest::Account;

namespace {

// Gathers the texts of the visible text bubbles. They are looked up among the top-level widgets,
// so a bubble that is not a child of the test's window is found as well, and a hidden one left
// over from earlier does not count.
QStringList bubbles()
{
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* bubble = qobject_cast<TextBubbleWidget*>(widget); bubble && bubble->isVisible()) {
            texts << bubble->text();
        }
    }
    return texts;
}

// Waits up to ten seconds for the future and tells whether it ended. Ending is not success: a
// cancelled or failed future is finished too, so callers check isCanceled() or catch the exception
// themselves.
template <typename T>
bool finished(const QFuture<T>& future)
{
    return MaerluneTest::waitFor([&future]() { return future.isFinished(); }, 10000);
}

} // namespace

class TestChatSdkAdapters : public QObject
{
    Q_OBJECT

    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    // Declared after the server it is built on, so it is also destroyed first if cleanup() has not
    // already done so.
    std::unique_ptr<Account> m_alice;

    // Each test calls this itself, inside QVERIFY, because nothing else creates the account. The
    // server has to be loaded and listening before the account connects to it; a false return can
    // leave m_alice null.
    bool start()
    {
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        if (!m_server->loadFixtureJson(fixture()) || !m_server->listen()) {
            return false;
        }
        m_alice = std::make_unique<Account>(*m_server);
        m_alice->start();
        return m_alice->signIn() && m_alice->settle();
    }
    // The host that the bridge's session is connected to, without scheme or port, for building
    // links to the account's own server. It reads through the bridge, so it must not be called
    // once the bridge is reset.
    QString server() const
    {
        const QString address = m_alice->bridge->context().ximssSession().getServer();
        const QUrl url = QUrl::fromUserInput(address);
        // If the address does not parse into a URL with a host, the text before the first colon
        // serves instead: "name:5000" gives "name".
        return url.host().isEmpty() ? address.section(QLatin1Char(':'), 0, 0) : url.host();
    }
    /// The card a click on @p url opened over @p window.
    InviteLinkViewWidget* open(GroupInvitationUrlHandler& handler, const QString& url, QWidget& window)
    {
        // A link that the handler does not take gives null, which the callers' QVERIFY(card)
        // reports.
        if (!handler.handle(QUrl(url), &window)) {
            return nullptr;
        }
        // The first card among the window's children, or null if there is none. A card still open
        // from an earlier link could be returned instead of the new one, so a test that opens two
        // waits for the first to go.
        return window.findChildren<InviteLinkViewWidget*>().value(0);
    }

private Q_SLOTS:
    // Runs once for the whole class, while the server and account are made anew for each test and
    // data row.
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        CreationTest::applyTheme();
    }
    void cleanup()
    {
        // The account goes before the server it was given by reference.
        m_alice.reset();
        m_server.reset();
    }

    void onlyInvitationLinksToTheOwnServerAreTaken_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("code");
        // HOST stands for the server's host, which is known only once start() has run, after these
        // rows are made. An empty code means that the link is not taken.
        QTest::newRow("the form") << "http://HOST/sys/imserver.wtlx?join=abc"
                                  << "abc";
        // Only the host is compared, so a different scheme or an added port does not matter.
        QTest::newRow("any scheme and port") << "https://HOST:9100/sys/imserver.wtlx?join=abc"
                                             << "abc";
        // The code is everything after "join=" to the end of the query, not the value of one query
        // item.
        QTest::newRow("items after the code stay in it") << "http://HOST/sys/imserver.wtlx?join=abc&x=1"
                                                         << "abc&x=1";
        QTest::newRow("another host") << "http://elsewhere.test/sys/imserver.wtlx?join=abc"
                                      << "";
        QTest::newRow("another page") << "http://HOST/sys/other.wtlx?join=abc"
                                      << "";
        // The query has to begin with "join=", so the same item in second place is not recognised.
        QTest::newRow("another item first") << "http://HOST/sys/imserver.wtlx?x=1&join=abc"
                                            << "";
        QTest::newRow("join as a path") << "http://HOST/sys/imserver.wtlx/join=abc"
                                        << "";
        QTest::newRow("no code") << "http://HOST/sys/imserver.wtlx?join="
                                 << "";
    }
    void onlyInvitationLinksToTheOwnServerAreTaken()
    {
        QFETCH(QString, url);
        QFETCH(QString, code);
        QVERIFY(start());
        GroupInvitationUrlHandler handler(m_alice->bridge.get());
        // replace() changes url itself, so the check below without a bridge uses the real host
        // too.
        QCOMPARE(handler.codeOf(QUrl(url.replace(QLatin1String("HOST"), server()))), code);
        // Without a bridge there is no own server to compare with, so even the links accepted
        // above yield no code.
        handler.setBridge(nullptr);
        QVERIFY(handler.codeOf(QUrl(url)).isEmpty());
    }

    // A group the user is not in: its name and count, and "Join" joins it, closes the card and
    // tells the chat page; one of the user's groups offers "Open Group".
    void theCardShowsTheGroupAndJoinsIt()
    {
        QVERIFY(start());
        GroupInvitationUrlHandler handler(m_alice->bridge.get());
        QSignalSpy activated(&handler, &GroupInvitationUrlHandler::activated);
        QWidget window;
        window.resize(900, 700);
        window.show();
        // A QPointer, because the card deletes itself after "Join" and the test detects that by
        // the pointer becoming null.
        QPointer<InviteLinkViewWidget> card
            = open(handler, QStringLiteral("http://%1/sys/imserver.wtlx?join=outsidecode").arg(server()), window);
        QVERIFY(card);
        // Checked before events run again: the card opens on its placeholder and changes page only
        // when the group's data has arrived.
        QCOMPARE(card->currentPage(), QStringLiteral("pagePlaceholder"));
        QTRY_COMPARE_WITH_TIMEOUT(card->currentPage(), QStringLiteral("pageGoodLink"), 10000);
        QCOMPARE(card->groupName(), QStringLiteral("Outside"));
        QCOMPARE(card->memberCount(), QStringLiteral("2 member(s)"));
        QCOMPARE(card->acceptButton()->text(), QStringLiteral("Join"));
        card->acceptButton()->click();
        // Besides proving that the card closes, this clears the window of it, so the next open()
        // finds the new card.
        QTRY_VERIFY(!card);
        QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 1, 10000);
        QCOMPARE(activated.first().first().toString(), user("outside"));
        QVERIFY(m_server->chat(user("alice"), user("outside"))->members.contains(user("alice")));

        QPointer<InviteLinkViewWidget> own
            = open(handler, QStringLiteral("http://%1/sys/imserver.wtlx?join=bobscode").arg(server()), window);
        QTRY_COMPARE_WITH_TIMEOUT(own->currentPage(), QStringLiteral("pageGoodLink"), 10000);
        QCOMPARE(own->acceptButton()->text(), QStringLiteral("Open Group"));
        own->acceptButton()->click();
        // No waiting here: for a group the user is already in, the click itself emits activated,
        // as there is no join to wait for.
        QCOMPARE(activated.count(), 2);
        QCOMPARE(activated.last().first().toString(), user("bobs"));
        QTRY_VERIFY(!own);
    }

    // Over any window (a mail's, say) the card is as tall as its page and on its own surface,
    // not a column of text over the dimmed window.
    void theCardIsAsTallAsItsPageOnItsOwnSurface()
    {
        QVERIFY(start());
        GroupInvitationUrlHandler handler(m_alice->bridge.get());
        QWidget window;
        window.setAutoFillBackground(true);
        // A colour the theme's card surface would not have, so a card that paints no background of
        // its own shows up in the pixel check below.
        QPalette magenta = window.palette();
        magenta.setColor(QPalette::Window, Qt::magenta);
        window.setPalette(magenta);
        window.resize(900, 900);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        QPointer<InviteLinkViewWidget> card
            = open(handler, QStringLiteral("http://%1/sys/imserver.wtlx?join=outsidecode").arg(server()), window);
        QVERIFY(card);
        QTRY_COMPARE_WITH_TIMEOUT(card->currentPage(), QStringLiteral("pageGoodLink"), 10000);
        QTRY_VERIFY(card->isVisible());
        QCOMPARE(card->height(), card->sizeHint().height());
        // The window is 900 high, so a card stretched to fill it would fail here.
        QVERIFY2(card->height() < 600, qPrintable(QString::number(card->height())));
        // Inside the card, away from its text, its own surface.
        const QImage shown = window.grab().toImage();
        // Twelve pixels from the card's left edge at half its height, translated to window
        // coordinates because the grab is of the whole window.
        const QPoint inside = card->mapTo(&window, QPoint(12, card->height() / 2));
        QCOMPARE(QColor(shown.pixel(inside)).name(), ThemeManager::instance()->color(ColorName::BgLight).name());
    }

    void aBadLinkSaysWhy_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("invalid") << "unknown invite group name: #NULL#"
                                 << "Invitation is invalid";
        QTest::newRow("foreign") << "foreign domains are not supported"
                                 << "Foreign domains are not supported";
        // The error text is matched with its letter case: a capital F is enough to make the known
        // "foreign" error an unknown one.
        QTest::newRow("letter case") << "Foreign domains are not supported"
                                     << "Unknown Error";
        QTest::newRow("other") << "invitation not found"
                               << "Unknown Error";
    }
    void aBadLinkSaysWhy()
    {
        QFETCH(QString, error);
        QFETCH(QString, reason);
        // The mapping is checked on its own first, then below through a card that gets the same
        // error from the server.
        QCOMPARE(InviteLinkViewWidget::failTexts(error).first, reason);
        QVERIFY(start());
        // Set before the link is opened, so that the card's own lookup meets the refusal.
        m_server->refuseChatCommand(QStringLiteral("resolveGroupInvite"), error);
        GroupInvitationUrlHandler handler(m_alice->bridge.get());
        QWidget window;
        window.show();
        InviteLinkViewWidget* card
            = open(handler, QStringLiteral("http://%1/sys/imserver.wtlx?join=outsidecode").arg(server()), window);
        QVERIFY(card);
        QTRY_COMPARE_WITH_TIMEOUT(card->currentPage(), QStringLiteral("pageInvalidLink"), 10000);
        QCOMPARE(card->reason(), reason);
    }

    // "Join" after the account's bridge went shows the failure over the window; nothing is sent.
    void joiningWithoutABridgeShowsTheFailure()
    {
        QVERIFY(start());
        GroupInvitationUrlHandler handler(m_alice->bridge.get());
        QWidget window;
        window.resize(600, 400);
        window.show();
        QPointer<InviteLinkViewWidget> card
            = open(handler, QStringLiteral("http://%1/sys/imserver.wtlx?join=outsidecode").arg(server()), window);
        QTRY_COMPARE_WITH_TIMEOUT(card->currentPage(), QStringLiteral("pageGoodLink"), 10000);
        // The handler is not told through setBridge(), unlike in the link test; the bridge simply
        // disappears while the card is open.
        m_alice->bridge.reset();
        // Carries out pending deleteLater() calls now, so the click comes after those objects are
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        card->acceptButton()->click();
        QTRY_VERIFY(bubbles().contains(QStringLiteral("Failed to join group")));
        // Read after the failure bubble has appeared, when the attempt to join is over.
        QVERIFY(!m_server->chat(user("bob"), user("outside"))->members.contains(user("alice")));
    }

    // Rooms: the chats where alice may start a conference and manage links, by name; a new
    // room is a new group named after the day; a room's link is made once.
    void groupChatsServeAsConferenceRooms()
    {
        QVERIFY(start());
        ChatV2ConferenceProviderFactory rooms;
        QVERIFY(rooms.rooms().isEmpty());
        QVERIFY(rooms.canCreateNewRooms());
        // With no bridge the future comes back already finished and cancelled, so it is checked
        // without waiting. Creating rooms is still reported as possible in that state.
        QFuture<QString> none = rooms.createRoom();
        QVERIFY(none.isFinished() && none.isCanceled());
        QVERIFY(rooms.createRoomUrl(user("team")).isCanceled());

        rooms.setBridge(m_alice->bridge.get());
        QStringList names;
        for (const ConferenceProvider::Room& room : rooms.rooms()) {
            names << room.name + QLatin1Char('|') + room.id;
        }
        // Name and id are joined to compare both, and the order, in one go.
        QCOMPARE(names, (QStringList { "Admins|" + user("admins"), "Solo|" + user("solo"), "Team|" + user("team") }));
        QVERIFY(rooms.doesIdMatch(user("team")));
        // One of alice's groups, as the card test shows with "Open Group", but not one that serves
        // as a room; its display name is therefore null.
        QVERIFY(!rooms.doesIdMatch(user("bobs")));
        QCOMPARE(rooms.displayNameForId(user("admins")), QStringLiteral("Admins"));
        QVERIFY(rooms.displayNameForId(user("bobs")).isNull());

        QFuture<QString> created = rooms.createRoom();
        QVERIFY(finished(created));
        // Has to come before result(), which needs a future that holds a value.
        QVERIFY(!created.isCanceled());
        const QString id = created.result();
        const QString title
            = QStringLiteral("Conference %1").arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        // The new room is known as soon as the future has finished, with no further refresh by the
        // caller.
        QVERIFY(rooms.doesIdMatch(id));
        QCOMPARE(rooms.displayNameForId(id), title);
        QCOMPARE(m_server->chat(user("alice"), id)->subject, title);
        QCOMPARE(m_server->chat(user("alice"), id)->members.size(), 1);

        QFuture<QString> link = rooms.createRoomUrl(user("team"));
        QVERIFY(finished(link));
        QVERIFY(link.result().contains(QLatin1String("/sys/imserver.wtlx?join=")));
        // Every test has a fresh server, so its log holds only this test's commands: one
        // invitation made for the first link.
        const int made = commandLog(*m_server, { "addGroupInvite" }).size();
        QCOMPARE(made, 1);
        QFuture<QString> again = rooms.createRoomUrl(user("team"));
        QVERIFY(finished(again));
        QCOMPARE(again.result(), link.result());
        // The second request returned the same link and sent no further command.
        QCOMPARE(commandLog(*m_server, { "addGroupInvite" }).size(), made);
        // The link of a room leads back to its group through the link handler.
        GroupInvitationUrlHandler handler(m_alice->bridge.get());
        QVERIFY(!handler.codeOf(QUrl(link.result())).isEmpty());

        // Comes last, since room creation is refused from here on.
        m_server->refuseChatCommand(QStringLiteral("createGroup"), QStringLiteral("no"));
        QFuture<QString> refused = rooms.createRoom();
        QVERIFY(finished(refused));
        bool groupFailure = false;
        try {
            // Rethrows the exception stored in the future. A future that was merely cancelled, as
            // without a bridge, would not throw and groupFailure would stay false.
            refused.waitForFinished();
        } catch (const ConferenceProviderExceptions::GroupCreationFail&) {
            groupFailure = true;
        }
        QVERIFY(groupFailure);
    }
};

// Supplies a main() with the QApplication that widgets need. The moc include below it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestChatSdkAdapters)
#include "tst_chatsdkadapters.moc"
