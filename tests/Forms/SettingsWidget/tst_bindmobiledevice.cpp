// Device binding against the loopback test server, opened as a person opens it: the
// accounts tab's "Bind Device" link. The QR code carries the session-administration address
// with the session id and the random number stored as "qrRandom"; "qrTS" holds the time the
// code was made (a fixed clock here); a "sessionDataModified" with "qrReady" = "YES" binds.

#include "LiveAccountSupport.h"

#include "Forms/SettingsWidget/Accounts/AccountSettingsTab.h"
#include "Forms/SettingsWidget/Accounts/BindMobileDeviceDialog.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/QLabelClickable.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtCore/QUrlQuery>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

using namespace MainWindowTest;
using namespace SettingsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

const QByteArray Fixture = R"({
    "server": { "domain": "example.test" },
    "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example" } ] })";

} // namespace

// All tests share one sign-in and thus one server session. init() clears the record of requests
// but not the session's data, so values such as "qrRandom" can remain from one test to the next.
class BindMobileDeviceTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    LiveServer m_live;
    // Set once in initTestCase() and not deleted here; it is valid until cleanupTestCase() removes
    // the accounts. sessionId() and datum() need it.
    XIMSSAgent* m_alice = nullptr;

    QString sessionId() const { return m_alice->getConnectionInfo()->getSessionId(); }
    /// A datum of the session as the server keeps it: its text, or its "date" child's text.
    QString datum(const QString& name) const
    {
        // An unknown session and a missing datum both give "<absent>", which keeps them apart from
        // a datum with empty text and lets the tests poll for a value to appear or vanish.
        const auto session = m_live.server.session(sessionId());
        if (!session || !session->data.contains(name))
            return QStringLiteral("<absent>");
        const XimssTest::XmlElement value = session->data.value(name);
        // The prefix shows that the value was stored as a date element: "date:20260101T090000Z"
        // would not match the same characters stored as plain text.
        if (const XimssTest::XmlElement* date = value.firstChild(QStringLiteral("date")))
            return QStringLiteral("date:") + date->text();
        return value.text();
    }
    int requestCount(const QString& tag) const { return m_live.requestForms(tag).size(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        QVERIFY(m_live.start(Fixture));
        m_alice = m_live.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
    }
    void cleanupTestCase()
    {
        LiveServer::removeAccounts();
        delete m_env;
    }
    // Counts made with requestCount() therefore start at zero in each test.
    void init() { m_live.server.clearRequests(); }

    void theAccountsTabsLinkOpensTheCodeOfThisSessionWithTheStoredRandom()
    {
        SettingsWidget window;
        window.initialize();
        window.resize(1000, 640);
        window.show();
        window.activateSettingsTab(SettingsTabType::Accounts);
        AccountSettingsTab* tab = window.accountSettingsTab();
        QTRY_VERIFY(tab->factsFrame()->findChild<QLabelClickable*>(QStringLiteral("linkBindDevice")));
        auto* link = tab->factsFrame()->findChild<QLabelClickable*>(QStringLiteral("linkBindDevice"));
        QCOMPARE(link->text(), QStringLiteral("Bind Device"));

        QString payload;
        QString random;
        QTimer poll;
        poll.setInterval(10);
        bool seen = false;
        // The click on the link returns only when the modal dialog has closed, so the dialog is
        // inspected from this timer, which fires inside the dialog's event loop.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<BindMobileDeviceDialog*>(QApplication::activeModalWidget());
            if (seen || !dialog || !dialog->isVisible())
                return;
            // Set first because the wait below runs the event loop and the timer keeps ticking;
            // without the flag the next tick would enter this block again.
            seen = true;
            payload = dialog->qrText();
            QTRY_VERIFY_WITH_TIMEOUT(datum(QStringLiteral("qrRandom")) != QLatin1String("<absent>"), 10000);
            random = datum(QStringLiteral("qrRandom"));
            QVERIFY(!dialog->qrLabel()->pixmap(Qt::ReturnByValue).isNull());
            QCOMPARE(dialog->qrLabel()->pixmap(Qt::ReturnByValue).size(), QSize(250, 250));
            // Closing the dialog is what lets the click on the link return and the test go on.
            dialog->findChild<QAbstractButton*>(QStringLiteral("btnClose"))->click();
        });
        poll.start();
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(seen);
        // Seven digits exactly; leading zeros are accepted, so the number has to be handled as
        // text.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{7}$")).match(random).hasMatch());
        QCOMPARE(payload,
            QStringLiteral("http://127.0.0.1:%1/sys/sessionadmin.wtlx?session=%2&random=%3")
                .arg(m_live.server.port())
                .arg(sessionId(), random));
    }

    void theCodeIsRenewedWithANewRandomAndTheClocksTime()
    {
        QDateTime now(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        // The clock reads the variable by reference, so assigning to it moves the dialog's time.
        // It is declared before the dialog and so outlives it.
        BindMobileDeviceDialog dialog(m_alice, nullptr, [&now] { return now; });
        QCOMPARE(dialog.renewalTimer()->interval(), 59000);
        QVERIFY(dialog.renewalTimer()->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(datum(QStringLiteral("qrTS")), QStringLiteral("date:20260101T090000Z"), 10000);
        const QString first = datum(QStringLiteral("qrRandom"));
        QVERIFY(dialog.qrText().endsWith(QStringLiteral("random=") + first));

        // 59 seconds later the timer renews: a new number, code and stamp together.
        now = now.addSecs(59);
        // Called directly in place of the timer, which saves the test a wait of 59 real seconds.
        dialog.updateQrCode();
        QTRY_COMPARE_WITH_TIMEOUT(datum(QStringLiteral("qrTS")), QStringLiteral("date:20260101T090059Z"), 10000);
        const QString second = datum(QStringLiteral("qrRandom"));
        QVERIFY(dialog.qrText().endsWith(QStringLiteral("random=") + second));
        // Each code takes two writes, the random number and the stamp, and two codes were made: 2
        // x 2 = 4.
        QCOMPARE(requestCount(QStringLiteral("setSessionData")), 4);
    }

    void onlyAnExactYesBindsAndThenQrReadyAndTheStampAreDeleted()
    {
        BindMobileDeviceDialog dialog(m_alice);
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(datum(QStringLiteral("qrTS")) != QLatin1String("<absent>"), 10000);
        QSignalSpy finished(&dialog, &QDialog::finished);
        // The agent announces the change on its worker thread; the dialog closes on its own.
        QThread* closedOn = nullptr;
        // A direct connection runs the lambda on the thread that emits the signal. A queued one
        // would run it on the receiver's thread and so could not show where the dialog was closed.
        connect(
            &dialog, &QDialog::finished, this, [&closedOn] { closedOn = QThread::currentThread(); },
            Qt::DirectConnection);

        // A change that is not the binding ("yes" is not "YES") leaves it open.
        QVERIFY(m_live.server.setSessionData(sessionId(), QStringLiteral("qrReady"), QStringLiteral("yes")));
        // Waits until the dialog has asked for the value, so that the check that it stays open
        // comes after the request and not before it.
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(QStringLiteral("getSessionData")), 1, 10000);
        // wait() returns false on a timeout, so this passes when 300 ms go by without the dialog
        // finishing.
        QVERIFY(!finished.wait(300));
        QVERIFY(dialog.isVisible());

        QVERIFY(m_live.server.setSessionData(sessionId(), QStringLiteral("qrReady"), QStringLiteral("YES")));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(closedOn, dialog.thread());
        QTRY_COMPARE_WITH_TIMEOUT(datum(QStringLiteral("qrReady")), QStringLiteral("<absent>"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(datum(QStringLiteral("qrTS")), QStringLiteral("<absent>"), 10000);
        // Binding deletes "qrReady" and "qrTS" but leaves the random number in the session.
        QVERIFY(datum(QStringLiteral("qrRandom")) != QLatin1String("<absent>"));
    }

    void afterCloseNoRenewalAndNoReadingIsMade()
    {
        BindMobileDeviceDialog dialog(m_alice);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.renewalTimer()->isActive());
        // The two writes of the first code are still delivered after the close, and no further
        // ones are counted.
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(QStringLiteral("setSessionData")), 2, 10000);
        // The change reaches the agent, and the closed dialog does not read "qrReady" for it.
        QSignalSpy done(m_alice, &XIMSSAgent::unprocessedMessage);
        QVERIFY(m_live.server.setSessionData(sessionId(), QStringLiteral("qrReady"), QStringLiteral("YES")));
        QTRY_VERIFY_WITH_TIMEOUT(done.count() > 0, 10000);
        // Delivers calls queued to this thread, so that a reading started by the dialog would have
        // its chance before the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(requestCount(QStringLiteral("getSessionData")), 0);
    }

    void theCodeHasItsFinderPatternsInsideTheQuietZone()
    {
        // "HELLO" fits version 1: 21 modules, 29 pixels with a quiet zone of 4.
        const QImage image = BindMobileDeviceDialog::qrCodePixmap(QStringLiteral("HELLO"), 29, 29, 4).toImage();
        QCOMPARE(image.size(), QSize(29, 29));
        const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
        // A finder pattern is 7 modules wide, so the far ones start at 4 + 21 - 7 = 18. Along its
        // diagonal come the dark outer ring at 0, the light ring at 1, the dark centre at 3 and
        // the dark ring again at 6.
        for (const QPoint corner : { QPoint(4, 4), QPoint(18, 4), QPoint(4, 18) }) {
            QVERIFY(dark(corner.x(), corner.y()));
            QVERIFY(!dark(corner.x() + 1, corner.y() + 1));
            QVERIFY(dark(corner.x() + 3, corner.y() + 3));
            QVERIFY(dark(corner.x() + 6, corner.y() + 6));
        }
        QVERIFY(!dark(3, 3));
        // Checks the outermost line of pixels on the four sides, 28 being the last index of 29.
        for (int i = 0; i < 29; ++i)
            QVERIFY(!dark(i, 0) && !dark(0, i) && !dark(i, 28) && !dark(28, i));
        // Scaled without smoothing: every pixel is black or white.
        const QImage big = BindMobileDeviceDialog::qrCodePixmap(QStringLiteral("HELLO"), 250, 250, 4).toImage();
        QCOMPARE(big.size(), QSize(250, 250));
        for (int x = 0; x < 250; x += 7)
            QVERIFY(qGray(big.pixel(x, 125)) == 0 || qGray(big.pixel(x, 125)) == 255);
    }
};

QTEST_MAIN(BindMobileDeviceTest)
#include "tst_bindmobiledevice.moc"
