// The profile panel: the presence shown and chosen, the account list, switching
// accounts and "Exit".

#include "MainWindowTestSupport.h"

#include "Agent/AgentSettings.h"
#include "Forms/ProfileWidget/ProfileWidget.h"
#include "Forms/SettingsWidget/Accounts/AccountListModel.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"

#include <QtTest/QtTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMessageBox>

using namespace MainWindowTest;
using XIMSS::PeerStatus;

// Shows a ProfileWidget with accounts from a shared Environment, clicks its real controls and
// compares the panel, the account settings and the current account afterwards. The Environment
// lives for the whole run and is reset before each test and data row, so a test adds the accounts
// it needs before it builds the panel, unless late arrival is what it checks. Presences are
// written straight into the settings, after which the test itself tells the panel about them.
class ProfileWidgetTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;

    // Writes the presence into the account's settings without going through the panel, with an
    // empty status text. Callers follow it with onStatusChanged() or emit statusChanged()
    // themselves.
    static void storeStatus(Kestrune::Environment::XIMSSAgent* agent, PeerStatus status)
    {
        agent->settings()->setStatusInfo(status, QString(), false, tran_SetPresence::Type());
    }

private Q_SLOTS:
    void initTestCase() { m_env = new Environment; }
    void cleanupTestCase() { delete m_env; }
    void init() { m_env->reset(); }

    void thePresenceShown_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("box");
        QTest::newRow("offline") << 0 << "Invisible"
                                 << "cbxInvis";
        // Several stored presences share one look: 6 and 3 are both shown as Away, 2 and 5 both as
        // Busy.
        QTest::newRow("out to lunch") << 6 << "Away"
                                      << "cbxAway";
        QTest::newRow("be back") << 3 << "Away"
                                 << "cbxAway";
        QTest::newRow("on the phone") << 2 << "Busy"
                                      << "cbxBusy";
        QTest::newRow("in a meeting") << 5 << "Busy"
                                      << "cbxBusy";
        QTest::newRow("online") << 8 << "Online"
                                << "cbxOnline";
        // Mobile is not named: the button keeps the online look set before.
        QTest::newRow("mobile") << 9 << "Online"
                                << "cbxOnline";
    }

    void thePresenceShown()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(QString, box);
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        ProfileWidget panel;
        // Gives the panel a known look before the presence under test arrives. The "mobile" row
        // depends on it: 9 changes nothing, so "Online" and its box must still be there.
        storeStatus(alice, PeerStatus::Online);
        panel.show();
        storeStatus(alice, PeerStatus(status));
        panel.onStatusChanged();
        QCOMPARE(panel.form()->btnStatus->text(), text);
        auto* checked = panel.statusSelector()->group()->checkedButton();
        QVERIFY(checked);
        QCOMPARE(checked->objectName(), box);
    }

    void choosingAPresenceStoresItOnce_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("status");
        QTest::newRow("invisible") << "cbxInvis" << 0;
        QTest::newRow("online") << "cbxOnline" << 8;
        // A box stores one fixed presence, which need not be the one that led to its look: a
        // stored 2 is shown as Busy, but choosing Busy stores 4.
        QTest::newRow("busy") << "cbxBusy" << 4;
        QTest::newRow("away") << "cbxAway" << 7;
    }

    void choosingAPresenceStoresItOnce()
    {
        QFETCH(QString, box);
        QFETCH(int, status);
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        ProfileWidget panel;
        panel.show();
        QSignalSpy chosen(panel.statusSelector(), &StatusSelectorWidget::clicked);
        // Opening the chooser again and again adds no further handlers.
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(panel.form()->btnStatus, Qt::LeftButton);
            QVERIFY(panel.statusSelector()->isVisible());
            panel.statusSelector()->hide();
        }
        // Opens the chooser a fourth time, since the loop has hidden it again. One click on a box
        // must then give one signal, however often the chooser was opened before.
        panel.onStatusClicked();
        QTest::mouseClick(panel.statusSelector()->findChild<QCheckBox*>(box), Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(int(alice->settings()->status()), status);
        QVERIFY(!panel.statusSelector()->isVisible());
    }

    void theListIsAtMostThreeRowsHigh()
    {
        ProfileWidget empty;
        // Without accounts the list has an invalid size hint, which tells a layout that it has no
        // preferred size.
        QCOMPARE(empty.form()->accountsListView->sizeHint(), QSize(-1, -1));
        // Four accounts are one more than the list shows without scrolling.
        for (const char* login : { "a", "b", "c", "d" })
            m_env->addAccount(QString::fromLatin1(login), QString(), allModules());
        ProfileWidget panel;
        AccountListView* list = panel.form()->accountsListView;
        QCOMPARE(panel.accountsModel()->rowCount(), 4);
        // Four rows get the height of three: with rows of 20 pixels the hint is 60, not 80.
        QCOMPARE(list->sizeHint().height(), list->sizeHintForRow(0) * 3);
        // A new account reaches the list of an existing panel.
        QCOMPARE(empty.accountsModel()->rowCount(), 4);
    }

    void clickingAnAccountMakesItCurrentAndHidesThePanel()
    {
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        m_env->addAccount(QStringLiteral("bob"), QStringLiteral("Bob"), allModules());
        ProfileWidget panel;
        panel.show();
        AccountListView* list = panel.form()->accountsListView;
        // Bob was added second, so his row is 1.
        const QModelIndex bob = panel.accountsModel()->index(1);
        // An item view takes its mouse events in the viewport, and visualRect() is in viewport
        // coordinates, so the click goes there and not to the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(bob).center());
        QCOMPARE(AgentManager::instance()->getCurrentAgentPeer(), QStringLiteral("bob@example.test"));
        QVERIFY(!panel.isVisible());
    }

    void anUnknownCurrentAccountKeepsTheStatusConnection()
    {
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        ProfileWidget panel;
        panel.show();
        QTest::ignoreMessage(QtInfoMsg, "Unable to find peer nobody@example.test");
        // No account has this address, so the switch has to end with the message and leave the
        // panel tied to alice.
        panel.onAgentChanged(QStringLiteral("nobody@example.test"));
        storeStatus(alice, PeerStatus::Away);
        // Emitted by hand: the button can turn to "Away" only if the panel still listens to
        // alice's settings after the failed switch.
        Q_EMIT alice->settings()->statusChanged(PeerStatus::Away);
        QCOMPARE(panel.form()->btnStatus->text(), QStringLiteral("Away"));
    }

    // The own card saved while the account is offline is not kept, and the panel says so; the
    // attempt is announced as every attempt is, so the profile button redraws.
    void editingTheOwnCardOfflineSaysItIsNotSaved()
    {
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        ProfileWidget panel;
        panel.show();
        QSignalSpy updated(AgentManager::instance(), &AgentManager::ProfileUpdated);
        QStringList seen;
        // Declared after the list that its handler fills by reference, so the timer is destroyed
        // first.
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, [&seen] {
            // The click below returns only after the modal windows are closed, so they are
            // answered from this timer, which goes on firing in their event loops. A tick that
            // finds no modal window does nothing.
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // QMessageBox is itself a QDialog, so it must be tried first; otherwise the message
            // would be noted as "editor".
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen << box->windowTitle() + QLatin1Char('|') + box->text();
                box->accept();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                seen << QStringLiteral("editor");
                dialog->accept();
            }
        });
        answer.start();
        QTest::mouseClick(panel.form()->btnEditProfile, Qt::LeftButton);
        answer.stop();
        // Stops the test before the at() calls below if a window is missing.
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(0), QStringLiteral("editor"));
        QVERIFY2(seen.at(1).startsWith(QStringLiteral("Profile not saved|Maerlune is not connected")),
            qPrintable(seen.at(1)));
        QTRY_COMPARE(updated.size(), 1);
    }

    void exitHidesThePanelAndAsksOnce()
    {
        // No account is added, so "Exit" has to work without one.
        ProfileWidget panel;
        QSignalSpy quit(&panel, &ProfileWidget::quit);
        panel.show();
        QTest::mouseClick(panel.form()->btnExit, Qt::LeftButton);
        QCOMPARE(quit.size(), 1);
        QVERIFY(!panel.isVisible());
    }
};

QTEST_MAIN(ProfileWidgetTest)
#include "tst_profilewidget.moc"
