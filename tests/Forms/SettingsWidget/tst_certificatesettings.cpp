// The Encryption tab against the loopback test server, as a person reaches it: the settings
// window's "Encryption" entry. An account without an own certificate is offered Download and
// Create; a download unlocks the key on the server, fetches "CertAndKey.pfx" with the
// password, locks the key again and installs the certificate, which then signs mail. Its
// failures tell the status, never the address with the password, and leave the key locked.

#include "../../Crypto/Support/SmimeTestMessages.h"
#include "../../Management/Agent/Support/AgentTestSupport.h"
#include "LiveAccountSupport.h"

#include "Application/ShellUi/AnimationLabel.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateDownloadDialog.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateGenerateDialog.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateViewForm.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/SettingsPrivateKeyPasswordDialog.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"

#include "Crypto/CertificateModel.h"
#include "Crypto/CryptoManager.h"
#include "Crypto/SmimeSignature.h"

#include <LibUi/ToolbarButton.h>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <XimssTestServer/Fault.h>
#include <XimssTestServer/ScriptedReply.h>

#include <openssl/pem.h>

using namespace MainWindowTest;
using namespace SettingsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

// Must equal alice's "smimePassword" in Fixture, or every unlock that should succeed fails. The
// tests also search whole logs for this text, so it has to be a string that cannot turn up there
// by chance.
const QString KeyPassword = QStringLiteral("Key-Pass-4711");

// alice has a key on the server from the start; bob has no "smimePassword" entry and gets his key
// through SMIMESet in the last test.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example", "smimePassword": "Key-Pass-4711" },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" }
    ] })";

/// Answers the modal dialogs that come up while it lives, in order: each step gets the
/// dialog once it is shown and the next step waits for the next dialog.
class ModalDriver
{
public:
    using Step = std::function<void(QWidget*)>;
    // Build the driver before the click that opens the first dialog: the click does not return
    // while a modal dialog runs, and the timer goes on firing inside the dialog's own event loop.
    explicit ModalDriver(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        m_timer.setInterval(10);
        // The lambda uses this without a context object, which holds because the timer is a member
        // and stops with the driver.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // The poll meets the same dialog again every 10 ms until it closes, so m_last keeps
            // one dialog from using up two steps. With no steps left, further modal windows are
            // ignored and stay for others to answer.
            if (!modal || !modal->isVisible() || modal == m_last || m_steps.isEmpty())
                return;
            // All bookkeeping comes before the step runs, since a step may process events itself
            // for a long time and usually closes the dialog.
            m_last = modal;
            ++handled;
            m_steps.takeFirst()(modal);
        });
        m_timer.start();
    }
    // Counts steps begun, not finished: it goes up before the step is called. A test that needs a
    // step's result after the click has returned must wait for that result as well.
    int handled = 0;

private:
    QList<Step> m_steps;
    // A QPointer clears itself when the dialog is destroyed, so a later dialog allocated at the
    // same address is not mistaken for the one already handled.
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

/// Types the key password into the password dialog and presses OK.
ModalDriver::Step typePassword(const QString& password)
{
    // The password is captured by value because the step runs later, from the timer. A failed
    // QVERIFY in a step leaves only the lambda; the test function itself goes on, with the failure
    // recorded.
    return [password](QWidget* widget) {
        auto* dialog = qobject_cast<SettingsPrivateKeyPasswordDialog*>(widget);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->passwordEdit(), password);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    };
}

/// Waits for the download dialog's outcome, records its message and presses Close.
ModalDriver::Step closeDownloadWhenDone(QString* message)
{
    // Only the pointer is captured, so the caller's string must outlive the driver; the tests
    // declare it first.
    return [message](QWidget* widget) {
        auto* dialog = qobject_cast<CertificateDownloadDialog*>(widget);
        QVERIFY(dialog);
        // The one button reads "Cancel" while the download runs and "Close" once it has ended,
        // well or badly. Clicking before the text changes would cancel the download instead of
        // reading its outcome.
        QTRY_COMPARE_WITH_TIMEOUT(dialog->button()->text(), QStringLiteral("Close"), 20000);
        QVERIFY(!dialog->animation()->isVisible());
        *message = dialog->messageLabel()->text();
        QTest::mouseClick(dialog->button(), Qt::LeftButton);
    };
}

/// Collects every Qt message while it lives.
class MessageCapture
{
public:
    MessageCapture()
    {
        // Qt takes a plain function as message handler, so the lambda can capture nothing and
        // reaches the list through the static pointer. Hence only one capture may live at a time.
        // Messages are kept here and not passed on to the previous handler.
        s_sink = &messages;
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { s_sink->append(text); });
    }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    QStringList messages;

private:
    static inline QStringList* s_sink = nullptr;
    QtMessageHandler m_previous = nullptr;
};

/// The installed certificate and key as OpenSSL objects, to sign with.
SmimeTest::Identity identityOf(const PrivateCertificate& own)
{
    // Goes through PEM for the key and DER for the certificate, the forms that both Qt and OpenSSL
    // read. The returned identity owns both objects through its deleters. A failed parse leaves a
    // null pointer, so the caller checks isNull() before signing.
    SmimeTest::Identity identity;
    const QByteArray keyPem = own.key().toPem();
    // The BIO reads straight from keyPem's memory without copying it, so keyPem has to stay alive
    // and unchanged until BIO_free.
    BIO* keyBio = BIO_new_mem_buf(keyPem.constData(), keyPem.size());
    identity.key.reset(PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr), SmimeTest::KeyFree());
    BIO_free(keyBio);
    const QByteArray der = own.cert().toDer();
    // d2i_X509 moves the pointer it is given past the bytes it has read, so it gets a separate
    // variable to advance.
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    identity.certificate.reset(d2i_X509(nullptr, &bytes, der.size()), SmimeTest::CertificateFree());
    return identity;
}

} // namespace

// The tests share one server, one signed-in alice and her installed certificate, and run in the
// order they are declared. Those that expect an empty certificate list for alice must therefore
// stand before the download that succeeds.
class CertificateSettingsTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    LiveServer m_live;
    XIMSSAgent* m_alice = nullptr;

    // A fresh settings window for each test, already shown with the certificate page active. The
    // tests click on buttons and check visibility, which needs a window on screen.
    struct Window
    {
        Window()
        {
            widget.initialize();
            widget.resize(1100, 760);
            widget.show();
            widget.activateSettingsTab(SettingsTabType::Certificate);
            tab = static_cast<CertificateSettingsTab*>(widget.tab(SettingsTabType::Certificate));
        }
        SettingsWidget widget;
        CertificateSettingsTab* tab = nullptr;
    };

    // Asks the current account, not m_alice, so the same helper serves the last test while bob is
    // current.
    CryptoManager* crypto() const { return AgentManager::instance()->getCurrentAgent()->getPlugin<CryptoManager>(); }
    // Reads the lock state from the server's session, not from what the client believes. A session
    // that is not found also counts as locked.
    bool keyUnlocked() const
    {
        const auto session
            = m_live.server.session(AgentManager::instance()->getCurrentAgent()->getConnectionInfo()->getSessionId());
        return session && session->smimeUnlocked;
    }
    /// The S/MIME requests and certificate downloads, in the order the server received them.
    QStringList keyTraffic() const
    {
        // Puts both kinds of traffic in one list so that a test can compare their order, for
        // example SMIMEUnlock, GET CertAndKey.pfx, SMIMELock. The download is noted under a fixed
        // name, which keeps session and password out of the comparison, and other requests are
        // left out.
        QStringList traffic;
        for (const auto& request : m_live.server.requests()) {
            if (request.request.path.endsWith(QLatin1String("/CertAndKey.pfx")))
                traffic << QStringLiteral("GET CertAndKey.pfx");
            for (const QString& tag : request.ximssTags()) {
                if (tag.startsWith(QLatin1String("SMIME")))
                    traffic << tag;
            }
        }
        return traffic;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        QVERIFY(m_live.start(Fixture));
        m_alice = m_live.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
        QTRY_VERIFY_WITH_TIMEOUT(m_alice->getPlugin<CryptoManager>(), 10000);
        // The page is offered once the server has said the account has mail.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_alice->getConnectionInfo()->availableModules().testFlag(AgentModules::Module::Mail), 10000);
    }
    // Takes things down in the reverse order of initTestCase: the accounts go first, while the
    // environment they were made in still exists.
    void cleanupTestCase()
    {
        LiveServer::removeAccounts();
        delete m_env;
    }
    // keyTraffic() and requestForms() read the server's whole record, so without this a test would
    // also see the requests of the tests before it.
    void init() { m_live.server.clearRequests(); }
    // Runs after a failed test too, so a fault injected there cannot reach the next one.
    void cleanup() { m_live.server.clearScriptsAndFaults(); }

    void theCreationDialogTakesOnlyAPasswordTypedTheSameTwice_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("error");
        // The comparison comes before the check for emptiness: an empty first field with "x" in
        // the second is a mismatch, and "Password is empty" appears only when both are empty.
        QTest::newRow("different, first empty")
            << QString() << QStringLiteral("x") << QStringLiteral("Password mismatch");
        QTest::newRow("different") << QStringLiteral("abc") << QStringLiteral("abd")
                                   << QStringLiteral("Password mismatch");
        QTest::newRow("both empty") << QString() << QString() << QStringLiteral("Password is empty");
        QTest::newRow("the same") << QStringLiteral("s3cret") << QStringLiteral("s3cret") << QString();
    }
    void theCreationDialogTakesOnlyAPasswordTypedTheSameTwice()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, error);
        CertificateGenerateDialog dialog;
        dialog.show();
        QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
        QTest::keyClicks(dialog.passwordEdit(), first);
        QTest::keyClicks(dialog.repeatEdit(), second);
        QTest::keyClick(dialog.repeatEdit(), Qt::Key_Return);
        QCOMPARE(dialog.errorLabel()->text(), error);
        // A dialog that was never finished also has the result Rejected. Only together with the
        // visibility check below does this show that a refused password keeps the dialog open.
        QCOMPARE(dialog.result(), error.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dialog.isVisible(), !error.isEmpty());
        QCOMPARE(dialog.password(), error.isEmpty() ? first : QString());
    }

    // An empty password is accepted here, unlike in the creation dialog, and is left for the
    // server to judge. After Cancel the typed text must no longer be readable through password().
    void theKeyPasswordDialogPassesAnEmptyPasswordAndForgetsOneOnCancel()
    {
        SettingsPrivateKeyPasswordDialog accepted;
        accepted.show();
        QTest::keyClick(accepted.passwordEdit(), Qt::Key_Return);
        QCOMPARE(accepted.result(), int(QDialog::Accepted));
        QCOMPARE(accepted.password(), QString());
        SettingsPrivateKeyPasswordDialog cancelled;
        cancelled.show();
        QTest::keyClicks(cancelled.passwordEdit(), QStringLiteral("typed"));
        QTest::mouseClick(cancelled.cancelButton(), Qt::LeftButton);
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
        QCOMPARE(cancelled.password(), QString());
    }

    void anAccountWithoutACertificateIsOfferedDownloadAndCreate()
    {
        Window w;
        QCOMPARE(w.widget.currentTab(), static_cast<ISettingsTab*>(w.tab));
        QVERIFY(w.tab->model());
        QCOMPARE(w.tab->model()->rowCount(), 0);
        QVERIFY(w.tab->createButton()->isEnabled());
        QVERIFY(w.tab->downloadButton()->isEnabled());
        // Page 0 is the offer with the two buttons; page 1, checked after the download, shows a
        // certificate's details.
        QCOMPARE(w.tab->view()->pages()->currentIndex(), 0);
        QVERIFY(w.tab->view()->downloadButton()->isVisible());
        QVERIFY(w.tab->view()->createButton()->isVisible());
        // Cancelling the password dialog sends nothing.
        ModalDriver driver({ [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); } });
        QTest::mouseClick(w.tab->view()->downloadButton(), Qt::LeftButton);
        // No wait is needed: the click returns only after the password dialog has closed, so the
        // step has already run.
        QCOMPARE(driver.handled, 1);
        QVERIFY(keyTraffic().isEmpty());
    }

    void aWrongPasswordShowsTheUnlockFailureAndSendsNoLock()
    {
        Window w;
        QString message;
        // One click brings up two dialogs in turn, the password dialog and then the download
        // dialog, hence two steps in this order.
        ModalDriver driver({ typePassword(QStringLiteral("wrong")), closeDownloadWhenDone(&message) });
        QTest::mouseClick(w.tab->downloadButton(), Qt::LeftButton);
        QCOMPARE(driver.handled, 2);
        QCOMPARE(message, QStringLiteral("S/MIME unlock failed!"));
        // The unlock was refused, so there is nothing to lock again, and the list must end after
        // the single request.
        QCOMPARE(keyTraffic(), QStringList { QStringLiteral("SMIMEUnlock") });
        QCOMPARE(w.tab->model()->rowCount(), 0);
    }

    void anEmptyKeyPasswordIsSentAsItIsAndRefused()
    {
        Window w;
        QString message;
        ModalDriver driver({ typePassword(QString()), closeDownloadWhenDone(&message) });
        QTest::mouseClick(w.tab->downloadButton(), Qt::LeftButton);
        QCOMPARE(driver.handled, 2);
        QCOMPARE(message, QStringLiteral("S/MIME unlock failed!"));
        // The attribute must be present with an empty value, which shows that the client neither
        // drops it nor stops before asking the server.
        QCOMPARE(m_live.requestForms(QStringLiteral("SMIMEUnlock")), QStringList { QStringLiteral("password=") });
    }

    void aFailedTransferTellsTheStatusNeverTheAddressAndLocksTheKey()
    {
        Window w;
        // The fault hits only the file transfer; the unlock before it succeeds. That is the case
        // where a key is left open unless the client locks it after the failure.
        m_live.server.injectFault(
            XimssTest::Fault::status(500, "Internal Server Error").on(XimssTest::Endpoint::SessionResource));
        QString message;
        MessageCapture logs;
        {
            ModalDriver driver({ typePassword(KeyPassword), closeDownloadWhenDone(&message) });
            QTest::mouseClick(w.tab->downloadButton(), Qt::LeftButton);
            QCOMPARE(driver.handled, 2);
        }
        QCOMPARE(message, QStringLiteral("Download failed: the server answered 500 Internal Server Error."));
        // The lock may reach the server after the dialog has been closed, so the list is waited
        // for and not compared once.
        QTRY_COMPARE_WITH_TIMEOUT(keyTraffic(),
            (QStringList {
                QStringLiteral("SMIMEUnlock"), QStringLiteral("GET CertAndKey.pfx"), QStringLiteral("SMIMELock") }),
            10000);
        QTRY_VERIFY_WITH_TIMEOUT(!keyUnlocked(), 10000);
        const QString logged = logs.messages.join(QLatin1Char('\n'));
        QVERIFY2(!logged.contains(KeyPassword), qPrintable(logged));
        // The name of the password's parameter in the download address is searched for too, as it
        // would give away a logged address even if the password in it were encoded and escaped the
        // check above.
        QVERIFY(!logged.contains(QStringLiteral("PFXPassword")));
        // Shows that the failure was logged and captured at all; on an empty log the two checks
        // before it would pass without proving anything.
        QVERIFY(logged.contains(QStringLiteral("the server answered 500")));
        QCOMPARE(w.tab->model()->rowCount(), 0);
    }

    void cancellingWhileTheServerUnlocksLocksTheKeyAndFetchesNothing()
    {
        Window w;
        // The delay keeps the dialog in its "Cancel" state: the driver polls every 10 ms, so it
        // finds the dialog well within the 400 ms.
        m_live.server.injectFault(XimssTest::Fault::delay(400).forTag(QStringLiteral("SMIMEUnlock")));
        ModalDriver driver({ typePassword(KeyPassword), [](QWidget* widget) {
                                auto* dialog = qobject_cast<CertificateDownloadDialog*>(widget);
                                QVERIFY(dialog);
                                QCOMPARE(dialog->button()->text(), QStringLiteral("Cancel"));
                                QTest::mouseClick(dialog->button(), Qt::LeftButton);
                            } });
        QTest::mouseClick(w.tab->downloadButton(), Qt::LeftButton);
        QCOMPARE(driver.handled, 2);
        // The unlock is already on its way when the user cancels and still takes effect on the
        // server. The client therefore has to send the lock, and must not start the download.
        QTRY_COMPARE_WITH_TIMEOUT(
            keyTraffic(), (QStringList { QStringLiteral("SMIMEUnlock"), QStringLiteral("SMIMELock") }), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!keyUnlocked(), 10000);
        QCOMPARE(w.tab->model()->rowCount(), 0);
    }

    void aDownloadInstallsTheCertificateWhichThenSignsMail()
    {
        Window w;
        QString message;
        MessageCapture logs;
        AgentTest::LogCapture network(
            { QStringLiteral("network-alice@127.0.0.1"), QStringLiteral("network-alice@example.test") });
        {
            ModalDriver driver({ typePassword(KeyPassword), closeDownloadWhenDone(&message) });
            QTest::mouseClick(w.tab->downloadButton(), Qt::LeftButton);
            QCOMPARE(driver.handled, 2);
        }
        QCOMPARE(message, QStringLiteral("Certificates have been downloaded."));
        // The account's network log tells of the unlock, never with the password.
        QTRY_VERIFY_WITH_TIMEOUT(network.contains(QStringLiteral("SMIMELock")), 10000);
        // Makes the next check meaningful: the log did record the unlock request, yet without its
        // password.
        QVERIFY(network.contains(QStringLiteral("SMIMEUnlock")));
        QVERIFY(!network.contains(KeyPassword));
        QCOMPARE(keyTraffic(),
            (QStringList {
                QStringLiteral("SMIMEUnlock"), QStringLiteral("GET CertAndKey.pfx"), QStringLiteral("SMIMELock") }));
        QTRY_VERIFY_WITH_TIMEOUT(!keyUnlocked(), 10000);
        QVERIFY(!logs.messages.join(QLatin1Char('\n')).contains(KeyPassword));

        // Listed at once; both ways to another certificate are switched off.
        QTRY_COMPARE(w.tab->model()->rowCount(), 1);
        QVERIFY(!w.tab->createButton()->isEnabled());
        QVERIFY(!w.tab->downloadButton()->isEnabled());
        QVERIFY(!w.tab->view()->downloadButton()->isVisible());
        // A table receives mouse events on its viewport, and visualRect() gives coordinates in
        // that viewport, so the click is sent there and not to the table itself.
        QTest::mouseClick(w.tab->table()->viewport(), Qt::LeftButton, {},
            w.tab->table()->visualRect(w.tab->model()->index(0, 1)).center());
        QCOMPARE(w.tab->view()->pages()->currentIndex(), 1);
        QCOMPARE(w.tab->view()->value(QStringLiteral("lblUserCnValue"))->text(), QStringLiteral("Alice Example"));
        QCOMPARE(
            w.tab->view()->value(QStringLiteral("lblUserContactValue"))->text(), QStringLiteral("alice@example.test"));

        // The installed key signs a message that the client's own check accepts.
        const QSharedPointer<PrivateCertificate> own = crypto()->ownCertificate();
        QVERIFY(own);
        // The password typed for the download is kept with the installed certificate.
        QCOMPARE(own->privateKeyPassword(), KeyPassword);
        const SmimeTest::Identity identity = identityOf(*own);
        QVERIFY(!identity.isNull());
        SmimeSignature::Trust trust;
        // With the system's authorities off and only the own certificate trusted, the verdict does
        // not depend on the certificates installed on the machine that runs the test.
        trust.systemAuthorities = false;
        trust.certificates << own->cert();
        const SmimeSignature signature = SmimeSignature::check(
            SmimeTest::signedMessage("alice@example.test", identity), QStringLiteral("alice@example.test"), trust);
        QVERIFY2(signature.isValid(), qPrintable(signature.reason()));

        // A new showing selects and shows the first row again.
        w.widget.hide();
        w.widget.show();
        QCOMPARE(w.tab->table()->currentIndex().row(), 0);
        QCOMPARE(w.tab->view()->pages()->currentIndex(), 1);
    }

    void aCreatedCertificateIsDownloadedAtOnceAndAFailedCreationSaysSo()
    {
        XIMSSAgent* bob = m_live.signIn(QStringLiteral("bob"));
        QVERIFY(bob);
        // bob must be current before the window is built, so that the page opens for his account,
        // which has no certificate yet. The last line of the test makes alice current again.
        AgentManager::instance()->setCurrentAgentPeer(bob->peer());
        QTRY_VERIFY_WITH_TIMEOUT(bob->getPlugin<CryptoManager>(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            bob->getConnectionInfo()->availableModules().testFlag(AgentModules::Module::Mail), 10000);
        Window w;
        QCOMPARE(w.widget.currentTab(), static_cast<ISettingsTab*>(w.tab));
        QCOMPARE(w.tab->model()->rowCount(), 0);

        // The server refuses: a message box, nothing else.
        m_live.server.scriptReply(
            QStringLiteral("SMIMESet"), XimssTest::ScriptedReply::error(5, QStringLiteral("no keys today")));
        {
            // The driver has a single step, spent on the creation dialog, so it leaves the failure
            // box that follows to this watcher.
            MessageBoxWatcher boxes;
            ModalDriver driver({ [](QWidget* widget) {
                auto* dialog = qobject_cast<CertificateGenerateDialog*>(widget);
                QVERIFY(dialog);
                QTest::keyClicks(dialog->passwordEdit(), QStringLiteral("Bob-Key-1"));
                QTest::keyClicks(dialog->repeatEdit(), QStringLiteral("Bob-Key-1"));
                QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            } });
            QTest::mouseClick(w.tab->createButton(), Qt::LeftButton);
            // The click returns once the creation dialog is closed, while the server's refusal
            // arrives later, so the box has to be waited for.
            QTRY_VERIFY_WITH_TIMEOUT(
                boxes.seen.contains(QStringLiteral("Maerlune: Certificate create failed!")), 10000);
        }
        // Lets the second SMIMESet get the server's ordinary answer and drops the refused one from
        // the record, so that the list compared below holds only the second attempt.
        m_live.server.clearScriptsAndFaults();
        m_live.server.clearRequests();

        // Created, then fetched and installed with the password just chosen.
        QString message;
        {
            // Two steps only: no password dialog comes between creation and download, because the
            // password just chosen is used for the unlock.
            ModalDriver driver({ [](QWidget* widget) {
                                    auto* dialog = qobject_cast<CertificateGenerateDialog*>(widget);
                                    QVERIFY(dialog);
                                    QTest::keyClicks(dialog->passwordEdit(), QStringLiteral("Bob-Key-2"));
                                    QTest::keyClicks(dialog->repeatEdit(), QStringLiteral("Bob-Key-2"));
                                    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
                                },
                closeDownloadWhenDone(&message) });
            // The first attempt used the tab's own button, this one uses the button on the offer
            // page; both must lead to the same dialog.
            QTest::mouseClick(w.tab->view()->createButton(), Qt::LeftButton);
            // The download starts only after the server has answered SMIMESet, so the second
            // dialog can come up after the click has returned. The count reaches 2 when the
            // closing step begins, and the message is filled in later, hence the second wait.
            QTRY_COMPARE_WITH_TIMEOUT(driver.handled, 2, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(!message.isEmpty(), 20000);
        }
        QCOMPARE(message, QStringLiteral("Certificates have been downloaded."));
        QCOMPARE(keyTraffic(),
            (QStringList { QStringLiteral("SMIMESet"), QStringLiteral("SMIMEUnlock"),
                QStringLiteral("GET CertAndKey.pfx"), QStringLiteral("SMIMELock") }));
        QTRY_COMPARE(w.tab->model()->rowCount(), 1);
        // Must be the second password, not the one from the refused attempt.
        QCOMPARE(crypto()->ownCertificate()->privateKeyPassword(), QStringLiteral("Bob-Key-2"));
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
    }
};

QTEST_MAIN(CertificateSettingsTest)
#include "tst_certificatesettings.moc"
