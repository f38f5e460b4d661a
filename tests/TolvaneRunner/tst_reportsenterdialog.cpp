// The report dialog against the loopback server on a session stored in a real accounts
// database: the packed logs are uploaded and the report mail arrives in the support mailbox
// with the archive attached; a failed set-up, failed uploads and a silent server never leave
// the window stuck; only the tool's own old archives are removed.

#include "../Support/WindowWaits.h"
#include "TolvaneRunner/CheckBoxStyle.h"
#include "TolvaneRunner/EnvironmentInfo/ScreenDeviceInfo.h"
#include "TolvaneRunner/Jobs.h"
#include "TolvaneRunner/ReportSenterDialog.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/Connection/LoopbackTrust.h"
#include "Agent/DatabaseDir.h"
#include "Agent/Modules/Storage/UploadManager.h"
#include "TolvaneRunner/ToolResources.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <XimssTestServer/Fault.h>
#include <XimssTestServer/TestCertificates.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both the plain server and the TLS one load these accounts. The login and password of "alice"
// must match what storeAccount() writes into the accounts database, and supportMail() reads the
// INBOX of the login "support".
const QByteArray Fixture = R"({ "accounts": [
    { "login": "alice", "password": "alice-password", "realName": "Alice Liddell" },
    { "login": "support", "password": "support-password", "userName": "maerlune-support@kestrune.com" } ] })";

// One attachment of a received mail: its name as the header gives it, and its bytes after base64
// decoding.
struct Attachment
{
    QString fileName;
    QByteArray data;
};

/// The base64 parts with a file name in a raw message.
QList<Attachment> attachmentsOf(const QByteArray& raw)
{
    // Works by searching the raw text, not by parsing MIME. For each file name it takes the text
    // after the next blank line up to the next boundary line, decodes it, and goes on from there,
    // so the results come in mail order and a mail without file names gives an empty list.
    QList<Attachment> result;
    int at = 0;
    const QByteArray marker = "filename=\"";
    while ((at = raw.indexOf(marker, at)) >= 0) {
        const int nameStart = at + marker.size();
        const int nameEnd = raw.indexOf('"', nameStart);
        // The blank line that ends the part's headers is four bytes long (CR LF CR LF); the body
        // starts right after them.
        const int bodyStart = raw.indexOf("\r\n\r\n", nameEnd) + 4;
        // A line starting with "--" can only be a boundary here, since the base64 alphabet has no
        // "-". The line breaks inside the body need no removing: fromBase64() skips characters
        // outside the alphabet.
        const int bodyEnd = raw.indexOf("\r\n--", bodyStart);
        result.append(Attachment { QString::fromUtf8(raw.mid(nameStart, nameEnd - nameStart)),
            QByteArray::fromBase64(raw.mid(bodyStart, bodyEnd - bodyStart)) });
        at = bodyEnd;
    }
    return result;
}

} // namespace

// Most tests follow one path: init() empties the mailboxes and stores a fresh session for "alice",
// the test builds a dialog that finds this account in the database, clicks "Send", waits for
// accepted() and then reads the raw mail from the support mailbox. The server, the log folder, the
// application's style sheet and the simulated upload failure are shared by the whole run, so
// whatever a test changes there must be undone by init() or by a scope guard in the test.
class TestReportSenterDialog : public QObject
{
    Q_OBJECT

private:
    // One server for the whole run, listening from initTestCase() on; the tests are kept apart by
    // clearing its state, not by starting it again.
    XimssTest::XimssTestServer m_server;
    // Lies outside the log folder, so files put here are never candidates for packing themselves.
    // It is deleted together with the test object.
    QTemporaryDir m_scratch;

    // Makes the given session the only account in the database, as the dialog will find it. Port 0
    // stands for the port of m_server; the TLS test passes the port of its own server and sets
    // ssl.
    void storeAccount(const QString& sessionId, quint16 port = 0, bool ssl = false)
    {
        {
            // The inner block ends the life of the connection and of the table object before
            // removeDatabase() below: Qt warns and leaves queries unusable when a connection is
            // removed while copies of it still exist.
            QSqlDatabase db = AgentManager::createDbConnection(nullptr, DATABASE_DIR, QStringLiteral("accounts"));
            QVERIFY(db.open());
            AgentConnectionDbProvider table(db);
            QVERIFY(table.prepare());
            // Rows of earlier tests, or of an earlier run in the same folder, go first. Otherwise
            // a record with a dead session or with the port of the TLS server could be found
            // instead of the new one.
            for (const auto& row : table.selectAll()) {
                QVERIFY(table.remove(row->getId()));
            }
            auto record = QSharedPointer<XIMSSConnectionInfo>::create();
            record->setAuthData(QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"),
                port ? port : m_server.port());
            record->setSSL(ssl);
            record->setSessionId(sessionId);
            record->setUserName(QStringLiteral("alice@example.test"));
            record->setRealName(QStringLiteral("Alice Liddell"));
            QVERIFY(table.insert(record));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("accounts"));
    }

    // The arguments the tool would be started with. The log path is the folder writeLog() fills,
    // and the login must be the one storeAccount() stores, or the dialog has no account to send
    // from.
    static ApplicationArguments arguments(const QString& type)
    {
        ApplicationArguments result;
        result.setLogPath(DATABASE_DIR);
        result.setLocale(QStringLiteral("English"));
        result.setDomain(QStringLiteral("127.0.0.1:11024"));
        result.setLogin(QStringLiteral("alice"));
        result.setReportType(type);
        return result;
    }

    // The messages are returned by value, so a test keeps what it read even if the server's state
    // changes later. A missing mailbox counts as an empty one.
    QVector<XimssTest::StoredMessage> supportMail()
    {
        const auto box = m_server.mailbox(QStringLiteral("support"), QStringLiteral("INBOX"));
        return box ? box->messages : QVector<XimssTest::StoredMessage>();
    }

    void writeLog(const QString& name, const QByteArray& data)
    {
        // The name is appended without a separator, so this relies on DATABASE_DIR ending in one.
        // An older log of the same name is truncated.
        QFile file(DATABASE_DIR + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(data), qint64(data.size()));
    }

    void clearLogs()
    {
        // The filter spares the accounts database, which lives in the same folder. Links to files
        // are listed as well, and removing one deletes the link, not its target.
        for (const QFileInfo& file : QDir(DATABASE_DIR).entryInfoList({ QStringLiteral("*.log") }, QDir::Files)) {
            QFile::remove(file.filePath());
        }
    }

private Q_SLOTS:
    // Runs once before all tests. The folder has to exist before the first init(), which opens the
    // accounts database in it.
    void initTestCase()
    {
        QVERIFY(m_scratch.isValid());
        QVERIFY(m_server.loadFixtureJson(Fixture));
        QVERIFY(m_server.listen());
        QDir().mkpath(DATABASE_DIR);
    }

    // Runs before every test and before every data row, so each row of a data-driven test starts
    // with empty mailboxes, no logs and a new session.
    void init()
    {
        // Scripted replies and faults live in the shared server; one injected with always() would
        // otherwise go on failing the submissions of later tests.
        m_server.clearScriptsAndFaults();
        // This setting is static, so it outlives the dialog of the test that made it.
        UploadManager::setSimulatedFailure(QString());
        // Each test expects exactly one mail or none, which holds only if the mail of the test
        // before is gone.
        m_server.withState([](XimssTest::ServerState& state) {
            for (auto& account : state.accounts) {
                for (auto& box : account.mail.mailboxes) {
                    box.messages.clear();
                }
            }
        });
        clearLogs();
        storeAccount(m_server.openSession(QStringLiteral("alice")));
    }

    // "Send Logs" on: the logs go as one archive, the mail reaches the support mailbox with
    // the three information blocks, the comment and the archive, and the dialog closes.
    void reportWithLogsArrivesWithArchive()
    {
        // Three sizes that do not fill whole tar blocks of 512 bytes: 17 * 200 = 3400 bytes, 9 *
        // 50 = 450 bytes and a single byte. Each needs padding in the archive that must not show
        // up after unpacking.
        writeLog(QStringLiteral("default.log"), QByteArray("default log line\n").repeated(200));
        writeLog(QStringLiteral("network-alice.log"), QByteArray("<XIMSS/>\n").repeated(50));
        writeLog(QStringLiteral("one.log"), QByteArray("x"));
        ReportSenterDialog dialog(arguments(QStringLiteral("Feedback")), nullptr, nullptr);
        QVERIFY(dialog.isAccountReady());
        dialog.show();
        // The spy has to exist before the click, or a signal sent early would not be recorded.
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        auto* comment = dialog.findChild<QPlainTextEdit*>(QStringLiteral("plainTextEdit"));
        auto* sendLogs = dialog.findChild<QCheckBox*>(QStringLiteral("cbSendLogs"));
        auto* send = dialog.findChild<QPushButton*>(QStringLiteral("buttonPrimary"));
        QVERIFY(comment && sendLogs && send);
        comment->setPlainText(QStringLiteral("It crashed while opening <b>a</b> folder"));
        sendLogs->setChecked(true);
        QTest::mouseClick(send, Qt::LeftButton);
        // No event loop has run since the click, so the click's own handler must have disabled the
        // button. This keeps a second click from sending the report twice.
        QVERIFY(!send->isEnabled());
        // wait() runs the event loop that uploading and mailing need, and returns as soon as the
        // signal comes. The 30 seconds are an upper limit, scaled by the run's time factor.
        QVERIFY(accepted.wait(30000));

        const auto mail = supportMail();
        QCOMPARE(mail.size(), 1);
        const QByteArray raw = mail.first().raw;
        // On failure the first 2000 bytes of the mail are printed, enough to see its headers
        // without the whole encoded archive.
        QVERIFY2(raw.contains("Subject: Maerlune "), raw.left(2000).constData());
        QVERIFY(raw.contains(" Feedback | 127.0.0.1"));
        const QList<Attachment> files = attachmentsOf(raw);
        QCOMPARE(files.size(), 1);
        QVERIFY2(ReportSenterDialog::isOwnArchiveName(files.first().fileName), qPrintable(files.first().fileName));

        // The archive holds the three logs, byte for byte, as GNU tar reads them.
        const QString archive = m_scratch.filePath(QStringLiteral("received.tar.gz"));
        QFile out(archive);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(files.first().data);
        // Closing flushes the buffered bytes; tar opens the file by name and would otherwise see a
        // cut-off archive.
        out.close();
        const QString extracted = m_scratch.filePath(QStringLiteral("extracted"));
        QDir().mkpath(extracted);
        // execute() gives negative values when the program cannot be started or crashes, so
        // comparing with 0 also catches a machine without tar.
        QCOMPARE(QProcess::execute(
                     QStringLiteral("tar"), { QStringLiteral("xzf"), archive, QStringLiteral("-C"), extracted }),
            0);
        // The one-byte log is the sharpest check of the sizes in the archive's headers: any
        // padding taken for content would make it longer than "x".
        QFile one(extracted + QStringLiteral("/one.log"));
        QVERIFY(one.open(QIODevice::ReadOnly));
        QCOMPARE(one.readAll(), QByteArray("x"));
        QVERIFY(QFileInfo::exists(extracted + QStringLiteral("/network-alice.log")));
        // The archive itself is gone from the temporary folder.
        QVERIFY(!QFileInfo::exists(
            AppUtils::FileSystem::getTemporaryDirectory() + QLatin1Char('/') + files.first().fileName));
    }

    // A symbolic link among the logs (to a file outside the log folder, or to a log inside it)
    // is not packed: only the folder's own regular files go to support.
    void symlinkedLogsAreNotPacked()
    {
        writeLog(QStringLiteral("default.log"), QByteArray("default log line\n"));
        const QString secret = m_scratch.filePath(QStringLiteral("secret.txt"));
        QFile outside(secret);
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("SECRET-KEY-MATERIAL\n");
        outside.close();
        // Both links carry a ".log" name inside the log folder, so a filter by name alone would
        // pack them. One would leak a file from outside, the other would send the same log twice.
        QVERIFY(QFile::link(secret, DATABASE_DIR + QStringLiteral("stolen.log")));
        QVERIFY(QFile::link(DATABASE_DIR + QStringLiteral("default.log"), DATABASE_DIR + QStringLiteral("again.log")));
        ReportSenterDialog dialog(arguments(QStringLiteral("Feedback")), nullptr, nullptr);
        dialog.show();
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("plainTextEdit"))->setPlainText(QStringLiteral("links"));
        dialog.findChild<QCheckBox*>(QStringLiteral("cbSendLogs"))->setChecked(true);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("buttonPrimary")), Qt::LeftButton);
        QVERIFY(accepted.wait(30000));
        // The links go before the checks on the mail, since a failed check leaves the test at
        // once.
        QFile::remove(DATABASE_DIR + QStringLiteral("stolen.log"));
        QFile::remove(DATABASE_DIR + QStringLiteral("again.log"));

        const auto mail = supportMail();
        QCOMPARE(mail.size(), 1);
        const QList<Attachment> files = attachmentsOf(mail.first().raw);
        QCOMPARE(files.size(), 1);
        const QString archive = m_scratch.filePath(QStringLiteral("linked.tar.gz"));
        QFile out(archive);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(files.first().data);
        out.close();
        QProcess list;
        list.start(QStringLiteral("tar"), { QStringLiteral("tzf"), archive });
        QVERIFY(list.waitForFinished(10000));
        // tar ends each name with a line break, so splitting leaves an empty last part that is
        // skipped. Comparing the whole list proves that neither link was packed, not even as a
        // link entry.
        QCOMPARE(QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QStringList { QStringLiteral("default.log") });
        QProcess content;
        // With "O" tar writes the contents of all entries to standard output, so the text is
        // looked for whatever entry it might have ended up in.
        content.start(QStringLiteral("tar"), { QStringLiteral("xzOf"), archive });
        QVERIFY(content.waitForFinished(10000));
        QVERIFY(!content.readAllStandardOutput().contains("SECRET-KEY-MATERIAL"));
    }

    // No logs wanted: the mail carries the information blocks and the comment (cut at 5000
    // characters), no attachment; a crash report is marked urgent.
    void reportWithoutLogs_data()
    {
        // The two rows also cover both ends of the comment: none at all, and one 1000 characters
        // over the limit.
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("commentLength");
        QTest::addColumn<bool>("high");
        QTest::newRow("feedback, empty comment") << "Feedback" << 0 << false;
        QTest::newRow("crash, comment of 6000") << "Crash" << 6000 << true;
    }
    void reportWithoutLogs()
    {
        QFETCH(QString, type);
        QFETCH(int, commentLength);
        QFETCH(bool, high);
        // The log is there on purpose: it must stay out of the mail because the check box is off,
        // not because there was nothing to pack.
        writeLog(QStringLiteral("default.log"), QByteArray("not sent\n"));
        ReportSenterDialog dialog(arguments(type), nullptr, nullptr);
        dialog.show();
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        auto* send = dialog.findChild<QPushButton*>(QStringLiteral("buttonPrimary"));
        QVERIFY(send->isEnabled());
        if (commentLength > 0) {
            // For 6000 this gives 5999 times "c" and a final "Z". Cut at 5000 characters only "c"s
            // are left, so a "Z" after them in the mail would mean that the limit was not applied.
            dialog.findChild<QPlainTextEdit*>()->setPlainText(QString(commentLength - 1, QLatin1Char('c')) + 'Z');
        }
        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY(accepted.wait(30000));
        const auto mail = supportMail();
        QCOMPARE(mail.size(), 1);
        const QByteArray raw = mail.first().raw;
        QVERIFY(attachmentsOf(raw).isEmpty());
        QVERIFY(raw.contains((QStringLiteral(" ") + type + QStringLiteral(" | 127.0.0.1")).toUtf8()));
        // Mailers mark urgency with different headers, and one of the three is enough. For
        // feedback the same expression must be false, so none of them may appear.
        QCOMPARE(raw.contains("X-Priority: 1") || raw.contains("Priority: urgent") || raw.contains("Importance: high"),
            high);
        if (commentLength > 0) {
            QVERIFY(raw.contains("User Comment:"));
            // The comment's last character is cut off: its "Z" never follows the run of "c"s
            // (also not across a soft line break). A bare "cZ" may stand in a random boundary.
            QVERIFY(!QString::fromLatin1(raw).contains(QRegularExpression(QStringLiteral("cccc(=\\r?\\n)?Z"))));
        } else {
            // An empty comment drops the heading as well, not just the text below it.
            QVERIFY(!raw.contains("User Comment:"));
        }
    }

    // Every upload fails: the mail still goes, without attachments.
    void failedUploadsDropOnlyTheirAttachments()
    {
        writeLog(QStringLiteral("default.log"), QByteArray("line\n"));
        // Stays in force for every upload until init() resets it before the next test.
        UploadManager::setSimulatedFailure(QStringLiteral("connection lost"));
        ReportSenterDialog dialog(arguments(QStringLiteral("Feedback")), nullptr, nullptr);
        dialog.show();
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.findChild<QCheckBox*>(QStringLiteral("cbSendLogs"))->setChecked(true);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("buttonPrimary")), Qt::LeftButton);
        QVERIFY(accepted.wait(30000));
        QCOMPARE(supportMail().size(), 1);
        QVERIFY(attachmentsOf(supportMail().first().raw).isEmpty());
    }

    // Without the account in the accounts database nothing can be sent: "Send" stays disabled
    // whatever the user types, "Cancel" works.
    void failedSetUpDisablesSend()
    {
        ApplicationArguments unknown = arguments(QStringLiteral("Feedback"));
        unknown.setLogin(QStringLiteral("nobody"));
        // Both messages come from the dialog's constructor, so they have to be announced before
        // it. An announced message that never comes fails the test, which makes these lines checks
        // of their own.
        QTest::ignoreMessage(QtCriticalMsg, "Get agent by domain '127.0.0.1' and 'nobody' failed!");
        QTest::ignoreMessage(QtCriticalMsg, "Init database failed!");
        ReportSenterDialog dialog(unknown, nullptr, nullptr);
        dialog.show();
        QVERIFY(!dialog.isAccountReady());
        auto* send = dialog.findChild<QPushButton*>(QStringLiteral("buttonPrimary"));
        auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("buttonSecondary"));
        QVERIFY(!send->isEnabled());
        // Text and check box are the two inputs that normally enable "Send"; both are used here
        // because the handler of either could switch it on again.
        dialog.findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("text"));
        dialog.findChild<QCheckBox*>()->setChecked(true);
        QVERIFY(!send->isEnabled());
        QVERIFY(cancel->isEnabled());
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // The click closes the dialog synchronously, so the signal is already counted and no wait
        // is needed.
        QCOMPARE(rejected.size(), 1);
    }

    // "Send" follows the comment and the check box.
    void sendFollowsCommentAndCheckBox()
    {
        ReportSenterDialog dialog(arguments(QStringLiteral("Feedback")), nullptr, nullptr);
        auto* send = dialog.findChild<QPushButton*>(QStringLiteral("buttonPrimary"));
        auto* comment = dialog.findChild<QPlainTextEdit*>();
        auto* sendLogs = dialog.findChild<QCheckBox*>();
        // A fresh dialog allows sending with nothing typed or checked. The button is judged anew
        // only when an input changes, which is why the empty comment disables it further down but
        // not here.
        QVERIFY(send->isEnabled());
        comment->setPlainText(QStringLiteral("a"));
        QVERIFY(send->isEnabled());
        comment->clear();
        QVERIFY(!send->isEnabled());
        sendLogs->setChecked(true);
        QVERIFY(send->isEnabled());
        // Qt counts a partly checked box as checked, so the following setChecked(false) is a real
        // change of state. With the comment empty too, it must end in a disabled button.
        sendLogs->setCheckState(Qt::PartiallyChecked);
        sendLogs->setChecked(false);
        QVERIFY(!send->isEnabled());
    }

    // Under the tool's style sheet a disabled "Send" keeps the accent background of the
    // enabled one: the rule for "buttonPrimary" comes after the disabled buttons' rule.
    void disabledSendKeepsTheAccentBackground()
    {
        // The style sheet below is read from a resource path, so the resources must be registered
        // before applyTheme().
        initTolvaneRunnerResources();
        ThemeManager::registerResources();
        ThemeManager::instance()->setCurrentTheme(0);
        qApp->setStyleSheet(ThemeManager::instance()->applyTheme(QStringLiteral(":/Resources/stylesheet/style.css")));
        // The style sheet belongs to the application and would change the look of later tests. The
        // guard also runs when a check fails and leaves the function early; being declared before
        // the dialog, it runs after the dialog is gone.
        const auto restore = qScopeGuard([]() { qApp->setStyleSheet(QString()); });
        ReportSenterDialog dialog(arguments(QStringLiteral("Feedback")), nullptr, nullptr);
        dialog.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&dialog));
        auto* send = dialog.findChild<QPushButton*>(QStringLiteral("buttonPrimary"));
        auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("buttonSecondary"));
        // Samples one pixel in the middle of the button's width, three rows below its top edge:
        // past the border but above the caption, so that the background is what gets compared.
        const auto background
            = [](QPushButton* button) { return button->grab().toImage().pixelColor(button->width() / 2, 3); };
        QVERIFY(send->isEnabled());
        const QColor enabled = background(send);
        auto* comment = dialog.findChild<QPlainTextEdit*>();
        // Typing and clearing is needed to disable the button, since it starts enabled even
        // without a comment.
        comment->setPlainText(QStringLiteral("a"));
        comment->clear();
        QVERIFY(!send->isEnabled());
        QCOMPARE(background(send), enabled);
        // Guards the comparison above: if the sampled pixel were the same for all buttons, equal
        // colours would prove nothing.
        QVERIFY(background(cancel) != enabled);
    }

    // In the dark scheme the tool's message boxes (a failed send, a missing log folder) take
    // the dialog's background and light text and buttons, not the kit's light ones.
    void messageBoxesTakeTheDarkScheme()
    {
        initTolvaneRunnerResources();
        ThemeManager::registerResources();
        ThemeManager::instance()->setCurrentTheme(1);
        qApp->setStyleSheet(ThemeManager::instance()->applyTheme(QStringLiteral(":/Resources/stylesheet/style.css")));
        // Puts back the scheme as well as the style sheet, on every way out of the test.
        const auto restore = qScopeGuard([]() {
            ThemeManager::instance()->setCurrentTheme(0);
            qApp->setStyleSheet(QString());
        });
        ReportSenterDialog dialog(arguments(QStringLiteral("Feedback")), nullptr, nullptr);
        dialog.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&dialog));
        // A pixel close to the corner, clear of any control, gives the window's own background;
        // the message box is sampled at the same spot.
        const QColor dialogBackground = dialog.grab().toImage().pixelColor(2, 2);
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Maerlune report"),
            QStringLiteral("The report was not sent: no network"), QMessageBox::Ok);
        box.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&box));
        QCOMPARE(box.grab().toImage().pixelColor(2, 2), dialogBackground);
        QAbstractButton* ok = box.button(QMessageBox::Ok);
        // The button's sample point is mapped into the box, because the picture is of the whole
        // box. Lightness runs from 0 to 255, so below 100 is a dark button, and the text checked
        // further down has to be above 150.
        QVERIFY(box.grab().toImage().pixelColor(ok->mapTo(&box, QPoint(ok->width() / 2, 3))).lightness() < 100);
        QVERIFY(ok->icon().isNull());
        // The name Qt itself gives the text label of a message box; it is the only handle on that
        // label.
        auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(text);
        QVERIFY(text->palette().color(text->foregroundRole()).lightness() > 150);
    }

    // A server that never answers the submission: at the time limit the dialog gives up and
    // its controls come back; nothing stays disabled.
    void silentServerGivesControlsBack()
    {
        XimssTest::Fault silent;
        silent.kind = XimssTest::Fault::Kind::NoAnswer;
        // Only the submission goes unanswered. All other requests still work, so the dialog gets
        // as far as sending before it has to wait.
        silent.requestTag = QStringLiteral("messageSubmit");
        m_server.injectFault(silent);
        ReportSenterDialog dialog(arguments(QStringLiteral("Feedback")), nullptr, nullptr);
        // A short limit of 1.5 seconds keeps the test quick; the wait below allows 15 seconds,
        // well beyond it.
        dialog.setTimeLimit(std::chrono::milliseconds(1500));
        dialog.show();
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        auto* send = dialog.findChild<QPushButton*>(QStringLiteral("buttonPrimary"));
        dialog.findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("kept for a second try"));
        QTest::ignoreMessage(QtCriticalMsg, "The server did not answer the report in time!");
        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY(!send->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(send->isEnabled(), 15000);
        QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("buttonSecondary"))->isEnabled());
        QVERIFY(dialog.findChild<QPlainTextEdit*>()->isEnabled());
        // Giving up must not look like success: the dialog stays open instead of being accepted.
        QCOMPARE(accepted.size(), 0);
    }

    // A report that is not mailed (the server refuses it, or cannot be reached, as when its
    // certificate is not trusted) is not reported as sent: the job says why in a message box
    // and ends with 1.
    void aReportThatIsNotMailedSaysSo_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("reason");
        QTest::newRow("refused by the server") << true << QStringLiteral("relaying denied");
        QTest::newRow("server not reached") << false << QString();
    }
    void aReportThatIsNotMailedSaysSo()
    {
        QFETCH(bool, refused);
        QFETCH(QString, reason);
        // The two rows fail in different ways: a refusal is an answer with a reason, which the
        // user must get to read, while status 503 fails the request itself. always() keeps that
        // fault in place for repeated attempts too.
        if (refused)
            m_server.scriptReply(QStringLiteral("messageSubmit"), XimssTest::ScriptedReply::error(5, reason));
        else
            m_server.injectFault(XimssTest::Fault::status(503).forTag(QStringLiteral("messageSubmit")).always());
        QString boxText;
        bool sent = false;
        // sendReport() returns only when its modal windows are closed, so the test cannot act
        // after calling it. The timer fires inside their event loops and plays the user: it fills
        // in and sends the dialog, then reads and closes the message box.
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, this, [&]() {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxText = box->text();
                box->reject();
            } else if (auto* dialog = qobject_cast<ReportSenterDialog*>(modal); dialog && !sent) {
                // The dialog stays the modal window while it is sending, so later ticks find it
                // again; the flag keeps them from sending a second time.
                sent = true;
                dialog->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("please look"));
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("buttonPrimary")), Qt::LeftButton);
            }
        });
        driver.start();
        // Patterns, because the text after the fixed beginning depends on the kind of failure.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Sending the report failed!")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^The report was not sent: ")));
        QCOMPARE(Jobs::sendReport(arguments(QStringLiteral("Feedback")), nullptr), 1);
        // Shows that the dialog was really reached; a job that failed earlier could also end with
        // 1.
        QVERIFY(sent);
        QVERIFY2(boxText.startsWith(QStringLiteral("The report was not sent: ")), qPrintable(boxText));
        if (refused)
            QVERIFY2(boxText.contains(reason), qPrintable(boxText));
        QVERIFY(supportMail().isEmpty());
    }

    // Started by a demo client (--demo and the file the client was started with), the tool
    // trusts the demo server's throwaway authority as the client does: the report reaches the
    // server over TLS and arrives in its support mailbox.
    void aDemoClientsReportReachesTheDemoServerOverTls()
    {
        XimssTest::TestCertificates certificates;
        QString error;
        QVERIFY2(certificates.generate(&error), qPrintable(error));
        XimssTest::XimssTestServer demo;
        QVERIFY(demo.loadFixtureJson(Fixture));
        QVERIFY(demo.listenTls(certificates.serverCertificate(), certificates.serverKey()));
        // Replaces the record init() stored for the plain server. The session must be opened on
        // the TLS server, as a session is known only to the server that gave it.
        storeAccount(demo.openSession(QStringLiteral("alice")), demo.port(), true);
        const QString description = m_scratch.filePath(QStringLiteral("demo.json"));
        QFile file(description);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({ "host": "127.0.0.1", "port": %1, "login": "alice", "caCertificate": "%2" })")
                       .arg(demo.port())
                       .arg(certificates.caCertificatePath())
                       .toUtf8());
        // The file must be complete on disk before trustDemoServer() reads it by name.
        file.close();
        ApplicationArguments job = arguments(QStringLiteral("Feedback"));
        job.setDomain(QStringLiteral("127.0.0.1:%1").arg(demo.port()));
        job.setSsl(true);
        job.setDemoFile(description);
        // The trust is kept for the whole process, so it is cleared even when a later check fails.
        const auto forget = qScopeGuard([]() { XIMSS::LoopbackTrust::clear(); });
        // Has to come before the dialog connects: the certificate is signed by an authority made
        // for this test, which no system store knows.
        QCOMPARE(Jobs::trustDemoServer(job), QString());

        ReportSenterDialog dialog(job, nullptr, nullptr);
        QVERIFY(dialog.isAccountReady());
        dialog.show();
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("over TLS"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("buttonPrimary")), Qt::LeftButton);
        QVERIFY(accepted.wait(30000));
        // Read from the TLS server, not through supportMail(), which looks at the plain one.
        const auto box = demo.mailbox(QStringLiteral("support"), QStringLiteral("INBOX"));
        QVERIFY(box);
        QCOMPARE(box->messages.size(), 1);
        QVERIFY(box->messages.first().raw.contains("over TLS"));
    }

    // Only files named like the tool's archives, directly in the folder, are removed.
    void onlyOwnArchivesAreRemoved()
    {
        // A folder of the test's own, so that the clean-up never touches the real temporary
        // folder.
        const QString folder = m_scratch.filePath(QStringLiteral("tmp"));
        QDir().mkpath(folder + QStringLiteral("/sub"));
        // Only the first name fits and must go. The others each miss in one way: no second dash,
        // something after the ending, something before the beginning, or a place in a subfolder.
        // The checks below rely on the first one standing first.
        const QStringList names { QStringLiteral("logs--a1B2c3.tar.gz"), QStringLiteral("logs-report.tar.gz"),
            QStringLiteral("logs--a1B2c3.tar.gz.keep"), QStringLiteral("mylogs--a1B2c3.tar.gz"),
            QStringLiteral("sub/logs--x9Y8z7.tar.gz") };
        for (const QString& name : names) {
            QFile file(folder + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        ReportSenterDialog::removeOldArchives(folder);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/logs--a1B2c3.tar.gz")));
        for (const QString& kept : names.mid(1)) {
            QVERIFY2(QFileInfo::exists(folder + QLatin1Char('/') + kept), qPrintable(kept));
        }
    }

    // The screen's diagonal in whole inches, rounded up; no physical size gives 0.
    void screenDiagonal_data()
    {
        QTest::addColumn<QSizeF>("millimetres");
        QTest::addColumn<int>("inches");
        // The diagonal is sqrt(597.7² + 336.2²) = 685.77 mm, divided by 25.4 about 26.999 inches,
        // which gives 27. The next row has 604.44 mm, about 23.80 inches, which gives 24.
        QTest::newRow("27 inch") << QSizeF(597.7, 336.2) << 27;
        QTest::newRow("24 inch") << QSizeF(527, 296) << 24;
        QTest::newRow("unknown size") << QSizeF(0, 0) << 0;
    }
    void screenDiagonal()
    {
        QFETCH(QSizeF, millimetres);
        QFETCH(int, inches);
        QCOMPARE(ScreenDeviceInfo(QString()).screenDimentionToInches(millimetres), inches);
        QCOMPARE(ScreenDeviceInfo(QString()).toQString(QRect(0, 0, 1920, 1080)), QStringLiteral("1920x1080"));
    }

    // The report job: a log path that does not exist is reported in a message box and ends
    // with 1; an existing path, even a file, opens the dialog, and any way it closes ends with 0.
    void reportJobChecksTheLogPath_data()
    {
        QTest::addColumn<QString>("logPath");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("missing folder") << DATABASE_DIR + QStringLiteral("missing") << "QMessageBox" << 1;
        // The accounts database serves as the existing file: init() has written it before the row
        // runs, and clearLogs() leaves it alone.
        QTest::newRow("existing file") << DATABASE_DIR + QStringLiteral("accounts.db") << "ReportSenterDialog" << 0;
    }
    void reportJobChecksTheLogPath()
    {
        QFETCH(QString, logPath);
        QFETCH(QString, windowClass);
        QFETCH(int, exitCode);
        ApplicationArguments job = arguments(QStringLiteral("Crash"));
        job.setLogPath(logPath);
        QString shown;
        QString text;
        // As the job blocks in a modal window, the timer closes whatever window comes up and notes
        // its class first. A message box is a QDialog as well, so one reject() serves both cases.
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, this, [&]() {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                return;
            }
            shown = QString::fromLatin1(modal->metaObject()->className());
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                text = box->text();
            }
            qobject_cast<QDialog*>(modal)->reject();
        });
        closer.start();
        QCOMPARE(Jobs::sendReport(job, nullptr), exitCode);
        QCOMPARE(shown, windowClass);
        if (exitCode == 1) {
            QCOMPARE(text, QStringLiteral("File %1 don`t exists").arg(logPath));
        }
    }

    // The check box is drawn by its glyphs: a partly checked box looks unchecked, a checked one
    // does not; the indicator is 18 pixels square.
    void checkBoxStyleDrawsPartlyCheckedAsUnchecked()
    {
        CheckBoxStyle style;
        QCOMPARE(style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, nullptr), 18);
        QCOMPARE(style.pixelMetric(QStyle::PM_ButtonShiftVertical, nullptr, nullptr), 0);
        const auto draw = [&style](QStyle::State state) {
            QImage image(18, 18, QImage::Format_ARGB32);
            // A new QImage holds undefined pixels. Without the fill, two pictures of the same
            // state could differ and the comparisons below would mean nothing.
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOptionButton option;
            option.rect = QRect(0, 0, 18, 18);
            option.state = QStyle::State_Enabled | state;
            style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, nullptr);
            return image;
        };
        const QImage unchecked = draw(QStyle::State_Off);
        QCOMPARE(draw(QStyle::State_NoChange), unchecked);
        QVERIFY(draw(QStyle::State_On) != unchecked);
        QImage blank(18, 18, QImage::Format_ARGB32);
        blank.fill(Qt::white);
        // Keeps the first comparison honest: a style that draws nothing would also make the
        // unchecked and the partly checked box equal.
        QVERIFY(unchecked != blank);
    }

    // The body's head: the three blocks in order, each ended by a blank line.
    void systemInformationBlocks()
    {
        const QString text = ReportSenterDialog::gatherSystemInformation();
        QVERIFY(text.startsWith(QStringLiteral("System Information:\nBuild CPU Architecture: ")));
        // The leading line breaks in the searched text prove that the block before it ended with a
        // blank line. A missing block gives -1, so the two comparisons below check presence and
        // order at once.
        const int program = text.indexOf(QStringLiteral("\n\nProgram Information:\nBuild: "));
        const int screens = text.indexOf(QStringLiteral("\n\nScreen Information:\nScreen number: 0\n"));
        QVERIFY(program > 0);
        QVERIFY(screens > program);
        QVERIFY(text.endsWith(QStringLiteral("\n\n")));
        // One entry for each screen, so the test holds on machines with one screen or several.
        QCOMPARE(text.count(QStringLiteral("Screen number: ")), QGuiApplication::screens().size());
    }
};

// Creates the application object and runs the tests. The moc output is included after it because
// the class with Q_OBJECT is declared in this source file, not in a header.
QTEST_MAIN(TestReportSenterDialog)
#include "tst_reportsenterdialog.moc"
