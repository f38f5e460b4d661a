// The accounts tab against the loopback test server: adding a second account through the
// sign-in dialog and making it current, removing one, the facts of the shown account; the
// password dialog (its input states, a change, its failures, offline) and the recovery-address
// dialog.

#include "../../Support/WindowWaits.h"
#include "SettingsTestSupport.h"

#include "Contacts/ContactsDatabase.h"
#include "Forms/Authorization/AuthFormLogin.h"
#include "Forms/Authorization/AuthorizationForm.h"
#include "Forms/ContactsWidget/CardEditorDialog.h"
#include "Forms/SettingsWidget/Accounts/AccountListModel.h"
#include "Forms/SettingsWidget/Accounts/AccountSettingsTab.h"
#include "Forms/SettingsWidget/Accounts/ChangePasswordWidget.h"
#include "Forms/SettingsWidget/Accounts/RecoveryPasswordEmailDialog.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/SavingComboBox.h"

#include "Agent/AgentSettings.h"
#include "EnvironmentInfo/GenericInfo.h"

#include <LibUi/ToolbarButton.h>
#include <QtTest/QAbstractItemModelTester>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <XimssTestServer/TestCertificates.h>
#include <XimssTestServer/XimssTestServer.h>

using namespace MainWindowTest;
using namespace SettingsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

// The two accounts differ where the tab's facts depend on it: alice may change her password and
// has a recovery address, bob has NO for both, so the tests can check both the presence and the
// absence of the two links. The recoveryEmail field is the one that the recovery dialog's test
// reads back from the server.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example",
          "recoveryEmail": "alice@backup.test",
          "status": { "PWDAllowed": "YES", "PasswordRecovery": "YES" },
          "prefs": { "RecoverPassword": "alice@backup.test" } },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example",
          "status": { "PWDAllowed": "NO", "PasswordRecovery": "NO" } }
    ] })";

/// Types the three sign-in texts as a user would and presses Enter.
void signIn(AuthorizationForm& form, const QString& host, const QString& user, const QString& password)
{
    // The fields are found by object name, so renaming cbHost, cbUserName or lineEditUnderlined in
    // the sign-in page breaks this helper.
    AuthFormLogin* page = form.loginPage();
    auto* hostBox = page->findChild<SavingComboBox*>(QStringLiteral("cbHost"));
    // keyClicks adds to the text already in a field, so the field is emptied first; otherwise a
    // prefilled host would run together with the typed one.
    hostBox->lineEdit()->clear();
    QTest::keyClicks(hostBox->lineEdit(), host);
    auto* userBox = page->findChild<SavingComboBox*>(QStringLiteral("cbUserName"));
    userBox->lineEdit()->clear();
    QTest::keyClicks(userBox->lineEdit(), user);
    auto* passwordEdit = page->findChild<QLineEdit*>(QStringLiteral("lineEditUnderlined"));
    passwordEdit->clear();
    QTest::keyClicks(passwordEdit, password);
    // The result is not checked here: signInThroughTheDialog() polls the form, and the Add Account
    // test checks the agents after the modal form has closed.
    QTest::keyClick(passwordEdit, Qt::Key_Return);
}

/// Runs @p action while @p handle gets the next modal dialog of type T once it is shown.
template <typename T>
void whileModal(const std::function<void()>& action, const std::function<void(T*)>& handle)
{
    // The action is expected to block in the event loop of a modal dialog. The timer keeps firing
    // inside that loop, and this is how the handler gets to run while the action has not returned.
    // The lambda may hold these locals by reference because the timer is a local too and is gone
    // before they are.
    bool handled = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        // A tick that finds no modal dialog, one of another type or one not yet visible does
        // nothing, and the next tick looks again 10 ms later.
        if (handled || !dialog || !dialog->isVisible())
            return;
        // Both are set before the handler runs: a handler that spins the event loop could
        // otherwise be entered a second time by the next tick.
        handled = true;
        timer.stop();
        handle(dialog);
    });
    timer.start();
    action();
    // Fails the test when the action came back without a visible dialog of type T, for example
    // because a button did nothing.
    QVERIFY(handled);
}

QStringList factsTexts(const AccountSettingsTab& tab)
{
    // Labels that show a picture or have no text are left out, so glyphs beside the captions do
    // not shift the positions. The texts follow the order of the object tree, not the order on the
    // screen; the comparison of the first four depends on it.
    QStringList texts;
    for (const QLabel* label : tab.factsFrame()->findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && label->pixmap(Qt::ReturnByValue).isNull())
            texts << label->text();
    }
    return texts;
}

} // namespace

// One server serves all tests of this class, while the signed-in accounts last for one test.
// Whatever a test changes on the server is therefore seen by the tests after it, unless that test
// puts it back.
class AccountSettingsTest : public QObject
{
    Q_OBJECT

private:
    // Made in initTestCase() and deleted in cleanupTestCase(); init() resets it before a test, so
    // it must not be used outside that span.
    Environment* m_env = nullptr;
    XimssTest::XimssTestServer m_server;
    XimssTest::TestCertificates m_certificates;

    // The port is known once the server listens, so this gives a usable address after
    // initTestCase() has got as far as listenTls().
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.port()); }

    XIMSSAgent* signInThroughTheDialog(const QString& user, const QString& password)
    {
        // The form goes away on return; the agent is looked up in the AgentManager and outlives
        // it.
        AuthorizationForm form;
        form.show();
        signIn(form, host(), user, password);
        if (!MaerluneTest::waitFor([&form] { return form.result() == QDialog::Accepted; }, 20000))
            return nullptr;
        return AgentManager::instance()->getAgent(user + QStringLiteral("@example.test"));
    }

    void removeAccounts()
    {
        for (XIMSSAgent* agent : AgentManager::instance()->getAgents())
            AgentManager::instance()->removeAgent(agent->peer());
        // Waits until the manager lists no agent, so that the next test does not start with an
        // account left from this one.
        QTRY_VERIFY_WITH_TIMEOUT(AgentManager::instance()->getAgents().isEmpty(), 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        // As the program does: each account's contacts database gets its tables.
        ContactsDatabase::registerAccountPreparation();
        QString error;
        // The order matters: the certificates must exist before they are trusted and handed to the
        // server, and the accounts are loaded before the server starts to accept connections.
        QVERIFY2(m_certificates.generate(&error), qPrintable(error));
        m_certificates.trustByDefault();
        QVERIFY(m_server.loadFixtureJson(Fixture));
        QVERIFY(m_server.listenTls(m_certificates.serverCertificate(), m_certificates.serverKey()));
    }
    void cleanupTestCase()
    {
        // The agents go first, while the environment they were made in still exists.
        removeAccounts();
        delete m_env;
    }
    void init() { m_env->reset(); }
    void cleanup() { removeAccounts(); }

    void aSecondAccountIsAddedThroughTheTabAndMadeCurrentByDoubleClick()
    {
        XIMSSAgent* alice = signInThroughTheDialog(QStringLiteral("alice"), QStringLiteral("alice-password"));
        QVERIFY(alice);
        SettingsWidget window;
        window.initialize();
        window.activateSettingsTab(SettingsTabType::Accounts);
        window.resize(1000, 640);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        AccountSettingsTab* tab = window.accountSettingsTab();
        // QCOMPARE needs both sides to be of one type, hence the cast to the interface that
        // currentTab() returns.
        QCOMPARE(window.currentTab(), static_cast<ISettingsTab*>(tab));
        // Stays attached for the rest of the test and checks the model's signals and indexes while
        // bob's row is inserted and later removed; a broken rule is reported as a test failure.
        QAbstractItemModelTester tester(tab->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(tab->model()->getPeers(), QStringList { QStringLiteral("alice@example.test") });
        QCOMPARE(tab->selectedAccountAgent(), alice);

        // Add Account opens the sign-in dialog; bob signs in and is listed last.
        QSignalSpy added(AgentManager::instance(), &AgentManager::agentAdded);
        // The click returns after the form has closed, so the checks below already see the outcome
        // of bob's sign-in.
        whileModal<AuthorizationForm>([tab] { QTest::mouseClick(tab->addButton(), Qt::LeftButton); },
            [this](AuthorizationForm* form) {
                signIn(*form, host(), QStringLiteral("bob"), QStringLiteral("bob-password"));
            });
        QCOMPARE(added.count(), 1);
        XIMSSAgent* bob = AgentManager::instance()->getAgent(QStringLiteral("bob@example.test"));
        QVERIFY(bob);
        QCOMPARE(tab->model()->getPeers(),
            (QStringList { QStringLiteral("alice@example.test"), QStringLiteral("bob@example.test") }));
        // Row 1 is bob because the rows follow getPeers(), where he was just found second.
        const QModelIndex bobRow = tab->model()->index(1, 0);
        QCOMPARE(bobRow.data().toString(), QStringLiteral("Bob Example"));
        QCOMPARE(bobRow.data(AccountListModel::PeerRole).toString(), QStringLiteral("bob@example.test"));
        // The column shows the host that was signed in to, without the port, and not the
        // "example.test" part of the address.
        QCOMPARE(tab->model()->index(1, AccountListModel::DomainColumn).data().toString(), QStringLiteral("127.0.0.1"));
        QVERIFY(!bobRow.data(AccountListModel::AvatarRole).value<QPixmap>().isNull());
        // The avatar belongs to the first column; the domain column answers that role with an
        // invalid value, so a view draws no second picture there.
        QVERIFY(!tab->model()->index(1, AccountListModel::DomainColumn).data(AccountListModel::AvatarRole).isValid());

        // Double-clicking bob's row makes him current; the tree follows him.
        const QRect bobRect = tab->listView()->visualRect(bobRow);
        // An item view takes its mouse events on the viewport, and visualRect() is in viewport
        // coordinates, so the centre of bob's row can be used as it is.
        QTest::mouseDClick(tab->listView()->viewport(), Qt::LeftButton, {}, bobRect.center());
        QCOMPARE(AgentManager::instance()->getCurrentAgent(), bob);
        QCOMPARE(tab->selectedAccountAgent(), bob);
        // The facts of the shown account: bob may not change his password, has no recovery.
        QCOMPARE(factsTexts(*tab).mid(0, 4),
            (QStringList { QStringLiteral("Account"), QStringLiteral("bob@example.test"), QStringLiteral("Domain"),
                QStringLiteral("127.0.0.1") }));
        // Both links are absent, not just hidden or disabled: findChild() would still find a
        // hidden one. Bob's two NO values in the fixture lead here.
        QVERIFY(!tab->factsFrame()->findChild<QLabelClickable*>(QStringLiteral("linkChangePassword")));
        QVERIFY(!tab->factsFrame()->findChild<QLabelClickable*>(QStringLiteral("linkRecoveryEmail")));

        // Removing the selected account asks first: Cancel (the default) keeps it; Remove removes
        // it and selects the account now current.
        QString question;
        whileModal<QMessageBox>([&] { QTest::mouseClick(tab->removeButton(), Qt::LeftButton); },
            [&](QMessageBox* box) {
                // The text is kept for the check after the click, because the box no longer exists
                // once the click has returned.
                question = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            });
        QVERIFY2(question.contains(QStringLiteral("bob@example.test")), qPrintable(question));
        QCOMPARE(tab->model()->getPeers().size(), 2);
        QCOMPARE(AgentManager::instance()->getCurrentAgent(), bob);
        whileModal<QMessageBox>([&] { QTest::mouseClick(tab->removeButton(), Qt::LeftButton); },
            [&](QMessageBox* box) {
                const auto buttons = box->buttons();
                for (QAbstractButton* button : buttons) {
                    // The button is picked by its label, so this step depends on the English text
                    // "Remove". If no label matched, the box would stay open and the click would
                    // not return.
                    if (button->text() == QStringLiteral("Remove")) {
                        button->click();
                    }
                }
            });
        // The removal may complete after the box has closed, so the list, the current agent and
        // the selection are polled instead of compared once.
        QTRY_COMPARE(tab->model()->getPeers(), QStringList { QStringLiteral("alice@example.test") });
        QTRY_COMPARE(AgentManager::instance()->getCurrentAgent(), alice);
        QTRY_COMPARE(tab->selectedAccountAgent(), alice);
        QVERIFY(tab->factsFrame()->findChild<QLabelClickable*>(QStringLiteral("linkChangePassword")));
        QCOMPARE(tab->factsFrame()->findChild<QLabelClickable*>(QStringLiteral("linkRecoveryEmail"))->text(),
            QStringLiteral("alice@backup.test"));
        // A key that no row has leaves the current row.
        tab->setCurrentAgent(QStringLiteral("nobody@example.test"));
        QCOMPARE(tab->selectedAccountAgent(), alice);
    }

    // A card narrower than the recovery caption and its address side by side (the card of a
    // 1024-pixel window): each stays whole and inside the card.
    void theRecoveryCaptionAndAddressStayWholeOnANarrowCard()
    {
        XIMSSAgent* alice = signInThroughTheDialog(QStringLiteral("alice"), QStringLiteral("alice-password"));
        QVERIFY(alice);
        // The address must have reached the account's settings before the window is built, so that
        // the card can show it from the start.
        QTRY_COMPARE(alice->settings()->mailPasswordRecovery(), QStringLiteral("alice@backup.test"));
        SettingsWidget window;
        window.initialize();
        window.activateSettingsTab(SettingsTabType::Accounts);
        window.resize(1200, 700);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        AccountSettingsTab* tab = window.accountSettingsTab();
        QFrame* facts = tab->factsFrame();
        QLabelClickable* link = nullptr;
        // The facts may be filled in after the window is shown. The assignment inside the
        // condition repeats the search at each try and leaves the found link in the variable.
        QTRY_VERIFY((link = facts->findChild<QLabelClickable*>(QStringLiteral("linkRecoveryEmail"))));
        QTRY_COMPARE(link->text(), QStringLiteral("alice@backup.test"));
        QLabel* caption = nullptr;
        // The caption is found by its text, so a changed wording makes the QVERIFY after the loop
        // fail instead of measuring the wrong label.
        for (QLabel* label : facts->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("Password recovery E-mail:"))
                caption = label;
        }
        QVERIFY(caption);

        // The card shrinks until the two side by side would need 40 pixels more than it has.
        const int glyphAndSpacing = 20 + 16;
        // With a caption of 150 and an address of 130 pixels this gives 36 + 150 + 130 = 316, the
        // width at which glyph, caption and address just fit in one row.
        const int sideBySide = glyphAndSpacing + caption->sizeHint().width() + link->sizeHint().width();
        // Lets pending layout work finish, so that the card's width read on the next line is the
        // final one.
        QCoreApplication::processEvents();
        // The window loses as many pixels as the card must lose. With a card of 500 and a row of
        // 316 the goal is 276, so the window goes from 1200 to 976. This counts on the card giving
        // up a pixel for each pixel of the window.
        window.resize(window.width() - (facts->width() - (sideBySide - 40)), 700);
        QTRY_VERIFY(facts->width() < sideBySide);
        // Guards the test's own setup: the glyph and the wider of the two labels must still fit in
        // one row, or no arrangement in two rows could keep both whole.
        QVERIFY(facts->width() >= glyphAndSpacing + qMax(caption->sizeHint().width(), link->sizeHint().width()));
        QCoreApplication::processEvents();
        for (QLabel* label : { caption, static_cast<QLabel*>(link) }) {
            // A label's own position is relative to its parent, which need not be the card, so it
            // is mapped into the card before the two rectangles are compared.
            const QRect inFacts(label->mapTo(facts, QPoint()), label->size());
            QVERIFY2(label->width() >= label->sizeHint().width() && facts->rect().contains(inFacts),
                qPrintable(QStringLiteral("'%1': %2 of %3 px, right edge %4 in a card of %5")
                               .arg(label->text())
                               .arg(label->width())
                               .arg(label->sizeHint().width())
                               .arg(inFacts.right())
                               .arg(facts->width())));
        }
    }

    // Qt Test runs the test of the same name once for each row here. An empty message stands for a
    // hidden error label. Two equal new passwords without a current one already give an error,
    // while a missing re-entry counts as unfinished input and gives none.
    void thePasswordDialogEnablesChangeOnlyForTwoEqualNewPasswordsAndACurrentOne_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("reentered");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("all empty") << QString() << QString() << QString() << int(ChangePasswordWidget::Incomplete)
                                   << QString();
        QTest::newRow("no current password")
            << QString() << QStringLiteral("n3w") << QStringLiteral("n3w")
            << int(ChangePasswordWidget::CurrentPasswordEmpty) << QStringLiteral("Current password cannot be empty!");
        QTest::newRow("re-entered missing") << QStringLiteral("old") << QStringLiteral("n3w") << QString()
                                            << int(ChangePasswordWidget::Incomplete) << QString();
        // The two differ in the case of one letter, so a comparison that ignores case would fail
        // this row.
        QTest::newRow("mismatch") << QStringLiteral("old") << QStringLiteral("n3w") << QStringLiteral("n3W")
                                  << int(ChangePasswordWidget::PasswordsMismatch)
                                  << QStringLiteral("Passwords do not match!");
        QTest::newRow("ready") << QStringLiteral("old") << QStringLiteral("n3w") << QStringLiteral("n3w")
                               << int(ChangePasswordWidget::Ready) << QString();
    }
    // Edit opens the card editor on the selected account's own card; Save writes it to the
    // server as the account's "profile.vcf", and the next Edit shows the saved card.
    void editOpensTheSelectedAccountsCardAndSavesItOnTheServer()
    {
        XIMSSAgent* alice = signInThroughTheDialog(QStringLiteral("alice"), QStringLiteral("alice-password"));
        QVERIFY(alice);
        SettingsWidget window;
        window.initialize();
        window.activateSettingsTab(SettingsTabType::Accounts);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        AccountSettingsTab* tab = window.accountSettingsTab();
        QCOMPARE(tab->selectedAccountAgent(), alice);
        QCOMPARE(tab->editButton()->text(), QStringLiteral("Edit"));

        QString shownName;
        MessageBoxWatcher boxes;
        // Attached before the click, since the signal may come while the editor is still open.
        QSignalSpy updated(AgentManager::instance(), &AgentManager::ProfileUpdated);
        whileModal<CardEditorDialog>([tab] { QTest::mouseClick(tab->editButton(), Qt::LeftButton); },
            [&shownName](CardEditorDialog* editor) {
                // The name is taken while the editor is alive and compared with the account's real
                // name after it has closed.
                shownName = editor->findChild<QLineEdit*>(QStringLiteral("lineEditDisplayName"))->text();
                editor->findChild<QLineEdit*>(QStringLiteral("lineEditJobTitle"))->setText(QStringLiteral("Pilot"));
                editor->saveButton()->click();
            });
        QCOMPARE(shownName, alice->getConnectionInfo()->getRealName());
        // wait() looks only at signals that arrive from now on, so the count is tested first;
        // otherwise an update that has already come would end in a timeout.
        QVERIFY(updated.count() > 0 || updated.wait());
        QVERIFY(boxes.seen.isEmpty());
        QByteArray stored;
        // The data is copied out under withState(), and the check runs on the copy. The card is
        // stored under "private/", which is part of the key here.
        m_server.withState([&stored](XimssTest::ServerState& state) {
            stored
                = state.findAccount(QStringLiteral("alice"))->files.value(QStringLiteral("private/profile.vcf")).data;
        });
        QVERIFY2(stored.contains("Pilot"), stored.constData());

        // Cancelled: nothing is said, and the card shown is the saved one.
        QString shownTitle;
        whileModal<CardEditorDialog>([tab] { QTest::mouseClick(tab->editButton(), Qt::LeftButton); },
            [&shownTitle](CardEditorDialog* editor) {
                // Reading the title before rejecting shows that the second editor was filled with
                // the saved card and not with the one from before the change.
                shownTitle = editor->findChild<QLineEdit*>(QStringLiteral("lineEditJobTitle"))->text();
                editor->reject();
            });
        QCOMPARE(shownTitle, QStringLiteral("Pilot"));
        QVERIFY(boxes.seen.isEmpty());
    }

    void thePasswordDialogEnablesChangeOnlyForTwoEqualNewPasswordsAndACurrentOne()
    {
        QFETCH(QString, current);
        QFETCH(QString, newPassword);
        QFETCH(QString, reentered);
        QFETCH(int, state);
        QFETCH(QString, message);
        // Carol is created in the environment and never signs in to the server: the input states
        // are decided from the three fields alone.
        XIMSSAgent* carol = Environment::createAccount(QStringLiteral("carol"), QStringLiteral("Carol"), allModules());
        ChangePasswordWidget dialog(carol);
        QVERIFY(!dialog.changeButton()->isEnabled());
        QTest::keyClicks(dialog.currentPasswordEdit(), current);
        QTest::keyClicks(dialog.newPasswordEdit(), newPassword);
        QTest::keyClicks(dialog.reenterPasswordEdit(), reentered);
        QCOMPARE(int(dialog.widgetState()), state);
        QCOMPARE(dialog.changeButton()->isEnabled(), state == ChangePasswordWidget::Ready);
        // The dialog is never shown, so isVisible() would be false for any child; isVisibleTo()
        // tells whether the label would be seen if the dialog were.
        QCOMPARE(dialog.errorLabel()->isVisibleTo(&dialog), !message.isEmpty());
        // The re-entry field carries the error mark for both messages, also for the one about the
        // empty current password.
        QCOMPARE(dialog.reenterPasswordEdit()->property("error").toBool(), !message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(dialog.errorLabel()->text(), message);
        // Erasing every field leaves Change disabled and no message.
        for (QLineEdit* edit : { dialog.currentPasswordEdit(), dialog.newPasswordEdit(), dialog.reenterPasswordEdit() })
            edit->clear();
        QVERIFY(!dialog.changeButton()->isEnabled());
        QVERIFY(!dialog.errorLabel()->isVisibleTo(&dialog));
    }

    void offlineThePasswordDialogSaysSoAndSendsNothing()
    {
        XIMSSAgent* carol = Environment::createAccount(QStringLiteral("carol"), QStringLiteral("Carol"), allModules());
        ChangePasswordWidget dialog(carol);
        dialog.show();
        QTest::keyClicks(dialog.currentPasswordEdit(), QStringLiteral("old"));
        QTest::keyClicks(dialog.newPasswordEdit(), QStringLiteral("n3w"));
        QTest::keyClicks(dialog.reenterPasswordEdit(), QStringLiteral("n3w"));
        // The server is shared and has recorded requests of earlier tests, so the check below
        // compares with this count and not with zero.
        const int before = m_server.requests().size();
        MessageBoxWatcher boxes;
        QTest::mouseClick(dialog.changeButton(), Qt::LeftButton);
        QCOMPARE(boxes.seen,
            QStringList { QStringLiteral("Network Error: It is not possible to change password while offline.") });
        // The refusal happens before anything is pending: the dialog stays open with Change
        // enabled, so the user can try again once online.
        QVERIFY(dialog.changeButton()->isEnabled());
        QVERIFY(dialog.isVisible());
        QCOMPARE(m_server.requests().size(), before);
    }

    void aPasswordChangeReachesTheServerAndItsFailureShowsTheServersText()
    {
        XIMSSAgent* alice = signInThroughTheDialog(QStringLiteral("alice"), QStringLiteral("alice-password"));
        QVERIFY(alice);
        // Spans both attempts below. The final count of 1 therefore also shows that the refused
        // change raised no notice.
        QSignalSpy notices(alice, &XIMSSAgent::genericInfo);
        {
            ChangePasswordWidget dialog(alice);
            QVERIFY(
                dialog.findChild<QLabel*>(QStringLiteral("lblInfo"))->text().contains(QStringLiteral("Alice Example")));
            dialog.show();
            // A wrong current password: the server's text under the fields, which keep their texts.
            QTest::keyClicks(dialog.currentPasswordEdit(), QStringLiteral("wrong"));
            QTest::keyClicks(dialog.newPasswordEdit(), QStringLiteral("n3w-secret"));
            QTest::keyClicks(dialog.reenterPasswordEdit(), QStringLiteral("n3w-secret"));
            QTest::mouseClick(dialog.changeButton(), Qt::LeftButton);
            // Checked straight after the click, before the server's answer can be handled: while a
            // request is pending, Change and the fields are locked, which prevents a second
            // request.
            QVERIFY(!dialog.changeButton()->isEnabled());
            QVERIFY(!dialog.currentPasswordEdit()->isEnabled());
            // Pending: the window does not close.
            dialog.close();
            QVERIFY(dialog.isVisible());
            // Change becoming enabled again is the sign that the answer has arrived, so the error
            // text is read after it.
            QTRY_VERIFY_WITH_TIMEOUT(dialog.changeButton()->isEnabled(), 10000);
            QCOMPARE(dialog.errorLabel()->text(), QStringLiteral("Incorrect password"));
            QVERIFY(dialog.errorLabel()->isVisible());
            QCOMPARE(dialog.newPasswordEdit()->text(), QStringLiteral("n3w-secret"));

            // The right one: the dialog closes and a notice tells so.
            dialog.currentPasswordEdit()->clear();
            QTest::keyClicks(dialog.currentPasswordEdit(), QStringLiteral("alice-password"));
            QTest::mouseClick(dialog.changeButton(), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(dialog.result(), int(QDialog::Accepted), 10000);
        }
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().value<GenericInfo>().header(), QStringLiteral("Password changed"));
        QString serverPassword;
        m_server.withState([&serverPassword](XimssTest::ServerState& state) {
            serverPassword = state.findAccount(QStringLiteral("alice"))->password;
            // Puts the fixture's password back after the new one was copied out, because later
            // tests sign alice in with "alice-password" on the same server.
            state.findAccount(QStringLiteral("alice"))->password = QStringLiteral("alice-password");
        });
        QCOMPARE(serverPassword, QStringLiteral("n3w-secret"));
        // The account keeps the new password for the next sign-in.
        QCOMPARE(alice->getConnectionInfo()->getPassword(), QStringLiteral("n3w-secret"));
    }

    void aResultArrivingAfterTheDialogClosedIsDropped()
    {
        XIMSSAgent* alice = signInThroughTheDialog(QStringLiteral("alice"), QStringLiteral("alice-password"));
        QVERIFY(alice);
        QSignalSpy notices(alice, &XIMSSAgent::genericInfo);
        // Counts the recorded requests whose body has a passwordModify. The password test may have
        // left some, so the test looks for one more than before: 2 at the start means 3 are
        // awaited.
        const auto passwordModify = [this] {
            int count = 0;
            for (const auto& request : m_server.requests())
                count += request.request.body.contains("passwordModify") ? 1 : 0;
            return count;
        };
        const int before = passwordModify();
        {
            ChangePasswordWidget dialog(alice);
            QTest::keyClicks(dialog.currentPasswordEdit(), QStringLiteral("alice-password"));
            // The new password equals the old one, so the server accepts a change that leaves
            // alice's password as later tests expect it.
            QTest::keyClicks(dialog.newPasswordEdit(), QStringLiteral("alice-password"));
            QTest::keyClicks(dialog.reenterPasswordEdit(), QStringLiteral("alice-password"));
            // The dialog is destroyed at the end of this block, right after the click and without
            // waiting for the answer.
            QTest::mouseClick(dialog.changeButton(), Qt::LeftButton);
        }
        // The agent still handles the answer; nothing reaches the destroyed dialog.
        QTRY_COMPARE_WITH_TIMEOUT(passwordModify(), before + 1, 10000);
        QTest::qWait(200); // proves that the late answer does nothing
        // A successful change normally raises one notice, as the test above shows; with the dialog
        // gone it raises none.
        QCOMPARE(notices.count(), 0);
    }

    void theRecoveryDialogStoresTheAddressOrTellsItWasRefused()
    {
        XIMSSAgent* alice = signInThroughTheDialog(QStringLiteral("alice"), QStringLiteral("alice-password"));
        QVERIFY(alice);
        // The dialog is built after the address has arrived, because its field is checked straight
        // after construction.
        QTRY_COMPARE_WITH_TIMEOUT(
            alice->settings()->mailPasswordRecovery(), QStringLiteral("alice@backup.test"), 10000);
        RecoveryPasswordEmailDialog dialog(alice);
        // A null icon has the cache key 0, so this tells that the window has an icon.
        QCOMPARE(dialog.windowIcon().cacheKey() != 0, true);
        QCOMPARE(dialog.emailEdit()->text(), QStringLiteral("alice@backup.test"));
        // Save is enabled before a password has been typed: the address alone decides, as the
        // emptied field shows next.
        QVERIFY(dialog.saveButton()->isEnabled());
        dialog.emailEdit()->clear();
        QVERIFY(!dialog.saveButton()->isEnabled());
        QTest::keyClicks(dialog.emailEdit(), QStringLiteral("alice@new.test"));
        QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("wrong"));
        dialog.show();
        {
            // The watcher lives for the refused attempt only, so the second attempt runs without
            // it.
            MessageBoxWatcher boxes;
            QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
            QVERIFY(!dialog.saveButton()->isEnabled());
            QTRY_COMPARE_WITH_TIMEOUT(boxes.seen,
                QStringList { QStringLiteral(
                    "Recovery password email: Password recovery email is not set correctly, or password is wrong!") },
                10000);
        }
        // After a refusal the dialog is usable again and keeps the typed address, so the second
        // attempt needs nothing but the right password.
        QVERIFY(dialog.saveButton()->isEnabled());
        QVERIFY(dialog.isVisible());
        dialog.passwordEdit()->clear();
        QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("alice-password"));
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.result(), int(QDialog::Accepted), 10000);
        QCOMPARE(dialog.recoveryPasswordEmail(), QStringLiteral("alice@new.test"));
        QString stored;
        m_server.withState([&stored](XimssTest::ServerState& state) {
            stored = state.findAccount(QStringLiteral("alice"))->recoveryEmail;
        });
        QCOMPARE(stored, QStringLiteral("alice@new.test"));
    }
};

// The class with Q_OBJECT stands in this source file and not in a header, so the generated moc
// code has to be included after it.
QTEST_MAIN(AccountSettingsTest)
#include "tst_accountsettings.moc"
