// The "Signature and font" tab against the loopback test server, under Mail: the signature
// from the preferences, its HTML form uploaded into the account's files from a private
// temporary file of its own, an empty signature reset to the defaults, the signature after a
// reply with its cloud button, and the own font switch.

#include "MailTabsTestSupport.h"

#include "FontSettings/QFontSettings.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/SignatureAndFont/SignatureAndFontTab.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "RichTextEdit/RichTextEdit.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "Mail/MailManager.h"
#include "Storage/FileDownloadManager.h"
#include "Storage/StorageManager.h"
#include "Utils/FileSystemUtils.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <XimssTestServer/Fault.h>
#include <XimssTestServer/ServerState.h>

using namespace MainWindowTest;
using namespace MailTabsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "defaultPrefs": { "EnableDomainBooks": "YES", "LimitAttachSize": "-1",
                "SignatureAfterReply": "NO" } },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example",
          "prefs": { "UseHTMLCompose": "YES", "Signature": "Alice", "HTMLSignatureData": "<b>Alice</b>" },
          "files": { "private/settings/signatures/signature.html": { "lines": [ "<b>Alice</b>" ] } },
          "mailboxes": [ { "name": "INBOX" } ] }
    ] })";

const QString SignaturePath = QStringLiteral("private/settings/signatures/signature.html");

QStringList signatureFilesIn(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("signature*") }, QDir::Files);
}

/// The signature files in @p folder that were not there @p before (the signature's own
/// download at the tab's start may end and take its files away meanwhile).
QStringList newSignatureFilesIn(const QString& folder, const QStringList& before)
{
    QStringList added;
    for (const QString& name : signatureFilesIn(folder)) {
        if (!before.contains(name))
            added << name;
    }
    return added;
}

} // namespace

class SignatureAndFontTabTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    SettingsTest::LiveServer m_live;
    XIMSSAgent* m_alice = nullptr;

    PrefSettingsManager* prefs() const { return m_alice->getPlugin<PrefSettingsManager>(); }

    QByteArray storedSignature()
    {
        QByteArray data;
        m_live.server.withState([&](XimssTest::ServerState& state) {
            const auto* account = state.findAccount(QStringLiteral("alice"));
            if (account && account->files.contains(SignaturePath))
                data = account->files.value(SignaturePath).data;
        });
        return data;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        // The account's files, where the HTML signature is uploaded.
        StorageManager::registerPlugin();
        QVERIFY(m_live.start(Fixture));
        m_alice = m_live.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
        QVERIFY(waitForAccount(m_alice, QStringLiteral("INBOX")));
    }
    void cleanupTestCase()
    {
        SettingsTest::LiveServer::removeAccounts();
        delete m_env;
    }
    void init() { m_live.server.clearRequests(); }

    void theFormNamesItsWidgetsAndRetranslates()
    {
        Window<SignatureAndFontTab> w(SettingsTabType::SignatureAndFont);
        QVERIFY(w.tab);
        QCOMPARE(w.widget.treeView()->currentIndex().parent().data().toString(), QStringLiteral("Mail"));
        const Ui_SignatureAndFontTab& ui = w.tab->ui();
        QCOMPARE(ui.labelSignature->text(), QStringLiteral("Signature"));
        QCOMPARE(ui.labelSignature->objectName(), QStringLiteral("settingsGroupTitle"));
        QCOMPARE(ui.labelSigAfterReply->text(), QStringLiteral("Signature after reply"));
        QCOMPARE(ui.labelChooseYourOwnFont->text(), QStringLiteral("Choose your own font"));
        QCOMPARE(ui.btnDefaultSigAfterReply->objectName(), QStringLiteral("defaultSetting"));
        QCOMPARE(ui.frameSignature->maximumHeight(), 492);
        QCOMPARE(ui.fontComboBox->size(), QSize(280, 28));
        ui.labelFont->setText(QStringLiteral("x"));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w.tab, &change);
        QCOMPARE(ui.labelFont->text(), QStringLiteral("Font"));
        QCOMPARE(ui.toolButtonFontColor->text(), QString());
    }

    void theHtmlSignatureIsUploadedFromAPrivateTemporaryFile()
    {
        Window<SignatureAndFontTab> w(SettingsTabType::SignatureAndFont);
        RichTextEdit* editor = w.tab->ui().richTextEdit;
        QVERIFY(editor->isFormattingEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(editor->getHtmlBody().contains(QStringLiteral("<b>Alice</b>")), 10000);

        const QString temporary = AppUtils::FileSystem::getTemporaryDirectory();
        const QStringList before = signatureFilesIn(temporary);
        editor->setNew(QStringLiteral("<i>Alice Example</i>, Maerlune"), false);
        QCOMPARE(w.save(), QStringList { QStringLiteral("Success save: Settings have been saved") });
        QTRY_VERIFY_WITH_TIMEOUT(storedSignature().contains("<i>Alice Example</i>, Maerlune"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!prefs()->value(QStringLiteral("LastModifiedHTMLSignature")).isEmpty(), 10000);
        QVERIFY(prefs()->value(QStringLiteral("HTMLSignatureData")).contains(QStringLiteral("<i>Alice Example</i>")));
        // Uploaded under its own name; the temporary file it came from is gone, and no file of the
        // fixed name was ever made in the shared temporary folder.
        QTRY_COMPARE(newSignatureFilesIn(temporary, before), QStringList());
        QVERIFY(!QFile::exists(temporary + QStringLiteral("/signature.html")));

        // Saving it unchanged uploads nothing while the file exists.
        m_live.server.clearRequests();
        w.save();
        QCoreApplication::processEvents();
        for (const auto& request : m_live.server.requests())
            QVERIFY2(!request.request.path.contains(QStringLiteral("UPLOAD")), qPrintable(request.request.path));
    }

    void aSaveBeforeTheFolderIsListedAgainUploadsNothingNew()
    {
        // The listing that brings an uploaded file into the account's tree is still on its way
        // (here it never lists anything).
        m_live.server.scriptReply(QStringLiteral("fileList"), XimssTest::ScriptedReply::success().always());
        Window<SignatureAndFontTab> w(SettingsTabType::SignatureAndFont);
        RichTextEdit* editor = w.tab->ui().richTextEdit;
        QTRY_VERIFY_WITH_TIMEOUT(editor->getHtmlBody().contains(QStringLiteral("Alice")), 10000);
        const QString temporary = AppUtils::FileSystem::getTemporaryDirectory();
        const QStringList before = signatureFilesIn(temporary);
        editor->setNew(QStringLiteral("<u>Alice</u> at the desk"), false);
        w.save();
        QTRY_VERIFY_WITH_TIMEOUT(storedSignature().contains("<u>Alice</u> at the desk"), 20000);
        // (An upload's entry now stands in the tree from its start, listed or not; the tab's
        // own memory of what it uploaded is what this holds either way.)

        // Saving again unchanged, at once and later, does not upload the same text again: no
        // temporary file is written for it (it would be, before the save returns).
        QTRY_COMPARE(newSignatureFilesIn(temporary, before), QStringList());
        m_live.server.clearRequests();
        w.save();
        QCOMPARE(newSignatureFilesIn(temporary, before), QStringList());
        QCoreApplication::processEvents();
        w.save();
        QCOMPARE(newSignatureFilesIn(temporary, before), QStringList());
        m_live.server.clearScriptsAndFaults();
        QCoreApplication::processEvents();
        for (const auto& request : m_live.server.requests())
            QVERIFY2(!request.request.path.contains(QStringLiteral("UPLOAD")), qPrintable(request.request.path));
    }

    // Saved while the account is offline, the signature's upload waits in the storage's journal:
    // its temporary file stays (also when the window is closed meanwhile) until the next
    // connection has uploaded it, and then goes.
    void anOfflineSaveIsUploadedByTheNextConnection()
    {
        const QString temporary = AppUtils::FileSystem::getTemporaryDirectory();
        QStringList before;
        {
            Window<SignatureAndFontTab> w(SettingsTabType::SignatureAndFont);
            RichTextEdit* editor = w.tab->ui().richTextEdit;
            QTRY_VERIFY_WITH_TIMEOUT(editor->getHtmlBody().contains(QStringLiteral("Alice")), 10000);
            before = signatureFilesIn(temporary);
            // The server ends the session and refuses sign-ins for now: the account is offline.
            for (const auto endpoint : { XimssTest::Endpoint::Login, XimssTest::Endpoint::PreSession })
                m_live.server.injectFault(XimssTest::Fault::status(503).on(endpoint).always());
            QVERIFY(m_live.server.endSession(m_alice->getConnectionInfo()->getSessionId()));
            QTRY_VERIFY_WITH_TIMEOUT(m_alice->state() != XIMSSAgent::Authorized, 20000);
            editor->setNew(QStringLiteral("<s>Alice</s> while away"), false);
            w.save();
            QCOMPARE(newSignatureFilesIn(temporary, before).size(), 1);
        }
        QCoreApplication::processEvents();
        QCOMPARE(newSignatureFilesIn(temporary, before).size(), 1);
        QVERIFY(!storedSignature().contains("while away"));

        m_live.server.clearScriptsAndFaults();
        QTRY_VERIFY_WITH_TIMEOUT(storedSignature().contains("<s>Alice</s> while away"), 60000);
        QTRY_COMPARE(newSignatureFilesIn(temporary, before), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(!prefs()->value(QStringLiteral("LastModifiedHTMLSignature")).isEmpty(), 10000);
        QVERIFY(prefs()->value(QStringLiteral("HTMLSignatureData")).contains(QStringLiteral("while away")));
        // The reconnection downloads the stored signature again: that download ends before the
        // next test edits the signature (it would bring the old text back into its editor).
        QCoreApplication::processEvents();
        const auto settings = m_alice->getPlugin<MailManager>()->getSettings();
        QTRY_VERIFY_WITH_TIMEOUT(settings->findChildren<FileDownloadManager*>().isEmpty(), 20000);
    }

    void anEmptySignatureResetsTheThreePreferences()
    {
        Window<SignatureAndFontTab> w(SettingsTabType::SignatureAndFont);
        w.tab->ui().richTextEdit->setNew(QString(), false);
        w.save();
        // Each preference is stored by a request of its own: the transport may send them in
        // different packets.
        QTRY_VERIFY_WITH_TIMEOUT(prefWrites(m_live.server).contains(QStringLiteral("UseHTMLCompose=default")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(prefWrites(m_live.server).contains(QStringLiteral("Signature=default")), 10000);
        QVERIFY(prefs()->isDefault(QStringLiteral("HTMLSignatureData")));
    }

    void theSignatureAfterReplyFollowsItsCloudButton()
    {
        Window<SignatureAndFontTab> w(SettingsTabType::SignatureAndFont);
        const Ui_SignatureAndFontTab& ui = w.tab->ui();
        QVERIFY(!ui.btnDefaultSigAfterReply->isChecked());
        QVERIFY(!ui.switcherSigAfterReply->isEnabled());
        QTest::mouseClick(ui.btnDefaultSigAfterReply, Qt::LeftButton);
        QVERIFY(ui.switcherSigAfterReply->isEnabled());
        flip(ui.switcherSigAfterReply);
        w.save();
        QTRY_VERIFY_WITH_TIMEOUT(prefWrites(m_live.server).contains(QStringLiteral("SignatureAfterReply=YES")), 10000);
        w.revert();
        QVERIFY(ui.btnDefaultSigAfterReply->isChecked());
        QVERIFY(ui.switcherSigAfterReply->isChecked());
    }

    void withoutTheOwnFontTheControlsShowTheDefaultsAndNothingIsStored()
    {
        Window<SignatureAndFontTab> w(SettingsTabType::SignatureAndFont);
        const Ui_SignatureAndFontTab& ui = w.tab->ui();
        QVERIFY(!ui.switcherChooseYourOwnFont->isChecked());
        QVERIFY(!ui.fontComboBox->isEnabled());
        QVERIFY(!ui.toolButtonFontColor->isEnabled());
        QCOMPARE(ui.toolButtonFontColor->property("BackgroundColor").value<QColor>(),
            QFontSettings::defaultFontSettings().fontColor());
        flip(ui.switcherChooseYourOwnFont);
        QVERIFY(ui.fontComboBox->isEnabled());
        w.tab->setCurrentTextColor(QColor(0x11, 0x22, 0x33));
        w.save();
        QCOMPARE(GuiApplicationSettings::instance()->value(QStringLiteral("UseDefaultFontSettings")).toBool(), true);
        QCOMPARE(QFontSettings().fontColor(), QColor(0x11, 0x22, 0x33));
    }

    // A new profile has no HTML form of the signature (it is kept on this computer only) and
    // the account's files have no stored one: the tab shows the plain signature as the
    // composer signs with it, and a Save of the window (which saves every tab) keeps it.
    void aSignatureWithoutItsHtmlFormIsShownAndKeptBySaves()
    {
        m_live.server.withState([](XimssTest::ServerState& state) {
            if (auto* account = state.findAccount(QStringLiteral("alice")))
                account->files.remove(SignaturePath);
        });
        const QString plain = QStringLiteral("Alice Example\nMaerlune team");
        prefs()->setValue(QStringLiteral("Signature"), plain, true);
        prefs()->setValue(QStringLiteral("UseHTMLCompose"), QStringLiteral("YES"), true);
        prefs()->setValue(QStringLiteral("HTMLSignatureData"), QString(), false);
        QTRY_VERIFY_WITH_TIMEOUT(prefWrites(m_live.server).contains(QStringLiteral("Signature=") + plain), 10000);
        const auto settings = m_alice->getPlugin<MailManager>()->getSettings();
        QTRY_VERIFY_WITH_TIMEOUT(settings->findChildren<FileDownloadManager*>().isEmpty(), 20000);
        m_live.server.clearRequests();

        Window<SignatureAndFontTab> w(SettingsTabType::SignatureAndFont);
        const Ui_SignatureAndFontTab& ui = w.tab->ui();
        QVERIFY(ui.richTextEdit->isFormattingEnabled());
        QCOMPARE(ui.richTextEdit->toPlainText().trimmed(), plain);

        // The user changes only the signature after a reply and saves.
        QTest::mouseClick(ui.btnDefaultSigAfterReply, Qt::LeftButton);
        w.save();
        const auto afterReplyWritten = [this] {
            for (const QString& write : prefWrites(m_live.server)) {
                if (write.startsWith(QStringLiteral("SignatureAfterReply=")))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(afterReplyWritten(), 10000);
        const QStringList writes = prefWrites(m_live.server);
        QVERIFY2(!writes.contains(QStringLiteral("Signature=default")), qPrintable(writes.join(QLatin1Char(' '))));
        QVERIFY2(!writes.contains(QStringLiteral("UseHTMLCompose=default")), qPrintable(writes.join(QLatin1Char(' '))));
        QCOMPARE(prefs()->value(QStringLiteral("Signature")), plain);
        QCOMPARE(prefs()->value(QStringLiteral("UseHTMLCompose")), QStringLiteral("YES"));
        QCOMPARE(ui.richTextEdit->toPlainText().trimmed(), plain);
    }

    // As in a new profile whose account never chose HTML mail: the account's files hold an HTML
    // signature (downloaded at the start), the preferences name no mode. Saving the window, as
    // after a change on another tab, leaves the signature as it is: no upload, no folder made
    // for it (which the server refuses as already there), no mode switched.
    void savesLeaveAnUntouchedSignatureAsItIs()
    {
        // As the file is stored: one line, ended by a line break.
        const QString html = QStringLiteral("<p>Alice Example<br/><i>Maerlune team</i></p>\n");
        m_live.server.withState([&html](XimssTest::ServerState& state) {
            if (auto* account = state.findAccount(QStringLiteral("alice")))
                account->files.insert(SignaturePath, XimssTest::StoredFile { html.toUtf8() });
        });
        prefs()->setValueToDefault(QStringLiteral("UseHTMLCompose"), true);
        prefs()->setValueToDefault(QStringLiteral("Signature"), true);
        prefs()->setValue(QStringLiteral("HTMLSignatureData"), html, false);
        QTRY_VERIFY_WITH_TIMEOUT(prefWrites(m_live.server).contains(QStringLiteral("Signature=default")), 10000);
        m_live.server.clearRequests();

        Window<SignatureAndFontTab> w(SettingsTabType::SignatureAndFont);
        const QStringList first = w.save();
        const QStringList second = w.save();
        QCOMPARE(first, QStringList { QStringLiteral("Success save: Settings have been saved") });
        QCOMPARE(second, first);
        QCoreApplication::processEvents();
        QStringList sent;
        for (const auto& request : m_live.server.requests()) {
            for (const auto& element : request.ximssRequests())
                sent << element.name();
            if (request.request.path.contains(QStringLiteral("UPLOAD")))
                sent << request.request.path;
        }
        QVERIFY2(!sent.contains(QStringLiteral("fileDirCreate")), qPrintable(sent.join(QLatin1Char(' '))));
        QVERIFY2(
            !sent.join(QLatin1Char(' ')).contains(QStringLiteral("UPLOAD")), qPrintable(sent.join(QLatin1Char(' '))));
        QVERIFY2(!prefWrites(m_live.server).contains(QStringLiteral("UseHTMLCompose=YES")),
            qPrintable(prefWrites(m_live.server).join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(SignatureAndFontTabTest)
#include "tst_signatureandfonttab.moc"
