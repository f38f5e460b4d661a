/*
 * Drives the sign-in dialog with simulated keys and clicks and compares what its labels, pages and
 * agents show afterwards. A press of the log-in button makes an agent, whose outcome comes back as
 * an error on the sign-in page, as the two-factor pages, or as an accepted dialog. Some tests skip
 * the network and feed a page directly, with XML offers, error codes or a fake recovery request.
 * The tests share one server, the AgentManager singleton and the saved settings; cleanup empties
 * the account list and the server's scripts and faults between tests, but does not touch the saved
 * host and user name histories.
 */
#include "Forms/Authorization/AuthFormLogin.h"
#include "Forms/Authorization/AuthFormRecoverPassword.h"
#include "Forms/Authorization/AuthFormX2Auth.h"
#include "Forms/Authorization/AuthorizationForm.h"
#include "Forms/Authorization/RecoveryProbe.h"
#include "Forms/Authorization/X2AuthMethodsForm.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Agent/XIMSSX2AuthManager.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Utils/Gui/ThemeManager.h"

#include <XimssTestServer/TestCertificates.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>

using Kestrune::Environment::XIMSSAgent;

namespace {

const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "loginFailureText": "incorrect password or account name" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "recoveryEmail": "alice@backup.test" },
        { "login": "carol", "password": "carol-password" },
        { "login": "bob", "password": "bob-password",
          "x2auth": [
            { "type": "sms", "addresses": ["+1 555 0100", "+1 555 0101"], "code": "123456" },
            { "type": "push" } ] }
    ]
})";

// Parses the offer from XML, so a test can state which methods exist, and in which order, without
// a server.
XIMSS::X2Auth offer(const QString& xml)
{
    XIMSS::X2Auth result;
    result.fromXml(xml);
    return result;
}

// Reads the label by its object name and dereferences it at once, so the name here must match the
// form's.
QString subtitle(const AuthorizationForm& form)
{
    return form.findChild<QLabel*>(QStringLiteral("lblSubtitle"))->text();
}

// A test with its own local called title has to write ::title to reach this function.
QString title(const AuthorizationForm& form)
{
    return form.findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
}

// Returns a plain QWidget pointer; QCOMPARE wants both sides of one type, hence the static_cast at
// the callers.
QWidget* currentPage(const AuthorizationForm& form)
{
    return form.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentWidget();
}

// Searches below the given page rather than the whole form, because pages reuse object names:
// "lineEditUnderlined" is the password field on the sign-in page and the code field on the confirm
// page. Returns null when the name is not found, and the callers do not check for that.
SavingComboBox* box(QWidget* page, const char* name)
{
    return page->findChild<SavingComboBox*>(QString::fromLatin1(name));
}

// Looks for the abstract button type, so the lookup does not depend on which button class a page
// uses.
QAbstractButton* button(QWidget* page, const char* name)
{
    return page->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

/// Types the three sign-in texts as a user would.
void typeSignIn(AuthFormLogin* page, const QString& host, const QString& user, const QString& password)
{
    // The field may already hold the last saved host, and key clicks add to existing text, so it
    // is cleared first. An empty host then leaves the field empty, which emptyHostDisablesLogIn
    // relies on.
    box(page, "cbHost")->lineEdit()->clear();
    QTest::keyClicks(box(page, "cbHost")->lineEdit(), host);
    box(page, "cbUserName")->lineEdit()->clear();
    QTest::keyClicks(box(page, "cbUserName")->lineEdit(), user);
    auto* password_ = page->findChild<QLineEdit*>(QStringLiteral("lineEditUnderlined"));
    // A refused password stays in the field, so a retry would otherwise type after the old text.
    password_->clear();
    QTest::keyClicks(password_, password);
}

} // namespace

/// The sign-in dialog on the offscreen platform, signing in against the loopback test
/// server over TLS (its CA trusted by the process), with a real accounts database.
class TestAuthorizationForm : public QObject
{
    Q_OBJECT

private:
    // One server, one set of certificates and one data directory serve the whole run.
    // QTemporaryDir deletes its directory when the test object is destroyed, so the accounts
    // written there do not outlive the run.
    XimssTest::XimssTestServer m_server;
    XimssTest::TestCertificates m_certificates;
    QTemporaryDir m_dir;

    // The port is known once initTestCase has made the server listen, so the text is built at each
    // call and not stored.
    QString serverHost() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.port()); }

    // Removal is requested per agent and the list is then polled for up to 10 seconds, since an
    // agent need not be gone when the call returns. A time-out here marks the test as failed but
    // returns from this helper alone, so cleanup still goes on to reset the server.
    void removeAccounts()
    {
        for (XIMSSAgent* agent : AgentManager::instance()->getAgents()) {
            AgentManager::instance()->removeAgent(agent->peer());
        }
        QTRY_VERIFY_WITH_TIMEOUT(AgentManager::instance()->getAgents().isEmpty(), 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The order counts: the certificates must exist before they can be trusted or handed to
        // the server, the accounts are loaded before the server listens, and the accounts database
        // is opened in the temporary directory before any test makes an agent.
        QString error;
        QVERIFY2(m_certificates.generate(&error), qPrintable(error));
        m_certificates.trustByDefault();
        QVERIFY(m_server.loadFixtureJson(Fixture));
        QVERIFY(m_server.listenTls(m_certificates.serverCertificate(), m_certificates.serverKey()));
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), false));
    }

    // Qt Test runs this after each test and each data row, failed ones included. Without it a
    // leftover alice would make the next sign-in stop at "already exists", and the delay injected
    // by one test would slow the answers of the next.
    void cleanup()
    {
        removeAccounts();
        m_server.clearScriptsAndFaults();
    }

    // A row with an error text expects a refusal before any agent exists; a row with an empty
    // error expects an agent whose server name is the last column. The hosts end in .invalid, a
    // top-level domain reserved so that it never resolves, so accepted rows fail later without
    // reaching a real machine.
    void hostTextRules_data()
    {
        QTest::addColumn<QString>("hostText");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("server");
        const QString portError
            = QStringLiteral("Port is not valid! Port must be greater than zero and less or equal to '65535'.");
        QTest::newRow("port 0") << "mail.invalid:0" << portError << QString();
        QTest::newRow("port 70000") << "mail.invalid:70000" << portError << QString();
        // A valid port is cut from the server name: "mail.invalid:443" gives "mail.invalid".
        QTest::newRow("fixed port") << "mail.invalid:443" << QString() << "mail.invalid";
        // 99999999999 does not fit a 32-bit int, so unlike 70000 it is not reported as a bad port:
        // the whole text stays the server name. The next two rows keep their text whole as well,
        // one for lack of digits, the other for lack of a host.
        QTest::newRow("digits beyond an int") << "mail.invalid:99999999999" << QString() << "mail.invalid:99999999999";
        QTest::newRow("bare colon") << "mail.invalid:" << QString() << "mail.invalid:";
        QTest::newRow("colon and digits only") << ":443" << QString() << ":443";
        QTest::newRow("plain host") << "mail.invalid" << QString() << "mail.invalid";
    }

    void hostTextRules()
    {
        QFETCH(QString, hostText);
        QFETCH(QString, error);
        QFETCH(QString, server);
        AuthorizationForm form;
        form.show();
        AuthFormLogin* page = form.loginPage();
        typeSignIn(page, hostText, QStringLiteral("zed"), QStringLiteral("pw"));
        QSignalSpy states(page, &AuthFormLogin::state);
        QTest::mouseClick(button(page, "btnLogIn"), Qt::LeftButton);
        // A refused port must leave the page usable: no agent is left behind, the message is
        // visible and the button can be pressed again once the text is corrected.
        if (!error.isEmpty()) {
            QVERIFY(!page->agent());
            QCOMPARE(subtitle(form), error);
            QVERIFY(form.findChild<QLabel*>(QStringLiteral("lblSubtitle"))->isVisible());
            QVERIFY(button(page, "btnLogIn")->isEnabled());
            return;
        }
        // The agent exists as soon as the click returns, before the network has answered, so its
        // connection data and the locked inputs can be checked without waiting.
        QVERIFY(page->agent());
        QCOMPARE(page->agent()->getConnectionInfo()->getServer(), server);
        QCOMPARE(page->agent()->getConnectionInfo()->getLogin(), QStringLiteral("zed"));
        QVERIFY(!button(page, "btnLogIn")->isEnabled());
        QVERIFY(!box(page, "cbHost")->isEnabled());
        // The unreachable host fails; its agent is discarded and the inputs come back.
        QPointer<XIMSSAgent> failed = page->agent();
        // QPointer turns null when the agent is destroyed, so this waits for the deletion itself.
        // The checks that follow need it, as the inputs are unlocked on the same failure.
        QTRY_VERIFY_WITH_TIMEOUT(failed.isNull(), 30000);
        QVERIFY(box(page, "cbHost")->isEnabled());
        QVERIFY(!subtitle(form).isEmpty());
        QCOMPARE(currentPage(form), static_cast<QWidget*>(page));
    }

    void emptyHostDisablesLogIn()
    {
        AuthorizationForm form;
        form.show();
        AuthFormLogin* page = form.loginPage();
        typeSignIn(page, QString(), QStringLiteral("zed"), QStringLiteral("pw"));
        QVERIFY(!button(page, "btnLogIn")->isEnabled());
        // Return in the password field normally presses the log-in button; with the host empty it
        // must not start a sign-in either.
        QTest::keyClick(page->findChild<QLineEdit*>(QStringLiteral("lineEditUnderlined")), Qt::Key_Return);
        QVERIFY(!page->agent());
        // The subtitle is hidden while it has nothing to say.
        QVERIFY(!form.findChild<QLabel*>(QStringLiteral("lblSubtitle"))->isVisible());
        // Compares the first nine characters, "Maerlune " with its space, and leaves the rest of
        // the title open.
        QCOMPARE(title(form).left(9), QStringLiteral("Maerlune "));
    }

    void signInAddsTheAccountAndSavesTheHistories()
    {
        AuthorizationForm form;
        form.show();
        // The spy is set up before the sign-in starts, so an account added at any moment of it is
        // counted.
        QSignalSpy added(AgentManager::instance(), &AgentManager::agentAdded);
        typeSignIn(form.loginPage(), serverHost(), QStringLiteral("alice"), QStringLiteral("alice-password"));
        // Enter in the password field presses "Log In".
        QTest::keyClick(form.loginPage()->findChild<QLineEdit*>(QStringLiteral("lineEditUnderlined")), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(form.result(), int(QDialog::Accepted), 20000);
        QCOMPARE(added.count(), 1);
        QCOMPARE(AgentManager::instance()->getCurrentAgentPeer(), QStringLiteral("alice@example.test"));
        // The newest entry is expected at the front of the history. value(0) gives an empty string
        // for an empty list, so a history that was not saved shows up as a failed comparison
        // instead of an out-of-range access.
        QCOMPARE(GuiApplicationSettings::instance()
                     ->value(QStringLiteral("AuthorizationForm/Hosts"))
                     .toStringList()
                     .value(0),
            serverHost());
        QCOMPARE(GuiApplicationSettings::instance()
                     ->value(QStringLiteral("AuthorizationForm/UserNames"))
                     .toStringList()
                     .value(0),
            QStringLiteral("alice"));

        // The next dialog opens with the last host and user name; the same account is refused
        // before anything is created (the key is the user name at the host as typed).
        AuthorizationForm again;
        QCOMPARE(again.loginPage()->host(), serverHost());
        QCOMPARE(again.loginPage()->login(), QStringLiteral("alice"));
        typeSignIn(again.loginPage(), QStringLiteral("example.test:1"), QStringLiteral("alice"), QStringLiteral("x"));
        QTest::mouseClick(button(again.loginPage(), "btnLogIn"), Qt::LeftButton);
        QCOMPARE(subtitle(again), QStringLiteral("User 'alice' already exists."));
        QVERIFY(!again.loginPage()->agent());
    }

    void aSignedInAccountOutlivesALaterConnectionError()
    {
        // A QPointer, so that a deleted agent reads as null and the checks below can tell it from
        // a live one.
        QPointer<XIMSSAgent> agent;
        {
            AuthorizationForm form;
            form.show();
            typeSignIn(form.loginPage(), serverHost(), QStringLiteral("alice"), QStringLiteral("alice-password"));
            QTest::mouseClick(button(form.loginPage(), "btnLogIn"), Qt::LeftButton);
            // Taken right after the click, while the sign-in is still running, to follow the same
            // agent past the end of the dialog.
            agent = form.loginPage()->agent();
            QTRY_COMPARE_WITH_TIMEOUT(form.result(), int(QDialog::Accepted), 20000);
            // The connection drops while the dialog still exists, and again after it is gone.
            Q_EMIT agent->connectionError(QNetworkReply::RemoteHostClosedError, QStringLiteral("closed"));
            // deleteLater merely posts an event. Delivering the deferred deletions here makes an
            // agent scheduled for deletion vanish now; without this line the next check would pass
            // even if the error handler had discarded the account.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(agent);
        }
        // The form is destroyed by now, so this shows that no handler of it is left to act on the
        // agent.
        Q_EMIT agent->connectionError(QNetworkReply::ConnectionRefusedError, QStringLiteral("refused"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(agent);
        QCOMPARE(AgentManager::instance()->getCurrentAgent(), agent.data());
    }

    // A failed agent is thrown away and the retry gets a new one; the spy on the page's state
    // signal counts the errors over both presses.
    void wrongPasswordThenRetryCreatesANewAgent()
    {
        AuthorizationForm form;
        form.show();
        AuthFormLogin* page = form.loginPage();
        QSignalSpy states(page, &AuthFormLogin::state);
        typeSignIn(page, serverHost(), QStringLiteral("alice"), QStringLiteral("wrong"));
        QTest::mouseClick(button(page, "btnLogIn"), Qt::LeftButton);
        QPointer<XIMSSAgent> first = page->agent();
        QTRY_COMPARE_WITH_TIMEOUT(states.count(), 1, 20000);
        QCOMPARE(subtitle(form), QStringLiteral("Incorrect username or password."));
        // The error text appears before the agent is gone, or may do so, hence a separate wait for
        // the deletion.
        QTRY_VERIFY(first.isNull());
        // The password is ready to be typed again: focused and selected.
        auto* password = page->findChild<QLineEdit*>(QStringLiteral("lineEditUnderlined"));
        QVERIFY(password->isEnabled());
        // Asks the form for its focus widget, not the application, so the check does not depend on
        // the window being the active one.
        QCOMPARE(form.focusWidget(), password);
        QCOMPARE(password->selectedText(), QStringLiteral("wrong"));

        typeSignIn(page, serverHost(), QStringLiteral("alice"), QStringLiteral("alice-password"));
        QTest::mouseClick(button(page, "btnLogIn"), Qt::LeftButton);
        // The first agent is already deleted at this point, so a non-null agent here belongs to
        // the second press.
        QVERIFY(page->agent());
        QTRY_COMPARE_WITH_TIMEOUT(form.result(), int(QDialog::Accepted), 20000);
        // One error shown for one failed press: the handlers of the first press did not pile up.
        QCOMPARE(states.count(), 1);
    }

    // For an authentication error the text decides: the known wording "incorrect password or
    // account name" is replaced by a friendlier sentence, while "account disabled" passes through
    // unchanged. A time-out gets a fixed sentence whatever the text was.
    void connectionErrorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("time-out") << int(QNetworkReply::TimeoutError) << "socket timeout"
                                  << "Unable connect to server, connection timed out.";
        QTest::newRow("refused credentials")
            << int(QNetworkReply::AuthenticationRequiredError) << "incorrect password or account name"
            << "Incorrect username or password.";
        QTest::newRow("other authentication text")
            << int(QNetworkReply::AuthenticationRequiredError) << "account disabled"
            << "account disabled";
        QTest::newRow("other code, markup kept as text")
            << int(QNetworkReply::ConnectionRefusedError) << "<b>refused</b>"
            << "<b>refused</b>";
    }

    void connectionErrorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        AuthorizationForm form;
        form.show();
        // An error comes back to the sign-in page whatever page was showing.
        form.setState(AuthorizationState::X2AuthStart, QString(), QString());
        // Calls the handler directly with the code and text of the row, so no connection is needed
        // and the outcome can be compared at once.
        form.loginPage()->onConnectionError(QNetworkReply::NetworkError(code), text);
        QCOMPARE(currentPage(form), static_cast<QWidget*>(form.loginPage()));
        auto* label = form.findChild<QLabel*>(QStringLiteral("lblSubtitle"));
        QCOMPARE(label->text(), shown);
        // The text can come from the server, so the label must show "<b>refused</b>" literally.
        // The two-factor hints do use bold markup in this same label, so the format has to be
        // switched for errors.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // The expected colour is read from the theme, so a changed palette does not break the
        // test.
        QVERIFY(label->styleSheet().contains(ThemeManager::instance()->colorString(ColorName::Error, false)));
    }

    // Opens the form on an existing agent, the way to correct a stored password. Host and user
    // name must stay locked through every stage, and the same agent is kept, in contrast to a
    // fresh sign-in, where a failure discards it.
    void changePasswordKeepsHostAndUserFixed()
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), QStringLiteral("carol"), QStringLiteral("old"), m_server.port());
        info->setSSL(true);
        XIMSSAgent* agent = AgentManager::instance()->createNewAgent(info);
        AuthorizationForm form(agent);
        form.show();
        AuthFormLogin* page = form.loginPage();
        QCOMPARE(page->host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(page->login(), QStringLiteral("carol"));
        QVERIFY(!box(page, "cbHost")->isEnabled());
        QVERIFY(!box(page, "cbUserName")->isEnabled());

        QSignalSpy states(page, &AuthFormLogin::state);
        auto* password = page->findChild<QLineEdit*>(QStringLiteral("lineEditUnderlined"));
        // Two failures in a row are needed to show piled-up handlers: if each press added one, the
        // second attempt would give two errors and the count would reach 3 instead of 2.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            password->clear();
            QTest::keyClicks(password, QStringLiteral("still-wrong"));
            QTest::mouseClick(button(page, "btnLogIn"), Qt::LeftButton);
            QVERIFY(!box(page, "cbHost")->isEnabled());
            QTRY_COMPARE_WITH_TIMEOUT(states.count(), attempt, 20000);
            // Pressing again must not add a second handler: one error per attempt.
            QTest::qWait(300); // proves that no second error of this attempt follows
            QCOMPARE(states.count(), attempt);
            QVERIFY(password->isEnabled());
            QVERIFY(!box(page, "cbHost")->isEnabled());
            QVERIFY(!box(page, "cbUserName")->isEnabled());
        }
        password->clear();
        QTest::keyClicks(password, QStringLiteral("carol-password"));
        QTest::mouseClick(button(page, "btnLogIn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(form.result(), int(QDialog::Accepted), 20000);
        // The agent passed to the constructor is the one that signed in; no replacement was made
        // after the two failures.
        QCOMPARE(page->agent(), agent);
    }

    void closingTheDialogAbandonsThePendingSignIn()
    {
        QSignalSpy added(AgentManager::instance(), &AgentManager::agentAdded);
        QPointer<XIMSSAgent> pending;
        {
            AuthorizationForm form;
            form.show();
            // Holds the server's answer back for 500 ms, so the sign-in is still pending when
            // Escape is pressed below. The fault has to be in place before the log-in click.
            m_server.injectFault(XimssTest::Fault::delay(500));
            typeSignIn(form.loginPage(), serverHost(), QStringLiteral("carol"), QStringLiteral("carol-password"));
            QTest::mouseClick(button(form.loginPage(), "btnLogIn"), Qt::LeftButton);
            pending = form.loginPage()->agent();
            QVERIFY(pending);
            QTest::keyClick(&form, Qt::Key_Escape);
            QCOMPARE(form.result(), int(QDialog::Rejected));
        }
        // The dialog was destroyed at the end of the block above, and the agent it left unfinished
        // must go as well instead of signing in unseen.
        QTRY_VERIFY_WITH_TIMEOUT(pending.isNull(), 10000);
        // The delayed answer goes out to a sign-in nobody waits for any more.
        QVERIFY(m_server.waitSettled(MaerluneTest::scaledTimeout(10000)));
        QTest::qWait(100); // proves that the answer, once out, adds no account
        QCOMPARE(added.count(), 0);
        // Checks the account list as well as the signal, so an account added without agentAdded
        // would also be noticed.
        QVERIFY(!AgentManager::instance()->containsAgent(QStringLiteral("carol@example.test")));
    }

    // An address index of -1 means that there is no address to choose. "fax" is a method the form
    // has no label for, so that row expects no radio button at all and a disabled start button.
    void methodList_data()
    {
        QTest::addColumn<QString>("offerXml");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("addressIndex");
        QTest::newRow("unknown methods only")
            << "<x2auth><subKey key=\"fax\"><subKey key=\"address\">1</subKey></subKey></x2auth>" << QStringList()
            << -1;
        // The server lists totp before sms, yet "Text message" is expected first: the form's own
        // table sets the order. Index 0 belongs to the one address of sms, the method checked at
        // the start.
        QTest::newRow("table order, not the server's")
            << "<x2auth><subKey key=\"totp\"/><subKey key=\"sms\"><subKey key=\"address\">+1</subKey>"
               "</subKey></x2auth>"
            << QStringList { "Text message", "Authenticator app" } << 0;
        QTest::newRow("no address") << "<x2auth><subKey key=\"push\"/></x2auth>"
                                    << QStringList { "Notification on my device" } << -1;
    }

    void methodList()
    {
        QFETCH(QString, offerXml);
        QFETCH(QStringList, labels);
        QFETCH(int, addressIndex);
        AuthFormX2AuthStart page;
        // An agent that never connects is enough here, since the page only reads the offered
        // methods from the manager.
        XIMSSAgent agent;
        XIMSS::X2AuthManager manager(&agent, offer(offerXml), nullptr);
        page.init(&manager);
        QStringList shown;
        // findChildren follows the order of the child lists, so this comparison covers the order
        // of the radio buttons as well as their texts.
        for (QRadioButton* radio : page.findChildren<QRadioButton*>()) {
            shown << radio->text();
        }
        QCOMPARE(shown, labels);
        QCOMPARE(button(&page, "btnStart")->isEnabled(), !labels.isEmpty());
        QCOMPARE(page.methodsForm()->selectedAddressIndex(), addressIndex);
        if (!labels.isEmpty()) {
            // The first method shown is the one checked in advance.
            QCOMPARE(page.methodsForm()->checkedRadioButton()->text(), labels.first());
        }
    }

    void confirmComments_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("comment");
        QTest::newRow("totp") << "totp" << QStringList() << -1 << "Enter verification code from your device.";
        QTest::newRow("no address") << "sms" << QStringList() << -1
                                    << "Verification code has been sent by <b>Text message</b>. Please enter it "
                                       "below.";
        QTest::newRow("call") << "call" << QStringList { "+1 555" } << 0
                              << "Wait for a call to <b>+1 555</b>. The authorization code will be dictated to you. "
                                 "Please enter it below.";
        // The address is put into rich text, so its markup characters must be escaped: "<img
        // src=x>&" at index 1 becomes "&lt;img src=x&gt;&amp;" and cannot act as a tag.
        QTest::newRow("address is escaped") << "email" << QStringList { "a", "<img src=x>&" } << 1
                                            << "Verification code has been sent to <b>&lt;img src=x&gt;&amp;</b>. "
                                               "Please enter it below.";
        // Index 3 is past the end of a list of one address, so the sentence falls back to naming
        // the method instead of reading out of range.
        QTest::newRow("index outside the list") << "email" << QStringList { "a" } << 3
                                                << "Verification code has been sent by <b>Notification on my "
                                                   "device</b>. Please enter it below.";
    }

    void confirmComments()
    {
        QFETCH(QString, selected);
        QFETCH(QStringList, addresses);
        QFETCH(int, index);
        QFETCH(QString, comment);
        // The third argument names the method for the fallback sentence. With index -1 it equals
        // the selected one, so "sms" reads "Text message"; otherwise it is "push", so the row with
        // index 3 reads "Notification on my device" although "email" is selected.
        QCOMPARE(
            AuthFormX2AuthStart::confirmComment(selected, addresses, index < 0 ? selected : "push", index), comment);
    }

    void twoFactorByCode()
    {
        AuthorizationForm form;
        form.show();
        typeSignIn(form.loginPage(), serverHost(), QStringLiteral("bob"), QStringLiteral("bob-password"));
        QTest::mouseClick(button(form.loginPage(), "btnLogIn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(form), static_cast<QWidget*>(form.x2StartPage()), 20000);
        QCOMPARE(title(form), QStringLiteral("Two-factor Authentication"));
        QCOMPARE(subtitle(form), QStringLiteral("Select additional authentication method"));

        // "push" comes first in the table and is preselected; the user takes "sms" and its second number.
        const auto radios = form.x2StartPage()->findChildren<QRadioButton*>();
        QCOMPARE(radios.size(), 2);
        QCOMPARE(radios.at(0)->text(), QStringLiteral("Notification on my device"));
        QCOMPARE(radios.at(1)->text(), QStringLiteral("Text message"));
        QVERIFY(radios.at(0)->isChecked());
        // The click lands near the left edge, on the radio button's indicator. A radio button can
        // be laid out wider than its text, and a click in its middle may then hit nothing.
        QTest::mouseClick(radios.at(1), Qt::LeftButton, {}, QPoint(5, radios.at(1)->height() / 2));
        QVERIFY(radios.at(1)->isChecked());
        // Looked up by type alone, as the page's drop-down list holds the phone numbers. Index 1
        // picks +1 555 0101, which the subtitle must repeat after the start button is pressed.
        auto* numbers = form.x2StartPage()->findChild<QComboBox*>();
        numbers->setCurrentIndex(1);
        QTest::mouseClick(button(form.x2StartPage(), "btnStart"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(form), static_cast<QWidget*>(form.x2ConfirmPage()), 20000);
        QCOMPARE(subtitle(form),
            QStringLiteral("Verification code has been sent to <b>+1 555 0101</b>. Please enter it below."));
        auto* counter = form.x2ConfirmPage()->findChild<QLabel*>(QStringLiteral("labelCountEnterSecret"));
        QCOMPARE(counter->text(), QStringLiteral("Number of attempts: 5"));
        auto* code = form.x2ConfirmPage()->findChild<QLineEdit*>(QStringLiteral("lineEditUnderlined"));
        // With no code typed there is nothing to send, so the button starts disabled.
        QVERIFY(!button(form.x2ConfirmPage(), "btnConfirm")->isEnabled());

        auto* wrong = form.x2ConfirmPage()->findChild<QLabel*>(QStringLiteral("labelWrongSecret"));
        // isHidden tells whether the label itself was hidden, whatever the state of its parents,
        // so it is a stricter check than a negated isVisible.
        QVERIFY(wrong->isHidden());
        // Differs from the fixture's 123456, so the server refuses it and the counter goes from 5
        // to 4. The refused text stays in the field for correction.
        QTest::keyClicks(code, QStringLiteral("000000"));
        QTest::keyClick(code, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(counter->text(), QStringLiteral("Number of attempts: 4"), 20000);
        QCOMPARE(code->text(), QStringLiteral("000000"));
        QVERIFY(button(form.x2ConfirmPage(), "btnConfirm")->isEnabled());
        // A refused code is said in words, not only by the smaller count; editing the code hides it.
        QVERIFY(wrong->isVisible());
        QCOMPARE(wrong->text(), QStringLiteral("The verification code is not correct. Please check it and try again."));

        code->clear();
        QTest::keyClicks(code, QStringLiteral("123456"));
        // The message goes away on typing alone, before the new code is sent.
        QVERIFY(wrong->isHidden());
        QTest::mouseClick(button(form.x2ConfirmPage(), "btnConfirm"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(form.result(), int(QDialog::Accepted), 20000);
        QCOMPARE(AgentManager::instance()->getCurrentAgentPeer(), QStringLiteral("bob@example.test"));
    }

    // Leaves the preselected "push" as it is, so the test also depends on that method coming first
    // in the form's table.
    void twoFactorCompletesWithoutACode()
    {
        AuthorizationForm form;
        form.show();
        typeSignIn(form.loginPage(), serverHost(), QStringLiteral("bob"), QStringLiteral("bob-password"));
        QTest::mouseClick(button(form.loginPage(), "btnLogIn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(form), static_cast<QWidget*>(form.x2StartPage()), 20000);
        // "push" asks nothing of the user: the controller completes the login by itself.
        QTest::mouseClick(button(form.x2StartPage(), "btnStart"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(form.result(), int(QDialog::Accepted), 20000);
        QVERIFY(AgentManager::instance()->containsAgent(QStringLiteral("bob@example.test")));
    }

    void aNewRequestForASecondFactorClosesTheTwoFactorDialog()
    {
        XIMSSAgent agent;
        const XIMSS::X2Auth methods = offer("<x2auth><subKey key=\"totp\"/></x2auth>");
        // Given an agent and its methods, the form opens on the method page and skips the sign-in
        // page. The agent is declared before the form and so outlives it.
        AuthorizationForm form(&agent, methods);
        form.show();
        QCOMPARE(currentPage(form), static_cast<QWidget*>(form.x2StartPage()));
        QCOMPARE(subtitle(form), QStringLiteral("Select additional authentication method"));
        // No event loop runs between this signal and the checks, so the dialog has to close within
        // the emit itself.
        Q_EMIT agent.needX2Auth(methods);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(form.isHidden());
    }

    void fiveWrongCodesLeaveOnlyCancel()
    {
        QPointer<XIMSSAgent> pending;
        {
            AuthorizationForm form;
            form.show();
            typeSignIn(form.loginPage(), serverHost(), QStringLiteral("bob"), QStringLiteral("bob-password"));
            QTest::mouseClick(button(form.loginPage(), "btnLogIn"), Qt::LeftButton);
            // Kept from the start of the sign-in, so that its deletion can be checked after the
            // form is gone.
            pending = form.loginPage()->agent();
            QTRY_COMPARE_WITH_TIMEOUT(currentPage(form), static_cast<QWidget*>(form.x2StartPage()), 20000);
            const auto radios = form.x2StartPage()->findChildren<QRadioButton*>();
            QTest::mouseClick(radios.at(1), Qt::LeftButton, {}, QPoint(5, radios.at(1)->height() / 2));
            QTest::mouseClick(button(form.x2StartPage(), "btnStart"), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(currentPage(form), static_cast<QWidget*>(form.x2ConfirmPage()), 20000);
            // The first number was current in the drop-down list.
            QVERIFY(subtitle(form).contains(QStringLiteral("<b>+1 555 0100</b>")));
            auto* counter = form.x2ConfirmPage()->findChild<QLabel*>(QStringLiteral("labelCountEnterSecret"));
            auto* code = form.x2ConfirmPage()->findChild<QLineEdit*>(QStringLiteral("lineEditUnderlined"));
            // Typed once: a refusal keeps the code in the field and the button enabled, so the
            // loop below can simply press again.
            QTest::keyClicks(code, QStringLiteral("999"));
            // The counter starts at 5, so the five presses leave 4, 3, 2, 1 and 0. Each is waited
            // for, since a press before the answer to the last one would not count as a separate
            // attempt.
            for (int left = 4; left >= 0; --left) {
                QTest::mouseClick(button(form.x2ConfirmPage(), "btnConfirm"), Qt::LeftButton);
                QTRY_COMPARE_WITH_TIMEOUT(counter->text(), QStringLiteral("Number of attempts: %1").arg(left), 20000);
            }
            QVERIFY(!button(form.x2ConfirmPage(), "btnConfirm")->isEnabled());
            QVERIFY(button(form.x2ConfirmPage(), "btnCancel")->isEnabled());
            QCOMPARE(form.x2ConfirmPage()->findChild<QLabel*>(QStringLiteral("labelWrongSecret"))->text(),
                QStringLiteral("The verification code is not correct and no attempts are left. Cancel and sign in "
                               "again."));
            // Return must not get past the disabled button: the count stays at 0 instead of going
            // below it.
            QTest::keyClick(code, Qt::Key_Return);
            QCOMPARE(form.x2AuthManager()->secretEnterCount(), 0);
            // Closing the dialog now abandons the half-signed-in account.
            form.reject();
        }
        QTRY_VERIFY_WITH_TIMEOUT(pending.isNull(), 10000);
        QVERIFY(!AgentManager::instance()->containsAgent(QStringLiteral("bob@example.test")));
    }

    // The "tried" column lists the ports in the order of the attempts, with an "s" for TLS:
    // "9100s" is port 9100 over TLS and "9100" the same port in the clear.
    void recoveryAttempts_data()
    {
        QTest::addColumn<QString>("hostText");
        QTest::addColumn<QList<int>>("answers"); // per attempt: 0 no answer, 1 answered failure, 2 success
        QTest::addColumn<QStringList>("tried");
        QTest::addColumn<int>("result");
        QTest::newRow("fixed port, TLS answers")
            << "mail.test:9100" << QList<int> { 2 } << QStringList { "9100s" } << int(AgentManager::NoError);
        QTest::newRow("fixed port, nothing on TLS")
            << "mail.test:9100" << QList<int> { 0, 2 } << QStringList { "9100s", "9100" } << int(AgentManager::NoError);
        // The rule behind these rows is that plain HTTP is tried only when nothing answered over
        // TLS. An answer, even a failure, ends the matter here after one attempt.
        QTest::newRow("fixed port, TLS answered with a failure: never plain")
            << "mail.test:9100" << QList<int> { 1 } << QStringList { "9100s" } << int(AgentManager::UnknownError);
        QTest::newRow("default list, TLS first")
            << "mail.test" << QList<int> { 0, 0, 0, 0, 0, 2 }
            << QStringList { "443s", "9100s", "8100s", "80s", "8100", "80" } << int(AgentManager::NoError);
        // The failure answered on 9100 does not stop the remaining TLS ports from being tried, but
        // it does rule out the plain ones, so the list ends at "80s". The bare colon is dropped
        // here, giving "mail.test", while the sign-in page keeps such a text whole.
        QTest::newRow("default list, one TLS port answered")
            << "mail.test:" << QList<int> { 0, 1, 0, 0 } << QStringList { "443s", "9100s", "8100s", "80s" }
            << int(AgentManager::UnknownError);
    }

    void recoveryAttempts()
    {
        QFETCH(QString, hostText);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, tried);
        QFETCH(int, result);
        QStringList attempts;
        QString server;
        // Stands in for the network call: it records each attempt and answers as the row says. It
        // captures the locals by reference, which holds because the attempts run within the click
        // below.
        const RecoveryProbe::Request request = [&](QSharedPointer<XIMSSConnectionInfo> info) {
            server = info->getServer();
            attempts << QString::number(info->getRemotePort()) + (info->getSSL() ? "s" : "");
            // The attempt has just been appended, so the first one reads index 0. An attempt
            // beyond the end of the list counts as unanswered, and the comparison with "tried"
            // then reveals it.
            const int answer = answers.value(attempts.size() - 1, 0);
            RecoveryProbe::AttemptResult outcome;
            outcome.answered = answer != 0;
            outcome.result = answer == 2 ? AgentManager::NoError : AgentManager::UnknownError;
            return outcome;
        };
        AuthFormRecoverPassword page;
        page.setRequest(request);
        page.setData(hostText, QStringLiteral("alice"));
        QSignalSpy states(&page, &AuthFormRecoverPassword::state);
        QTest::mouseClick(button(&page, "btnSend"), Qt::LeftButton);
        // Compared straight after the click, so the whole series of attempts has to finish before
        // the click returns.
        QCOMPARE(attempts, tried);
        QCOMPARE(server, QStringLiteral("mail.test"));
        // However many ports were tried, the user gets a single outcome, and its Error flag is set
        // exactly when the result is not NoError.
        QCOMPARE(states.count(), 1);
        QCOMPARE(states.first().at(0).value<AuthorizationStates>().testFlag(AuthorizationState::Error),
            result != int(AgentManager::NoError));
    }

    // The inputs stay visible only where typing again can help: mallory is not in the fixture, so
    // the name may be mistyped. After a success, or with no backup address set, there is nothing
    // to correct.
    void recoveryAgainstTheServer_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("inputsHidden");
        QTest::newRow("success") << "alice"
                                 << "Password recovery success!" << true;
        QTest::newRow("no backup address") << "carol"
                                           << "Backup E-mail has not been set" << true;
        QTest::newRow("unknown account") << "mallory"
                                         << "No account was found on the server" << false;
    }

    void recoveryAgainstTheServer()
    {
        QFETCH(QString, user);
        QFETCH(QString, title);
        QFETCH(bool, inputsHidden);
        AuthorizationForm form;
        form.show();
        typeSignIn(form.loginPage(), serverHost(), user, QString());
        // The link is a widget found by name and needs no password: the field was left empty
        // above.
        QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("lblRecoverPassword")), Qt::LeftButton);
        QCOMPARE(currentPage(form), static_cast<QWidget*>(form.recoverPasswordPage()));
        QCOMPARE(::title(form), QStringLiteral("Password Recovery"));
        AuthFormRecoverPassword* page = form.recoverPasswordPage();
        // Host and user name are carried over from the sign-in page, port included.
        QCOMPARE(box(page, "cbDomain")->currentText(), serverHost());
        // Changes the name and changes it back, so the field goes through two edits and ends at
        // the account under test.
        box(page, "cbLogin")->lineEdit()->setText(QStringLiteral("typed-here"));
        box(page, "cbLogin")->lineEdit()->setText(user);
        QTest::mouseClick(button(page, "btnSend"), Qt::LeftButton);
        QCOMPARE(::title(form), title);
        QCOMPARE(box(page, "cbDomain")->isVisible(), !inputsHidden);
        QCOMPARE(button(page, "btnSend")->isVisible(), !inputsHidden);

        // Back to the sign-in page and again to recovery: the inputs are there again.
        QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("lblAuthorization")), Qt::LeftButton);
        QCOMPARE(currentPage(form), static_cast<QWidget*>(form.loginPage()));
        QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("lblRecoverPassword")), Qt::LeftButton);
        // Also for the rows that hid the inputs: reopening the page starts it afresh but keeps the
        // user name.
        QVERIFY(button(page, "btnSend")->isVisible());
        QCOMPARE(box(page, "cbLogin")->currentText(), user);
    }

    void recoveryNeverFallsBackToPlainHttpAfterATlsFailure()
    {
        // A plain HTTP server on the given port: the TLS attempt is met with plain HTTP, so
        // something answered there, and the request must not be repeated in the clear.
        XimssTest::XimssTestServer plain;
        QVERIFY(plain.loadFixtureJson(Fixture));
        // Listens without TLS, on a port of its own, next to the shared server.
        QVERIFY(plain.listen());
        AuthFormRecoverPassword page;
        // With a fixed port there are at most two attempts, TLS and then plain, so a wrong
        // fallback would reach this very server and be recorded.
        page.setData(QStringLiteral("127.0.0.1:%1").arg(plain.port()), QStringLiteral("alice"));
        QSignalSpy states(&page, &AuthFormRecoverPassword::state);
        QTest::mouseClick(button(&page, "btnSend"), Qt::LeftButton);
        QCOMPARE(states.count(), 1);
        QCOMPARE(states.first().at(1).toString(), QStringLiteral("Network error"));
        // The server received the opening bytes of TLS, which are no request; an entry here would
        // mean that the login had been sent unencrypted.
        QVERIFY(plain.requests().isEmpty());
    }
};

// Builds a QApplication, which the widgets need, and runs the private slots as tests. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAuthorizationForm)
#include "tst_authorizationform.moc"
