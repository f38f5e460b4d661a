// The main window's calls against the loopback server: the call history page and the calls
// window are made when first needed, yet a call rings and a missed call counts on the sidebar
// badge from the start, and the page and window made later show them.

#include "../../CallsGui/Support/CallsGuiTestSupport.h"
#include "PrivatePulseAudio.h"

#include "Calls/CallHistoryModel.h"
#include "Calls/SdpHandler.h"
#include "CallsGui/History/CurrentCallHistory.h"
#include "CallsGui/History/HistoryWidget.h"
#include "CallsGui/Window/CallProcessForm.h"
#include "CallsGui/Window/CallRing.h"
#include "CallsGui/Window/CallsWidget.h"
#include "CallsGui/Window/IncomingCallDialog.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Mail/MailManager.h"
#include "Types/Calls/CallSessionPorts.h"

#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>

using namespace CallsGuiTest;
using Type = MainSidebar::WidgetType;
using Kestrune::Environment::XIMSSAgent;

class CoreFormCallsTest : public QObject
{
    Q_OBJECT

    TestSupport::PrivatePulseAudio m_pulse;
    Environment m_env;
    XIMSSAgent* m_alice = nullptr;
    XIMSSAgent* m_bob = nullptr;

    static QList<CallsWidget*> callsWindows()
    {
        QList<CallsWidget*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* calls = qobject_cast<CallsWidget*>(widget))
                found << calls;
        return found;
    }

    /// bob calls alice; the dialog the main window's ring opens for it.
    IncomingCallDialog* ringFromBob(CoreForm& window, QString* legOut = nullptr)
    {
        CallManager* bob = m_bob->getPlugin<CallManager>();
        HostInfo audio, video;
        SdpHandler sdp(bob->address(), CallSessionPorts::generatePorts(), audio, video);
        const QString leg = CallSessionStorage::NextCallLeg();
        if (legOut)
            *legOut = leg;
        bob->callStart(leg, peer(QStringLiteral("alice@example.test")), sdp.localSdp());
        if (!MaerluneTest::waitFor([&]() { return window.callRing()->incomingDialogs().size() == 1; }, 10000))
            return nullptr;
        return window.callRing()->incomingDialogs().first();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_pulse.start({ QStringLiteral("alice") }));
        m_pulse.useInThisProcess();
        qputenv("PULSE_SINK", TestSupport::PrivatePulseAudio::speaker(QStringLiteral("alice")).toLocal8Bit());
        MailManager::registerPlugin();
        QVERIFY(m_env.start());
        // An answered call of alice's, read at her sign-in: the calls after it are new to her.
        m_env.server.withState([](XimssTest::ServerState& state) {
            XimssTest::CallLogRecord record;
            record.callId = QStringLiteral("earlier");
            record.peer = QStringLiteral("carol@example.test");
            record.realName = QStringLiteral("Carol Example");
            record.started = QDateTime::currentDateTimeUtc().addDays(-1);
            record.connected = record.started.addSecs(5);
            record.disconnected = record.started.addSecs(65);
            state.calls.logs[QStringLiteral("alice")].append(record);
        });
        m_alice = m_env.signIn(QStringLiteral("alice"));
        m_bob = m_env.signIn(QStringLiteral("bob"));
        QVERIFY(m_alice && m_bob);
        m_env.makeCurrent(m_alice);
        m_env.settings->setValue(QStringLiteral("MainSidebar/LastToggledButton"), QStringLiteral("Mails"));
    }
    void cleanupTestCase() { QVERIFY(Environment::endAllCalls()); }

    // bob calls before alice has opened Calls: the dialog rings, and once bob gives up the badge
    // counts the missed call, all without the call history page or the calls window. Opening
    // Calls makes the page over the same history; an accepted call makes the calls window.
    void aCallRingsAndAMissedCallCountsBeforeTheCallsPagesAreMade()
    {
        CoreForm window;
        QVERIFY(!window.findChild<HistoryWidget*>());
        QVERIFY(callsWindows().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(window.currentCallHistory()->model()->rowCount(), 1, 10000);
        QAbstractButton* button = window.sidebar()->buttonBy(Type::CallHistory);
        // The sidebar makes the badge with its first count.
        const auto badge = [button]() { return button->findChild<QLabel*>(QStringLiteral("unreadCounter")); };
        QVERIFY(!badge() || !badge()->isVisibleTo(button));

        QString leg;
        IncomingCallDialog* dialog = ringFromBob(window, &leg);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->peer(), QStringLiteral("bob@example.test"));
        m_bob->getPlugin<CallManager>()->callKill(leg);
        QTRY_VERIFY_WITH_TIMEOUT(window.callRing()->incomingDialogs().isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(badge() && badge()->text() == QLatin1String("1"), 10000);
        QVERIFY(badge()->isVisibleTo(button));
        QCOMPARE(window.currentCallHistory()->missedCalls(), 1);
        QVERIFY(!window.findChild<HistoryWidget*>());
        QVERIFY(callsWindows().isEmpty());

        // Calls shows the history the badge counted.
        QTest::mouseClick(window.sidebar()->buttonBy(Type::CallHistory), Qt::LeftButton);
        auto* page = window.findChild<HistoryWidget*>();
        QVERIFY(page);
        QCOMPARE(window.stackedWidget()->currentWidget(), static_cast<QWidget*>(page));
        QCOMPARE(page->historyModel(), window.currentCallHistory()->model());
        QCOMPARE(page->proxyModel()->rowCount(), 2);
        QCOMPARE(page->unreadCount(), 1);
        QVERIFY(callsWindows().isEmpty());

        // An accepted call makes the calls window, which shows it.
        dialog = ringFromBob(window);
        QVERIFY(dialog);
        const QSharedPointer<CallSession> session = dialog->session();
        QTest::mouseClick(dialog->acceptAudioButton(), Qt::LeftButton);
        QCOMPARE(callsWindows().size(), 1);
        CallsWidget* calls = callsWindows().first();
        QCOMPARE(calls, window.getCallsWidget());
        QVERIFY(calls->isVisible());
        QCOMPARE(calls->callForm()->session(), session);
        QCOMPARE(calls->ring(), window.callRing());
        QCOMPARE(window.stackedWidget()->currentWidget(), static_cast<QWidget*>(page));
        QVERIFY(Environment::endAllCalls());
    }
};

QTEST_MAIN(CoreFormCallsTest)
#include "tst_coreformcalls.moc"
