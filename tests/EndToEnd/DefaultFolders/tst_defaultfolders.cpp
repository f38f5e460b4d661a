// A server that names no special folders (no "SentBox", "DraftsBox", "TrashBox" or "JunkBox"
// preference), through the windows a person uses over TLS: alice signs in with the sign-in
// dialog, writes a message with the keyboard only and sends it, saves a draft, and meets a
// local store that refuses the message (and keeps it).

#include "../../Forms/MailWidget/Writer/WriterTestSupport.h"
#include "../../Support/WindowWaits.h"
#include "../Support/WindowWalkSupport.h"

#include "Forms/Authorization/AuthFormLogin.h"
#include "Forms/Authorization/AuthorizationForm.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/ModulePages/MainSidebar.h"
#include "MailWidget.h"
#include "MailWriter/MailWriterWidget.h"
#include "RichTextEdit/RichTextEdit.h"
#include "RichTextEdit/Ui_RichTextEdit.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "HtmlEditor/EditWebView.h"
#include "Mail/MailSettings.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/ToolbarButton.h>

#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

/// Generous: the machine that runs the suite may be busy with other builds.
constexpr int Patience = 60000;

} // namespace

// The test slots run in the order they are declared and build on each other: initTestCase starts
// the server without the folder names, the sign-in test fills m_alice, m_manager and m_page, and
// the later tests stop at once if m_manager is still null. Each of those types into a composer
// window, then checks the result on the server's side through serverCount, or in the window's
// error widget. Mailboxes and the request log keep what earlier tests left, so every test uses a
// subject of its own.
class tst_DefaultFolders : public QObject
{
    Q_OBJECT

private:
    AgentTest::Server m_server;
    QTemporaryDir m_dir;
    QSharedPointer<QSettings> m_settings;
    QPointer<XIMSSAgent> m_alice;
    MailManager* m_manager = nullptr;
    MailWidget* m_page = nullptr;

    // The port is known only once the server has started, so this is for use after initTestCase.
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.server.port()); }

    // Counts the messages whose raw text contains the part; one message counts once however often
    // the part occurs in it. A folder that does not exist gives 0, so callers can poll before it
    // appears.
    int serverCount(const QString& login, const QString& folder, const QByteArray& part) const
    {
        int count = 0;
        if (const auto mailbox = m_server.server.mailbox(login, folder)) {
            for (const auto& message : mailbox->messages) {
                count += message.raw.contains(part) ? 1 : 0;
            }
        }
        return count;
    }

    // Sums the submit elements over the server's whole request log, earlier tests included, so
    // only the difference between two calls says something about one action.
    int submits() const
    {
        int count = 0;
        for (const auto& request : m_server.server.requests()) {
            count += request.ximssTags().count(QStringLiteral("messageSubmit"));
        }
        return count;
    }

    /// Makes alice's mail database refuse (or take again) every write, as a full disk would.
    void refuseWrites(bool refuse)
    {
        // SQLite keeps query_only per connection, so the statement has to run on the manager's own
        // one. Reads go on working while it is 1.
        QSqlQuery query(m_manager->getDbEngine());
        QVERIFY(query.exec(QStringLiteral("PRAGMA query_only = %1").arg(refuse ? 1 : 0)));
    }

    /// A new composer window, shown and active, as the page's New button opens it.
    QPointer<MailWriterWidget> newMessage()
    {
        // The composer is deleted after a successful send or a close; the QPointer then reads
        // null, which is what the tests wait for.
        QPointer<MailWriterWidget> writer = MailWriterWidget::createMailWriterWidget(nullptr);
        writer->setNew(QString());
        writer->show();
        writer->activateWindow();
        // Only a warning, as this helper returns a value and cannot use the QVERIFY macros;
        // without an active window the focus checks in typeMessage time out.
        if (!MaerluneTest::waitForWindowActive(writer)) {
            qWarning() << "the composer did not become active";
        }
        return writer;
    }

    /// Types the recipient, Return, the subject, Return, the body: the keyboard path.
    void typeMessage(MailWriterWidget* writer, const QString& to, const QString& subject, const QString& body)
    {
        // The address field passes the keyboard focus on to an inner widget, so both the focus
        // comparison and the key events need that one.
        QWidget* toInput = writer->form().addressTo->focusProxy();
        // A new message starts in To.
        QTRY_COMPARE(QApplication::focusWidget(), toInput);
        QTest::keyClicks(toInput, to);
        QTest::keyClick(toInput, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(writer->form().lineEditSubject));
        QTest::keyClicks(writer->form().lineEditSubject, subject);
        QTest::keyClick(writer->form().lineEditSubject, Qt::Key_Return);
        QWidget* body_ = writer->form().richTextEdit->form().webView;
        QTRY_COMPARE(QApplication::focusWidget(), body_);
        QTest::keyClicks(body_, body);
        // The editor may take in the keys after keyClicks has returned, so the body is polled; a
        // click on Send or Save before that could miss part of the text.
        QTRY_VERIFY(writer->getBody().contains(body));
    }

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        MailManager::registerPlugin();
        ThemeManager::registerResources();
        ThemeManager* themes = ThemeManager::instance();
        qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
        ThemePalette::applyCurrentThemeToKit();
        // The settings live in the temporary folder, so each run starts with none and leaves none
        // behind.
        m_settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(m_settings);

        QVERIFY(m_server.start(true));
        m_server.server.withState([](XimssTest::ServerState& state) {
            // The names go from the default preferences and from alice's own, before she signs in;
            // the sign-in test then checks that the client sees neither SentBox nor DraftsBox.
            for (const char* name : { "SentBox", "DraftsBox", "TrashBox", "JunkBox" }) {
                state.defaultPrefs.remove(QLatin1String(name));
                state.findAccount(QStringLiteral("alice"))->prefs.remove(QLatin1String(name));
            }
        });
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), true));
    }

    // A test that fails halfway returns without closing its composer; such windows are deleted
    // here.
    void cleanupTestCase() { qDeleteAll(MailWriterWidget::openWidgets()); }

    void signInWithoutFolderPreferences()
    {
        // The dialog is shown and not executed, so the test keeps control and polls its result,
        // which turns to Accepted once the sign-in has worked.
        AuthorizationForm form;
        form.show();
        AuthFormLogin* login = form.loginPage();
        login->fill(host(), QStringLiteral("alice"), QStringLiteral("alice-password"));
        QTest::mouseClick(child<QAbstractButton>(login, "btnLogIn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(form.result(), int(QDialog::Accepted), Patience);
        m_alice = AgentManager::instance()->getCurrentAgent();
        QVERIFY(m_alice);
        m_manager = MailManager::of(m_alice);
        QVERIFY(m_manager);
        auto* prefs = m_alice->getPlugin<PrefSettingsManager>();
        // Before the preferences have been read, a missing name would prove nothing, so the checks
        // below wait for the end of reading.
        QTRY_VERIFY_WITH_TIMEOUT(prefs->getIsFinishedReadPrefs(), Patience);
        QVERIFY(!prefs->contains(QStringLiteral("SentBox")));
        QVERIFY(!prefs->contains(QStringLiteral("DraftsBox")));
        const auto settings = m_manager->getSettings();
        // With no preference to go by, the settings fall back to these three names, the ones the
        // later tests look up on the server.
        QCOMPARE(QStringList({ settings->getSentboxName(), settings->getDraftsboxName(), settings->getTrashboxName() }),
            QStringList({ "Sent", "Drafts", "Trash" }));

        CoreForm* window = CoreForm::instance();
        window->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(window));
        QTest::mouseClick(window->sidebar()->buttonBy(MainSidebar::WidgetType::Mails), Qt::LeftButton);
        m_page = window->getMailWidget();
        QVERIFY(m_page);
        // Both folders must be loaded before a test sends or saves into them. Each pointer is
        // tested before its state is asked for, since the folder may not be listed yet.
        QTRY_VERIFY_WITH_TIMEOUT(m_manager->getMailbox(QStringLiteral("Sent"))
                && m_manager->getMailbox(QStringLiteral("Sent"))->getState() == Mailbox::Loaded
                && m_manager->getMailbox(QStringLiteral("Drafts"))
                && m_manager->getMailbox(QStringLiteral("Drafts"))->getState() == Mailbox::Loaded,
            Patience);
    }

    void aMessageTypedWithTheKeyboardGoesOutThroughTheDefaultSentFolder()
    {
        QVERIFY(m_manager);
        QPointer<MailWriterWidget> writer = newMessage();
        typeMessage(writer, QStringLiteral("bob@example.test"), QStringLiteral("Typed"), QStringLiteral("Hello"));
        // Return in To made a chip of the address and moved on; nothing else became a recipient.
        QCOMPARE(writer->to(), QStringList { QStringLiteral("bob@example.test") });
        QTest::mouseClick(writer->form().toolButtonSend, Qt::LeftButton);
        // A window that is gone means the send went through; a refused one stays open, as the last
        // test shows.
        QTRY_VERIFY_WITH_TIMEOUT(writer.isNull(), Patience);
        // One send leaves two copies to look for: the one delivered to bob and the one kept in
        // alice's Sent folder.
        QTRY_COMPARE_WITH_TIMEOUT(
            serverCount(QStringLiteral("bob"), QStringLiteral("INBOX"), "Subject: Typed"), 1, Patience);
        QTRY_COMPARE_WITH_TIMEOUT(
            serverCount(QStringLiteral("alice"), QStringLiteral("Sent"), "Subject: Typed"), 1, Patience);
    }

    void aDraftIsSavedIntoTheDefaultDraftsFolder()
    {
        QVERIFY(m_manager);
        QPointer<MailWriterWidget> writer = newMessage();
        typeMessage(writer, QStringLiteral("bob@example.test"), QStringLiteral("Half done"), QStringLiteral("More"));
        QTest::mouseClick(writer->form().toolButtonSave, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            serverCount(QStringLiteral("alice"), QStringLiteral("Drafts"), "Subject: Half done"), 1, Patience);
        // Unlike sending, saving a draft leaves the composer open, and no error may show.
        QVERIFY(writer);
        QVERIFY(!writer->form().errorWidget->isVisible());
        // Closed without saving again (should the window still count changes, it asks).
        WriterTest::BoxAnswers no({ QStringLiteral("No") });
        writer->close();
        QTRY_VERIFY(writer.isNull());
    }

    void aRefusedStoreIsShownAndTheMessageStays()
    {
        QVERIFY(m_manager);
        QPointer<MailWriterWidget> writer = newMessage();
        typeMessage(
            writer, QStringLiteral("bob@example.test"), QStringLiteral("Refused first"), QStringLiteral("Body"));
        // The baseline for the last check: if the earlier test submitted one message, this is 1
        // and the end expects 2.
        const int submitted = submits();

        // Send: the message cannot be stored, so it is not sent; the window says why and keeps it.
        refuseWrites(true);
        QTest::mouseClick(writer->form().toolButtonSend, Qt::LeftButton);
        QTRY_VERIFY(writer->form().errorWidget->isVisible());
        QVERIFY2(writer->form().errorWidget->errorText().contains(QStringLiteral("was not sent")),
            qPrintable(writer->form().errorWidget->errorText()));
        QVERIFY(writer->form().errorWidget->errorText().contains(QStringLiteral("\"Sent\"")));
        QVERIFY(writer->isVisible());
        // Send has to be enabled again, or the retry below could not be clicked.
        QVERIFY(writer->form().toolButtonSend->isEnabled());
        QCOMPARE(writer->subject(), QStringLiteral("Refused first"));
        QCOMPARE(writer->to(), QStringList { QStringLiteral("bob@example.test") });

        // Saving on close fails the same way: the window stays open instead of losing the text.
        WriterTest::BoxAnswers yes({ QStringLiteral("Yes") });
        // The answer object is made first because the question comes up as a result of this close.
        writer->close();
        // Exactly one question was answered, so the window is still open because the save failed
        // and not because nobody agreed to it.
        QTRY_COMPARE(yes.seen.size(), 1);
        QVERIFY(writer);
        QVERIFY(writer->isVisible());
        QVERIFY(writer->form().errorWidget->errorText().contains(QStringLiteral("draft was not saved")));

        // Once the store takes it again, the same window sends it.
        refuseWrites(false);
        // Nothing is typed again: the retry sends what the window kept through both failures.
        QTest::mouseClick(writer->form().toolButtonSend, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(writer.isNull(), Patience);
        QTRY_COMPARE_WITH_TIMEOUT(
            serverCount(QStringLiteral("bob"), QStringLiteral("INBOX"), "Subject: Refused first"), 1, Patience);
        // Compared only after the message has reached bob; one more submit than before means the
        // refused attempt submitted nothing.
        QCOMPARE(submits(), submitted + 1);
    }
};

// Creates the application object that the windows need, then runs the private slots.
QTEST_MAIN(tst_DefaultFolders)
#include "tst_defaultfolders.moc"
