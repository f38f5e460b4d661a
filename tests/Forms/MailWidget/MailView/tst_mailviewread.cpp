// The message view against the loopback server: the example mail fetched and
// shown, the download placeholder, and the mark-as-read timer.

#include "../../../Crypto/Support/SmimeTestMessages.h"
#include "../../../Support/MailTestSupport.h"
#include "../../../Support/WindowWaits.h"
#include "MailViewTestSupport.h"

#include "../../UtilityClasses/ControlsTestSupport.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "BaseEmailNotifyBlock.h"
#include "Forms/UtilityClasses/ContactPreviewWidget.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Mail/EMailFlag.h"
#include "Mail/MailboxReader.h"
#include "MailViewForm/EmailParticipant.h"
#include "MailViewForm/MailViewForm.h"
#include "Transactions/FolderMessages.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/LanguageManager.h"
#include "WebView/WebView.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtGui/QScreen>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QStackedWidget>

#include <atomic>

using MailTest::Fixture;
using namespace MailViewTest;

namespace {

QByteArray exampleMail(const QString& name)
{
    QFile file(QStringLiteral(EXAMPLE_MAIL_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_MailViewRead : public QObject
{
    Q_OBJECT

    Fixture f;
    QTemporaryDir m_dir;
    SmimeTest::Identity m_authority;
    SmimeTest::Identity m_bob;
    SmimeTest::Identity m_expiredBob;
    SmimeTest::Identity m_mallory;

    /// @p raw delivered to alice's inbox and read back in full, as the view gets it.
    QSharedPointer<EMail> delivered(const QByteArray& raw, const QStringList& flags = {})
    {
        const int uid = f.server.server.deliverMessage(QStringLiteral("alice"), raw, flags, QStringLiteral("INBOX"));
        auto email = QSharedPointer<EMail>::create();
        email->setMailboxName(QStringLiteral("INBOX"));
        email->setUID(uid);
        email->setFlagsString(flags.join(QLatin1Char(',')));
        email->setObjectState(Kestrune::Environment::osSynced);
        // The completions run on the agent's worker: the flag, set last, hands the message over.
        std::atomic<bool> done { false };
        QObject receiver;
        f.agent->startTransaction(new tran_FolderRead_2(
            Kestrune::Mail::Mailbox::fetchViewName(QStringLiteral("INBOX")), uid,
            [email](QSharedPointer<InMsg_FolderMessage> message) { email->update(message); }, &receiver,
            [&done](Transaction*) { done = true; }));
        if (!MaerluneTest::waitFor([&done]() { return done.load(); }, 10000)) {
            return nullptr;
        }
        email->setFlagsString(flags.join(QLatin1Char(',')));
        MailDbProvider(f.mail).insert(email);
        return email;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The test's certificate authority is the system's only one for the signature checks.
        m_authority = SmimeTest::makeIdentity(QStringLiteral("Example Mail CA"), QString(), nullptr, true);
        m_bob = SmimeTest::makeIdentity(
            QStringLiteral("Bob Example"), QStringLiteral("bob@example.test"), &m_authority, false);
        m_expiredBob = SmimeTest::makeIdentity(
            QStringLiteral("Bob Example"), QStringLiteral("bob@example.test"), &m_authority, false, -90, -2);
        m_mallory = SmimeTest::makeIdentity(
            QStringLiteral("Mallory"), QStringLiteral("mallory@evil.test"), &m_authority, false);
        QVERIFY(!m_authority.isNull() && !m_bob.isNull() && !m_expiredBob.isNull() && !m_mallory.isNull());
        QFile authorities(m_dir.filePath(QStringLiteral("authorities.pem")));
        QVERIFY(authorities.open(QIODevice::WriteOnly));
        authorities.write(m_authority.qt().toPem());
        authorities.close();
        qputenv("SSL_CERT_FILE", QFile::encodeName(authorities.fileName()));
        qputenv("SSL_CERT_DIR", QFile::encodeName(m_dir.filePath(QStringLiteral("no-authorities"))));

        ControlsTest::setUpApplication();
        GuiApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat));
        QVERIFY(f.start([](XimssTest::ServerState& state) {
            state.defaultPrefs.insert(QStringLiteral("MarkAsReadTimeout"),
                XimssTest::XmlElement(QStringLiteral("MarkAsReadTimeout")).setText(QStringLiteral("1s")));
        }));
        QTRY_COMPARE_WITH_TIMEOUT(f.manager->getSettings()->markAsReadTimeout(), 1, 10000);
    }

    void cleanupTestCase() { f.stop(); }

    void init() { f.reset(); }

    // The example HTML mail: its script and its tracker picture are gone.
    void exampleHtmlMail()
    {
        const QByteArray raw = exampleMail(QStringLiteral("html.eml"));
        QVERIFY(!raw.isEmpty());
        auto email = delivered(raw);
        QVERIFY(email);
        QVERIFY(!email->getDetails().isEmpty());

        // The page's network manager outlives the view that uses it.
        RecordingNetworkManager network;
        MailViewForm view;
        view.setAgent(f.agent.get());
        auto* web = view.findChild<WebView*>(QStringLiteral("emailView"));
        web->page()->setNetworkAccessManager(&network);
        QSignalSpy loaded(web, &QWebView::loadFinished);
        view.presentEmail(email);
        QVERIFY(loaded.count() > 0 || loaded.wait(5000));
        const QString document = view.mainFrameHtml();
        QVERIFY2(document.contains(QStringLiteral("<h1>Plans</h1>")), qPrintable(document));
        QVERIFY(!document.contains(QStringLiteral("<script")));
        QVERIFY(!document.contains(QStringLiteral("tracker.example")));
        for (const QUrl& url : network.requested()) {
            QVERIFY2(url.host() != QLatin1String("tracker.example"), qPrintable(url.toString()));
        }
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("title"))->text(), QStringLiteral("Shared plans"));
    }

    // A message without its body waits on the placeholder until the service reports it.
    void placeholderUntilDetailsArrive()
    {
        // A read an earlier case left on its way (a message of the same UID) is answered first,
        // or the view's read of the body would find it waiting and send none of its own.
        const QString session = f.agent->getConnectionInfo()->getSessionId();
        QVERIFY(f.server.server.waitSettled(MaerluneTest::scaledTimeout(10000), session));
        auto full = delivered(exampleMail(QStringLiteral("plain.eml")));
        QVERIFY(full);
        auto bare = QSharedPointer<EMail>::create();
        bare->setIID(full->getIID());
        bare->setUID(full->uid());
        bare->setMailboxName(QStringLiteral("INBOX"));
        bare->setSubject(full->getSubject());

        MailViewForm view;
        view.setAgent(f.agent.get());
        auto* stack = view.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        // Only the reads of this message count: the mail service reads other messages' bodies
        // meanwhile, and the server's log may get the fixture's own read of it a moment late.
        // The mail service may read the new message's body too; the view then waits for that
        // read rather than sending its own, so one read more than the fixture's is what shows.
        const QString ownUid = QStringLiteral(" UID=%1").arg(full->uid());
        const auto readsOfIt = [&]() {
            int reads = 0;
            for (const QString& request : f.requests(QStringLiteral("folderRead"))) {
                reads += QString(request + QLatin1Char(' ')).contains(QString(ownUid + QLatin1Char(' '))) ? 1 : 0;
            }
            return reads;
        };
        QTRY_VERIFY(readsOfIt() >= 1);
        view.presentEmail(bare);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("emailPlaceholder"));
        // An update of another message leaves the placeholder (sent before the event loop runs:
        // the read's own answer comes through it and would show the body).
        auto other = QSharedPointer<EMail>::create(*full);
        other->setIID(full->getIID() + 100);
        Q_EMIT f.manager->emailUpdated(other);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("emailPlaceholder"));
        QTRY_VERIFY(readsOfIt() >= 2);

        // The report of the body shows it (on a slow machine the view's own read may have
        // answered a moment earlier and shown it already, in the copy that read made).
        Q_EMIT f.manager->emailUpdated(full);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("emailView"));
        QVERIFY(view.email());
        QCOMPARE(view.email()->getIID(), full->getIID());
        QCOMPARE(view.email()->uid(), full->uid());

        // With the body shown, an update changes the marks and keeps the body.
        auto flagged = QSharedPointer<EMail>::create(*full);
        flagged->addFlag(Kestrune::Mail::EMailFlag::Flagged);
        Q_EMIT f.manager->emailUpdated(flagged);
        QVERIFY(view.email()->isFlagged());
        QVERIFY(!view.findChild<QWidget*>(QStringLiteral("lblFlagFavorite"))->isHidden());
    }

    // Marked read after the account's delay; not when cleared or moved on meanwhile.
    void markAsRead()
    {
        auto email = delivered(exampleMail(QStringLiteral("plain.eml")));
        QVERIFY(email && email->isUnseen());
        MailViewForm view;
        view.setAgent(f.agent.get());

        view.presentEmail(email);
        view.startAsReadTimer();
        QVERIFY(view.isReadTimerActive());
        QTRY_COMPARE_WITH_TIMEOUT(f.requests(QStringLiteral("messageMark")).size(), 1, 5000);
        QVERIFY(f.requests(QStringLiteral("messageMark")).first().contains(QStringLiteral("flags=Seen")));
    }

    void clearingCancelsMarkAsRead()
    {
        auto first = delivered(exampleMail(QStringLiteral("plain.eml")));
        auto second = delivered(exampleMail(QStringLiteral("html.eml")), { QStringLiteral("Seen") });
        QVERIFY(first && second);
        MailViewForm view;
        view.setAgent(f.agent.get());

        view.presentEmail(first);
        view.startAsReadTimer();
        view.clearEmailContext();
        QVERIFY(!view.isReadTimerActive());

        view.presentEmail(first);
        view.startAsReadTimer();
        view.presentEmail(second); // another message, already read: nothing to mark
        view.startAsReadTimer();
        QVERIFY(!view.isReadTimerActive());

        QTest::qWait(1800); // longer than the read timer: proves that nothing is marked
        QCOMPARE(f.requests(QStringLiteral("messageMark")), QStringList());
    }

    // The read transaction hands each folder message with the message it carries,
    // and completes without a function too.
    void folderReadCarriesTheMessage()
    {
        auto email = delivered(exampleMail(QStringLiteral("plain.eml")));
        QVERIFY(email);
        for (const bool withFunction : { true, false }) {
            QObject receiver;
            std::atomic<bool> done { false }; // set last, on the worker: it hands the rest over
            bool success = false;
            QSharedPointer<EMail> carried;
            QVector<QSharedPointer<EMail>> handed;
            tran_FolderRead<EMail>::MessageCallback onMessage;
            if (withFunction) {
                onMessage = [&handed, email](QSharedPointer<InMsg_FolderMessage> message) {
                    QVERIFY(message);
                    handed << email;
                };
            }
            auto* read = new tran_FolderRead<EMail>(Kestrune::Mail::Mailbox::fetchViewName(QStringLiteral("INBOX")),
                email, static_cast<int>(email->size()), onMessage, &receiver, [&](Transaction* finished) {
                    success = finished->isSuccess();
                    carried = static_cast<tran_FolderRead<EMail>*>(finished)->item();
                    done = true;
                });
            f.agent->startTransaction(read);
            QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
            QVERIFY(success);
            QCOMPARE(carried, email);
            QCOMPARE(handed.size(), withFunction ? 1 : 0);
            if (withFunction) {
                QCOMPARE(handed.first(), email);
            }
        }
    }

    // The security row says "Signed" only for a signature by the sender that checks out
    // against the source the server holds; anything else is "Signature not valid".
    void signatureMarks_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("reason");
        const QByteArray content = SmimeTest::signedContent();
        QTest::newRow("signed by the sender") << SmimeTest::signedMessage("bob@example.test", m_bob) << "Signed"
                                              << "Signed by bob@example.test";
        QByteArray tampered = SmimeTest::signedMessage("bob@example.test", m_bob);
        tampered.replace("this message is signed", "this message is forged");
        QTest::newRow("tampered body") << tampered << "Signature not valid"
                                       << "The message was changed after it was signed.";
        QTest::newRow("signer is not the sender")
            << SmimeTest::signedMessage("bob@example.test", m_mallory) << "Signature not valid"
            << "The message was signed by mallory@evil.test, not by its sender.";
        QTest::newRow("expired certificate")
            << SmimeTest::signedMessage("bob@example.test", m_expiredBob) << "Signature not valid"
            << "The signer's certificate is not valid at this time.";
        QTest::newRow("random bytes") << SmimeTest::signedMessage("bob@example.test", content, QByteArray(300, '\x5a'))
                                      << "Signature not valid"
                                      << "The signature cannot be read.";
    }

    void signatureMarks()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, shown);
        QFETCH(QString, reason);
        auto email = delivered(raw);
        QVERIFY(email);
        MailViewForm view;
        view.setAgent(f.agent.get());
        auto* info = view.findChild<QLabel*>(QStringLiteral("lblSignInfo"));
        auto* icon = view.findChild<QFontIconLabel*>(QStringLiteral("lblIconSigned"));
        QVERIFY(info && icon);
        view.presentEmail(email);
        // Nothing is claimed before the check is done.
        QVERIFY(info->isHidden() || info->text() == shown);
        QTRY_VERIFY_WITH_TIMEOUT(!info->isHidden(), 10000);
        QCOMPARE(info->text(), shown);
        QCOMPARE(info->toolTip(), reason);
        QVERIFY(!icon->isHidden());
        // The icon is a glyph the embedded font has, not the box of a missing one.
        QVERIFY(icon->glyph());
        QVERIFY(QFontMetrics(LibFontAwesome::FontFromStyle(icon->iconStyle(), 20)).inFontUcs4(uint(*icon->glyph())));
        QVERIFY(f.requests(QStringLiteral("folderRead")).size() >= 1);
        // A switch of the language keeps the outcome of the check, in the new words: the form's
        // own "Signed" never takes the place of "Signature not valid".
        const QString english = QLocale::languageToString(QLocale::English);
        const auto backToEnglish = qScopeGuard([&english] { LanguageManager::instance().setCurrentLanguage(english); });
        LanguageManager::instance().setCurrentLanguage(QStringLiteral("German"));
        const QString german
            = shown == QLatin1String("Signed") ? QStringLiteral("Signiert") : QString::fromUtf8("Signatur ungültig");
        QTRY_COMPARE(info->text(), german);
        LanguageManager::instance().setCurrentLanguage(english);
        QTRY_COMPARE(info->text(), shown);
        // (the reason follows in the same retranslation's second step)
        QTRY_COMPARE(info->toolTip(), reason);
    }

    // Who really sent a message shows, and outside senders raise the banner even when the
    // From address is the reader's own.
    void spoofedSenders_data()
    {
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("banner");
        QTest::newRow("colleague") << QByteArray("From: Bob Example <bob@example.test>\r\n") << "Bob Example" << false;
        QTest::newRow("own address forged, foreign Sender")
            << QByteArray("From: Alice <alice@example.test>\r\nSender: eve@evil.test\r\n")
            << "eve@evil.test on behalf of Alice" << true;
        QTest::newRow("display name only, foreign Sender")
            << QByteArray("From: Alice Example <alice@example.test>\r\nSender: Eve <eve@evil.test>\r\n")
            << "eve@evil.test on behalf of Alice Example" << true;
        QTest::newRow("two From headers")
            << QByteArray("From: Bob Example <bob@example.test>\r\nFrom: Eve <eve@evil.test>\r\n") << "Bob Example, Eve"
            << true;
        QTest::newRow("address as the display name") << QByteArray("From: \"ceo@example.test\" <eve@evil.test>\r\n")
                                                     << "ceo@example.test <eve@evil.test>" << true;
        QTest::newRow("replies go elsewhere")
            << QByteArray("From: Bob Example <bob@example.test>\r\nReply-To: eve@evil.test\r\n") << "Bob Example"
            << true;
        QTest::newRow("Sender of the same address")
            << QByteArray("From: Bob Example <bob@example.test>\r\nSender: BOB@example.test\r\n") << "Bob Example"
            << false;
    }

    void spoofedSenders()
    {
        QFETCH(QByteArray, headers);
        QFETCH(QString, sender);
        QFETCH(bool, banner);
        const QByteArray raw = headers
            + "To: alice@example.test\r\nSubject: Invoice\r\nDate: Mon, 8 Jan 2024 11:00:00 +0100\r\n"
              "Message-ID: <"
            + QByteArray::number(qHash(headers)) + "@spoof.test>\r\n\r\nPlease pay.\r\n";
        auto email = delivered(raw);
        QVERIFY(email);
        MailViewForm view;
        view.setAgent(f.agent.get());
        view.presentEmail(email);
        QCOMPARE(view.findChild<EmailSender*>(QStringLiteral("lblSender"))->text(), sender);
        QCOMPARE(!view.findChild<QWidget*>(QStringLiteral("warningWidget"))->isHidden(), banner);
    }

    // An encoded CR LF in the subject shows as one line, not as a forged header line below it.
    void aSubjectWithEncodedLineBreaksShowsOnOneLine()
    {
        const QByteArray raw = "From: Bob Example <bob@example.test>\r\nTo: alice@example.test\r\n"
                               "Subject: =?UTF-8?Q?Invoice=0D=0ABcc:_spy@evil.test?=\r\n"
                               "Date: Mon, 8 Jan 2024 11:00:00 +0100\r\nMessage-ID: <crlf@subject.test>\r\n\r\nHi.\r\n";
        auto email = delivered(raw);
        QVERIFY(email);
        QVERIFY(email->getSubject().contains(QLatin1Char('\n')));
        MailViewForm view;
        view.setAgent(f.agent.get());
        view.presentEmail(email);
        auto* subject = view.findChild<QLabel*>(QStringLiteral("title"));
        QCOMPARE(subject->text(), QStringLiteral("Invoice Bcc: spy@evil.test"));
        QCOMPARE(subject->textFormat(), Qt::PlainText);
        QCOMPARE(view.windowTitle(), QStringLiteral("Invoice Bcc: spy@evil.test"));
    }

    // An encrypted message that the server cannot open says so, rather than an empty body.
    void anUndecryptableMessageSaysWhy()
    {
        const QByteArray raw = "From: Bob Example <bob@example.test>\r\nTo: alice@example.test\r\nSubject: Sealed\r\n"
                               "Date: Mon, 8 Jan 2024 11:00:00 +0100\r\nMessage-ID: <sealed@smime.test>\r\n"
                               "MIME-Version: 1.0\r\nContent-Type: application/pkcs7-mime; smime-type=enveloped-data; "
                               "name=smime.p7m\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                               "MIAGCSqGSIb3DQEHA6CAMIACAQAxggE=\r\n";
        auto email = delivered(raw);
        QVERIFY(email);
        QVERIFY(email->isEncrypted());
        QVERIFY(!email->isDecrypted());
        MailViewForm view;
        view.setAgent(f.agent.get());
        QSignalSpy unlocked(&view, &MailViewForm::emailUnlocked);
        view.presentEmail(email);
        // The user's key password was taken; the server's copy still comes encrypted.
        QVERIFY(QMetaObject::invokeMethod(&view, "onSmimeUnlock"));
        auto* error = view.findChild<QWidget*>(QStringLiteral("errorWidget"));
        QTRY_VERIFY_WITH_TIMEOUT(!error->isHidden(), 10000);
        const QString text = error->findChild<QLabel*>(QStringLiteral("labelErrorMessage"))->text();
        QVERIFY2(text.startsWith(QStringLiteral("This message could not be decrypted.")), qPrintable(text));
        QCOMPARE(view.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex(), 0);
        QCOMPARE(unlocked.count(), 0);
    }

    // A click on the sender opens the contact card of that address.
    void clickingTheSenderOpensItsCard()
    {
        const QByteArray raw
            = "From: Bob Outside <bob@partner.test>\r\nTo: alice@example.test\r\nSubject: Offer\r\n"
              "Date: Mon, 8 Jan 2024 11:00:00 +0100\r\nMessage-ID: <card@partner.test>\r\n\r\nHello.\r\n";
        auto email = delivered(raw);
        QVERIFY(email);
        MailViewForm view;
        view.setAgent(f.agent.get());
        view.resize(900, 700);
        view.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&view));
        view.presentEmail(email);
        QVERIFY(!view.findChild<QWidget*>(QStringLiteral("warningWidget"))->isHidden());
        QVERIFY(view.findChildren<ContactPreviewWidget*>().isEmpty());

        auto* sender = view.findChild<EmailSender*>(QStringLiteral("lblSender"));
        QTest::mouseClick(sender, Qt::LeftButton, {}, QPoint(4, sender->height() / 2));
        QTRY_COMPARE(view.findChildren<ContactPreviewWidget*>().size(), 1);
        ContactPreviewWidget* card = view.findChildren<ContactPreviewWidget*>().first();
        QCOMPARE(card->peer(), QStringLiteral("bob@partner.test"));
        QTRY_VERIFY(card->isVisible());
    }

    // Pictures of the reader with a valid and a forged signature, a spoofed sender and
    // a strip of attachments, for looking at (scripts/screenshots-mail-reader.sh).
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        QByteArray forged = SmimeTest::signedMessage("bob@example.test", m_bob);
        forged.replace("this message is signed", "this message is forged");
        const QByteArray attachments
            = "From: Bob Example <bob@example.test>\r\nTo: alice@example.test\r\nSubject: Quarterly figures\r\n"
              "Message-ID: <figures@example.test>\r\nDate: Mon, 8 Jan 2024 11:00:00 +0100\r\nMIME-Version: 1.0\r\n"
              "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\nContent-Type: text/plain\r\n\r\n"
              "The figures are attached.\r\n--b1\r\nContent-Type: application/pdf; name=\"Quarterly report Q3.pdf\"\r\n"
              "Content-Disposition: attachment; filename=\"Quarterly report Q3.pdf\"\r\nContent-Transfer-Encoding: "
              "base64\r\n\r\nJVBERi0xLjQK\r\n--b1\r\nContent-Type: text/csv; name=\"figures.csv\"\r\n"
              "Content-Disposition: attachment; filename=\"figures.csv\"\r\n\r\nq,sum\r\n3,12\r\n--b1--\r\n";
        const QList<QPair<QString, QByteArray>> shots {
            { QStringLiteral("signed"), SmimeTest::signedMessage("bob@example.test", m_bob) },
            { QStringLiteral("signature-not-valid"), forged },
            { QStringLiteral("spoofed-sender"),
                "From: Alice <alice@example.test>\r\nSender: eve@evil.test\r\nTo: alice@example.test\r\n"
                "Subject: Wire the money today\r\nMessage-ID: <wire@evil.test>\r\nDate: Mon, 8 Jan 2024 11:00:00 "
                "+0100\r\n\r\nPlease wire the money today.\r\n" },
            { QStringLiteral("look-alike-name"),
                "From: \"ceo@example.test\" <eve@evil.test>\r\nTo: alice@example.test\r\nSubject: Urgent\r\n"
                "Message-ID: <urgent@evil.test>\r\nDate: Mon, 8 Jan 2024 11:00:00 +0100\r\n\r\nCall me.\r\n" },
            { QStringLiteral("attachments"), attachments },
        };
        MailViewForm view;
        view.setAgent(f.agent.get());
        view.resize(900, 560);
        view.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&view));
        auto* info = view.findChild<QLabel*>(QStringLiteral("lblSignInfo"));
        for (const auto& shot : shots) {
            auto email = delivered(shot.second);
            QVERIFY(email);
            view.presentEmail(email);
            if (shot.second.contains("multipart/signed"))
                QTRY_VERIFY_WITH_TIMEOUT(!info->isHidden(), 10000);
            QTest::qWait(300); // lets the body's page paint before the picture is taken
            QVERIFY(view.grab().save(QDir(folder).filePath(QStringLiteral("reader-%1.png").arg(shot.first))));
        }
        // A large HTML newsletter (prepared on a worker) in both themes: its sheet's styles
        // inline, an office program's paragraphs, a blocked remote picture, a footer after
        // the document's end.
        QByteArray newsletter = "From: News <news@example.test>\r\nTo: alice@example.test\r\nSubject: Weekly news\r\n"
                                "Message-ID: <news@example.test>\r\nDate: Mon, 8 Jan 2024 11:00:00 +0100\r\n"
                                "MIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
                                "<html><head><style>.title {color:#1a5fb4; font-size:18px;} td {padding:4px;}"
                                "</style></head><body><p class=\"title\">This week</p>"
                                "<img src=\"http://tracker.example/p.gif\" width=\"1\" height=\"1\">";
        for (int item = 1; newsletter.size() < 2 * MailViewForm::PreparedAsideFrom; ++item) {
            newsletter += "<table width=\"100%\"><tr><td><b>Item " + QByteArray::number(item)
                + "</b></td><td>Read more at https://example.test/item/" + QByteArray::number(item)
                + "</td></tr></table><p class=MsoNormal>Lorem ipsum dolor sit amet, consectetur.<o:p></o:p></p>";
        }
        newsletter += "</body></html><p>Sent by the list server</p>\r\n";
        ThemeManager* themes = ThemeManager::instance();
        const QString before = themes->currentTheme();
        for (int i = 0; i < themes->themes().size(); ++i) {
            const QString name = themes->themes().at(i).name();
            if (name != before && name != QLatin1String("Space")) {
                continue;
            }
            themes->setCurrentTheme(i);
            QSignalSpy shown(&view, &MailViewForm::bodyShown);
            view.presentEmail(delivered(newsletter));
            QVERIFY(shown.wait());
            QTest::qWait(300); // lets the body's page paint before the picture is taken
            QVERIFY(view.grab().save(QDir(folder).filePath(
                QStringLiteral("reader-html-newsletter-%1.png").arg(name == before ? "light" : "dark"))));
        }
        for (int i = 0; i < themes->themes().size(); ++i) {
            if (themes->themes().at(i).name() == before) {
                themes->setCurrentTheme(i);
            }
        }
        // The contact card of the sender, opened by a click on the sender's name.
        auto* sender = view.findChild<EmailSender*>(QStringLiteral("lblSender"));
        QTest::mouseClick(sender, Qt::LeftButton, {}, QPoint(4, sender->height() / 2));
        QTRY_VERIFY(!view.findChildren<ContactPreviewWidget*>().isEmpty()
            && view.findChildren<ContactPreviewWidget*>().first()->isVisible());
        QTest::qWait(300); // lets the card's drop shadow paint before the picture is taken
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(folder).filePath(QStringLiteral("reader-sender-card.png"))));
        view.findChildren<ContactPreviewWidget*>().first()->window()->close();
    }

    // Notice blocks stand below the header, the newest on top.
    void noticeBlocksStackBelowHeader()
    {
        auto email = message({ text("Please confirm") });
        email->setReadNotification(true);
        email->setRequestType(QStringLiteral("mailboxSubscribe"));
        MailViewForm view;
        view.setAgent(f.agent.get());
        view.presentEmail(email);
        auto* layout = view.layout();
        const int header = layout->indexOf(view.findChild<QWidget*>(QStringLiteral("frameHeader")));
        QCOMPARE(layout->itemAt(header + 1)->widget()->objectName(), QStringLiteral("ShareNotifyBlock"));
        QCOMPARE(layout->itemAt(header + 2)->widget()->objectName(), QStringLiteral("ReadRequestNotifyBlock"));

        // The same message presented again (its details arrived, its flags changed) keeps the
        // blocks shown, in their places: an answer under way in one ends there (an invitation
        // accepted while the body loaded lost its confirmation and showed its buttons again).
        const QPointer<QWidget> share = layout->itemAt(header + 1)->widget();
        const QPointer<QWidget> request = layout->itemAt(header + 2)->widget();
        view.presentEmail(email);
        QVERIFY(share && request);
        QCOMPARE(layout->itemAt(header + 1)->widget(), share.data());
        QCOMPARE(layout->itemAt(header + 2)->widget(), request.data());
        QVERIFY(!share->isHidden() && !request->isHidden());
        QCOMPARE(view.findChildren<BaseEmailNotifyBlock*>().size(), 2);

        // Alice's own message asks her nothing.
        email->setFrom(QStringLiteral("alice@example.test"), QString());
        view.presentEmail(email);
        QVERIFY(!view.findChild<BaseEmailNotifyBlock*>(QStringLiteral("ReadRequestNotifyBlock")));
        QCOMPARE(layout->itemAt(header + 1)->widget(), share.data());
        // Another message has blocks of its own.
        auto other = message({ text("Share this") });
        other->setIID(2);
        other->setRequestType(QStringLiteral("mailboxSubscribe"));
        view.presentEmail(other);
        QVERIFY(!share);
        QCOMPARE(layout->itemAt(header + 1)->widget()->objectName(), QStringLiteral("ShareNotifyBlock"));

        view.clearEmailContext();
        QVERIFY(view.findChildren<BaseEmailNotifyBlock*>().isEmpty());
    }
};

QTEST_MAIN(tst_MailViewRead)
#include "tst_mailviewread.moc"
